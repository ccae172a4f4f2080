// The skin steps (tools 1 to 8): the injection's tap, the pour that cannot
// be cut short, the rub that keeps what it did, the marker's fifteen marks,
// the cutters' strokes and blood, the scissors lifting the skins.
#include "level3_TestSupport.h"

#include "engine/nodes/ParticleSystem.h"

namespace {

using level3_test::HeadLevel;
using namespace level3_test;

// Plays the skin steps in order up to the one under test and checks how each answers touches: what
// counts as a tap, what cannot be interrupted and what is kept when a tool is let go. The tools
// are driven by shared stroke helpers, with waits for an offer or for free input in between, since
// touches sent too early are not taken. Results are read from opacities, percentages and parents,
// and from the order of the recorded events.
class HeadSkin : public HeadLevel {
protected:
    // The blood fountains a cutter carries, by their height on it.
    std::vector<float> bloodHeights(int cutter) const {
        std::vector<float> out;
        // Fountains are told from the cutter's other children by their type, and their heights are
        // in the cutter's own coordinates.
        for (engine::Node* child : tool(cutter)->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) out.push_back(child->getPositionY());
        return out;
    }
    int eventIndex(const std::string& event, const std::string& file = "") const {
        const auto all = game.events();
        // The first match is returned, and an empty file name accepts the event whatever file it
        // carries.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]["event"] == event && (file.empty() || all[i]["file"] == file)) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(HeadSkin, TheArmedInjectionIsGivenByATouchThatStopsEverySoundFirst) {
    ASSERT_TRUE(waitForOffer(kInjection));
    placeInjection();
    confirmAbove();
    ASSERT_TRUE(waitForFreeInput());
    // Taken once the tool has settled, so the comparison at the end shows that the finger's move
    // did not carry it along.
    const Vec2 laid = tool(kInjection)->getPosition();
    down(at::kLaidInjection);
    EXPECT_EQ(level->currentTool, 0) << "a tap, not a drag";
    frames(1);
    move({600, 300});
    up({600, 300});
    EXPECT_TRUE(game.logged(" toolNo = 1 "));
    EXPECT_LT(eventIndex("effect.stopAll"), eventIndex("effect.play", "Injection.mp3"));
    EXPECT_EQ(tool(kInjection)->getPosition(), laid);
}

TEST_F(HeadSkin, ThePourCannotBeCutShortAndEndsThreePointEightSecondsAfterItsHit) {
    playUntil(kIodine);
    pourIodine();
    const double hit = since();  // the drop came on the drag's last moves
    EXPECT_EQ(tool(kIodine)->getOpacity(), drag_tool::kPlaced);
    tap(at::kTray);
    tap({486, 820});
    EXPECT_TRUE(level->isTouch);
    ASSERT_TRUE(waitFor([&] { return game.logged(" toolNo = 2 "); }, 5));
    // The time is taken when the drag has ended, slightly after the drop itself, and the tolerance
    // covers that gap.
    EXPECT_NEAR(since() - hit, 3.8, 0.25);
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), 0.5f);
    EXPECT_EQ(level->liquidStain->getOpacity(), 255);
}

TEST_F(HeadSkin, ACottonLetGoKeepsWhatItRubbedAndTheRubGoesOnFromThere) {
    playUntil(kIodineCotton);
    drag(at::kTray, {300, 400}, 0.8);  // 0.5 s of zoom, then some rubs
    const std::uint8_t stain = level->liquidStain->getOpacity();
    const std::uint8_t tip = level->toolCaps[kIodineCotton]->getOpacity();
    EXPECT_LT(stain, 255);
    // The tip gains what the stain loses, so the two add up to 255: a stain at 240 means a tip at
    // 15.
    EXPECT_EQ(tip, 255 - stain);
    ASSERT_TRUE(waitForOffer(kIodineCotton));
    // Going back to the tray must restore neither the stain nor the tip.
    EXPECT_EQ(level->liquidStain->getOpacity(), stain);
    EXPECT_EQ(level->toolCaps[kIodineCotton]->getOpacity(), tip);
    rubCotton();
    EXPECT_EQ(state(kIodineCotton), drag_tool::kDone);
    EXPECT_EQ(level->liquidStain->getOpacity(), 0);
}

TEST_F(HeadSkin, TheMarkerEndsOnlyOnceAllFifteenMarksShowAndADrawnMarkIsNotDrawnAgain) {
    playUntil(kMarker);
    // Over the first mark, whose neighbours the wide tip takes too, then let go.
    path({at::kTray, {330, 600}, head::kMarksAt[0] + Vec2{0, 10} - at::kMarkerTip}, 0.05);
    const int some = sounds("Marker pen.mp3");
    EXPECT_GT(some, 0);
    EXPECT_LT(some, 15);
    EXPECT_EQ(state(kMarker), 0);
    ASSERT_TRUE(waitForOffer(kMarker));
    drawMarks();
    // The count covers both goes: 3 marks and then the 12 left. Drawing the first ones again would
    // give 18.
    EXPECT_EQ(sounds("Marker pen.mp3"), 15) << "the three drawn ones are passed over";
    EXPECT_EQ(state(kMarker), drag_tool::kDone);
}

TEST_F(HeadSkin, AStrokeIsTakenEverySixTenthsOfASecondAtMost) {
    playUntil(kFirstCutter);
    placeCutter();
    ASSERT_TRUE(waitForRestingSubPanel());
    tap(at::kTick);
    ASSERT_TRUE(waitForFreeInput());
    const Vec2 cutter = middleOf(tool(kFirstCutter));
    tap(cutter);
    // Half of the 0.6 seconds a stroke needs, so the second tap must not count.
    wait(0.3);
    tap(cutter);
    EXPECT_EQ(level->TapCounter, 1);
    EXPECT_TRUE(game.logged("TapCounter = 1 "));
    EXPECT_FALSE(game.logged("TapCounter = 2 "));
}

TEST_F(HeadSkin, TheTraysCutterBleedsNearItsTopAChosenLookFurtherDown) {
    playUntil(kFirstCutter);
    cutFirst();  // the tick without a look
    const float trayCutter = tool(kFirstCutter)->getContentSize().height;
    // Each of the four strokes leaves a fountain 10 below the top of the cutter from the tray;
    // with look 1 it is 70 below.
    for (float y : bloodHeights(kFirstCutter)) EXPECT_FLOAT_EQ(y, trayCutter - 10);
    EXPECT_EQ(bloodHeights(kFirstCutter).size(), 4u);
}

TEST_F(HeadSkin, WithLookOneChosenTheStrokesBleedSeventyBelowTheTop) {
    playUntil(kFirstCutter);
    placeCutter();
    ASSERT_TRUE(waitForRestingSubPanel());
    // The look has to be chosen before the tick, which confirms the cutter and closes the choice.
    tap({184, 100});  // look 1
    tap(at::kTick);
    ASSERT_TRUE(waitForFreeInput());
    cutFourTimes();
    // Read after the choice, so the height is that of the cutter in use.
    const float look = tool(kFirstCutter)->getContentSize().height;
    ASSERT_EQ(bloodHeights(kFirstCutter).size(), 4u);
    for (float y : bloodHeights(kFirstCutter)) EXPECT_FLOAT_EQ(y, look - 70);
}

TEST_F(HeadSkin, TheFirstScissorsEmptyTheCutLinesForTheSecondCutAndTheSecondLeaveTheProblemPartBare) {
    playUntil(kFirstScissors);
    for (const auto* line : level->cutLines) EXPECT_FLOAT_EQ(line->getPercentage(), 100);
    liftFirstSkin();
    for (const auto* line : level->cutLines) {
        // The lines go from 100 back to 0 so that the second cut can fill them again.
        EXPECT_FLOAT_EQ(line->getPercentage(), 0);
        EXPECT_EQ(line->getLocalZOrder(), 51);
    }
    EXPECT_EQ(level->skinPiece1->getParent(), tool(kFirstScissors)) << "the lifted skin rides with the scissors";
    EXPECT_EQ(level->skinPiece2->getOpacity(), 255);
    ASSERT_TRUE(waitForOffer(kSecondCutter));
    cutSecond();
    // Leaves time for the lines to fade out before their opacity is read.
    wait(0.6);
    for (const auto* line : level->cutLines) EXPECT_EQ(line->getOpacity(), 0);
    ASSERT_TRUE(waitForOffer(kSecondScissors));
    liftSecondSkin();
    EXPECT_EQ(level->problemSprite->getOpacity(), 255);
    EXPECT_EQ(level->skinPiece2->getParent(), tool(kSecondScissors));
    // The second lift leaves the first skin with the scissors that took it.
    EXPECT_EQ(level->skinPiece1->getParent(), tool(kFirstScissors));
}

}  // namespace
