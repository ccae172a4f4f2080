// The shoulder level's opening steps, as touchMoveAction runs them with the
// tool's tip where a test puts it: the zoom gate, the pour's timeline, the
// cotton's square and count, the marker's late count, the cut's hops, the
// claw's placing and opening taps, and the cutting drill.
#include <gtest/gtest.h>

#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "engine/nodes/ParticleSystem.h"
#include "level7_TestSupport.h"

namespace {

using engine::Vec2;
using level7_test::ShoulderLevel;
namespace sh = shoulder;

// Most of these tests call tipAt, which sets layerDummy and runs touchMoveAction once, so one call
// is one move and no time passes between calls. Anything that needs a frame or a running action
// advances only through frames, wait or stepTo. The level itself gets to the wanted step through
// playUntil and its real gestures.
class ShoulderSteps : public ShoulderLevel {
protected:
    // The tool in hand without a finger: the step code is what is under test.
    void hold(int n) {
        // An ASSERT inside playUntil returns only from playUntil. This wrapper makes hold return
        // as well, so currentTool never names a tool that was not offered.
        ASSERT_NO_FATAL_FAILURE(playUntil(n));
        level->currentTool = n;
    }
};

// The pick is a real touch here, because the zoom starts with it; setting currentTool by hand
// would leave zoomLayer at rest and test nothing.
TEST_F(ShoulderSteps, AMoveWhileThePatientZoomsHidesTheHintsButAdvancesNothing) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCotton));
    down({384, 100});  // the pick zooms the patient in
    ASSERT_EQ(level->currentTool, sh::kCotton);
    ASSERT_GT(level->zoomLayer->getNumberOfRunningActions(), 0u);
    const int before = level->stain->getOpacity();
    tipAt(sh::kStainAt);
    EXPECT_EQ(level->stain->getOpacity(), before);
    EXPECT_EQ(Hint7->hand->getOpacity(), 0);
    EXPECT_EQ(Hint7->rubRing->getOpacity(), 0);
    wait(0.55);
    tipAt(sh::kStainAt);
    // A single step of 2 shows that the move made during the zoom was dropped, not saved up: had
    // it counted later, the stain would have lost 4.
    EXPECT_EQ(level->stain->getOpacity(), before - 2) << "once the zoom is over";
}

TEST_F(ShoulderSteps, TheBottlePoursByItselfAndFinishesThreePointThreeSecondsAfterItsHit) {
    ASSERT_NO_FATAL_FAILURE(hold(sh::kBottle));
    tipAt(sh::kStainAt);
    // Read once, right after the hit. Each later stepTo aims at an offset from this same moment,
    // so the frame rounding of one step does not add to the next.
    const double t = since();
    EXPECT_EQ(tool(sh::kBottle)->getPosition(), Vec2(620.71f, 800.13f));
    EXPECT_EQ(tool(sh::kBottle)->getOpacity(), drag_tool::kPlaced);
    EXPECT_EQ(level->currentTool, 0);
    stepTo(t + 0.65);
    EXPECT_FALSE(level->pourParticles->isActive());
    stepTo(t + 0.75);
    EXPECT_TRUE(level->pourParticles->isActive());
    EXPECT_LT(level->stain->getOpacity(), 255);
    stepTo(t + 0.85);
    EXPECT_EQ(level->stain->getOpacity(), 255);
    stepTo(t + 3.25);
    EXPECT_FALSE(level->pourParticles->isActive());
    EXPECT_NE(state(sh::kBottle), drag_tool::kDone);
    stepTo(t + 3.32);
    EXPECT_EQ(state(sh::kBottle), drag_tool::kDone);
    EXPECT_FLOAT_EQ(level->stain->getScaleX(), 0.7f);
    EXPECT_EQ(sounds("liquid Drop.mp3"), 1);
}

// Both calls look at toolNo first. With the cotton named, startParticles leaves the emitter off;
// with 0 named, stopParticles leaves it running, so toolNo has to keep naming the bottle until the
// pour has been stopped.
TEST_F(ShoulderSteps, ThePourRunsOnlyWhileToolNoNamesTheBottle) {
    level->toolNo = sh::kCotton;
    level->startParticles();
    EXPECT_FALSE(level->pourParticles->isActive());
    level->toolNo = sh::kBottle;
    level->startParticles();
    EXPECT_TRUE(level->pourParticles->isActive());
    level->toolNo = 0;
    level->stopParticles();
    EXPECT_TRUE(level->pourParticles->isActive());
}

// Each move that meets the stain takes 2 from its opacity and gives 2 to the cotton's top. Time
// plays no part in the count, so all 120 moves can be made within one frame.
TEST_F(ShoulderSteps, TheCottonCountsMovesInTheSquareAroundTheStainAndFinishesOnTheHundredAndTwentieth) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCotton));
    ASSERT_EQ(level->stain->getOpacity(), 255);
    level->currentTool = sh::kCotton;
    // The tip's box (24 square) must meet the 200 x 200 square about the stain.
    tipAt(sh::kStainAt + Vec2{113, 0});
    EXPECT_EQ(level->stain->getOpacity(), 255) << "just outside";
    // Half the square and half the tip's box add up to 100 + 12 = 112. An offset of 113 on one
    // axis therefore misses, while 111 on both axes still meets at the corner.
    for (int n = 1; n < 120; ++n) tipAt(sh::kStainAt + Vec2{111, -111});
    // 119 moves take 238, which leaves 17 on the stain and 238 on the cotton's top.
    EXPECT_EQ(level->stain->getOpacity(), 255 - 2 * 119);
    EXPECT_EQ(level->toolCaps[sh::kCotton]->getOpacity(), 2 * 119) << "the cotton's top soaks it up";
    EXPECT_NE(state(sh::kCotton), drag_tool::kDone);
    EXPECT_GT(level->stain->getNumberOfRunningActions(), 0u) << "it spreads while it fades";
    tipAt(sh::kStainAt);
    EXPECT_EQ(state(sh::kCotton), drag_tool::kDone);
    // The last move does not just take 2 more. It clears the remaining 17 to 0 and lifts the
    // cotton's top from 238 to 255, so neither is left half faded.
    EXPECT_EQ(level->stain->getOpacity(), 0);
    EXPECT_FLOAT_EQ(level->stain->getScaleX(), 1);
    EXPECT_EQ(level->toolCaps[sh::kCotton]->getOpacity(), 255);
}

// The stain is set to 9 by hand, lower than the 17 it still has before the finishing move of a
// normal rub. A move right on it then neither fades it nor plays the rubbing sound.
TEST_F(ShoulderSteps, AFadedStainTakesNoRubbing) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCotton));
    level->currentTool = sh::kCotton;
    level->stain->setOpacity(9);
    tipAt(sh::kStainAt);
    EXPECT_EQ(level->stain->getOpacity(), 9);
    EXPECT_EQ(sounds("cotton rub.mp3"), 0);
}

// A dot is revealed by an action that needs a frame, hence frames(1) after each one. The move that
// finds all five at 255 finishes the tool, even if it touches only a dot already revealed.
TEST_F(ShoulderSteps, TheMarkerFinishesOnTheMoveAfterTheFifthDotWhereverItsTipIs) {
    ASSERT_NO_FATAL_FAILURE(hold(sh::kMarker));
    for (int i = 0; i < sh::kDots; ++i) {
        tipAt(sh::kMarkDots[i] + Vec2{30, 0});
        frames(1);
    }
    EXPECT_EQ(sounds("Marker pen.mp3"), 5);
    tipAt(sh::kMarkDots[0] + Vec2{30, 0});
    EXPECT_EQ(sounds("Marker pen.mp3"), 5) << "a revealed dot plays nothing";
    // All five read 255 by now: this move ends it, far from any dot.
    EXPECT_EQ(state(sh::kMarker), drag_tool::kDone);
    EXPECT_EQ(level->currentTool, 0);
}

// Here all five dots are met within a single frame, so the fifth move still reads them as hidden.
// The frame alone does not finish the marker either; it takes one more move, here at a point away
// from the dots.
TEST_F(ShoulderSteps, TheFifthDotRevealedCountsOnlyOnTheNextMove) {
    ASSERT_NO_FATAL_FAILURE(hold(sh::kMarker));
    for (int i = 0; i < sh::kDots; ++i) tipAt(sh::kMarkDots[i] + Vec2{30, 0});
    EXPECT_NE(state(sh::kMarker), drag_tool::kDone) << "the reveals land on the next frame";
    frames(1);
    tipAt({0, 0});
    EXPECT_EQ(state(sh::kMarker), drag_tool::kDone);
}

// The cutter is placed and its look confirmed by real gestures, which brings its state to 1. Only
// then is it put in hand by setting currentTool, so that the tests can make single moves with
// tipAt.
class ShoulderCut : public ShoulderSteps {
protected:
    void SetUp() override {
        ShoulderSteps::SetUp();
        ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCutter));
        placeCutter();
        confirmVariant();
        ASSERT_TRUE(waitForFreeInput());
        ASSERT_EQ(state(sh::kCutter), 1);
        level->currentTool = sh::kCutter;
    }
    // The zone's position is read anew at each call. During a hop the tip is thus right on the
    // moving zone, and a hit that does not count is refused because of the hop, not because it
    // missed.
    void hitZone() { tipAt(level->targetZone->getPosition()); }
};

TEST_F(ShoulderCut, FourteenHitsLeadTheZoneFromPinToPinAndTheLineToTheEnd) {
    for (int c = 0; c < sh::kPins; ++c) {
        hitZone();
        // Hit c raises the counter to c + 1, except the last one, which finishes the tool and sets
        // the counter back to 0.
        EXPECT_EQ(level->stepCounter, c == sh::kPins - 1 ? 0 : c + 1) << c;
        if (c == sh::kPins - 1) break;
        hitZone();  // during the hop: no hit counts
        EXPECT_EQ(level->stepCounter, c + 1) << "hop " << c;
        wait(0.3);
        // The first hit, c = 0, sends the zone to pin 0 and the line to percent 0 of the table, so
        // after hit c both stand at entry c.
        EXPECT_EQ(level->targetZone->getPosition(), sh::kStitchPins[c]) << c;
        EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), sh::kCutPercents[c]) << c;
    }
    EXPECT_EQ(state(sh::kCutter), drag_tool::kDone);
    wait(0.12);
    EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), 100);
    for (int j = 0; j < sh::kPins; ++j) EXPECT_EQ(level->stitchPins[j]->getOpacity(), 1) << "cut, unseen: " << j;
    for (int i = 0; i < sh::kDots; ++i) EXPECT_EQ(level->markDots[i]->getOpacity(), 0) << i;
    // One burst for each counted hit; the extra moves made during the hops added none.
    EXPECT_EQ(particles("Blood_Fountain.plist"), sh::kPins);
}

// Clearing currentTool stands for lifting the finger. The counter and the zone hold the cut's
// progress, so after five hits the zone waits on pin 4 and the next hit makes the count 6.
TEST_F(ShoulderCut, LetGoMidCutTheCutGoesOnWhereItStood) {
    for (int c = 0; c < 5; ++c) {
        hitZone();
        wait(0.32);
    }
    level->currentTool = 0;
    wait(1.0);
    level->currentTool = sh::kCutter;
    EXPECT_EQ(level->stepCounter, 5);
    EXPECT_EQ(level->targetZone->getPosition(), sh::kStitchPins[4]);
    hitZone();
    EXPECT_EQ(level->stepCounter, 6);
}

TEST_F(ShoulderSteps, TheClawLaidInTheCutOpensTheWoundInFourTaps) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kClaw));
    placeClaw();
    ASSERT_EQ(state(sh::kClaw), 1);
    engine::Sprite* claw = tool(sh::kClaw);
    EXPECT_FALSE(claw->isVisible());
    EXPECT_EQ(claw->getOpacity(), 255) << "an unseen tap area";
    EXPECT_EQ(claw->getPosition(), Vec2(367.09f, 180.49f));
    EXPECT_EQ(level->woundImage->getOpacity(), 255);
    // The cut line is moved far off the view instead of being faded out, so its position is what
    // tells that it is gone.
    EXPECT_EQ(level->cutLine->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(level->stepCounter, 1);
    // A second hit changes nothing.
    level->currentTool = sh::kClaw;
    tipAt(level->targetZone->getPosition());
    level->currentTool = 0;
    EXPECT_EQ(state(sh::kClaw), 1);
    EXPECT_EQ(level->stepCounter, 1);

    const char* pictures[] = {"P7_start_2.png", "P7_start_3.png", "P7_start_4.png", "P7_Full_Open.png"};
    // The bar rises by 20 for each of the first three taps and jumps by 40 on the fourth, which
    // completes the opening.
    const float bar[] = {20, 40, 60, 100};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(waitForFreeInput());
        tap(level7_test::kTapHand);
        wait(0.15);
        EXPECT_EQ(picture(level->woundImage), pictures[k]) << k;
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), bar[k]) << k;
        // Tap k moves the claw's parts to entry k + 1, so the four taps use entries 1 to 4.
        EXPECT_EQ(level->clawParts[1]->getPosition(), sh::kClawPointsA[k + 1]) << k;
        EXPECT_EQ(level->clawParts[2]->getPosition(), sh::kClawPointsB[k + 1]) << k;
    }
    EXPECT_EQ(claw->getOpacity(), drag_tool::kPlaced);
    // State 2 means the wound is held open, not that the claw is finished: it is tapped again
    // later to close the wound.
    EXPECT_EQ(state(sh::kClaw), 2);
    EXPECT_EQ(level->crackedBone->getOpacity(), 255);
    EXPECT_EQ(state(sh::kCuttingDrill), 0) << "the cutting drill comes at once";
    EXPECT_EQ(sounds("Skin pull With Claw.mp3"), 4);
    tap(level7_test::kTapHand);
    EXPECT_EQ(sounds("Skin pull With Claw.mp3"), 4) << "no fifth tap";
}

TEST_F(ShoulderSteps, TheCuttingDrillShakesTheBoneLooseAndFinishesAfterThreePointThreeSeconds) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCuttingDrill));
    level->currentTool = sh::kCuttingDrill;
    // The order set here is what the bone's is measured against below: 5 for the tool gives 6 for
    // the bone, which is then drawn over the drill.
    tool(sh::kCuttingDrill)->setLocalZOrder(5);  // as held
    tipAt(sh::kBoneZone);
    const double t = since();
    engine::Sprite* bone = level->crackedBone;
    // The bone changes its parent but keeps its position numbers, so they are read in panelLayer's
    // space from here on.
    EXPECT_EQ(bone->getParent(), level->panelLayer);
    EXPECT_EQ(bone->getPosition(), Vec2(401.99f, 662.64f)) << "its position numbers kept";
    EXPECT_EQ(bone->getLocalZOrder(), 6);
    EXPECT_EQ(tool(sh::kCuttingDrill)->getPosition(), Vec2(100, 730.66f));
    EXPECT_FLOAT_EQ(tool(sh::kCuttingDrill)->getRotation(), 50);
    stepTo(t + 2.75);
    EXPECT_GT(bone->getNumberOfRunningActions(), 0u);
    stepTo(t + 2.85);
    EXPECT_EQ(bone->getNumberOfRunningActions(), 0u) << "14 shakes, 2.8 s";
    // The shakes cancel out, leaving the bone exactly where it began; the drop into the tray that
    // follows starts from this point.
    EXPECT_EQ(bone->getPosition(), Vec2(401.99f, 662.64f));
    stepTo(t + 3.28);
    EXPECT_EQ(picture(tool(sh::kCuttingDrill)), "P7_Drill_1.png") << "the last frame of its spin";
    EXPECT_NE(state(sh::kCuttingDrill), drag_tool::kDone);
    stepTo(t + 3.34);
    EXPECT_EQ(state(sh::kCuttingDrill), drag_tool::kDone);
    EXPECT_EQ(sounds("Drill Cutter.mp3"), 2);
}

// The counter runs from 1, closed, to 5, open. An opening tap in state 1 is refused at 5 and a
// closing tap in state 2 is refused at 1, so the count cannot leave that range. The missing sound
// and the unchanged counter show the refusal.
TEST_F(ShoulderSteps, TheClawsTapsOutOfCountDoNothing) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kClaw));
    placeClaw();
    ASSERT_TRUE(waitForFreeInput());
    level->stepCounter = 5;  // as if the wound were already open
    tap(level7_test::kTapHand);
    EXPECT_EQ(sounds("Skin pull With Claw.mp3"), 0);
    level->toolState[sh::kClaw] = 2;
    level->stepCounter = 1;  // as if the wound were already closed
    wait(0.7);
    tap(level7_test::kTapHand);
    EXPECT_EQ(sounds("Skin pull With Claw.mp3"), 0);
    EXPECT_EQ(level->stepCounter, 1);
}

}  // namespace
