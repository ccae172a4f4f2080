// The tray of the baby level: a finished step's timeline, which tool comes
// next (the retractor's two returns), the finale's set-up, the bottle caps,
// and numbers that name no tool.
#include <functional>

#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

constexpr Vec2 kTrayIn{384, 90};
// Below the screen's bottom edge. The tray and the finished tools share this resting place.
constexpr Vec2 kOut{384, -600};

class BabyTray : public BabyLevel {};

// ---- a finished step, by the clock ----

struct Moment {
    const char* what;
    double after;  // seconds after the tap that gives the injection
    // Runs when the clock reaches the moment, not when the table is built, so it reads the level's
    // state at that time.
    std::function<bool()> holds;
};

// Most events are caught between two moments, one just before and one just after. The burst, for
// example, is absent at 0.28 s and there at 0.34 s, so a change of timing in either direction
// fails.
TEST_F(BabyTray, AFinishedStepFliesHomeGreyedAndBringsTheNextTool) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    placeSyringe();
    confirmVariant();
    wait(1.1);
    tap({505, 500});
    // Some moments lie only a few hundredths of a second from their event, so even the one frame
    // that the tap takes has to be subtracted.
    const double t = since() - 1.0 / 60;  // the tap acted on its touch-down
    // Earlier tray rides have already played this sound, so the timeline compares against the
    // count at the tap instead of a fixed number.
    const int clicks = sounds("panel Entry & Exit.mp3");
    const std::vector<Moment> timeline = {
        {"done at once", 0.02, [l = level] { return l->toolState[1] == 100 && l->isTouch; }},
        {"no burst yet", 0.28, [this] { return particles(ParticleSetup::kStepBurst) == 0; }},
        {"the burst", 0.34, [this] { return particles(ParticleSetup::kStepBurst) == 1; }},
        {"still on the arm", 0.98, [l = level] { return l->toolSprites[1]->getPositionY() > 400; }},
        {"home", 1.52,
         [this, l = level] {
             return l->toolSprites[1]->getPosition() == l->toolHome && sounds("tool put in panel.mp3") == 1;
         }},
        {"shadow back", 1.62, [l = level] { return l->toolShadows[1]->getOpacity() == 255; }},
        {"greyed", 1.62, [l = level] { return l->toolSprites[1]->getOpacity() == 253; }},
        {"the view zoomed out", 2.05, [l = level] { return l->zoomLayer->getScaleX() == 1.0f; }},
        {"not offered yet", 2.08, [l = level] { return l->toolState[2] == 0 && l->toolSprites[2]->getOpacity() == 253; }},
        {"no click yet", 2.78, [this, clicks] { return sounds("panel Entry & Exit.mp3") == clicks; }},
        {"a click", 2.82, [this, clicks] { return sounds("panel Entry & Exit.mp3") == clicks + 1; }},
        {"two clicks", 2.99, [this, clicks] { return sounds("panel Entry & Exit.mp3") == clicks + 2; }},
        {"still held", 4.55, [l = level] { return l->isTouch; }},
        {"free but greyed", 4.65,
         [l = level] { return !l->isTouch && l->toolSprites[2]->getOpacity() == 253; }},
        {"the iodine offered", 5.12, [this] { return pickable(baby::kIodine); }},
    };
    // The moments must stay in rising order: the clock only goes forward, and an entry out of
    // place would be checked late.
    for (const Moment& m : timeline) {
        // Two entries share 1.62 s; the second finds the clock already there and is checked
        // without a step.
        if (since() < t + m.after) stepTo(t + m.after);
        // EXPECT rather than ASSERT, so one late event still lets the rest of the timeline report.
        EXPECT_TRUE(m.holds()) << m.what;
    }
}

TEST_F(BabyTray, TheFinishedToolRidesOutAndIsNeverOfferedAgain) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRedCotton));
    // Both were finished on the way to the cotton. Opacity 253 is the greyed state that a touch
    // cannot pick.
    for (int n : {baby::kSyringe, baby::kIodine}) {
        EXPECT_EQ(tool(n)->getPosition(), kOut) << n;
        EXPECT_EQ(tool(n)->getOpacity(), 253) << n;
    }
    EXPECT_EQ(tool(baby::kRedCotton)->getPosition(), level->toolHome);
    // Taken and let go, the cotton comes back; the finished tools stay away.
    drag({384, 100}, {384, 160}, 0.2);
    // Covers the flight back to the tray, about half a second, and the 0.6 s in which picks are
    // refused after a release.
    wait(1.0);
    EXPECT_EQ(tool(baby::kSyringe)->getOpacity(), 253);
    EXPECT_EQ(tool(baby::kIodine)->getPosition(), kOut);
}

// ---- the retractor's returns ----

TEST_F(BabyTray, AfterTheScissorsTheRetractorOnTheWoundLightsUpInsteadOfANewTool) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kScissors));
    placeScissors();
    ASSERT_TRUE(waitForFreeInput());
    cutCord();
    // The cut's completion comes 1.4 s on; its offer of tool 8, 2.1 s later.
    wait(1.4 + 2.1 + 0.05);
    // The next number after the scissors would be the stapler, but the retractor still has its
    // closing taps to come. It goes to state 2 and lights up where it lies, while the stapler
    // keeps state 0.
    EXPECT_EQ(state(baby::kRetractor), 2);
    EXPECT_EQ(tool(baby::kRetractor)->getOpacity(), 255);
    EXPECT_EQ(state(baby::kStapler), 0);
    EXPECT_EQ(level->targetZone->getPosition(), Vec2(531.78f, 80.83f));
    EXPECT_FLOAT_EQ(level->targetZone->getScaleX(), 1.0f);
    // A blinking hand on the retractor, not a drag hint from the tray.
    const Vec2 hand = tool(baby::kRetractor)->getPosition() + Vec2{140, -100};
    EXPECT_EQ(Hint->hand->getPosition(), hand);
    // Gives a wrongly started ride time to finish. After the injection the next tool can be picked
    // about 3 s after its offer, so 3.5 s would show one.
    wait(3.5);
    EXPECT_EQ(level->toolTray->getPosition(), kOut) << "the tray left and stays away";
    for (int n = 1; n <= baby::kTrayTools; ++n) {
        if (n != baby::kRetractor) {
            EXPECT_NE(tool(n)->getPosition(), level->toolHome) << n;
        }
    }
    EXPECT_EQ(Hint->hand->getPosition(), hand);
}

TEST_F(BabyTray, AfterTheClosingTheStaplerRidesInNotTheScissors) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kStapler));
    // The retractor is finished only now, after its second set of taps; state 100 marks a finished
    // step. Counting on from it would give the scissors, which are finished as well, so the
    // stapler has to follow.
    EXPECT_EQ(state(baby::kRetractor), 100);
    EXPECT_EQ(state(baby::kScissors), 100);
    EXPECT_EQ(tool(baby::kStapler)->getPosition(), level->toolHome);
    EXPECT_EQ(tool(baby::kScissors)->getPosition(), kOut);
    EXPECT_EQ(tool(baby::kScissors)->getOpacity(), 253);
    EXPECT_EQ(level->toolTray->getPosition(), kTrayIn);
    EXPECT_FLOAT_EQ(tool(baby::kRetractor)->getAnchorPoint().y, 0.3f);
}

// ---- the finale ----

TEST_F(BabyTray, TheFinaleSendsTheTrayAwayForGoodAndTurnsTheBabyUpright) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kGreenCotton));
    rubCotton();
    // The finale's offer comes 2.1 s after the cotton's completion.
    for (int i = 0; i < 600 && level->babyState != 3; ++i) frames(1);
    ASSERT_EQ(level->babyState, 3);
    EXPECT_EQ(level->toolState[baby::kFinale], 0);
    EXPECT_FLOAT_EQ(level->babySkeleton->getScaleY(), 0.7f);
    EXPECT_EQ(level->babySkeleton->getLocalZOrder(), 10000);
    EXPECT_EQ(level->babySkeleton->getCurrent(1)->animation->name, "Normal");
    // Together with the check 0.52 s later this shows that the baby glides to its waiting place
    // and does not jump there.
    EXPECT_NE(level->babySkeleton->getPosition(), baby::kBabyWaiting);
    wait(0.52);
    EXPECT_EQ(level->babySkeleton->getPosition(), baby::kBabyWaiting);
    EXPECT_EQ(level->targetZone->getPosition(), (Vec2{394.1f, 865.36f}));
    EXPECT_FLOAT_EQ(level->targetZone->getScaleX(), 20.0f);
    // Long enough for a tray that rides in again, or a voice line played twice, to show itself.
    wait(10);
    EXPECT_EQ(level->toolTray->getPosition(), kOut);
    EXPECT_EQ(sounds("YOU SUCCESSFULLY DONE DELIVER A BABY .mp3"), 1);
}

// ---- caps and tips ----

TEST_F(BabyTray, APickedBottleThrowsItsCapAndItComesBackOnRelease) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kIodine));
    engine::Sprite* cap = level->toolCaps[baby::kIodine];
    const Vec2 rest = level->capRestPoints[baby::kIodine];
    EXPECT_EQ(cap->getPosition(), rest);
    down({384, 120});
    wait(0.5);
    // The throw is measured from the cap's own rest point, 150 left and 200 down, and is over
    // within half a second.
    EXPECT_EQ(cap->getPosition(), (rest + Vec2{-150, -200}));
    up({384, 120});
    wait(0.52);
    EXPECT_EQ(cap->getPosition(), rest);
    // The cap has to be upright again as well as back in place.
    EXPECT_FLOAT_EQ(cap->getRotation(), 0);
}

TEST_F(BabyTray, ACottonsTipStaysOnItsCotton) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRedCotton));
    // The same array holds the bottles' caps and the cottons' tips, so the code that throws a cap
    // on a pick must leave the cottons out.
    engine::Sprite* tip = level->toolCaps[baby::kRedCotton];
    const Vec2 onCotton = tip->getPosition();
    down({384, 120});
    wait(0.5);
    EXPECT_EQ(tip->getPosition(), onCotton);
    // Position alone could miss a throw that has not moved the tip yet; a running action would
    // give it away.
    EXPECT_EQ(tip->getNumberOfRunningActions(), 0u);
    up({384, 120});
    wait(0.6);
    EXPECT_EQ(tip->getPosition(), onCotton);
    // As a child of the cotton the tip moves along with it, so it needs no moves of its own.
    EXPECT_EQ(tip->getParent(), tool(baby::kRedCotton));
}

// ---- numbers that name no tool ----

TEST_F(BabyTray, ACompletionOfNoToolDoesNothing) {
    // By now the first offer's hold is over, so isTouch is false and a hold set by a completion
    // would be noticed.
    stepTo(3.1);
    // The tray's tools are numbered from 1 to 10. The values cover no tool, the numbers just past
    // the end, a negative one and one far outside.
    for (int n : {0, 11, 12, -3, 99}) {
        level->toolNo = n;
        level->ToolComplete();
        // The number is cleared even when it names no tool, so it cannot linger into the next
        // completion.
        EXPECT_EQ(level->toolNo, 0);
        EXPECT_FALSE(level->isTouch) << n;
    }
    // A real step bursts about 0.3 s after it is done, so 3 s would reveal a burst started by any
    // of these calls.
    wait(3);
    EXPECT_EQ(particles(ParticleSetup::kStepBurst), 0);
}

TEST_F(BabyTray, AReleaseOfNoToolDoesNothing) {
    stepTo(3.1);
    for (int n : {0, 11, 12, -3}) {
        // Set by hand, as if a tool with this number were being let go. The release has to clear
        // it without looking up a tool.
        level->toolNo = n;
        level->touchEndAction();
        EXPECT_EQ(level->toolNo, 0);
    }
    // The syringe is the tool on offer at this time, and none of the releases may have moved it.
    EXPECT_EQ(tool(baby::kSyringe)->getPosition(), level->toolHome);
}

}  // namespace
