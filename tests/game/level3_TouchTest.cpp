// The head level's touch routing: the busy and hold gates, the rest after a
// release, the home button while a tool moves, the zoom gate, a cancelled
// touch, and the release's log line.
#include "level3_TestSupport.h"

namespace {

using level3_test::HeadLevel;
using namespace level3_test;

// Adds the one gesture the shared helpers lack, a touch that the system takes away.
class HeadTouch : public HeadLevel {
protected:
    // Goes straight to the dispatcher in place of `up`, so a test must have put the finger down
    // first.
    void cancel(Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Cancelled, 1, p); }
};

// The pick sound counts accepted picks. At 0.55 s the tap is refused, and at 0.65 s it is taken,
// which also shows that the refused tap did not start the rest again.
TEST_F(HeadTouch, APickIsRefusedForSixTenthsOfASecondAfterARelease) {
    ASSERT_TRUE(waitForOffer(kInjection));
    drag(at::kTray, {384, 300}, 0.2);
    ASSERT_EQ(sounds("tap button.mp3"), 1);
    wait(0.55);
    tap(at::kTray);
    EXPECT_EQ(sounds("tap button.mp3"), 1);
    wait(0.1);
    tap(at::kTray);
    EXPECT_EQ(sounds("tap button.mp3"), 2);
}

TEST_F(HeadTouch, DuringAHoldATouchStartsNothingAndItsReleaseNothing) {
    ASSERT_TRUE(waitForOffer(kInjection));
    // Closes the gates for one second, longer than the half-second drag, so both the touch and its
    // release fall inside the hold.
    level->holdTouchOFF(1.0f);
    drag(at::kTray, at::kInjectionDrop, 0.5);
    EXPECT_EQ(sounds("USE AN INJECTION .mp3"), 0);
    EXPECT_EQ(level->currentTool, 0);
    // 0.5 s of drag and 0.6 s here make 1.1 s, just past the end of the hold.
    wait(0.6);
    EXPECT_FALSE(level->isTouch) << "the release scheduled no rest of its own";
}

TEST_F(HeadTouch, TheHomeButtonHidesWhileAToolMovesAndComesBackOnTheRelease) {
    ASSERT_TRUE(waitForOffer(kInjection));
    down(at::kTray);
    // Picking a tool up is not enough to hide the button; the first move does it.
    EXPECT_TRUE(Setting3->isVisible());
    frames(1);
    move({384, 200});
    EXPECT_FALSE(Setting3->isVisible());
    up({384, 200});
    EXPECT_TRUE(Setting3->isVisible());
}

TEST_F(HeadTouch, WhileTheViewZoomsTheToolMovesButReachesNothing) {
    ASSERT_TRUE(waitForOffer(kInjection));
    // The pick itself starts the zoom, before the finger has moved.
    down(at::kTray);
    frames(1);
    move(at::kInjectionDrop);  // the needle over its zone while the zoom has just begun
    frames(1);
    move(at::kInjectionDrop);
    EXPECT_EQ(level->currentTool, kInjection);
    EXPECT_TRUE(level->zoomLayer->getNumberOfRunningActions() > 0);
    // Lets the zoom finish with the finger still. Nothing is laid during the wait, since reaching
    // is tested on a move, so the same point has to be sent again.
    wait(0.5);
    move(at::kInjectionDrop);
    EXPECT_EQ(level->currentTool, 0) << "laid by the first move after the zoom";
    EXPECT_EQ(tool(kInjection)->getOpacity(), drag_tool::kPlaced);
    up(at::kInjectionDrop);
}

TEST_F(HeadTouch, ACancelledDragReturnsTheToolAsAReleaseDoes) {
    ASSERT_TRUE(waitForOffer(kInjection));
    down(at::kTray);
    frames(1);
    move({384, 300});
    cancel({384, 300});
    // Zero means nothing in hand. It holds at once, while the way home and the rest take longer.
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_TRUE(level->isTouchHold);
    // Longer than the 0.6 s rest after a release, and long enough for the tool to be back at its
    // height of 60 on the tray.
    wait(0.7);
    EXPECT_FALSE(level->isTouch);
    EXPECT_EQ(tool(kInjection)->getOpacity(), drag_tool::kOffered);
    EXPECT_NEAR(tool(kInjection)->getPositionY(), 60, 0.5);
}

TEST_F(HeadTouch, AReleaseWithNothingInHandIsLoggedShowsHomeAndParksTheProbe) {
    ASSERT_TRUE(waitForOffer(kInjection));
    // A point away from the tray, so the touch picks nothing and its release takes the
    // empty-handed path.
    tap({600, 700});
    EXPECT_TRUE(game.logged(" ccp(600.00*POSX,700.00*POSY)"));
    EXPECT_TRUE(Setting3->isVisible());
    // The probe marks the working end of a held tool. Parked this far out, it can touch no zone
    // while the hand is empty.
    EXPECT_NEAR(level->layerDummy->getPositionX(), 100000, 1);
    EXPECT_FALSE(level->isTouch) << "nothing was picked, so nothing rests";
}

}  // namespace
