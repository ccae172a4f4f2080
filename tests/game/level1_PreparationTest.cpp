// The preparation steps: the injection, the iodine, the cotton, the marker
// and the cut.
#include "engine/nodes/ProgressTimer.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

class BabyPreparation : public BabyLevel {};

// Picking the tool up is what swaps the tray picture for the one used on the body, and variant 1
// stands in until the sub-panel has been answered. The same touch moves the first guide arrow onto
// the target zone.
TEST_F(BabyPreparation, TheSyringeInTheHandShowsTheFirstVariantBeforeAnyChoice) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    EXPECT_EQ(tool(1)->getTexture()->getName(), "Panel_Injuction.png");
    down({384, 100});
    EXPECT_EQ(tool(1)->getTexture()->getName(), "InjectionOnBody1.png");
    EXPECT_EQ(level->guideArrows[0]->getPosition(), level->targetZone->getPosition());
    up({384, 100});
}

TEST_F(BabyPreparation, TheSyringeLiesWhereItReachedTheArmUntilItIsTapped) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    placeSyringe();
    engine::Sprite* syringe = tool(1);
    // Its left edge on the zone, as the zone shows on screen, zoomed in.
    const Vec2 zone = world(level->targetZone);
    // The sprite is placed by its centre, so half its width is added to put the left edge on the
    // zone.
    EXPECT_TRUE(syringe->getPosition().fuzzyEquals(zone + Vec2{syringe->getContentSize().width / 2, 0}, 0.01f));
    // 254 looks the same as 255 but tells a placed tool from a carried one; the pouring test below
    // waits for the same value.
    EXPECT_EQ(syringe->getOpacity(), 254);
    EXPECT_EQ(level->guideArrows[0]->getOpacity(), 0);
    wait(0.75);
    EXPECT_EQ(level->subPanel->getPosition(), Vec2(0, 0));
    ASSERT_TRUE(waitForFreeInput());
    tap({718, 210});
    wait(1.05);
    tap({505, 500});
    EXPECT_EQ(state(1), 100);
    EXPECT_EQ(syringe->getTexture()->getName(), "InjectionOnBody1_1.png");
    EXPECT_FALSE(level->redAlarm->isVisible()) << "the alarm stops with the injection";
    EXPECT_EQ(sounds("Injection.mp3"), 1);
}

TEST_F(BabyPreparation, TheIodineStainGrowsWhileTheBottlePours) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kIodine));
    // Up from the tray until the bottle reaches the belly.
    down({384, 120});
    // Moves 8 points a frame and stops at the first frame in which the bottle counts as placed.
    // The bound of 600 ends the loop if that never happens, and the checks below then fail instead
    // of the test hanging.
    for (float y = 120; tool(baby::kIodine)->getOpacity() != 254 && y < 600; y += 8) {
        frames(1);
        move({384, y});
    }
    // Taken at the moment of arrival, so every later time is measured from the start of the pour
    // and not from the level's start.
    const double t = since();
    EXPECT_EQ(tool(baby::kIodine)->getPosition(), baby::kPouredBottleAt);
    // The times come in pairs around an event: the stain is hidden at 0.83 and shown at 0.95, and
    // the iodine is unfinished at 3.43 and done at 3.45. Changing the pour's durations moves these
    // numbers.
    stepTo(t + 0.83);
    EXPECT_EQ(level->liquidStain->getOpacity(), 0);
    stepTo(t + 0.95);
    EXPECT_EQ(level->liquidStain->getOpacity(), 255);
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), 0.1f);
    stepTo(t + 3.43);
    EXPECT_EQ(state(baby::kIodine), 0);
    stepTo(t + 3.45);
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), 0.7f);
    EXPECT_EQ(state(baby::kIodine), 100);
    stepTo(t + 3.7);
    EXPECT_FLOAT_EQ(tool(baby::kIodine)->getRotation(), 0);
}

TEST_F(BabyPreparation, TheCottonRubsNothingOffAFadedStainAndTheStainOnlySpreadsWhileRubbed) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRedCotton));
    const float scale = level->liquidStain->getScaleX();
    // Two seconds without a touch give the baseline: time alone must not spread the stain.
    wait(2);
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), scale) << "no rub, no spread";

    // At 9 the stain is not quite gone but counts as worn off, so a pass over it moves no colour,
    // makes no sound and spreads nothing.
    level->liquidStain->setOpacity(9);
    drag({384, 100}, {397, 460}, 2.0);
    EXPECT_EQ(level->liquidStain->getOpacity(), 9);
    EXPECT_EQ(level->toolCaps[baby::kRedCotton]->getOpacity(), 0);
    EXPECT_EQ(sounds("cotton rub.mp3"), 0);
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), scale);
}

TEST_F(BabyPreparation, RubbingMovesTheStainOntoTheCottonsTip) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRedCotton));
    // Up from the tray to just below the stain, then round and round on it.
    down({384, 100});
    // Ends at y = 300, short of the stain, so that the count of rubbing moves starts from an
    // untouched 255.
    moveAlong({{384, 100}, {397, 300}}, 10);
    ASSERT_EQ(level->liquidStain->getOpacity(), 255);
    // Each move on the stain shifts 2 of opacity from the stain to the cotton's tip: 60 moves make
    // 120, leaving 135. One frame passes per move, as the rub also depends on time.
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        move({397 + 25 * std::cos(i * 0.2f), 420 + 25 * std::sin(i * 0.2f)});
    }
    EXPECT_EQ(level->liquidStain->getOpacity(), 255 - 120);
    EXPECT_EQ(level->toolCaps[baby::kRedCotton]->getOpacity(), 120);
    EXPECT_GT(level->liquidStain->getScaleX(), 0.7f) << "spread while rubbed";
    // i runs on from 61 so that the circle continues without a jump.
    for (int i = 61; i <= 120; ++i) {
        frames(1);
        move({397 + 25 * std::cos(i * 0.2f), 420 + 25 * std::sin(i * 0.2f)});
    }
    EXPECT_EQ(state(baby::kRedCotton), 100);
    // At 2 a move, 120 moves shift only 240 of the 255. The end values are therefore set by the
    // step's completion, which comes a little before the stain is rubbed away completely.
    EXPECT_EQ(level->liquidStain->getOpacity(), 0);
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), 1);
    EXPECT_EQ(level->toolCaps[baby::kRedCotton]->getOpacity(), 255);
    up({397, 420});
}

TEST_F(BabyPreparation, EachMarkIsDrawnOnceHoweverOftenTheTipPasses) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kMarker));
    down({384, 100});
    for (int k = 0; k < baby::kSegments; ++k)
        EXPECT_EQ(level->guideArrows[k]->getPosition(), (level->markLines[k]->getPosition() + Vec2{20, 0})) << k;
    // The tip over the first two marks, back, and over them again.
    moveAlong({{384, 100}, {463, 381}, {533, 367}, {463, 381}, {533, 367}}, 15);
    // The path crosses both marks twice, but a drawn mark is skipped, so there are two sounds and
    // not four.
    EXPECT_EQ(sounds("Marker pen.mp3"), 2);
    EXPECT_EQ(level->markLines[0]->getOpacity(), 255);
    EXPECT_EQ(level->markLines[2]->getOpacity(), 0);
    EXPECT_EQ(level->guideArrows[0]->getOpacity(), 0);
    EXPECT_EQ(level->guideArrows[2]->getOpacity(), 255);
    up({533, 367});
    // Taken again: arrows only at the marks still to draw.
    ASSERT_TRUE(waitForFreeInput());
    down({384, 100});
    // Opacity alone does not say whether an arrow can be seen: a new pick lights all of them, and
    // the position decides which ones are on screen.
    EXPECT_EQ(level->guideArrows[0]->getOpacity(), 255) << "each pick lights every arrow";
    EXPECT_EQ(level->guideArrows[3]->getPosition(), (level->markLines[3]->getPosition() + Vec2{20, 0}));
    EXPECT_GT(level->guideArrows[1]->getPositionX(), 10000) << "drawn: its arrow stays off screen";
    // Runs over the three marks left, which brings the two sounds so far to five.
    moveAlong({{384, 100}, {570, 367}, {755, 373}}, 15);
    EXPECT_EQ(sounds("Marker pen.mp3"), 5);
    EXPECT_EQ(state(baby::kMarker), 100) << "done on the move after the fifth mark showed";
    up({755, 373});
}

// A hop adds 2 to stepCounter and 9 to the cut's percentage. Ten hops make 90 and the eleventh
// fills the rest to 100, hence eleven knife sounds for the whole cut.
TEST_F(BabyPreparation, TheZoneWaitsForTheBladeAndTheCutEndsAtFullLength) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kScalpel));
    placeScalpel();
    confirmVariant();
    ASSERT_TRUE(waitForFreeInput());
    // The blade on the zone: one hop, however long it stays there while the zone moves.
    const Vec2 start{237, 352};
    down(start);
    frames(1);
    move(start);
    EXPECT_EQ(level->stepCounter, 2);
    EXPECT_EQ(sounds("Knife.mp3"), 1);
    // The blade stays in place with a move every frame. Without the wait for the zone's arrival
    // each of these moves would count as another hop.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        move(start);
    }
    EXPECT_EQ(level->stepCounter, 2) << "the zone is still on its way";
    frames(12);
    EXPECT_EQ(level->targetZone->getPosition(), baby::kCutPath[1]);
    EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), 9);
    // Let go mid-cut, the scalpel goes back to where the cut stands.
    up(start);
    wait(0.55);
    // The zone is the memory of how far the cut has come, so the released scalpel is put with its
    // left edge there and not back in the tray.
    const Vec2 atCut = world(level->targetZone) + Vec2{tool(baby::kScalpel)->getContentSize().width / 2, 0};
    EXPECT_TRUE(tool(baby::kScalpel)->getPosition().fuzzyEquals(atCut, 0.01f));
    EXPECT_EQ(level->toolShadows[baby::kScalpel]->getOpacity(), 0);
    // Taken again, the rest of the cut.
    ASSERT_TRUE(waitForFreeInput());
    drag({260, 345}, {592, 356}, 8);
    // One hop before letting go and ten after it: the second pick goes on with the cut and does
    // not start it again.
    EXPECT_EQ(sounds("Knife.mp3"), 11);
    EXPECT_EQ(state(baby::kScalpel), 100);
    EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), 100);
    for (engine::Sprite* mark : level->markLines) EXPECT_EQ(mark->getOpacity(), 0);
    // The counter is shared by the steps, so it has to be back at 0 before the next tool uses it.
    EXPECT_EQ(level->stepCounter, 0);
    EXPECT_EQ(sounds("CUT IT WITH THE KNIFE.mp3"), 1) << "the second pick's instruction is once only too";
}

// Sets up the state after ten hops by hand: 10 * 2 = 20 on the counter, the zone at point 10 and
// 90 percent cut. All of them have to agree, or the next move would not be the last hop.
TEST_F(BabyPreparation, TheLastHopFillsTheCutLineInATenthOfASecond) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kScalpel));
    placeScalpel();
    confirmVariant();
    ASSERT_TRUE(waitForFreeInput());
    // Ten hops done: the zone waits at the tenth point with 90 percent cut.
    level->stepCounter = 20;
    level->targetZone->setPosition(baby::kCutPath[10]);
    level->cutLine->setPercentage(90);
    // No touch has begun, so the tool in hand is set directly, and layerDummy is put on the zone
    // as the point that touchMoveAction tests.
    level->currentTool = baby::kScalpel;
    level->layerDummy->setPosition(baby::kCutPath[10]);
    level->touchMoveAction();
    // The step is done at once, while the line is still filling: after three frames it is between
    // 90 and 100.
    EXPECT_EQ(state(baby::kScalpel), 100);
    frames(3);
    EXPECT_GT(level->cutLine->getPercentage(), 90);
    EXPECT_LT(level->cutLine->getPercentage(), 100);
    wait(0.1);
    EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), 100);
}

}  // namespace
