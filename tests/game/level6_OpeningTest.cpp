// The opening steps: the injection, the iodine, the cotton, the cut along
// the marked line, the retractor's three opening taps and the careful cut.
#include <algorithm>

#include "HintAnimation.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "level6_TestSupport.h"

namespace {

using engine::Vec2;
using level6_test::StomachLevel;

// Plays the level's first six steps with touches and checks what they leave behind: tool states,
// opacities, pictures, sounds and progress. A test brings the level to its step by playing the
// earlier ones through the shared fixture, then makes its own gestures and reads the level's nodes
// directly. Sounds and bursts are counted from the start of the level, so a test that needs only
// its own share notes the count first. Timed sequences are measured from a moment noted just
// before or after the gesture that starts them.
class StomachOpening : public StomachLevel {
protected:
    // Moves the held tool's working end back and forth over the node, a move a
    // frame, until `done` or `limit` moves; the number of moves made.
    int rubOver(const engine::Node* node, Vec2 fingerToTip, const std::function<bool()>& done, int limit = 400) {
        // The finger spot that puts the working end on the node's middle. It is worked out once,
        // so the rubbing stays about the same point even if the node changes size.
        const Vec2 at = world(node) - fingerToTip;
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            // Odd moves go 4 right of the spot and even ones 4 left, so after the first move the
            // finger travels 8 sideways and no two moves in a row share a place.
            move(at + Vec2{(n % 2) ? 4.0f : -4.0f, 0});
            if (done()) return n;
        }
        // One more than the limit, so a rub that ran out differs from one that finished on its
        // last move: with the default limit, 401 against 400.
        return limit + 1;
    }
};

// ---- 1: the injection ----

TEST_F(StomachOpening, TheInjectionLiesDownBesideItsZoneAndItsTapEndsTheAlarm) {
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    placeInjection();
    engine::Sprite* injection = tool(1);
    const Vec2 zone = world(level->targetZone);
    EXPECT_TRUE(injection->getPosition().fuzzyEquals(zone + Vec2{injection->getContentSize().width / 2, 0}, 0.01f));
    EXPECT_EQ(injection->getOpacity(), 254);
    EXPECT_FLOAT_EQ(injection->getRotation(), -40);
    EXPECT_EQ(level->arrows[0]->getOpacity(), 0);
    wait(0.75);
    EXPECT_EQ(level->subPanel->getPosition(), Vec2(0, 0));
    // Together with the 0.75 s above this passes the 1.0 s for which laying the tool down holds
    // the input; a tap on a look before that would be ignored.
    wait(0.3);
    tap({384, 100});  // the second look
    EXPECT_EQ(injection->getTexture()->getName(), "InjectionOnBody2.png");
    wait(0.2);
    tap({718, 210});  // the tick
    EXPECT_EQ(state(1), 1);
    wait(1.05);
    tap({508, 359});
    EXPECT_EQ(state(1), 100);
    EXPECT_EQ(injection->getTexture()->getName(), "InjectionOnBody2_1.png");
    EXPECT_FALSE(level->redAlarm->isVisible());
    EXPECT_EQ(game.count("effect.stopAll"), 1u) << "the siren and the voice stop with it";
    EXPECT_EQ(sounds("Injection.mp3"), 1);
}

// ---- 2: the iodine ----

TEST_F(StomachOpening, TheBottlePoursOverTheBellyAndTheStainSpreadsUnderIt) {
    // A failed assertion inside the helper only returns from the helper. The wrapper ends this
    // test too, so the checks below never run on a level that stopped at an earlier step.
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kIodineStep));
    down({384, 110});
    wait(0.55);  // the zoom
    move({384, 200});
    engine::Sprite* bottle = tool(stomach::kIodine);
    ASSERT_EQ(bottle->getOpacity(), 254);
    // The move, not the release, laid the bottle down, so the clock is read here, while the finger
    // is still on the screen. The times below are offsets from this moment.
    const double t0 = since();
    EXPECT_EQ(bottle->getPosition(), Vec2(630.71f, 570.13f));
    up({384, 200});
    stepTo(t0 + 0.82);
    EXPECT_FLOAT_EQ(bottle->getRotation(), -85);
    EXPECT_TRUE(level->pourParticle->isActive()) << "it pours once tipped";
    EXPECT_EQ(level->stain->getOpacity(), 255);
    stepTo(t0 + 0.9);
    EXPECT_EQ(sounds("liquid Drop.mp3"), 1);
    stepTo(t0 + 3.25);
    EXPECT_FALSE(level->pourParticle->isActive());
    // 100 above the 570.13 at which it was laid down: the bottle has risen again by the time the
    // pouring stops.
    EXPECT_FLOAT_EQ(bottle->getPositionY(), 670.13f);
    EXPECT_EQ(state(stomach::kIodine), 0);
    stepTo(t0 + 3.35);
    EXPECT_FLOAT_EQ(level->stain->getScaleX(), 0.7f);
    // The state was still 0 a tenth of a second earlier, so the step completes between 3.25 s and
    // 3.35 s, before the bottle has turned upright again.
    EXPECT_EQ(state(stomach::kIodine), 100);
    stepTo(t0 + 3.75);
    EXPECT_FLOAT_EQ(bottle->getRotation(), 0);
}

// ---- 3: the cotton ----

TEST_F(StomachOpening, TheStainIsRubbedAwayBy120MovesAndSpreadsWhileItIsRubbed) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kCottonStep));
    down({384, 30});
    EXPECT_EQ(sounds("USE SOME COTTON .mp3"), 1);
    wait(0.55);
    const float scale = level->stain->getScaleX();
    // The working end, zoomed in, lies 27 left of and 38 above the finger.
    const Vec2 fingerToTip = Vec2{-25, 35} * 1.08f;
    const int moves = rubOver(level->stain, fingerToTip, [this] { return state(stomach::kCotton) == 100; });
    // A move takes 2 off the stain's opacity, as the next test shows, so 120 moves take 240 of the
    // 255. The step ends with 15 left, and completing it sets the opacity to 0.
    EXPECT_EQ(moves, 120);
    EXPECT_GT(level->stain->getScaleX(), scale) << "it spread while rubbed";
    EXPECT_EQ(level->caps[stomach::kCotton]->getOpacity(), 255);
    EXPECT_EQ(level->stain->getOpacity(), 0);
    EXPECT_FLOAT_EQ(level->stain->getScaleX(), 1.0f);
    up({384, 300});
}

TEST_F(StomachOpening, ACottonLetGoKeepsWhatItRubbedAndSaysItsInstructionOnce) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kCottonStep));
    down({384, 30});
    wait(0.55);
    const Vec2 fingerToTip = Vec2{-25, 35} * 1.08f;
    // The condition is never met, so exactly 50 moves are made and the returned 51 is of no use
    // here.
    rubOver(level->stain, fingerToTip, [] { return false; }, 50);
    up({384, 300});
    const std::uint8_t left = level->stain->getOpacity();
    // 50 moves at 2 each: 155 is left.
    EXPECT_EQ(left, 255 - 100);
    wait(0.55);
    EXPECT_EQ(tool(stomach::kCotton)->getPosition(), Vec2(384, -60)) << "back where it was offered";
    ASSERT_TRUE(waitForFreeInput());
    const int taps = sounds("tap button.mp3");
    down({384, 30});
    EXPECT_EQ(sounds("USE SOME COTTON .mp3"), 1);
    EXPECT_EQ(sounds("tap button.mp3"), taps + 1);
    wait(0.55);
    // 50 moves before the release and 70 after it make the same 120 as an unbroken rub: 155 less
    // 140 leaves 15 again.
    EXPECT_EQ(rubOver(level->stain, fingerToTip, [this] { return state(stomach::kCotton) == 100; }), 70);
}

// ---- 4: the cut ----

TEST_F(StomachOpening, TheCutWalksTheZoneDownTheLineInTwentyStepsOf4Percent) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kCutStep));
    placeScalpel();
    ASSERT_EQ(state(stomach::kScalpel), 1);
    ASSERT_TRUE(waitForFreeInput());
    // The zone's drop in one cut step. Eighteen steps would cover the line's height less 130; the
    // cut makes twenty, so it ends two steps beyond that.
    const float step = (level->cutGuide->getContentSize().height - 130) / 18;
    const Vec2 start = level->targetZone->getPosition();
    down({515, 725});
    std::vector<float> shown;  // the reveal as each cut step starts
    // The blade follows the zone down, a move a frame.
    for (int i = 0; i < 600 && state(stomach::kScalpel) != 100; ++i) {
        frames(1);
        // The sound count and the reveal must both be read before the move, because the move
        // itself may start a cut step. If the count has grown afterwards, the earlier percentage
        // is the one that step started from.
        const int cuts = sounds("Knife.mp3");
        const float before = level->WoundReveal->getPercentage();
        // The blade hangs 132 left of and 193 below the finger, so adding the same amounts to the
        // zone's place puts the blade on it.
        move(world(level->targetZone) + Vec2{132, 193});
        if (sounds("Knife.mp3") > cuts) shown.push_back(before);
    }
    up({515, 455});
    ASSERT_EQ(state(stomach::kScalpel), 100);
    EXPECT_EQ(sounds("Knife.mp3"), 20);
    // One entry is stored for a move however many sounds it made, so 20 entries for 20 sounds mean
    // that no move started two steps.
    ASSERT_EQ(shown.size(), 20u);
    // The steps start at 10, 14, 18 and so on up to 86. The last one brings the reveal to 90, and
    // finishing the cut fills the rest.
    for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_FLOAT_EQ(shown[k], 10 + 4 * static_cast<float>(k)) << k;
    wait(0.2);
    EXPECT_FLOAT_EQ(level->WoundReveal->getPercentage(), 100);
    EXPECT_NEAR(level->targetZone->getPositionY(), start.y - 20 * step, 0.01);
    EXPECT_EQ(level->cutGuide->getOpacity(), 0);
    // The opening taps count on from this 1, which is why the first of them gives 2.
    EXPECT_EQ(level->gapIndex, 1);
}

TEST_F(StomachOpening, ACutLetGoGoesOnFromWhereItStopped) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kCutStep));
    placeScalpel();
    ASSERT_TRUE(waitForFreeInput());
    drag({515, 725}, {515, 675}, 1.0);
    const int cuts = sounds("Knife.mp3");
    // Without at least one step made, the rest of the test would prove nothing about resuming.
    ASSERT_GT(cuts, 0);
    // Read before the wait, since a step already under way may still move the zone. The scalpel
    // returns to this place, while the touches below use the zone as it stands after the wait.
    const Vec2 reached = level->targetZone->getPosition();  // as the cut stood when let go
    wait(0.5);
    const Vec2 zone = level->targetZone->getPosition();
    const float shown = level->WoundReveal->getPercentage();
    // Its blade's corner on the cut: its middle half its width right.
    const float half = tool(stomach::kScalpel)->getContentSize().width / 2;
    EXPECT_EQ(tool(stomach::kScalpel)->getPosition(), (reached + Vec2{half, 0})) << "it went back to the cut";
    EXPECT_EQ(state(stomach::kScalpel), 1);
    // Away from the zone nothing is cut.
    ASSERT_TRUE(waitForFreeInput());
    down(zone + Vec2{20, 100});
    frames(1);
    moveAlong({{650, 950}, {700, 950}}, 2);
    up({700, 950});
    EXPECT_EQ(sounds("Knife.mp3"), cuts);
    EXPECT_FLOAT_EQ(level->WoundReveal->getPercentage(), shown);
    ASSERT_TRUE(waitForFreeInput());
    wait(0.5);
    // Taken again where it lies, it cuts on down the line.
    drag(zone + Vec2{112, 205}, {515, 495}, 5.0);
    EXPECT_EQ(state(stomach::kScalpel), 100);
    // The count includes the steps made before the release, so the second drag made just the
    // missing ones instead of starting over.
    EXPECT_EQ(sounds("Knife.mp3"), 20);
}

// ---- 5: the retractor opens the gap ----

struct OpeningTap {
    // The level's value after the tap; it also picks the wound's picture, so 2 goes with
    // P6_outer2.png.
    int gapIndex;
    // How far the pieces stand from their starting places: the first two to the left, the third to
    // the right.
    float offset;
    // The bar's percentage once it has filled for this tap.
    float progress;
};

TEST_F(StomachOpening, ThreeTapsOnTheUnseenRetractorOpenTheGap) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kOpeningStep));
    placeRetractor();
    engine::Sprite* retractor = tool(stomach::kRetractor);
    EXPECT_EQ(sounds("WIDEN THE GAP .mp3"), 1);
    EXPECT_FALSE(retractor->isVisible());
    EXPECT_EQ(retractor->getOpacity(), 255) << "unseen, it takes the taps";
    EXPECT_FLOAT_EQ(retractor->getScaleX(), 1.5f);
    EXPECT_EQ(level->WoundReveal->getPosition(), level_kit::kParked);
    EXPECT_EQ(level->woundSkin->getOpacity(), 255);
    EXPECT_EQ(Hint6->hand->getPosition(), flapHint());
    const OpeningTap taps[] = {{2, 31, 20}, {3, 81, 40}, {4, 131, 100}};
    for (const OpeningTap& t : taps) {
        ASSERT_TRUE(waitForFreeInput());
        // The spot is worked out anew for each tap, because it hangs on the first piece, which the
        // tap before has moved.
        tap(flapHint());
        EXPECT_EQ(level->gapIndex, t.gapIndex);
        EXPECT_EQ(level->woundSkin->getTexture()->getName(), "P6_outer" + std::to_string(t.gapIndex) + ".png");
        // After the first tap, with offset 31, the pieces stand at 383.96, 483.96 and 445.96.
        // Offsets are measured from the start, not from the tap before.
        EXPECT_FLOAT_EQ(level->gapFlaps[0]->getPositionX(), 414.96f - t.offset);
        EXPECT_FLOAT_EQ(level->gapFlaps[1]->getPositionX(), 414.96f - t.offset + 100);
        EXPECT_FLOAT_EQ(level->gapFlaps[2]->getPositionX(), 414.96f + t.offset);
        if (t.gapIndex < 4) {
            EXPECT_EQ(Hint6->hand->getPosition(), flapHint()) << "the hand follows the first piece";
        }
        wait(0.12);
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), t.progress);
    }
    EXPECT_EQ(sounds("Skin pull With Claw.mp3"), 3);
    EXPECT_EQ(retractor->getOpacity(), 254);
    // The same tool is offered again later to close the gap, so it must not reach 100 here.
    EXPECT_EQ(state(stomach::kRetractor), 1) << "no completion: it stays on the belly";
    wait(0.2);
    // Four finished tools, from the injection to the scalpel, and the opened gap.
    EXPECT_EQ(particles("eventPartical1.plist"), 5);
    wait(0.6);
    EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 1104));
    ASSERT_TRUE(waitForOffer(stomach::kCarefulScalpel));
    EXPECT_EQ(retractor->getOpacity(), 254);
    EXPECT_FALSE(retractor->isVisible());
}

// A tap while the bar still fills is refused and leaves nothing in hand, so
// its release cannot send the retractor off the belly.
TEST_F(StomachOpening, ARetractorTapRefusedWhileTheBarFillsLeavesNothingInHand) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kOpeningStep));
    placeRetractor();
    ASSERT_TRUE(waitForFreeInput());
    const Vec2 at = tool(stomach::kRetractor)->getPosition();
    const int puts = sounds("tool put in panel.mp3");
    // Started by hand, this gives the bar half a second of running fill, during which the touch
    // below has to be refused.
    level->progressBar->runAction(engine::ProgressFromTo::create(0.5f, 0, 10));
    down(flapHint());
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->gapIndex, 1);
    // The finger moves and lifts at once, while the bar is still filling. Had the touch taken the
    // retractor, this release would send it away.
    move({384, 600});
    up({384, 600});
    wait(0.6);
    EXPECT_EQ(tool(stomach::kRetractor)->getPosition(), at);
    EXPECT_EQ(sounds("tool put in panel.mp3"), puts) << "nothing went back to the tray";
    ASSERT_TRUE(waitForFreeInput());
    tap(flapHint());
    EXPECT_EQ(level->gapIndex, 2) << "the next tap opens";
}

// ---- 6: the careful cut ----

TEST_F(StomachOpening, TheCarefulCutRunsFromOneTapWithTheInputHeldLonger) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kCarefulCutStep));
    placeCarefulScalpel();
    engine::Sprite* scalpel = tool(stomach::kCarefulScalpel);
    // Laying this scalpel down is enough: unlike the first one, it needs no look confirmed before
    // it is ready.
    EXPECT_EQ(state(stomach::kCarefulScalpel), 1);
    EXPECT_EQ(scalpel->getOpacity(), 255);
    EXPECT_EQ(level->WoundReveal->getPosition(), Vec2(374.11f, 375.19f));
    EXPECT_EQ(level->WoundReveal->getSprite()->getTexture()->getName(), "P6_knife-cut-injury.png");
    EXPECT_FLOAT_EQ(level->WoundReveal->getPercentage(), 0);
    ASSERT_TRUE(waitForFreeInput());
    const int cuts = sounds("Knife.mp3");
    const double t0 = since();
    tapCarefulScalpel();
    // The tap leaves nothing in hand; the cut then runs by itself.
    EXPECT_EQ(level->currentTool, 0);
    stepTo(t0 + 0.55);
    EXPECT_EQ(sounds("Knife.mp3"), cuts + 2) << "twice, half a second each";
    stepTo(t0 + 1.05);
    EXPECT_FLOAT_EQ(level->WoundReveal->getPercentage(), 100);
    const Vec2 r = level->WoundReveal->getPosition();
    EXPECT_EQ(scalpel->getPosition(), Vec2(r.x + scalpel->getContentSize().width / 2 - 20,
                                           r.y - level->WoundReveal->getContentSize().height / 2));
    EXPECT_FLOAT_EQ(scalpel->getRotation(), 5);
    // The cut is fully shown by now, yet the tool is not finished until some time in the next half
    // second.
    EXPECT_EQ(state(stomach::kCarefulScalpel), 1);
    stepTo(t0 + 1.55);
    EXPECT_EQ(state(stomach::kCarefulScalpel), 100);
    // Held 3.0 s from the tap: a touch at 2.9 s finds the gate shut.
    stepTo(t0 + 2.9);
    EXPECT_TRUE(level->isTouch);
    tapCarefulScalpel();
    EXPECT_EQ(sounds("Knife.mp3"), cuts + 2);
}

}  // namespace
