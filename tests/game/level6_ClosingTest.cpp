// The branch removal and the closing: the forceps take the branch, the
// cotton wipes the three blood spots, seven staples, the retractor's closing
// taps and nineteen stitches.
#include <algorithm>
#include <functional>
#include <utility>

#include "HintAnimation.h"
#include "engine/nodes/ProgressTimer.h"
#include "level6_TestSupport.h"

namespace {

using engine::Vec2;
using level6_test::StomachLevel;

class StomachClosing : public StomachLevel {
protected:
    // Counts pins at full opacity only; one still fading in or out is left out.
    int opaque(std::span<engine::Sprite* const> pins) const {
        return static_cast<int>(std::count_if(pins.begin(), pins.end(), [](const engine::Sprite* p) {
            return p->getOpacity() == 255;
        }));
    }
    // A held finger moving a frame at a time from a to b until `done`.
    void movesUntil(std::pair<Vec2, Vec2> line, const std::function<bool()>& done) {
        const auto [a, b] = line;
        // One move for every 2 units, and at least one: the 340 units from (256, 690) to (251,
        // 350) make 170 moves. Short steps let the finger stop close to the pin that satisfies
        // `done`.
        const int n = std::max(1, static_cast<int>((b - a).length() / 2));
        // `done` is asked before each move, so no move follows the one that met it; the stitching
        // test relies on this to make the finishing move itself. The finger must already be down
        // and stays down.
        for (int i = 1; i <= n && !done(); ++i) {
            frames(1);
            move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
        }
    }
    // The cotton held, its tip moved back and forth over spot k, a move a frame.
    void rubSpot(int k, int moves) {
        // The cotton's tip is 70 above the finger, so the finger goes 70 below the spot.
        const Vec2 at = world(level->bloodSpots[k]) - Vec2{0, 70};
        for (int n = 0; n < moves; ++n) {
            frames(1);
            // The counter starts anew with each call: 45 moves end at -3 and a following single
            // move goes to -3 again, so a move that stays in place still has to count as a rub.
            move(at + Vec2{(n % 2) ? 3.0f : -3.0f, 0});
        }
    }
};

// ---- 7: the forceps ----

TEST_F(StomachClosing, TheForcepsTakeTheBranchOutOnceAndTheBloodShows) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kForcepsStep));
    engine::Sprite* forceps = tool(stomach::kForceps);
    // Kept only to compare addresses later. The level puts a new sprite in its place, so this
    // pointer must not be followed after the handover.
    engine::Sprite* oldBranch = level->branch;
    down({384, 150});
    EXPECT_EQ(sounds("PULL THE BRANCH OUT .mp3"), 1);
    EXPECT_EQ(level->arrows[0]->getPosition(), Vec2(267.24f, 521.94f));
    frames(1);
    // A move of 10 is enough to start the step. From here the forceps go on by themselves with no
    // tool in hand, so lifting the finger far from the branch does not send them home.
    move({384, 160});
    EXPECT_EQ(state(stomach::kForceps), 1);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_FLOAT_EQ(level->shadows[stomach::kForceps]->getScaleX(), 0);
    up({384, 160});
    wait(0.45);
    EXPECT_EQ(level->bloodSpots[0]->getOpacity(), 0) << "not before it holds the branch";
    // The two waits pin the handover to between about 0.45 and 0.53 s after the finger is lifted.
    wait(0.08);
    EXPECT_EQ(forceps->getPosition(), Vec2(414.81f, 681.81f));
    EXPECT_FLOAT_EQ(forceps->getRotation(), -180);
    EXPECT_EQ(forceps->getTexture()->getName(), "P6_open.png");
    EXPECT_EQ(sounds("put in plate.mp3"), 1);
    EXPECT_EQ(level->branch->getParent(), forceps);
    EXPECT_NE(level->branch, oldBranch);
    EXPECT_EQ(level->branch->getPosition(), Vec2(183.99f, 257.78f));
    EXPECT_FLOAT_EQ(level->branch->getRotation(), 120);
    EXPECT_EQ(level->branch->getLocalZOrder(), -1);
    // The old branch is looked for by its order in the layer, 20, because its sprite may no longer
    // exist.
    for (const engine::Node* child : level->zoomLayer->getChildren())
        EXPECT_NE(child->getLocalZOrder(), 20) << "the branch is gone from the belly";
    for (engine::Sprite* spot : level->bloodSpots) EXPECT_EQ(spot->getOpacity(), 255);
    // A second drag in the meantime hands nothing over again.
    drag({384, 150}, {307, 439}, 0.4);
    wait(0.2);
    EXPECT_EQ(state(stomach::kForceps), 100);
    EXPECT_EQ(sounds("put in plate.mp3"), 1);
    wait(0.55);
    EXPECT_EQ(forceps->getPosition(), Vec2(384, 60)) << "home with the branch in its jaws";
    EXPECT_EQ(level->branch->getParent(), forceps);
}

// ---- 8: the blood ----

TEST_F(StomachClosing, EachSpotIsWipedByIts46thRubAndTheCottonsTipStopsAt250) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kBloodStep));
    down({384, 100});
    EXPECT_EQ(level->arrows[2]->getPosition(), level->bloodSpots[2]->getPosition());
    // At 5 a rub, 45 rubs take the spot from 255 to 30. The 46th clears the remaining 30 at once
    // instead of leaving 25.
    rubSpot(2, 45);
    EXPECT_EQ(level->bloodSpots[2]->getOpacity(), 30);
    EXPECT_EQ(level->arrows[2]->getOpacity(), 0);
    rubSpot(2, 1);
    EXPECT_EQ(level->bloodSpots[2]->getOpacity(), 0);
    const int rubs = sounds("cotton rub.mp3");
    rubSpot(2, 40);
    EXPECT_EQ(sounds("cotton rub.mp3"), rubs) << "a wiped spot gives nothing to rub";
    rubSpot(0, 46);
    // The tip gains 2 with each rub that wipes: 46 on each of two spots give 184, and the 40 on
    // the wiped spot added nothing. On the last spot 33 more reach 250, where it stays for the
    // final 13.
    EXPECT_EQ(level->caps[stomach::kBloodCotton]->getOpacity(), 184);
    EXPECT_EQ(state(stomach::kBloodCotton), 0);
    up({384, 600});
    // Taken again, arrows only at the spot still open.
    ASSERT_TRUE(waitForFreeInput());
    down({384, 100});
    EXPECT_EQ(sounds("WIPE THE BLOOD WITH THE COTTON .mp3"), 1);
    EXPECT_EQ(level->arrows[1]->getPosition(), level->bloodSpots[1]->getPosition());
    EXPECT_EQ(level->arrows[0]->getPosition(), level_kit::kParked);
    rubSpot(1, 33);
    EXPECT_EQ(level->caps[stomach::kBloodCotton]->getOpacity(), 250);
    rubSpot(1, 13);
    EXPECT_EQ(level->caps[stomach::kBloodCotton]->getOpacity(), 250);
    EXPECT_EQ(state(stomach::kBloodCotton), 100);
    up({384, 600});
}

// ---- 9: the stapler ----

TEST_F(StomachClosing, SevenStaplesEndTheStepOnTheMoveAfterTheLast) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kStapleStep));
    down({384, 100});
    EXPECT_EQ(sounds("TAKE SOME STITCHES .mp3"), 1);
    for (int k = 0; k < stomach::kStaples; ++k) {
        EXPECT_EQ(level->arrows[k]->getPosition(), level->staplePins[k]->getPosition());
        EXPECT_FLOAT_EQ(level->arrows[k]->getScaleX(), 0.6f);
    }
    // The mouth's offset below holds for the zoomed-in view, so the zoom gets 36 frames, 0.6 s at
    // 60 a second, to finish before the finger moves.
    frames(36);
    // The mouth is 189 right of and 133 below the finger, zoomed in.
    const Vec2 mouth{189, -132.6f};
    // Round above the staples, then down onto the top one alone.
    moveAlong({{384, 100}, {60, 100}, {60, 700}, Vec2{383, 480} - mouth}, 12);
    EXPECT_EQ(sounds("Stapler Use.mp3"), 1);
    // Slid down between the next ones, a single move sets all it meets.
    const Vec2 between = (world(level->staplePins[1]) + world(level->staplePins[2])) * 0.5f - mouth;
    frames(1);
    move(between);
    // The top staple and the two beside the mouth make three; the same move may reach others too,
    // so the exact number is left open.
    EXPECT_GE(sounds("Stapler Use.mp3"), 3);
    const int set = sounds("Stapler Use.mp3");
    frames(1);
    move(between);
    EXPECT_EQ(sounds("Stapler Use.mp3"), set) << "set staples are not set again";
    movesUntil({between, {180, 405}}, [this] { return sounds("Stapler Use.mp3") == 7; });
    frames(1);
    EXPECT_EQ(opaque(std::span(level->staplePins).first(stomach::kStaples)), 7);
    EXPECT_EQ(state(stomach::kStapler), 0) << "the seventh counts from the next move";
    up({180, 375});
    // Let go now, the next pick shows no arrows and its first move ends the step.
    ASSERT_TRUE(waitForFreeInput());
    down({384, 100});
    for (int k = 0; k < stomach::kStaples; ++k) EXPECT_GT(level->arrows[k]->getPositionX(), 10000) << "parked";
    frames(36);
    move({300, 300});
    EXPECT_EQ(state(stomach::kStapler), 100);
    // Events are not cleared in this test, so the bursts of the earlier cut are in the count as
    // well.
    EXPECT_EQ(particles("Blood_Fountain.plist"), 27) << "20 cut steps, 7 staples";
    up({300, 300});
}

// ---- the retractor closes the gap ----

struct ClosingTap {
    int gapIndex;
    // Distance of the outer flaps to either side of x 414.96: at 81 the left one stands at 333.96
    // and the right one at 495.96, and at 0 they meet.
    float offset;
    float progress;
    bool staplesShow;
    bool flapsShow;
};

TEST_F(StomachClosing, ThreeTapsCloseTheGapHidingTheStaplesOnTheSecond) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kClosingStep));
    engine::Sprite* retractor = tool(stomach::kRetractor);
    EXPECT_EQ(level->gapIndex, 4);
    EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 944));
    // The gap's index falls from 4 to 1 over the three taps, while the bar goes to 20, to 40 and
    // then straight to 100, because the last tap ends the step.
    const ClosingTap taps[] = {{3, 81, 20, true, true}, {2, 31, 40, false, true}, {1, 0, 100, false, false}};
    for (const ClosingTap& t : taps) {
        ASSERT_TRUE(waitForFreeInput());
        tap(flapHint());
        // Index, picture and flap positions are checked right after the tap; the bar and the
        // hidden sprites get 0.12 s more.
        EXPECT_EQ(level->gapIndex, t.gapIndex);
        EXPECT_EQ(level->woundSkin->getTexture()->getName(), "P6_outer" + std::to_string(t.gapIndex) + ".png");
        EXPECT_FLOAT_EQ(level->gapFlaps[0]->getPositionX(), 414.96f - t.offset);
        EXPECT_FLOAT_EQ(level->gapFlaps[2]->getPositionX(), 414.96f + t.offset);
        wait(0.12);
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), t.progress);
        EXPECT_EQ(opaque(std::span(level->staplePins).first(stomach::kStaples)), t.staplesShow ? 7 : 0);
        EXPECT_EQ(level->branchWound->getOpacity(), t.staplesShow ? 255 : 0);
        EXPECT_EQ(level->WoundReveal->getOpacity(), t.staplesShow ? 255 : 0);
        EXPECT_EQ(level->gapFlaps[1]->getOpacity(), t.flapsShow ? 255 : 0);
    }
    EXPECT_EQ(level->staplePins[0]->getPosition(), level_kit::kParked);
    EXPECT_EQ(state(stomach::kRetractor), 100);
    EXPECT_TRUE(retractor->isVisible());
    EXPECT_FLOAT_EQ(retractor->getScaleX(), 1.0f);
    wait(0.65);
    EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 1104));
    // This is 1.57 s after the last tap, which leaves a little over half a second for the flight
    // after the rest.
    wait(0.8);
    EXPECT_EQ(retractor->getPosition(), Vec2(384, 60)) << "home after resting 1.0 s";
    ASSERT_TRUE(waitForOffer(stomach::kNeedle));
}

// ---- 10: the needle ----

TEST_F(StomachClosing, NineteenStitchesFillTheBarInFivesAndEndTheLevel) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kStitchStep));
    down({384, 60});
    EXPECT_EQ(sounds("STITCH IT BACK PROPERLY .mp3"), 1);
    for (int j = 0; j < stomach::kStitches; ++j) {
        EXPECT_EQ(level->arrows[j]->getPosition(), level->stitchPins[j]->getPosition());
        EXPECT_FLOAT_EQ(level->arrows[j]->getRotation(), -110);
    }
    moveAlong({{384, 60}, {256, 690}}, 10);
    movesUntil({{256, 690}, {251, 350}}, [this] { return sounds("stitches.mp3") == 19; });
    wait(0.15);
    EXPECT_EQ(opaque(std::span(level->stitchPins).first(stomach::kStitches)), 19);
    EXPECT_EQ(sounds("stitches.mp3"), 19);
    // Nineteen stitches at 5 each give 95. The last 5 come with the end of the step, which the
    // next move brings, so a full bar means a finished step and not just the last stitch.
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 95);
    EXPECT_EQ(state(stomach::kNeedle), 0);
    move({251, 349});
    EXPECT_EQ(state(stomach::kNeedle), 100);
    up({251, 349});
    wait(0.12);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 100);
    wait(0.6);
    EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 1104));
    wait(1.5);
    EXPECT_EQ(sounds("YOU DID AN AMAZING JOB WELL DONE .mp3"), 1);
}

}  // namespace
