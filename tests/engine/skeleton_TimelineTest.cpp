// Timelines at their keys and between them: linear, stepped and bezier
// curves, the short way round for rotations, the setup value before the first
// key, looping against holding the end, attachment and colour keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "skeleton_TestSupport.h"

namespace {

using skeleton_test::readData;

// Bone b's setup: rotation 10, at (1, 2), scale (2, 1).
const char* const kAnimated = R"({
  "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 1, "y": 2, "rotation": 10, "scaleX": 2 } ],
  "slots": [ { "name": "s", "bone": "b", "attachment": "first" } ],
  "skins": { "default": { "s": { "first": { "path": "box" }, "second": { "path": "box" } } } },
  "animations": {
    "move": { "bones": { "b": {
      "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ],
      "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 10, "y": -20 } ],
      "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 3, "y": 0.5 } ] } } },
    "late": { "bones": { "b": { "rotate": [ { "time": 0.5, "value": 40 }, { "time": 1, "value": 80 } ] } } },
    "wrap": { "bones": { "b": { "rotate": [ { "time": 0, "angle": 350 }, { "time": 1, "angle": 10 } ] } } },
    "curves": { "bones": { "b": { "rotate": [
      { "time": 0, "angle": 0, "curve": "stepped" },
      { "time": 1, "angle": 100, "curve": [ 0.5, 0, 1, 1 ] },
      { "time": 2, "angle": 200, "curve": 0.5, "c2": 0, "c3": 1, "c4": 1 },
      { "time": 3, "angle": 300, "curve": "linear" },
      { "time": 4, "angle": 400 } ] } } },
    "slots": { "slots": { "s": {
      "attachment": [ { "time": 0, "name": "second" }, { "time": 0.5, "name": null }, { "time": 1, "name": "first" } ],
      "color": [ { "time": 0, "color": "ff000000" }, { "time": 1, "color": "0000ffff" } ] } } }
  } })";

class SkeletonTimeline : public ::testing::Test {
protected:
    void SetUp() override {
        data = readData(kAnimated);
        ASSERT_TRUE(data);
        skeleton = std::make_unique<engine::Skeleton>(data);
    }
    // The pose of one animation alone over the setup pose.
    engine::Bone& pose(const char* animation, double time, bool loop = false) {
        skeleton->setToSetupPose();
        const engine::SkeletalClip* a = data->findAnimation(animation);
        EXPECT_TRUE(a) << animation;
        if (a) a->apply(*skeleton, time, loop);
        return *skeleton->findBone("b");
    }

    std::shared_ptr<engine::SkeletonData> data;
    std::unique_ptr<engine::Skeleton> skeleton;
};

TEST_F(SkeletonTimeline, KeysAddToRotationAndPlaceAndMultiplyScale) {
    struct Case {
        double time;
        bool loop;
        float rotation, x, y, scaleX, scaleY;
    };
    const Case cases[] = {
        {0, false, 10, 1, 2, 2, 1},
        {0.25, false, 32.5, 3.5, -3, 3, 0.875},
        {0.5, false, 55, 6, -8, 4, 0.75},
        {1, false, 100, 11, -18, 6, 0.5},
        {3, false, 100, 11, -18, 6, 0.5},     // held at the end
        {1.25, true, 32.5, 3.5, -3, 3, 0.875},  // wrapped
        {7.5, true, 55, 6, -8, 4, 0.75},
        {2, true, 10, 1, 2, 2, 1},             // a whole number of passes is the start
        {1 - 1e-8, true, 10, 1, 2, 2, 1},      // ... even a sum of frames a hair short of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.time << (c.loop ? " looping" : ""));
        engine::Bone& b = pose("move", c.time, c.loop);
        EXPECT_NEAR(b.rotation, c.rotation, 1e-3);
        EXPECT_NEAR(b.x, c.x, 1e-4);
        EXPECT_NEAR(b.y, c.y, 1e-4);
        EXPECT_NEAR(b.scaleX, c.scaleX, 1e-5);
        EXPECT_NEAR(b.scaleY, c.scaleY, 1e-5);
    }
}

TEST_F(SkeletonTimeline, BeforeTheFirstKeyTheSetupValueStands) {
    EXPECT_FLOAT_EQ(pose("late", 0.25).rotation, 10);
    EXPECT_FLOAT_EQ(pose("late", 0.5).rotation, 50);
    EXPECT_FLOAT_EQ(pose("late", 0.75).rotation, 70);
}

TEST_F(SkeletonTimeline, RotationTakesTheShortWayRound) {
    // 350 to 10 passes through 0, not back through 180.
    float r = pose("wrap", 0.5).rotation - 10;
    EXPECT_NEAR(std::remainder(r, 360.0f), 0, 1e-3) << r;
    r = pose("wrap", 0.25).rotation - 10;
    EXPECT_NEAR(std::remainder(r, 360.0f), -5, 1e-3) << r;
}

TEST_F(SkeletonTimeline, CurvesShapeTheWayBetweenKeys) {
    struct Case {
        double time;
        float angle;
        float tolerance;
    };
    // The bezier (0.5, 0, 1, 1) eases in: x(s) = 1.5 s (1 - s)^2 + 3 s^2 (1 - s) + s^3 and
    // y(s) = 3 s^2 (1 - s) + s^3; s = 0.5 gives x = 0.6875 and y = 0.5.
    const Case cases[] = {
        {0.5, 0, 1e-4f},    // stepped: holds the key
        {0.999, 0, 1e-4f},
        {1, 100, 1e-4f},
        {1.6875, 150, 0.01f},  // array form
        {2.6875, 250, 0.01f},  // number form with c2, c3, c4
        {3.5, 350, 1e-3f},     // linear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.time);
        EXPECT_NEAR(pose("curves", c.time).rotation - 10, c.angle, c.tolerance);
    }
    // Easing in lags the straight line early on.
    EXPECT_LT(pose("curves", 1.25).rotation - 10, 120);
    EXPECT_GT(pose("curves", 1.25).rotation - 10, 100);
}

TEST(SkeletonCurve, EndsAreFixedForEveryType) {
    engine::Curve curves[3];
    curves[1].type = engine::Curve::Type::Stepped;
    curves[2].type = engine::Curve::Type::Bezier;
    curves[2].cx1 = 0.9f;
    curves[2].cy1 = 0.1f;
    curves[2].cx2 = 0.2f;
    curves[2].cy2 = 0.8f;
    for (const engine::Curve& c : curves) {
        EXPECT_NEAR(c.apply(0), 0, 1e-5);
        EXPECT_NEAR(c.apply(1), 1, 1e-5);
        EXPECT_NEAR(c.apply(-0.5f), 0, 1e-5) << "fractions are clamped";
        EXPECT_NEAR(c.apply(1.5f), 1, 1e-5);
    }
}

TEST_F(SkeletonTimeline, AttachmentAndColourKeysChangeTheSlot) {
    struct Case {
        double time;
        const char* attachment;  // null: nothing shown
        engine::Color4F color;
    };
    const Case cases[] = {
        {0, "second", {1, 0, 0, 0}},
        {0.25, "second", {0.75f, 0, 0.25f, 0.25f}},
        {0.5, nullptr, {0.5f, 0, 0.5f, 0.5f}},
        {0.5 - 1e-8, nullptr, {0.5f, 0, 0.5f, 0.5f}},  // frame sums drift: a hair short reaches the key
        {0.99, nullptr, {0.01f, 0, 0.99f, 0.99f}},
        {1, "first", {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.time);
        pose("slots", c.time);
        const engine::Slot& s = skeleton->slots()[0];
        if (c.attachment) {
            ASSERT_TRUE(s.attachment);
            EXPECT_EQ(s.attachment->name, c.attachment);
        } else {
            EXPECT_EQ(s.attachment, nullptr);
        }
        EXPECT_NEAR(s.color.r, c.color.r, 1e-4);
        EXPECT_NEAR(s.color.g, c.color.g, 1e-4);
        EXPECT_NEAR(s.color.b, c.color.b, 1e-4);
        EXPECT_NEAR(s.color.a, c.color.a, 1e-4);
    }
    skeleton->setToSetupPose();
    EXPECT_EQ(skeleton->slots()[0].attachment->name, "first");
    EXPECT_EQ(skeleton->slots()[0].color, engine::Color4F{});
}

}  // namespace
