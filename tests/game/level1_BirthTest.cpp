// The birth: the retractor's opening taps, the head, the wound tap, the cord
// and the closing taps; and a crying baby left behind by the home button.
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

// A point on the retractor once it lies on the wound. The opening and closing taps both use it,
// and it stays valid while the connector shifts from row to row.
constexpr Vec2 kOnRetractor{700, 300};

class BabyBirth : public BabyLevel {
protected:
    unsigned crying() const { return level->cryingSoundId; }
    std::string picture(const engine::Sprite* s) const { return s->getTexture()->getName(); }
    // A fatal failure in here leaves only this helper, so the caller has to wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well. It returns right after the sixth tap, with the baby
    // crying and the input still held.
    void openTheWound() {
        ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRetractor));
        placeRetractor();
        tapRetractor(6);
    }
};

TEST_F(BabyBirth, ATapOnTheRetractorOnTheWoundIsNoPickToCarryAway) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRetractor));
    placeRetractor();
    EXPECT_EQ(state(baby::kRetractor), 1);
    EXPECT_EQ(tool(baby::kRetractor)->getOpacity(), 255);
    ASSERT_TRUE(waitForFreeInput());
    // Counted before the touch, because the sound has already played for earlier tools. An
    // unchanged count after the release shows that the retractor was never picked up and flown
    // home.
    const int puts = sounds("tool put in panel.mp3");
    down(kOnRetractor);
    EXPECT_EQ(level->currentTool, 0);
    up(kOnRetractor);
    wait(0.6);
    EXPECT_EQ(tool(baby::kRetractor)->getPosition(), baby::kConnectorAt);
    EXPECT_EQ(sounds("tool put in panel.mp3"), puts);
}

TEST_F(BabyBirth, EachOpeningTapWidensTheWoundByItsRow) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRetractor));
    placeRetractor();
    wait(0.75);
    EXPECT_EQ(level->progressFrame->getPosition(), baby::kProgressShown);
    for (int tap = 1; tap <= baby::kOpeningTaps; ++tap) {
        const baby::OpeningRow& row = baby::kOpening[tap - 1];
        ASSERT_TRUE(waitForFreeInput());
        // The loop's variable hides the inherited tap(), so the call has to go through this.
        this->tap(kOnRetractor);
        EXPECT_EQ(level->stepCounter, tap);
        EXPECT_FLOAT_EQ(level->wound->getScaleY(), row.woundScaleY) << tap;
        EXPECT_EQ(level->connector->getPosition(), row.connectorAt) << tap;
        EXPECT_EQ(level->connectorUp->getPosition(), row.connectorAt) << tap;
        EXPECT_EQ(picture(level->connector), "P1_connector_" + std::to_string(row.image) + ".png");
        EXPECT_EQ(picture(level->connectorUp), "P1_connector_up_" + std::to_string(row.image) + ".png");
        EXPECT_EQ(level->connector->getOpacity(), 255);
        EXPECT_EQ(level->connector->getLocalZOrder(), 10);
        EXPECT_FALSE(tool(baby::kRetractor)->isVisible());
        EXPECT_FALSE(level->cutLine->isVisible());
        if (tap < baby::kOpeningTaps) {
            // The hint stays at one offset from where the retractor was placed. It does not follow
            // the connector through the rows.
            EXPECT_EQ(Hint->hand->getPosition(), (baby::kConnectorAt + Vec2{140, -100})) << tap;
            wait(0.1);
            // Five taps bring the bar to 80 in steps of 16. The sixth sets it to 100 outright,
            // since 6 * 16 would stop at 96.
            EXPECT_FLOAT_EQ(level->progressTimer->getPercentage(), 16.0f * tap);
        }
    }
    // The sixth: the head comes out.
    EXPECT_EQ(level->babyState, 1);
    EXPECT_EQ(state(baby::kRetractor), 2);
    EXPECT_EQ(tool(baby::kRetractor)->getOpacity(), 254);
    EXPECT_FLOAT_EQ(level->progressTimer->getPercentage(), 100);
    EXPECT_TRUE(audio().isEffectActive(crying()));
    wait(1.02);
    EXPECT_EQ(level->babySkeleton->getPosition(), baby::kBabyHeadOut);
    EXPECT_EQ(level->cord->getPosition(), baby::kCordHeadOut);
    EXPECT_EQ(level->toolTray->getPosition(), Vec2(384, -600));
    EXPECT_EQ(level->progressFrame->getPosition(), baby::kProgressAway);
    EXPECT_FALSE(level->isTouch) << "a second after the sixth tap";
}

TEST_F(BabyBirth, TheWoundAnswersOnlyOnceTheHeadIsOut) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRetractor));
    // The wound is tapped in four situations: before the retractor, while input is held after the
    // sixth tap, when the head is out, and once more afterwards. Only the third moves babyState
    // on, from 1 to 2.
    tapWound();
    EXPECT_EQ(level->babyState, 0);
    placeRetractor();
    tapRetractor(6);
    tapWound();  // still held after the sixth tap
    EXPECT_EQ(level->babyState, 1);
    ASSERT_TRUE(waitForFreeInput());
    tapWound();
    EXPECT_EQ(level->babyState, 2);
    EXPECT_EQ(state(baby::kScissors), 0);
    EXPECT_FLOAT_EQ(level->progressTimer->getPercentage(), 0);
    wait(0.52);
    EXPECT_EQ(level->babySkeleton->getPosition(), baby::kBabyPulledOut);
    EXPECT_EQ(level->cord->getPosition(), baby::kCordPulledOut);
    ASSERT_TRUE(waitForFreeInput());
    // The burst count is taken after the pull has finished, so any burst from the repeated tap
    // would show as a difference.
    const int bursts = particles(ParticleSetup::kStepBurst);
    tapWound();
    wait(0.1);
    EXPECT_EQ(particles(ParticleSetup::kStepBurst), bursts) << "a later tap does nothing";
}

TEST_F(BabyBirth, TheCordIsCutOnlyOnceTheScissorsAreRoundIt) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kScissors));
    // A tap on the scissors in the tray only takes them.
    tap({384, 100});
    EXPECT_EQ(sounds("CUT THE UMBILICAL CORD.mp3"), 1);
    EXPECT_EQ(picture(level->cord), "P1_Pipe.png");
    EXPECT_TRUE(audio().isEffectActive(crying()));
    ASSERT_TRUE(waitForOffer(baby::kScissors));
    placeScissors();
    EXPECT_EQ(state(baby::kScissors), 1);
    EXPECT_FALSE(tool(baby::kScissors)->isVisible());
    EXPECT_EQ(level->scissorOpen0->getOpacity(), 255);
    EXPECT_EQ(level->scissorOpen1->getLocalZOrder(), 11);
    ASSERT_TRUE(waitForFreeInput());
    // The id is read before the cut so that the check afterwards asks about the sound that was
    // playing then, even if the level has changed its field.
    const unsigned cry = crying();
    cutCord();
    EXPECT_EQ(picture(level->cord), "P1_Pipe1.png");
    EXPECT_FALSE(audio().isEffectActive(cry));
    EXPECT_TRUE(tool(baby::kScissors)->isVisible());
    EXPECT_EQ(level->scissorOpen1->getOpacity(), 0);
    wait(0.52);
    EXPECT_EQ(level->cord->getOpacity(), 0);
    // About 1.4 s after the cut the baby has left the screen and the scissors have reached state
    // 100, which marks a finished tool.
    wait(0.9);
    EXPECT_EQ(level->babySkeleton->getPosition(), baby::kBabyOffScreen);
    EXPECT_EQ(level->babySkeleton->getLocalZOrder(), 10000);
    EXPECT_EQ(state(baby::kScissors), 100);
}

TEST_F(BabyBirth, TheClosingTapsNarrowTheWoundFromItsFullOpening) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kScissors));
    placeScissors();
    ASSERT_TRUE(waitForFreeInput());
    cutCord();
    ASSERT_TRUE(waitForOffer(baby::kRetractor));
    for (int tap = 1; tap <= baby::kOpeningTaps; ++tap) {
        ASSERT_TRUE(waitForFreeInput());
        this->tap(kOnRetractor);
        // Closing reads the opening table backwards. Its first tap uses row 5, the same one the
        // sixth opening tap used, and its sixth uses row 0, while stepCounter runs from 5 down to
        // 0.
        const baby::OpeningRow& row = baby::kOpening[baby::kOpeningTaps - tap];
        EXPECT_EQ(level->stepCounter, baby::kOpeningTaps - tap);
        EXPECT_FLOAT_EQ(level->wound->getScaleY(), row.woundScaleY) << tap;
        EXPECT_EQ(level->connector->getPosition(), row.connectorAt) << tap;
    }
    // The one play belongs to the opening, so the count would be higher if the closing taps spoke
    // too.
    EXPECT_EQ(sounds("WIDEN THE GAP .mp3"), 1) << "no voice-over while closing";
    EXPECT_EQ(level->wound->getOpacity(), 0);
    EXPECT_EQ(level->connector->getOpacity(), 0);
    EXPECT_TRUE(level->cutLine->isVisible());
    EXPECT_TRUE(tool(baby::kRetractor)->isVisible());
    // The tray's retractor takes over exactly where the connector lay. The two hang under
    // different parents, so the connector's place is compared in world coordinates.
    EXPECT_EQ(tool(baby::kRetractor)->getPosition(), world(level->connector));
    EXPECT_LT(level->toolTray->getPositionY(), -500) << "from below the screen";
    wait(0.52);
    EXPECT_EQ(level->toolTray->getPosition(), Vec2(384, 90));
    // State 2 still holds at about half a second, although the tray is already back. The tool
    // counts as finished only after the full second.
    EXPECT_EQ(state(baby::kRetractor), 2);
    wait(0.5);
    EXPECT_EQ(state(baby::kRetractor), 100) << "finished a second after the last tap";
}

// ---- leaving while the baby cries ----

TEST_F(BabyBirth, TheHomeButtonLeavesNoCryingBehind) {
    ASSERT_NO_FATAL_FAILURE(openTheWound());
    const unsigned cry = crying();
    ASSERT_TRUE(audio().isEffectActive(cry));
    tap({50, 950});
    wait(0.6);
    ASSERT_EQ(running(), "TransitionRoundFade");
    // Checked twice: while the fade is still running, and again once the level screen has taken
    // over.
    EXPECT_FALSE(audio().isEffectActive(cry));
    wait(1.6);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_FALSE(audio().isEffectActive(cry));
}

}  // namespace
