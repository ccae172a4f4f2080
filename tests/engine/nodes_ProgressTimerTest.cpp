// Bar progress timers draw the part of their picture that the percentage,
// midpoint and change rate select, as one cut quad.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/actions/ProgressFromTo.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "nodes_TestSupport.h"

using namespace engine;
using nodes_test::Stage;

namespace {

struct BarCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    bool reverse;
    std::optional<Rect> shown;  // fractions of the picture, origin bottom left; none: nothing drawn
};

class BarTimer : public ::testing::TestWithParam<BarCase> {};

}  // namespace

TEST_P(BarTimer, DrawsTheSelectedPartOfThePicture) {
    Stage s;
    s.writeSolidPicture("bar.png", 200, 40);
    const BarCase& c = GetParam();
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    // Through the interface the progress action drives.
    static_cast<ProgressTarget*>(timer)->setPercentage(c.percentage);
    timer->setPosition(300, 500);  // anchored at its centre: the picture spans 200..400 x 480..520
    s.scene()->addChild(timer);

    auto quads = nodes_test::quadsOf(s.drawScene());
    // An empty bar must give no quad at all, not one of zero width.
    if (!c.shown) {
        EXPECT_TRUE(quads.empty());
        return;
    }
    ASSERT_EQ(quads.size(), 1u);
    const Rect& f = *c.shown;
    // Corner 0 is the bottom left and corner 2 the top right. For TopDown, shown from 0.7 to 1 in
    // height, corner 0 lies at y 480 + 40 x 0.7 = 508 with v 1 - 0.7 = 0.3, and corner 2 at y 520
    // with v 0.
    const auto& q = quads[0].corner;
    EXPECT_TRUE(q[0].position.fuzzyEquals({200 + 200 * f.getMinX(), 480 + 40 * f.getMinY()}, 1e-3f));
    EXPECT_TRUE(q[2].position.fuzzyEquals({200 + 200 * f.getMaxX(), 480 + 40 * f.getMaxY()}, 1e-3f));
    // The picture is cut the same way (v runs down from the top).
    EXPECT_TRUE(q[0].uv.fuzzyEquals({f.getMinX(), 1 - f.getMinY()}, 1e-5f));
    EXPECT_TRUE(q[2].uv.fuzzyEquals({f.getMaxX(), 1 - f.getMaxY()}, 1e-5f));
    EXPECT_EQ(quads[0].texture->getName(), "bar.png");
}

// The expected rectangles follow one rule per axis. With a rate of 1 the shown length is the
// percentage clamped to 0..100, as a fraction; with a rate of 0 it is 1. The start is midpoint x
// (1 - length), so RightToLeft at 25 starts at 1 x 0.75 = 0.75. Reverse uses 1 - midpoint instead:
// midpoint 0 at 25 also starts at 0.75, and TopDown's midpoint 1 becomes 0, which starts the bar
// at the bottom.
INSTANTIATE_TEST_SUITE_P(
    Bars, BarTimer,
    ::testing::Values(
        BarCase{"LeftToRightHalf", {0, 0.5f}, {1, 0}, 50, false, Rect{0, 0, 0.5f, 1}},
        BarCase{"LeftToRightFromTopCornerMidpoint", {0, 1}, {1, 0}, 25, false, Rect{0, 0, 0.25f, 1}},
        BarCase{"RightToLeft", {1, 0.5f}, {1, 0}, 25, false, Rect{0.75f, 0, 0.25f, 1}},
        BarCase{"GrowsBothWaysFromTheMiddle", {0.5f, 0.5f}, {1, 0}, 50, false, Rect{0.25f, 0, 0.5f, 1}},
        BarCase{"TopDown", {0.5f, 1}, {0, 1}, 30, false, Rect{0, 0.7f, 1, 0.3f}},
        BarCase{"BothAxes", {0, 0}, {1, 1}, 50, false, Rect{0, 0, 0.5f, 0.5f}},
        BarCase{"NoChangeRateShowsWhole", {0.5f, 0.5f}, {0, 0}, 10, false, Rect{0, 0, 1, 1}},
        BarCase{"Full", {0, 0.5f}, {1, 0}, 100, false, Rect{0, 0, 1, 1}},
        BarCase{"Empty", {0, 0.5f}, {1, 0}, 0, false, std::nullopt},
        BarCase{"AboveAHundredIsFull", {0, 0.5f}, {1, 0}, 150, false, Rect{0, 0, 1, 1}},
        BarCase{"BelowZeroIsEmpty", {0, 0.5f}, {1, 0}, -5, false, std::nullopt},
        BarCase{"ReverseGrowsFromTheOtherSide", {0, 0.5f}, {1, 0}, 25, true, Rect{0.75f, 0, 0.25f, 1}},
        BarCase{"ReverseTopDownIsBottomUp", {0.5f, 1}, {0, 1}, 30, true, Rect{0, 0, 1, 0.3f}}),
    [](const ::testing::TestParamInfo<BarCase>& p) { return std::string(p.param.name); });

TEST(ProgressTimer, ReplacedSpriteGivesPictureSizeAndLook) {
    Stage s;
    s.writeSolidPicture("bar.png", 200, 40);
    s.writeSolidPicture("line.png", 50, 10);
    // No type is set here or in the tests below, so they also rely on a new timer drawing as a
    // bar.
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(40);
    // Puts the bottom left of the box on the node's position, the origin, so the corner checked
    // below is simply the shown size.
    timer->setAnchorPoint(Vec2::ZERO);
    s.scene()->addChild(timer);

    Sprite* line = Sprite::create("line.png");
    line->setOpacity(128);
    line->setColor({255, 0, 0});
    // Replaced after the percentage was set, so the new sprite has to take over the size and look
    // without resetting the progress.
    timer->setSprite(line);
    timer->setOpacity(128);
    EXPECT_EQ(timer->getContentSize(), (Size{50, 10}));
    EXPECT_EQ(timer->getPercentage(), 40) << "a new sprite keeps the progress";

    auto quads = nodes_test::quadsOf(s.drawScene());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture->getName(), "line.png");
    // 40 percent of the new width, 50 x 0.4 = 20, at the full height of 10. The old picture would
    // have given 80 x 40.
    EXPECT_TRUE(quads[0].corner[2].position.fuzzyEquals({20, 10}, 1e-4f));
    // The sprite's tint and opacity, times the timer's opacity.
    EXPECT_EQ(quads[0].corner[0].color, (Color4B{255, 0, 0, 64}));
}

TEST(ProgressTimer, FlippedSpriteIsCutFromTheMirroredSide) {
    Stage s;
    s.writeSolidPicture("bar.png", 200, 40);
    Sprite* sprite = Sprite::create("bar.png");
    // The flip is set on the sprite, not the timer, and must change only which part of the picture
    // is read, not which side the bar grows from.
    sprite->setFlippedX(true);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(25);
    s.scene()->addChild(timer);
    auto quads = nodes_test::quadsOf(s.drawScene());
    ASSERT_EQ(quads.size(), 1u);
    // The left quarter of the box shows the right quarter of the picture, mirrored.
    EXPECT_FLOAT_EQ(quads[0].corner[0].uv.x, 1.0f);
    // Corner 1 is the bottom right. Mirroring turns u into 1 - u, so the cut at 0.25 reads 0.75
    // and u falls from left to right.
    EXPECT_FLOAT_EQ(quads[0].corner[1].uv.x, 0.75f);
}

TEST(ProgressTimer, ProgressActionDrivesItFrameByFrame) {
    Stage s;
    s.writeSolidPicture("bar.png", 200, 40);
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    s.scene()->addChild(timer);
    timer->runAction(ProgressFromTo::create(1.0f, 20, 60));
    // Still 0, not the action's starting 20, because the first value is set by a later frame.
    EXPECT_EQ(timer->getPercentage(), 0) << "nothing happens inside runAction";
    s.frames(30);
    // Thirty frames are half of the one second, so 20 + 40 x 0.5 = 40. The tolerance allows for
    // rounding in the summed frame times.
    EXPECT_NEAR(timer->getPercentage(), 40, 1e-3);
    s.frames(30);
    // Compared exactly, since the action has to end on its target and not merely near it.
    EXPECT_EQ(timer->getPercentage(), 60);
    auto quads = nodes_test::quadsOf(s.drawScene());
    ASSERT_EQ(quads.size(), 1u);
    // The drawn width follows the action's last value: 200 x 0.6 = 120.
    EXPECT_NEAR(quads[0].corner[1].position.x - quads[0].corner[0].position.x, 120, 1e-3);
}
