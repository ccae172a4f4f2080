// A failing comparison of points, sizes, boxes, transforms or colours shows
// their numbers, not the bytes gtest prints for a type it cannot print.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Geometry.h"

using engine::Vec2;

namespace {

TEST(GeometryPrint, ShowsEveryTypeAsItsNumbers) {
    EXPECT_EQ(testing::PrintToString(Vec2(10, 20.5f)), "(10, 20.5)");
    EXPECT_EQ(testing::PrintToString(Vec2(-0.25f, 0)), "(-0.25, 0)");
    EXPECT_EQ(testing::PrintToString(engine::Size(30, 40)), "30 x 40");
    EXPECT_EQ(testing::PrintToString(engine::Rect(10, 20.5f, 30, 40)), "(10, 20.5) 30 x 40");
    EXPECT_EQ(testing::PrintToString(engine::AffineTransform::translation(3, -4)), "[1 0 0 1 3 -4]");
    EXPECT_EQ(testing::PrintToString(engine::Color3B{255, 0, 7}), "(255, 0, 7)");
    EXPECT_EQ(testing::PrintToString(engine::Color4B{1, 2, 3, 254}), "(1, 2, 3, 254)");
    EXPECT_EQ(testing::PrintToString(engine::Color4F{1, 0.5f, 0, 0.25f}), "(1, 0.5, 0, 0.25)");
}

// Two floats one step apart must not print alike, or a failure shows equal numbers.
TEST(GeometryPrint, TellsApartFloatsThatDifferInTheLastBit) {
    const float a = 0.1f;
    const float b = std::nextafter(a, 1.0f);
    EXPECT_EQ(testing::PrintToString(Vec2(a, 0)), "(0.1, 0)");
    EXPECT_NE(testing::PrintToString(Vec2(b, 0)), testing::PrintToString(Vec2(a, 0)));
}

TEST(GeometryPrint, AFailingExpectShowsBothPoints) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(Vec2(1, 2), Vec2(3, 4.5f)), "(3, 4.5)");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(engine::Rect(0, 0, 8, 9), engine::Rect(0, 0, 8, 10)), "(0, 0) 8 x 10");
}

}  // namespace
