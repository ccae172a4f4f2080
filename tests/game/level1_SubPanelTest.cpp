// The variant sub-panel of the baby level: its pages, the buttons' rests,
// what a variant and the OK do to the tool on the body, and the touch above
// the strip.
#include "engine/nodes/Menu.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

// The strip waits here, off to the right, and slides to x 0 when a placed tool needs a variant.
// Coming back to this x is how the tests see that it has closed.
constexpr float kParkedX = 1536;

class BabySubPanel : public BabyLevel {
protected:
    // Counts plays of the buttons' sound. A refused press plays none, so an unchanged count shows
    // that the level turned the press away.
    int clicks() const { return sounds("Other button.mp3"); }
    std::string picture(int tag) const {
        return level->subPanelItems[tag]->getNormalImage()->getTexture()->getName();
    }
    // The syringe on the arm and the strip slid in and at rest.
    void openWithTheSyringe() {
        // An ASSERT in a helper ends the helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(waitForOffer(baby::kSyringe));
        placeSyringe();
        // Long enough for the slide to end. Input is still held at this point because placing the
        // syringe holds it for a second, hence the wait for free input below.
        wait(0.75);
        ASSERT_EQ(level->subPanel->getPosition(), Vec2(0, 0));
        ASSERT_EQ(level->subPanel->getNumberOfRunningActions(), 0u);
        ASSERT_TRUE(waitForFreeInput());
    }
    // Calls the level's handler directly, past the menu and its hit test. A refusal seen this way
    // is therefore the level's own, and buttons parked off the strip can be pressed too.
    void press(engine::MenuItemImage* button) { level->MenuSelector(button); }
};

TEST_F(BabySubPanel, ItWaitsParkedOnPageOneWithTheInjections) {
    EXPECT_FLOAT_EQ(level->subPanel->getPositionX(), kParkedX);
    EXPECT_EQ(level->subPanelKind, 1);
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(level->subPanelChoice, 1);
    // Opacity 150 marks an arrow with no page behind it, 255 one that works.
    EXPECT_EQ(level->subPanelPrev->getOpacity(), 150);
    EXPECT_EQ(level->subPanelNext->getOpacity(), 255);
    const engine::Size plate = level->subPanelPlate->getContentSize();
    for (int tag = 1; tag <= 3; ++tag) {
        // The slots are 200 apart around the plate's middle: tag 1 gives -200, tag 2 gives 0, tag
        // 3 gives +200. The taps at x 184 and 584 in later tests hit the first and third.
        EXPECT_EQ(level->subPanelItems[tag]->getPosition(), (Vec2{plate.width / 2 + (tag - 2) * 200, plate.height / 2}));
        EXPECT_EQ(picture(tag), "Panel_Injection_" + std::to_string(tag) + ".png");
    }
    // Page two's buttons start at this parking spot. After a page change the hidden ones go to
    // (100000, 100000) instead.
    for (int tag = 4; tag <= 6; ++tag) EXPECT_EQ(level->subPanelItems[tag]->getPosition(), Vec2(1000, 0));
    EXPECT_EQ(level->subPanelOk->getPosition(), (Vec2{plate.width - 50, plate.height + 10}));
}

TEST_F(BabySubPanel, OkWithoutAChoiceKeepsTheFirstVariant) {
    ASSERT_NO_FATAL_FAILURE(openWithTheSyringe());
    tap({718, 210});  // the tick, through the menu
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(level->subPanelChoice, 1);
    EXPECT_EQ(tool(1)->getTexture()->getName(), "InjectionOnBody1.png");
    EXPECT_EQ(state(1), 1);
    // Opacity doubles as status: 254 while the syringe is placed and waits for the OK, 255 once it
    // is confirmed and can be used.
    EXPECT_EQ(tool(1)->getOpacity(), 255);
    wait(0.55);
    EXPECT_FLOAT_EQ(level->subPanel->getPositionX(), kParkedX);
}

TEST_F(BabySubPanel, AVariantReskinsTheToolOnTheBodyAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openWithTheSyringe());
    tap({584, 100});  // the third slot
    EXPECT_EQ(level->subPanelChoice, 3);
    EXPECT_EQ(tool(1)->getTexture()->getName(), "InjectionOnBody3.png");
    EXPECT_EQ(clicks(), 1);
    EXPECT_FLOAT_EQ(level->subPanel->getPositionX(), 0) << "a variant does not close the strip";
}

TEST_F(BabySubPanel, TheDimmedPreviousArrowDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(openWithTheSyringe());
    // The refusal must be complete: no sound, no page change and no action started on the arrow
    // itself.
    press(level->subPanelPrev);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(level->subPanelPrev->getNumberOfRunningActions(), 0u);
}

TEST_F(BabySubPanel, APageChangeRestsEveryButtonForOneAndAHalfSeconds) {
    ASSERT_NO_FATAL_FAILURE(openWithTheSyringe());
    press(level->subPanelNext);
    EXPECT_EQ(level->subPanelPage, 2);
    EXPECT_EQ(level->subPanelNext->getOpacity(), 150);
    EXPECT_EQ(level->subPanelPrev->getOpacity(), 255);
    for (int tag = 1; tag <= 3; ++tag) EXPECT_EQ(level->subPanelItems[tag]->getPosition(), Vec2(100000, 100000));
    // Page two reuses the same three slots, so tag 4 lands in slot 0 and tag 6 in slot 2.
    EXPECT_EQ(level->subPanelItems[4]->getPosition(), level->subPanelSlots[0]);
    EXPECT_EQ(level->subPanelItems[6]->getPosition(), level->subPanelSlots[2]);

    press(level->subPanelPrev);  // at once: refused
    press(level->subPanelItems[5]);
    EXPECT_EQ(level->subPanelPage, 2);
    EXPECT_EQ(level->subPanelChoice, 1);
    EXPECT_EQ(clicks(), 1);
    // The two checks bracket the rest: at 1.45 s a press is still refused, at 1.55 s it works. The
    // refused presses must not start the rest anew, or the last one would fail.
    wait(1.45);
    press(level->subPanelPrev);
    EXPECT_EQ(level->subPanelPage, 2);
    wait(0.1);
    press(level->subPanelPrev);
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(level->subPanelPrev->getOpacity(), 150);
    EXPECT_EQ(level->subPanelItems[1]->getPosition(), level->subPanelSlots[0]);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(BabySubPanel, ButtonsRestWhileTheLevelIsBusy) {
    ASSERT_NO_FATAL_FAILURE(openWithTheSyringe());
    // This sets isTouch, which despite its name means that input is held; false means free.
    level->holdTouchOFF(1);
    press(level->subPanelItems[2]);
    press(level->subPanelNext);
    press(level->subPanelOk);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(level->subPanelChoice, 1);
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(state(1), 0);
}

TEST_F(BabySubPanel, ARefillShowsPageOneWhateverPageWasShown) {
    ASSERT_NO_FATAL_FAILURE(openWithTheSyringe());
    press(level->subPanelNext);
    // Outlasts the 1.5 s rest that the page change started; otherwise the variant below would be
    // refused.
    wait(1.6);
    press(level->subPanelItems[5]);
    // Without a choice other than 1 here, the return to 1 after the refill would prove nothing.
    ASSERT_EQ(level->subPanelChoice, 5);
    level->setSubPanelTexture(Phase1_BabyBornView::SubPanelCutter);
    EXPECT_TRUE(game.logged("SubPanel No : 1"));
    EXPECT_EQ(level->subPanelKind, 2);
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(level->subPanelChoice, 1);
    EXPECT_EQ(level->subPanelPrev->getOpacity(), 150);
    EXPECT_EQ(level->subPanelNext->getOpacity(), 255);
    for (int tag = 1; tag <= 3; ++tag) EXPECT_EQ(level->subPanelItems[tag]->getPosition(), level->subPanelSlots[tag - 1]);
    // All six pictures change, the hidden page's too, so turning the page after a refill shows no
    // injections.
    for (int tag = 1; tag <= 6; ++tag) EXPECT_EQ(picture(tag), "Panel_Cutter_" + std::to_string(tag) + ".png");
}

TEST_F(BabySubPanel, ACutterVariantStraightensTheScalpel) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kScalpel));
    placeScalpel();
    EXPECT_FLOAT_EQ(tool(baby::kScalpel)->getRotation(), -20);
    wait(1.1);
    // The first slot holds the variant that OK would keep anyway. Tapping it still sets the
    // picture and turns the scalpel from -20 to 0.
    tap({184, 100});
    EXPECT_FLOAT_EQ(tool(baby::kScalpel)->getRotation(), 0);
    EXPECT_EQ(tool(baby::kScalpel)->getTexture()->getName(), "Use_Cutter_1.png");
    tap({718, 210});
    EXPECT_EQ(state(baby::kScalpel), 1);
    // The OK only readies the scalpel; the cut is a separate drag along the marks.
    EXPECT_EQ(level->stepCounter, 0);
    EXPECT_EQ(tool(baby::kScalpel)->getOpacity(), 255);
}

// ---- the touch above the strip ----

TEST_F(BabySubPanel, ATouchAboveTheStripConfirmsOnlyOnceItRests) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    placeSyringe();
    wait(0.3);  // still sliding in
    level->setIsTouch();  // free input, to show that the slide alone refuses
    tap({384, 600});
    EXPECT_EQ(state(1), 0);
    wait(0.5);
    ASSERT_EQ(level->subPanel->getNumberOfRunningActions(), 0u);
    // The line lies at y 215 and the test is strict, so a touch exactly on it confirms nothing.
    tap({384, 215});  // on the line: not above it
    EXPECT_EQ(state(1), 0);
    tap({384, 600});
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(tool(1)->getOpacity(), 255);
    EXPECT_EQ(clicks(), 0) << "without the button's sound";
    EXPECT_EQ(level->currentTool, 0) << "the same touch takes no tool";
    // Input is held again, here by the confirmation itself, since the test had freed it before.
    EXPECT_TRUE(level->isTouch);
    wait(0.52);
    EXPECT_FLOAT_EQ(level->subPanel->getPositionX(), kParkedX);
}

}  // namespace
