// The shoulder level's closing steps: the five screws seated in any order,
// the screw drill tightening one a move, "CLOSE THE GAP" cut at 1.2 s, the
// claw's closing taps (which hide the plate and the screws for good), and the
// fourteen stitches.
#include <gtest/gtest.h>

#include "ParticleSetup.h"
#include "level7_TestSupport.h"

namespace {

using engine::Vec2;
using level7_test::ShoulderLevel;
namespace sh = shoulder;

// The helpers check with ASSERT macros, which on failure leave only the helper itself. Callers
// therefore wrap them in ASSERT_NO_FATAL_FAILURE, or the test would run on from a broken setup.
class ShoulderClosing : public ShoulderLevel {
protected:
    // The arrow over hole k as a screw's pick shows it.
    Vec2 arrowOver(int k) const { return sh::kHoles[k].hint + sh::kScrewArrowFromHint + Vec2{0, 12}; }
    // A screw picked by its slot: its arrows show over the free holes.
    void pickScrew(int n) {
        // Picks are refused while input is held, so a press made too soon would leave currentTool
        // unchanged.
        ASSERT_TRUE(waitForFreeInput());
        down(slotOf(n));
        ASSERT_EQ(level->currentTool, n);
    }
    // Ends the touch that pickScrew began, at the same slot, wherever the screw went in between.
    void letGo(int n) { up(slotOf(n)); }
    Vec2 screwCentre(int k) const { return sh::kHoles[k].hole + sh::kScrewFromHole + Vec2{0, 18}; }
    // Four screws tightened with the drill, the fifth's tightening left to the test with the drill in hand.
    void tightenAllButTheLast() {
        ASSERT_NO_FATAL_FAILURE(playUntil(sh::kScrewDrill));
        // Stops one short: with five screws, holes 0 to 3 are tightened and hole 4 stays loose.
        for (int k = 0; k < sh::kScrews - 1; ++k) {
            ASSERT_TRUE(waitForOffer(sh::kScrewDrill));
            tightenScrew(k);
        }
        ASSERT_TRUE(waitForOffer(sh::kScrewDrill));
        // The drill is put in hand directly, without a press, so the test's next tipAt is the
        // tightening move and its time can be taken at once.
        level->currentTool = sh::kScrewDrill;
    }
    void seatAll() {
        // kScrewDrops decides which screw goes into which hole. Each drop waits for free input,
        // since the one before may still hold it.
        for (const ScrewDrop& d : kScrewDrops) {
            ASSERT_TRUE(waitForFreeInput());
            seatScrew(d);
        }
    }
};

TEST_F(ShoulderClosing, AnyScrewGoesIntoAnyFreeHoleAndNeedsItsArrow) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kFirstScrew));
    ASSERT_NO_FATAL_FAILURE(pickScrew(12));
    // Zones and arrows are put out of use by moving them far off the screen, where no tool tip can
    // meet them.
    EXPECT_EQ(level->targetZone->getPosition(), Vec2(100000, 100000)) << "the zone is parked";
    for (int k = 0; k < sh::kScrews; ++k)
        EXPECT_EQ(level->arrows[k]->getPosition(), sh::kHoles[k].hint + sh::kScrewArrowFromHint) << k;
    // The zone where an earlier move left it seats nothing without an arrow.
    level->targetZone->setPosition({200, 200});
    // Tip and zone coincide here, which must not be enough: a hole takes a screw only through its
    // arrow.
    tipAt({200, 200});
    EXPECT_FALSE(level->looseScrews[0] || level->looseScrews[1] || level->looseScrews[2]);
    tipAt(arrowOver(1));
    // looseScrews goes by hole, not by tool: screw 12 in hole 1 sets entry 1. The entry stays true
    // until the drill tightens that screw.
    EXPECT_TRUE(level->looseScrews[1]);
    engine::Sprite* screw = tool(12);
    EXPECT_EQ(screw->getParent(), level->zoomLayer);
    // The screw now belongs to the zoom layer, so its position is in that layer's coordinates.
    EXPECT_EQ(screw->getPosition(), sh::kHoles[1].hole + sh::kScrewFromHole);
    EXPECT_EQ(screw->getOpacity(), drag_tool::kPlaced);
    EXPECT_EQ(level->currentTool, 0);
    for (int k = 0; k < sh::kScrews; ++k) EXPECT_EQ(level->arrows[k]->getPosition(), Vec2(100000, 100000)) << k;
    letGo(12);
    // Counted after the finger lifts, so a second sound on release would show as well.
    EXPECT_EQ(sounds("bolt put.mp3"), 1);
    // The next pick shows no arrow over the taken hole.
    ASSERT_NO_FATAL_FAILURE(pickScrew(9));
    EXPECT_EQ(level->arrows[1]->getPosition(), Vec2(100000, 100000));
    EXPECT_NE(level->arrows[0]->getPosition(), Vec2(100000, 100000));
    letGo(9);
}

TEST_F(ShoulderClosing, WhereTwoArrowsAreMetTheHigherHoleWins) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kFirstScrew));
    ASSERT_NO_FATAL_FAILURE(pickScrew(9));
    // The midpoint is equally far from both arrows, so only the order of the search can decide.
    // Hole 3 wins over 2 here, while the drill, tried midway between two screws, takes the lower
    // one.
    tipAt((arrowOver(2) + arrowOver(3)) * 0.5f);
    EXPECT_FALSE(level->looseScrews[2]);
    EXPECT_TRUE(level->looseScrews[3]);
    letGo(9);
}

TEST_F(ShoulderClosing, AfterTheFifthScrewEachStandsInItsOwnHoleAndTheDrillComesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kFirstScrew));
    const int clicks = sounds("panel Entry & Exit.mp3");
    ASSERT_NO_FATAL_FAILURE(seatAll());
    EXPECT_EQ(state(sh::kScrewDrill), 0) << "offered in the move that seats the fifth";
    // The screws may be dropped in a mixed order, yet screw kFirstScrew + k must end in hole k.
    // The drill's step relies on this, as it finds the screw to sink from the hole's number.
    for (int k = 0; k < sh::kScrews; ++k)
        EXPECT_EQ(tool(sh::kFirstScrew + k)->getPosition(), sh::kHoles[k].hole + sh::kScrewFromHole) << k;
    wait(1.0);
    EXPECT_EQ(sounds("panel Entry & Exit.mp3"), clicks + 2);
    // Eight bursts belong to the earlier steps, so five seats make 13. A ToolComplete for a screw
    // would add to that.
    EXPECT_EQ(particles(ParticleSetup::kStepBurst), 8 + sh::kScrews) << "a burst per seat, none of ToolComplete";
    ASSERT_TRUE(waitForOffer(sh::kScrewDrill, 3));
    for (int n = sh::kFirstScrew; n <= sh::kLastScrew; ++n) EXPECT_NE(state(n), drag_tool::kDone) << n;
}

TEST_F(ShoulderClosing, TheDrillTightensTheLowestScrewItMeetsAndComesBackToTheTray) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kScrewDrill));
    down({384, 100});
    ASSERT_EQ(level->currentTool, sh::kScrewDrill);
    for (int k = 0; k < sh::kScrews; ++k)
        EXPECT_EQ(level->arrows[k]->getPosition(), sh::kHoles[k].hint + sh::kDrillArrowFromHint) << k;
    // Both screws are loose and equally near. Only the lower one may be tightened, though the tip
    // meets two in a single move.
    tipAt((screwCentre(1) + screwCentre(2)) * 0.5f);
    EXPECT_FALSE(level->looseScrews[1]);
    EXPECT_TRUE(level->looseScrews[2]) << "one screw a move";
    EXPECT_EQ(sounds("drill.mp3"), 1);
    engine::Sprite* drill = tool(sh::kScrewDrill);
    EXPECT_EQ(drill->getPosition(), sh::kHoles[1].drillStand + sh::kDrillFromStand);
    EXPECT_FLOAT_EQ(drill->getRotation(), 90);
    up({384, 100});
    wait(1.0);
    // The screw vanishes by its x scale shrinking to 0, and the separate head picture for that
    // hole takes its place.
    EXPECT_FLOAT_EQ(tool(sh::kFirstScrew + 1)->getScaleX(), 0) << "sunk in";
    EXPECT_EQ(level->screwHeads[1]->getOpacity(), 255);
    EXPECT_EQ(level->screwHeads[0]->getOpacity(), 0);
    for (int k = 0; k < sh::kScrews; ++k) EXPECT_EQ(level->screwHeads[k]->getPosition(), sh::kHoles[k].head) << k;
    wait(0.6);
    EXPECT_EQ(drill->getPosition(), level->trayPoint);
    EXPECT_FLOAT_EQ(drill->getRotation(), 0);
    EXPECT_EQ(picture(drill), "P7_Drill2.png") << "its spin ends on the second picture";
    // isTouch true means that picks are refused. It is 1.6 s after the release here, and the next
    // wait passes the 3.0 s mark.
    EXPECT_TRUE(level->isTouch) << "held 3.0 s";
    wait(1.5);
    EXPECT_TRUE(pickable(sh::kScrewDrill));
}

TEST_F(ShoulderClosing, TheFifthTighteningCallsTheClawBackWithCloseTheGapCutAtOnePointTwoSeconds) {
    ASSERT_NO_FATAL_FAILURE(tightenAllButTheLast());
    const int clicks = sounds("panel Entry & Exit.mp3");
    tipAt(screwCentre(4));
    const double t = since();
    // The counter has reached the number of screws, which is what sets off the claw's return.
    EXPECT_EQ(level->stepCounter, 5);
    stepTo(t + 1.75);
    EXPECT_EQ(sounds("CLOSE THE GAP .mp3"), 0);
    stepTo(t + 1.85);
    ASSERT_EQ(sounds("CLOSE THE GAP .mp3"), 1);
    // The id of this one play lets the test ask later whether that very sound still runs, whatever
    // else is playing.
    unsigned voice = 0;
    for (const auto& e : game.events("effect.play"))
        if (e["file"] == "CLOSE THE GAP .mp3") voice = e["id"];
    // The claw still has its placed look when the voice starts and turns to 255 only about 0.2 s
    // later.
    EXPECT_EQ(tool(sh::kClaw)->getOpacity(), drag_tool::kPlaced);
    stepTo(t + 2.05);
    EXPECT_EQ(tool(sh::kClaw)->getOpacity(), 255) << "the claw can be tapped again";
    EXPECT_EQ(tool(sh::kScrewDrill)->getOpacity(), drag_tool::kIdle);
    stepTo(t + 2.98);
    EXPECT_EQ(sounds("panel Entry & Exit.mp3"), clicks + 2) << "the tray dips";
    EXPECT_TRUE(audio().isEffectActive(voice));
    // The voice starts at about 1.8 s, so a cut 1.2 s later falls at 3.0 s, between the looks at
    // 2.98 and 3.05 s.
    stepTo(t + 3.05);
    EXPECT_FALSE(audio().isEffectActive(voice)) << "cut at 1.2 s";
    EXPECT_EQ(level->vocalOnce[10], true);
    // Late enough for a tool offered at 2.0 s to have come up and turned pickable, so the loop
    // proves that the tray's dip brought none.
    stepTo(t + 5.1);
    for (int n = 1; n <= sh::kTrayTools; ++n) {
        if (n == sh::kClaw) continue;
        EXPECT_NE(tool(n)->getOpacity(), 255) << "no tool comes: " << n;
    }
}

TEST_F(ShoulderClosing, AfterTheFifthTighteningPicksAreHeldForTwoPointTwoSeconds) {
    ASSERT_NO_FATAL_FAILURE(tightenAllButTheLast());
    tipAt(screwCentre(4));
    const double t = since();
    stepTo(t + 1.95);
    EXPECT_TRUE(level->isTouch);
    // One frame past 2.0 s, where a gap between the first hold and its renewal would show.
    stepTo(t + 2.0 + 1.0 / 60);  // the empty offer renews the hold at 2.0 s
    EXPECT_TRUE(level->isTouch);
    stepTo(t + 4.55);
    EXPECT_FALSE(level->isTouch);
}

TEST_F(ShoulderClosing, FourClosingTapsHideThePlateAndScrewsAndCloseTheWound) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kNoTool));
    tap(level7_test::kTapHand);
    // The loop counts on the plate and the screws having consecutive numbers.
    for (int n = sh::kPlate; n <= sh::kLastScrew; ++n) EXPECT_EQ(tool(n)->getOpacity(), 0) << n;
    for (int k = 0; k < sh::kScrews; ++k) EXPECT_EQ(level->screwHeads[k]->getOpacity(), 0) << k;
    const char* pictures[] = {"P7_End_4.png", "P7_End_3.png", "P7_End_2.png", "P7_End_1.png"};
    EXPECT_EQ(picture(level->woundImage), pictures[0]);
    for (int k = 1; k < 4; ++k) {
        ASSERT_TRUE(waitForFreeInput());
        tap(level7_test::kTapHand);
        EXPECT_EQ(picture(level->woundImage), pictures[k]) << k;
        // The part walks its list of points backwards as the claw closes: entries 2, 1 and 0 for k
        // = 1, 2 and 3.
        EXPECT_EQ(level->clawParts[1]->getPosition(), sh::kClawPointsA[3 - k]) << k;
    }
    const double t = since();
    engine::Sprite* claw = tool(sh::kClaw);
    EXPECT_TRUE(claw->isVisible());
    EXPECT_EQ(claw->getPosition(), Vec2(343.1f, 489.96f));
    // At the last tap the three separate parts give way to the whole claw picture, so the two are
    // not seen together.
    for (engine::Sprite* part : {level->clawParts[0], level->clawParts[1], level->clawParts[2]})
        EXPECT_EQ(part->getOpacity(), 0);
    stepTo(t + 0.95);
    EXPECT_NE(state(sh::kClaw), drag_tool::kDone);
    stepTo(t + 1.05);
    EXPECT_EQ(state(sh::kClaw), drag_tool::kDone);
    stepTo(t + 2.95);
    EXPECT_TRUE(level->isTouch) << "held 3.0 s after the last tap";
    // The plate and the screws stay hidden through the needle's offer and the end.
    ASSERT_TRUE(waitForOffer(sh::kNeedle));
    for (int n = sh::kPlate; n <= sh::kLastScrew; ++n) EXPECT_NE(tool(n)->getOpacity(), drag_tool::kPlaced) << n;
}

TEST_F(ShoulderClosing, TheNeedleSetsOneStitchATenthOfASecondAndWarnsOnceAtTheTenth) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kNeedle));
    down({384, 100});
    ASSERT_EQ(level->currentTool, sh::kNeedle);
    for (int j = 0; j < sh::kPins; ++j) EXPECT_EQ(level->arrows[j]->getPosition(), sh::kStitchPins[j]) << j;
    tipAt((sh::kStitchPins[0] + sh::kStitchPins[1]) * 0.5f);
    // The same move again with no time passed. Only one stitch may come of the two, although the
    // point lies between two pins.
    tipAt((sh::kStitchPins[0] + sh::kStitchPins[1]) * 0.5f);
    EXPECT_EQ(sounds("stitches.mp3"), 1) << "the bar's run gates the next";
    // Starts at pin 1, as the double move above has set pin 0. The 0.12 s wait just clears the
    // tenth of a second for which the bar's run blocks the next stitch.
    for (int j = 1; j < sh::kPins; ++j) {
        wait(0.12);
        tipAt(sh::kStitchPins[j]);
        EXPECT_EQ(sounds("stitches.mp3"), j + 1) << j;
        EXPECT_EQ(sounds("BE VERY CAREFUL .mp3"), j >= 10 ? 1 : 0) << j;
    }
    wait(0.12);
    // Fourteen stitches at 6 each make 84. The last 16 come only with the needle's completion.
    EXPECT_NEAR(level->progressBar->getPercentage(), 84, 1e-3);
    EXPECT_NE(state(sh::kNeedle), drag_tool::kDone);
    // A sound of the test's own, started just before the end, serves as witness that the
    // completion stops whatever is playing.
    const unsigned playing = audio().playEffect("stitches.mp3");
    tipAt({0, 0});  // the fourteenth shows by now: this move ends it
    EXPECT_EQ(state(sh::kNeedle), drag_tool::kDone);
    EXPECT_FALSE(audio().isEffectActive(playing)) << "every effect is stopped";
    wait(0.15);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 100);
    EXPECT_EQ(sounds("BE VERY CAREFUL .mp3"), 1);
    up({0, 0});
}

}  // namespace
