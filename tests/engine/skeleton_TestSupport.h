// Shared by the skeleton tests: a one-page atlas, a reader shortcut, and
// comparisons for poses and boxes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace skeleton_test {

// One 64 x 64 page: a plain 8 x 8 box, a trimmed region and one stored turned.
inline const char* const kAtlas =
    "\n"
    "test.png\n"
    "size: 64,64\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "box\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 8, 8\n"
    "  orig: 8, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "trimmed\n"
    "  rotate: false\n"
    "  xy: 2, 10\n"
    "  size: 20, 10\n"
    "  orig: 24, 16\n"
    "  offset: 1, 3\n"
    "  index: -1\n"
    "turned\n"
    "  rotate: true\n"
    "  xy: 30, 2\n"
    "  size: 8, 12\n"
    "  orig: 8, 12\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

// Parses the atlas, hands it to a reader and sets the scale before reading, so the scale is in
// place when the json is read. With the defaults, a test gets the shared atlas at scale 1 and
// needs to pass only its json.
inline std::shared_ptr<engine::SkeletonData> readData(const std::string& json, float scale = 1,
                                                      std::string* error = nullptr,
                                                      const std::string& atlasText = kAtlas) {
    std::string atlasError;
    std::shared_ptr<const engine::Atlas> atlas = engine::Atlas::parse(atlasText, &atlasError);
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function. A bad atlas
    // therefore marks the test failed and the read still goes on; callers assert the returned data
    // themselves.
    EXPECT_TRUE(atlas) << atlasError;
    engine::SkeletonJson reader(atlas);
    reader.setScale(scale);
    auto data = reader.readSkeletonData(json);
    // The reader is local to this function, so its message has to be copied out before returning.
    if (error) *error = reader.getError();
    return data;
}

// The tolerance is absolute, applies to x and y separately and includes eps itself. A NaN
// coordinate fails, since comparing it gives false. Returning an AssertionResult lets EXPECT_TRUE
// print both points.
inline ::testing::AssertionResult near(engine::Vec2 got, engine::Vec2 want, float eps = 1e-3f) {
    if (std::fabs(got.x - want.x) <= eps && std::fabs(got.y - want.y) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y
                                         << ")";
}

// Compares the four edges rather than origin and size, so a box with the right corner but the
// wrong width fails on its max x.
inline ::testing::AssertionResult near(const engine::Rect& got, const engine::Rect& want, float eps = 1e-3f) {
    if (std::fabs(got.getMinX() - want.getMinX()) <= eps && std::fabs(got.getMinY() - want.getMinY()) <= eps &&
        std::fabs(got.getMaxX() - want.getMaxX()) <= eps && std::fabs(got.getMaxY() - want.getMaxY()) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box x " << got.getMinX() << ".." << got.getMaxX() << ", y "
                                         << got.getMinY() << ".." << got.getMaxY() << " is not x " << want.getMinX()
                                         << ".." << want.getMaxX() << ", y " << want.getMinY() << ".."
                                         << want.getMaxY();
}

}  // namespace skeleton_test
