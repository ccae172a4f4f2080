// The hint overlay: the drag hand's cycle, the blinking hand with and
// without a delay, the rub arrow's orbit, the tap arrow, and the hides.
#include <gtest/gtest.h>

#include <cmath>

#include "HintAnimation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "services_TestSupport.h"

using services_test::GameFixture;

namespace {

class Hint : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = f.game.stage();
        hint = HintAnimation::create();
        scene->addChild(hint);
        start = f.game.engine().frame();
    }
    // Steps to the given frame after the call that started the hint.
    void at(std::uint64_t frame) {
        while (f.game.engine().frame() < start + frame) f.game.step();
    }
    bool seen(engine::Sprite* s) const { return s->isVisible() && s->getOpacity() > 0 && s->getScaleX() > 0; }
    void expectAt(engine::Sprite* s, engine::Vec2 p, float tolerance = 0.01f) {
        EXPECT_NEAR(s->getPositionX(), p.x, tolerance);
        EXPECT_NEAR(s->getPositionY(), p.y, tolerance);
    }

    GameFixture f;
    HintAnimation* hint = nullptr;
    std::uint64_t start = 0;
};

TEST_F(Hint, SpritesStartParkedAndUnseen) {
    for (engine::Sprite* s : {hint->hand, hint->roundRing, hint->rubRing}) {
        expectAt(s, {1000000, 1000000});
        EXPECT_EQ(s->getOpacity(), 0);
    }
    EXPECT_FLOAT_EQ(hint->rubRing->getScale(), 0.7f);
    EXPECT_EQ(hint->orbitArrow->getParent(), hint->rubRing);
    EXPECT_FLOAT_EQ(hint->orbitArrow->getScale(), 1.4f);
    EXPECT_EQ(hint->orbitArrow->getRotation(), -90.0f);
    EXPECT_EQ(hint->tapArrow->getOpacity(), 255);
}

TEST_F(Hint, DragHandShowsAfterTheDelaySlidesHidesAndComesBackEvery1point2Seconds) {
    hint->OneWayHintAnimation(1.99f, 384, 60, 300, 500, 100000, 1);
    const engine::Vec2 from{434, 60}, to{350, 500};
    expectAt(hint->hand, from);
    at(119);
    EXPECT_FALSE(seen(hint->hand));
    at(120);  // the first frame at or after 1.99 s
    EXPECT_TRUE(seen(hint->hand));
    at(150);  // about half of the 1 s slide (it began at 1.99 s, inside frame 120)
    expectAt(hint->hand, {(from.x + to.x) / 2, (from.y + to.y) / 2}, 5.0f);
    at(179);
    EXPECT_TRUE(seen(hint->hand));
    at(180);  // the slide ends: the hand vanishes and jumps back
    EXPECT_FALSE(hint->hand->isVisible());
    expectAt(hint->hand, from);
    at(191);
    EXPECT_FALSE(hint->hand->isVisible());
    at(192);  // 0.2 s later it shows again at the start
    EXPECT_TRUE(seen(hint->hand));
    at(252);
    EXPECT_FALSE(hint->hand->isVisible());
    at(264);
    EXPECT_TRUE(seen(hint->hand));
}

TEST_F(Hint, ASecondDragHintReplacesTheFirstAndASeenHandWaitsSeenAtTheNewStart) {
    hint->OneWayHintAnimation(0.1f, 100, 100, 200, 200, 5000, 1);
    at(30);
    ASSERT_TRUE(seen(hint->hand));
    hint->OneWayHintAnimation(1.0f, 400, 400, 500, 500, 5000, 2);
    expectAt(hint->hand, {450, 400});
    f.game.stepSeconds(0.9);
    EXPECT_TRUE(seen(hint->hand));
    expectAt(hint->hand, {450, 400});
    f.game.stepSeconds(1.1);  // 1 s into the 2 s slide
    expectAt(hint->hand, {500, 450}, 3.0f);
}

TEST_F(Hint, HideHintBetweenHideAndShowLeavesTheHandInvisibleUntilTheNextHint) {
    hint->OneWayHintAnimation(0, 100, 100, 200, 200, 5000, 1);
    at(61);  // hidden, waiting its 0.2 s
    ASSERT_FALSE(hint->hand->isVisible());
    hint->HideHint();
    f.game.stepSeconds(2.0);
    EXPECT_FALSE(hint->hand->isVisible());
    EXPECT_EQ(hint->hand->getOpacity(), 0);
    expectAt(hint->hand, {10000, 100000});
    hint->BlinkHint({300, 300});
    f.game.stepSeconds(0.5);
    EXPECT_TRUE(seen(hint->hand));
}

TEST_F(Hint, BlinkFadesInHoldsFadesOutAndRestsEvery1point5Seconds) {
    hint->BlinkHint({300, 320});
    expectAt(hint->hand, {300, 320});
    struct Sample {
        std::uint64_t frame;
        int opacity;
    };
    for (Sample s : {Sample{30, 255}, Sample{59, 255}, Sample{78, 0}, Sample{89, 0}, Sample{120, 255}}) {
        at(s.frame);
        EXPECT_EQ(hint->hand->getOpacity(), s.opacity) << "frame " << s.frame;
    }
    EXPECT_TRUE(hint->hand->isVisible());
}

// The delayed blink shows the hand once its delay has passed, wherever its
// blink has got to (stopping the hand's actions for the blink would have
// cancelled the scale-up and left the hand unseen for good).
TEST_F(Hint, DelayedBlinkShowsTheHandWhenTheDelayHasPassed) {
    hint->BlinkHint({300, 300}, 2.0f);
    EXPECT_EQ(hint->hand->getScale(), 0.0f);
    at(119);
    EXPECT_EQ(hint->hand->getScale(), 0.0f);
    at(121);
    EXPECT_EQ(hint->hand->getScale(), 1.0f);
    EXPECT_TRUE(hint->hand->isVisible());
    // 2 s into a 1.5 s blink: fading in again.
    at(150);
    EXPECT_GT(hint->hand->getOpacity(), 0);
}

TEST_F(Hint, HidingADelayedBlinkBeforeItsDelayLeavesTheHandAtScaleZeroUntilADragHint) {
    hint->BlinkHint({300, 300}, 2.0f);
    f.game.stepSeconds(1.0);
    hint->HideHint();
    hint->BlinkHint({500, 500});
    f.game.stepSeconds(3.0);
    EXPECT_EQ(hint->hand->getScale(), 0.0f);
    EXPECT_FALSE(seen(hint->hand));
    hint->OneWayHintAnimation(0, 100, 100, 200, 200, 5000, 1);
    EXPECT_EQ(hint->hand->getScale(), 1.0f);
}

TEST_F(Hint, RubArrowCirclesThePointOnceEveryThreeSecondsPointingOneWay) {
    hint->RoundHint1({400, 300}, 0, 0.6f);
    expectAt(hint->rubRing, {400, 300});
    EXPECT_FLOAT_EQ(hint->rubRing->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(hint->orbitArrow->getScale(), 1.6f);
    EXPECT_EQ(hint->rubRing->getOpacity(), 0);
    EXPECT_EQ(hint->orbitArrow->getOpacity(), 255);
    EXPECT_EQ(hint->rubRing->getLocalZOrder(), 100000);
    at(90);
    EXPECT_NEAR(hint->rubRing->getRotation(), 180.0f, 0.5f);
    EXPECT_NEAR(std::fmod(hint->rubRing->getRotation() + hint->orbitArrow->getRotation() + 720.0f, 360.0f), 270.0f,
                0.5f);
    at(200);
    hint->RoundHint1({400, 300}, 0, 0.6f);
    EXPECT_EQ(hint->rubRing->getRotation(), 0.0f);
    EXPECT_EQ(hint->orbitArrow->getRotation(), -90.0f);
    EXPECT_FLOAT_EQ(hint->orbitArrow->getScale(), 1.6f);
}

TEST_F(Hint, HidesParkTheirSpriteAndLeaveTheOthers) {
    hint->RoundHint1({400, 300}, 0, 0.6f);
    hint->BlinkHint({100, 100});
    hint->HideRoundHint1();
    expectAt(hint->rubRing, {10000, 100000});
    EXPECT_EQ(hint->rubRing->getNumberOfRunningActions(), 0u);
    expectAt(hint->hand, {100, 100});
    hint->HideRoundHint();
    expectAt(hint->roundRing, {10000, 100000});
    EXPECT_EQ(hint->roundRing->getOpacity(), 0);
}

// Shown, the knee level's tap arrows stood over the wound in six of its steps.
TEST_F(Hint, TheSingleTapArrowMovesToTheLatestPointHiddenAndParksWithItsOpacity) {
    hint->ShowTapHintArrow({200, 300}, 90, 0);
    hint->ShowTapHintArrow({500, 600}, 180, 0);
    expectAt(hint->tapArrow, {500, 600});
    EXPECT_EQ(hint->tapArrow->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(hint->tapArrow->getRotation(), 180.0f);
    EXPECT_FALSE(seen(hint->tapArrow));
    hint->HideArrowHint();
    expectAt(hint->tapArrow, {100000, 100000});
    EXPECT_EQ(hint->tapArrow->getOpacity(), 255);
}

}  // namespace
