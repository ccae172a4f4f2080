// The heart level's wire popup: which drags join a tube, how it closes
// solved or unsolved, and that the level's SubView is cleared however it goes.
#include <gtest/gtest.h>

#include "Phase5_SubView.h"
#include "heart_TestSupport.h"

using heart_test::HeartTest;

namespace {

// The pads' places: left ends 1, 2, 3 top to bottom, right ends 2, 1, 3.
constexpr engine::Vec2 kLeft[3] = {{295, 678}, {154, 462}, {283, 342}};
// Indexed by tube, not by height: kRight[i] belongs to kLeft[i], so tube 2's end at y 739 is the
// highest although it stands second here.
constexpr engine::Vec2 kRight[3] = {{612, 579}, {658, 739}, {567, 307}};

// Starts each test with the popup just opened the way a player opens it, by dropping the new heart
// on the chest in step 9.
class HeartPopup : public HeartTest {
protected:
    void SetUp() override {
        HeartTest::SetUp();
        atStep(9);
        // Carries the new heart from the tray to the chest; the 0.6 s after it give the popup time
        // to open.
        drag({390, 25}, {450, 560});
        seconds(0.6);
        // Good only while this popup is open: tests that close it look at SubView afterwards and
        // leave this pointer alone.
        popup = SubView;
        // A fatal failure in SetUp makes gtest skip the test body, so no test dereferences a null
        // popup.
        ASSERT_NE(popup, nullptr);
        // Drops the events of the opening, so that the sounds counted later are the popup's own.
        game.clearEvents();
    }
    void joinAll() {
        for (int i = 0; i < 3; ++i) drag(kLeft[i], kRight[i], 10);
    }
    Phase5_SubView* popup = nullptr;
};

}  // namespace

// Runs the drags in order on one popup, so each case starts from what the earlier ones joined: the
// count goes 0, 0, 1, 2, 2.
TEST_F(HeartPopup, OnlyTheOtherEndOfTheSameTubeJoinsIt) {
    struct Case {
        const char* what;
        engine::Vec2 from, to;
        int joined;  // the tube joined, or -1
    };
    // The order matters: the last row repeats tube 2 and must come after the row that joins it.
    const Case cases[] = {
        {"left 1 to right 2", kLeft[0], kRight[1], -1},
        {"right 3 to left 1", kRight[2], kLeft[0], -1},
        {"left 1 to right 1", kLeft[0], kRight[0], 0},
        {"right 2 to left 2", kRight[1], kLeft[1], 1},
        {"left 2 again, joined", kLeft[1], kRight[1], -1},
    };
    int joins = 0;
    bool joined[3] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.from, c.to, 12);
        if (c.joined >= 0) ++joins;
        EXPECT_EQ(popup->joinedWires, joins);
        EXPECT_FALSE(popup->wireDragging);
        if (c.joined >= 0) {
            // A joined tube's pad is parked far off the screen, which is why the fifth drag, begun
            // where left pad 2 used to be, finds nothing to pull.
            EXPECT_EQ(popup->leftPads[c.joined]->getPosition(), (engine::Vec2{10000, 10000}));
            joined[c.joined] = true;
            continue;  // its halves fade out as they are
        }
        // After every refused drag the tubes still open must lie still and level, both halves of
        // each, not just the one that was pulled.
        for (int i = 0; i < 3; ++i) {
            if (joined[i]) continue;
            EXPECT_EQ(popup->leftHalves[i]->getNumberOfRunningActions(), 0u) << "the release stops the wobble";
            EXPECT_EQ(popup->leftHalves[i]->getRotation(), 0);
            EXPECT_EQ(popup->rightHalves[i]->getRotation(), 0);
        }
    }
    // One sound for each of the two joins and none for the three refused drags.
    EXPECT_EQ(plays("New heart tube joint.mp3"), 2);
}

// Joins the tubes in the order 3, 1, 2 and pulls tube 1 from its right end, so neither order nor
// direction may matter.
TEST_F(HeartPopup, ThreeJoinsCloseItSolvedASecondLater) {
    drag(kLeft[2], kRight[2], 10);
    drag(kRight[0], kLeft[0], 10);
    drag(kLeft[1], kRight[1], 10);
    ASSERT_EQ(popup->joinedWires, 3);
    // 0.95 s and then 0.1 s more bracket the one second wait: still open just before it, gone just
    // after.
    seconds(0.95);
    EXPECT_EQ(SubView, popup) << "it waits a second";
    seconds(0.1);
    EXPECT_EQ(SubView, nullptr);
    EXPECT_EQ(level->getChildByTag(Phase5_HeartSurgery::kSubViewTag), nullptr);
    // Solved and unsolved closes differ here: solved gives Heart1.png and parks the new heart off
    // the screen, unsolved gives Heart2.png and puts it back in the tray at half size.
    EXPECT_EQ(picture(level->chestHeart), "Heart1.png");
    EXPECT_EQ(level->newHeart->getPosition(), (engine::Vec2{10000, 100000}));
    EXPECT_EQ(level->zoomLayer->getTag(), Phase5_HeartSurgery::kPopupClosedTag);
    seconds(1.1);
    EXPECT_FLOAT_EQ(level->paddleLeft->getPositionX(), 464) << "the tray change brought the paddles";
}

// All three tubes are joined, yet the button still wins if it is tapped before the solved close is
// due.
TEST_F(HeartPopup, TheCloseButtonInTheLastSecondEndsItUnsolved) {
    joinAll();
    seconds(0.5);
    tapAt({720, 950});
    EXPECT_EQ(SubView, nullptr);
    // This reaches 1.5 s after the last join, well past the moment the solved close would have
    // run, so a timer left alive would show.
    seconds(1.0);
    EXPECT_EQ(picture(level->chestHeart), "Heart2.png") << "the solved close never came";
    EXPECT_EQ(level->newHeart->getPosition(), (engine::Vec2{403, 41}));
    EXPECT_FLOAT_EQ(level->newHeart->getScale(), 0.5f);
    EXPECT_EQ(level->zoomLayer->getTag(), Phase5_HeartSurgery::kPopupClosedTag);
}

TEST_F(HeartPopup, WhileItIsOpenTheNewHeartCannotBePicked) {
    // Read from the level instead of written down, so the tap follows the heart wherever the level
    // keeps it while the popup is up.
    const engine::Vec2 heart = level->newHeart->getPosition();
    tapAt({heart.x, heart.y + 10});
    EXPECT_EQ(level->currentTool, 0);
}

// Each round closes one popup and opens the next by dragging the heart again, so a third one is
// open when the loop ends. The checks go through SubView because popup still names the first.
TEST_F(HeartPopup, TheBackKeyClosesItUnsolvedTwiceAndTheLevelStays) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        back();
        EXPECT_EQ(SubView, nullptr);
        seconds(0.6);
        EXPECT_EQ(level->newHeart->getPosition(), (engine::Vec2{403, 41}));
        EXPECT_EQ(running(), "Phase5_HeartSurgery");
        drag({403, 60}, {450, 560});
        seconds(0.6);
        ASSERT_NE(SubView, nullptr) << "the heart is picked and dropped again";
    }
    // The first release closes the third popup and the second, with none left, leaves the level.
    back();
    back();
    game.step();
    EXPECT_EQ(incoming(), "Level_Screen") << "with the popup gone the back key leaves";
}

TEST_F(HeartPopup, SubViewIsClearedHoweverThePopupGoes) {
    // The level's scene going with the popup still open.
    tapAt({50, 950});
    // Long enough for the change of scene to finish; the popup was never closed by itself, so
    // SubView has to be cleared as the level is taken down.
    seconds(2.2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(SubView, nullptr);
}
