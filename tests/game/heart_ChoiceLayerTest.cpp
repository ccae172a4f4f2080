// The injection's and the cutter's choice layers: what opens them, paging
// and its refusals, the pictures' looks, OK and the close tap above the plate.
#include <gtest/gtest.h>

#include "engine/nodes/Menu.h"
#include "heart_TestSupport.h"

using heart_test::HeartTest;

namespace {
// The plate shows centred at (384, 82): its page buttons at its ends, the
// OK button above its right end, the first slot in the middle of its left third.
constexpr engine::Vec2 kPrevious{40, 82}, kNext{728, 82}, kOk{728, 192}, kFirstSlot{184, 82};
}  // namespace

TEST_F(HeartTest, TheSyringeOnTheSiteOrOnTheBlinkingHandOpensTheInjectionChoice) {
    settle();
    down({480, 60});
    // The pick-up blinks the hand on the site; moved off it, it is a target of its own.
    level->hintAnimation->BlinkHint({150, 900});
    for (int i = 1; i <= 20; ++i) move(engine::Vec2{480, 60} + engine::Vec2{-230, 900} * (i / 20.0f));
    up({250, 960});
    EXPECT_EQ(level->selectionMode, 1) << "dropped on the hand";
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_TRUE(inputOn()) << "the step waits for a choice with input on";
    seconds(0.6);
    EXPECT_TRUE(level->bodySyringe->isVisible());
    EXPECT_EQ(level->selectionLayer[0].layer->getPosition(), (engine::Vec2{0, -430}));
}

TEST_F(HeartTest, ConfirmingWithoutAChoiceKeepsTheDefaultLooks) {
    openInjectionChoice();
    tapAt(kOk);
    EXPECT_EQ(level->selectionMode, 0);
    EXPECT_EQ(level->currentTool, 2);
    EXPECT_EQ(picture(level->traySyringe), "InjectionOnBody1_1.png");
    EXPECT_FALSE(level->traySyringe->isVisible());
    EXPECT_EQ(level->selectionLayer[0].layer->getPosition(), (engine::Vec2{1000, 10000})) << "parked, not removed";
}

TEST_F(HeartTest, ConfirmingTheCutterWithoutAChoiceKeepsItsDefaultLook) {
    openCutterChoice();
    ASSERT_EQ(level->selectionMode, 2);
    EXPECT_EQ(level->cutterChoice, 10);
    tapAt(kOk);
    EXPECT_EQ(picture(level->cutter), "Use_Cutter_10.png");
}

TEST_F(HeartTest, PagingRefusesTheDimmedButtonAndAPictureStillBouncing) {
    openInjectionChoice();
    auto& choice = level->selectionLayer[0];
    tapAt(kPrevious);
    EXPECT_EQ(plays("tap button.mp3"), 0) << "previous on page 1 is dimmed";
    tapAt(kNext);
    EXPECT_EQ(choice.page, 2);
    EXPECT_EQ(choice.nextButton->getOpacity(), 150);
    EXPECT_EQ(choice.previousButton->getOpacity(), 255);
    seconds(0.5);
    tapAt(kNext);
    EXPECT_EQ(plays("tap button.mp3"), 1) << "next on page 2 is dimmed";

    tapAt(kFirstSlot);  // picture 4 stands in the first slot on page 2
    tapAt(kFirstSlot);  // still bouncing: refused
    EXPECT_EQ(plays("tap button.mp3"), 2);
    EXPECT_EQ(level->injectionChoice, 4);
    EXPECT_EQ(picture(level->bodySyringe), "InjectionOnBody4.png");
    seconds(0.5);
    tapAt(kOk);
    EXPECT_EQ(picture(level->traySyringe), "InjectionOnBody4_1.png");
}

TEST_F(HeartTest, OnlyATapAboveThePlateClosesTheLayerAndItConfirmsTheLookShown) {
    openInjectionChoice();
    drag({284, 160}, {284, 600});
    EXPECT_EQ(level->selectionMode, 1) << "a tap at the plate between its buttons, then a drag: nothing";
    tapAt({284, 177});
    EXPECT_EQ(level->selectionMode, 1) << "177 is still the plate's";
    tapAt({284, 178});
    EXPECT_EQ(level->selectionMode, 0);
    EXPECT_EQ(level->currentTool, 2);
    EXPECT_EQ(level->selectionLayer[0].layer, nullptr) << "the close tap removes the layer";
    EXPECT_EQ(picture(level->traySyringe), "InjectionOnBody1_1.png");
    // The sideways swipe on the site.
    EXPECT_NEAR(level->hintAnimation->hand->getPositionX(), 755 + 50, 3);
    EXPECT_FLOAT_EQ(level->hintAnimation->hand->getPositionY(), 600);
}

TEST_F(HeartTest, TheHomeButtonStillWorksOverAnOpenChoice) {
    openInjectionChoice();
    tapAt({50, 950});
    seconds(2.1);
    EXPECT_EQ(running(), "Level_Screen");
}

TEST_F(HeartTest, TheCutterRestsBesideTheCutOnlyAfterMeetingAnUpperSegment) {
    atStep(5);
    // Held low, the cutter meets only the lower segments.
    drag({470, 150}, {385, 520});
    EXPECT_EQ(level->selectionMode, 0);
    seconds(0.6);
    EXPECT_EQ(level->cutter->getPosition(), (engine::Vec2{485, 268}));
    seconds(1.0);
    drag({470, 150}, {385, 700});
    EXPECT_EQ(level->selectionMode, 2);
    EXPECT_TRUE(level->cutterPlaced);
    seconds(0.6);
    EXPECT_EQ(level->cutter->getPosition(), (engine::Vec2{378 + 120, 809 + 214}));
    EXPECT_EQ(level->cutterShadow->getScaleX(), 0) << "its tray place is empty now";
}
