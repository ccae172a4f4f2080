// The knee level's timeline, back key, plate loop, level end and voices.
#include <random>

#include "HintAnimation.h"
#include "SettingPanel.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "level2_TestSupport.h"

namespace {

using knee_test::KneeTest;
using engine::Vec2;

// The opening state is read before the test lets any time pass, then the timed part runs on the
// engine's clock at 60 frames a second. The scale and percentage checks matter as much as the
// visibility ones: liquids at scale 0 and a wound reveal at 0 % take no room although their nodes
// already exist.
TEST_F(KneeTest, OpensOnItsOwnClockWithTheWoundSetOutOfSight) {
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(level->gelLiquid->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(level->creamLiquid->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(level->WoundReveal->getPercentage(), 0.0f);
    EXPECT_FALSE(level->progressBar->isVisible());
    EXPECT_FALSE(level->gelParticles->isActive());
    EXPECT_FALSE(level->creamParticles->isActive());
    for (engine::Sprite* s : level->markDots) EXPECT_FALSE(s->isVisible());
    for (engine::Sprite* s : level->stitches) EXPECT_FALSE(s->isVisible());
    for (engine::Sprite* s : level->injuryDiffs) EXPECT_FALSE(s->isVisible());
    // The gel pours 10 units right of the cream, added after the screen factor.
    EXPECT_FLOAT_EQ(level->gelParticles->getPositionX() - level->creamParticles->getPositionX(), 10.0f);

    // firstPlay gives an absolute frame, so the frame at opening is subtracted. The siren at 6
    // frames is 0.1 s in, and the voice at 12 frames is 0.2 s in.
    const long long opened = static_cast<long long>(engine().frame());
    // 3.1 s runs past the plate's arrival at 2.5 s and leaves time for its slide and for the touch
    // and key switches checked below.
    seconds(3.1);
    EXPECT_EQ(firstPlay("Ambulance Sound.mp3") - opened, 6);
    EXPECT_EQ(firstPlay("LET'S PEFORM A KNEE SURGERY.mp3") - opened, 12);
    // The plate comes 2.5 s in, while the zoom shrinks to 1.0.
    ASSERT_EQ(logs("Current_Tool 0"), 1);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(level->toolTray->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(level->panelTool[0]->getPositionY(), 20.0f);
    EXPECT_TRUE(level->isLayerTouchEnabled());
    EXPECT_TRUE(level->isLayerKeypadEnabled());
}

// The first press comes at 0.5 s and must be ignored; the next two come at about 1.2 s and must
// start one transition between them.
TEST_F(KneeTest, TheBackKeyWaitsForItsFirstSecondThenLeavesOnceAndCancelsThePlate) {
    seconds(0.5);
    back();
    frames();
    EXPECT_EQ(running(), "Phase2");
    seconds(0.7);
    back();
    back();
    frames();
    ASSERT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "Level_Screen");
    // The cast gives null for any other scene, so the ASSERT on the running scene's name has to
    // come first.
    EXPECT_FLOAT_EQ(dynamic_cast<engine::TransitionScene*>(scenes().getRunningScene())->getDuration(), 1.5f);
    // 3 s outlasts the 1.5 s fade and also carries the clock to about 4.2 s, past the 2.5 s at
    // which the plate would have come. Only then does the missing plate log show that leaving
    // cancelled it.
    seconds(3.0);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    EXPECT_EQ(logs("Current_Tool 0"), 0);
}

// One press is enough here, because it reaches both listeners. The count of transitions shows that
// the second listener does not replace the scene again.
TEST_F(KneeTest, AfterThreeSecondsTwoListenersHearTheBackKeyAndTheLevelStillLeavesOnce) {
    seconds(3.1);
    back();
    frames();
    seconds(2.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    EXPECT_EQ(running(), "Level_Screen");
}

TEST_F(KneeTest, OtherKeysNeverLeave) {
    for (double at : {1.2, 3.2}) {
        // The step is the time still missing, so the second round goes on from about 1.2 s to 3.2
        // s instead of adding 3.2 s. The two moments fall on either side of the three-second mark
        // after which two listeners hear keys.
        seconds(at - engine().seconds() + 0.0);
        engine().eventDispatcher().dispatchKey(engine::KeyCode::ESCAPE, true);
        engine().eventDispatcher().dispatchKey(engine::KeyCode::ESCAPE, false);
        frames();
        EXPECT_EQ(running(), "Phase2") << "at " << at;
    }
}

TEST_F(KneeTest, TheBackKeyDuringTheLevelEndCutsItsVoiceAndBurstSound) {
    seconds(3.1);
    level->Complete_View();
    // Two frames are enough for the level end to start both its voice and its burst sound.
    frames(2);
    ASSERT_EQ(plays("YOU HAVE PERFORMED A GREAT SURGERY WELL DONE .mp3"), 1);
    ASSERT_EQ(plays("particleSound.mp3"), 1);
    // Something must be sounding before the key is pressed, or the zero after it would prove
    // nothing.
    ASSERT_GT(audio().activeEffectCount(), 0u);
    back();
    // One stopAll is expected, not a stop for each sound, so the key silences effects whatever
    // their ids are.
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    EXPECT_EQ(audio().activeEffectCount(), 0u);
}

TEST_F(KneeTest, TheLevelEndPulsesTheHomeButtonWhichLeadsToTheLevelScreen) {
    seconds(3.1);
    level->Complete_View();
    frames();
    EXPECT_GT(level->settingPanel->settingButton->getNumberOfRunningActions(), 0u);
    // The count stays at the one log from the opening: ending the level does not bring a plate in
    // again.
    EXPECT_EQ(logs("Current_Tool 0"), 1);
    tapAt({50, 950});
    // The wait is long enough for the button to start the transition and short enough to find the
    // fade still running.
    seconds(0.6);
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "Level_Screen");
}

// ---- the plate ----

TEST_F(KneeTest, TheRotatorRidesHigherAndTheLowerBeltsRiseFromFurtherDown) {
    // This is read before the plate has been sent in, so it is the belt's waiting height, not a
    // place it has reached.
    EXPECT_FLOAT_EQ(level->panelTool[12]->getPositionY(), -700.0f);
    // Setting currentTool by hand skips the steps between, since Plat_In raises the tool of the
    // current step. Step 3 is the ordinary case beside the two special ones: it must stop at 20
    // like the belt, while the rotator of step 6 stops at 100.
    for (int step : {6, 12, 3}) {
        level->currentTool = step;
        level->Plat_In();
        seconds(0.6);
        EXPECT_FLOAT_EQ(level->panelTool[step]->getPositionY(), step == 6 ? 100.0f : 20.0f) << step;
    }
}

TEST_F(KneeTest, TheUpperBeltKeepsThePlateDownUntilTheSanderRaisesTheStep) {
    seconds(3.1);
    level->currentTool = 10;
    // Drops the opening's log and sounds, so the counts below belong to this Plat_Out alone.
    game.clearEvents();
    level->Plat_Out();
    seconds(2.0);
    EXPECT_EQ(level->currentTool, 10);
    EXPECT_EQ(logs("Current_Tool 11"), 0);
    EXPECT_FLOAT_EQ(level->toolTray->getPositionY(), -500.0f);

    // The last pass raises the step to 11; the plate then skips it.
    level->sanderPass = 4;
    // Called directly, the method raises the step but leaves stepDone[10] unset. Raising the step
    // also starts the plate again: it moves from 11 to 12 by itself within 2.1 s, and only 12 is
    // logged.
    level->Sander_Task_Inc();
    EXPECT_EQ(level->currentTool, 11);
    EXPECT_FALSE(level->stepDone[10]);
    seconds(2.1);
    EXPECT_EQ(level->currentTool, 12);
    EXPECT_EQ(logs("Current_Tool 12"), 1);
    EXPECT_EQ(logs("Current_Tool 11"), 0);
}

TEST_F(KneeTest, AfterTheLastStepThePlateEndsTheLevelWithoutItsSound) {
    seconds(3.1);
    level->currentTool = 16;
    game.clearEvents();
    const long long out = static_cast<long long>(engine().frame());
    level->Plat_Out();
    // By 1.05 s the plate has sunk and the step has gone from 16 to 17. A plate coming in would
    // have played the panel sound a second time.
    seconds(1.05);
    EXPECT_EQ(level->currentTool, 17);
    EXPECT_EQ(logs("Current_Tool 17"), 1);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 1);  // the sinking only
    seconds(1.0);
    const long long closing = firstPlay("YOU HAVE PERFORMED A GREAT SURGERY WELL DONE .mp3");
    // 120 frames are 2 s after Plat_Out, so the closing voice follows the step change by about a
    // second, with the tray still down at -500.
    EXPECT_EQ(closing - out, 120);
    EXPECT_FLOAT_EQ(level->toolTray->getPositionY(), -500.0f);
}

// ---- voices ----

TEST_F(KneeTest, AToolPickedThreeTimesSpeaksItsInstructionOnce) {
    seconds(3.1);
    for (int i = 0; i < 3; ++i) {
        drag({384, 90}, {384, 300}, 0.2);  // let go short of the knee
        // The pause lets the tool fly back and become pickable again before the next round.
        seconds(1.1);
    }
    EXPECT_EQ(plays("USE AN INJECTION .mp3"), 1);
    // Three pick logs show that every round really took the tool; without them a single voice
    // could just mean that two picks had missed.
    EXPECT_EQ(logs("curent0"), 3);
}

// The calls come at 0, 2.9, 3.1, 6.0 and 6.2 s after the instruction. Those at 2.9 and 6.0 are
// refused, and a refused praise does not restart the wait, or the ones 0.2 s later would be
// refused too.
TEST_F(KneeTest, APraiseWaitsThreeSecondsAfterAnInstructionOrAnotherPraise) {
    seconds(3.1);
    level->PLay_Vocal(4);
    seconds(2.9);
    level->Appriciation();
    EXPECT_EQ(praises(), 0);
    seconds(0.2);
    level->Appriciation();
    EXPECT_EQ(praises(), 1);
    seconds(2.9);
    level->Appriciation();
    EXPECT_EQ(praises(), 1);
    seconds(0.2);
    level->Appriciation();
    EXPECT_EQ(praises(), 2);
}

// A later voice does not push the gate back: it clears 3 s after the first.
TEST_F(KneeTest, AnInstructionSoonAfterAPraiseDoesNotDelayTheNextPraise) {
    seconds(3.1);
    level->Appriciation();
    seconds(2.0);
    level->PLay_Vocal(5);
    // The praise is tried 3.05 s after the first one but only 1.05 s after the instruction. Had
    // the instruction restarted the wait, the gate would stay shut until 5 s.
    seconds(1.05);
    level->Appriciation();
    EXPECT_EQ(praises(), 2);
}

TEST_F(KneeTest, ANewInstructionCutsTheLastInstructionAndPraiseOnly) {
    seconds(3.1);
    level->PLay_Vocal(1);
    const unsigned instruction = level->stepVocalId;
    // The praise has to wait out the three seconds after the instruction, or it would not play and
    // there would be no id to follow.
    seconds(3.1);
    level->Appriciation();
    const unsigned praise = level->praiseVocalId;
    // An effect the level does not track as a voice, as a control: a call that stopped everything
    // would silence it as well.
    const unsigned other = audio().playEffect("Knife.mp3");
    level->PLay_Vocal(2);
    EXPECT_FALSE(audio().isEffectActive(instruction));
    EXPECT_FALSE(audio().isEffectActive(praise));
    EXPECT_TRUE(audio().isEffectActive(other));
    EXPECT_NE(level->stepVocalId, instruction);
    // A voice that had simply run out would also count as inactive, so the stop events are checked
    // too. Their order is part of the expectation: praise first, then instruction.
    std::vector<unsigned> stopped;
    for (const auto& e : game.events("effect.stop")) stopped.push_back(e["id"].get<unsigned>());
    EXPECT_EQ(stopped, (std::vector<unsigned>{praise, instruction}));
}

TEST_F(KneeTest, StepsElevenAndThirteenSpeakNothing) {
    for (int step : {11, 13}) {
        game.clearEvents();
        level->PLay_Vocal(step);
        EXPECT_EQ(game.count("effect.play"), 0u) << step;
        // The step is still marked as spoken although it has no sound.
        EXPECT_TRUE(level->stepVocalPlayed[step]);
    }
}

// Pairs the remainder of the random draw by 12 with the file that must play for it.
struct PraiseCase {
    unsigned draw;
    const char* file;
};

class KneePraise : public KneeTest, public ::testing::WithParamInterface<PraiseCase> {};

// The seed is searched so that the engine's first draw, modulo 12, is the case's value.
TEST_P(KneePraise, TheDrawPicksThePraiseFile) {
    // Each try builds a fresh generator and looks at its first output only, so the seed found fits
    // only while the praise is the first thing to draw after seeding. With twelve remainders the
    // search ends after a few tries.
    std::uint32_t seed = 1;
    while (std::mt19937(seed)() % 12 != GetParam().draw) ++seed;
    engine().random().seed(seed);
    level->Appriciation();
    EXPECT_EQ(plays(GetParam().file), 1);
    // The total over all praise files rules out a second one playing beside the expected one.
    EXPECT_EQ(praises(), 1);
}

// One case for each remainder from 0 to 11. The space before the dot in many of the names is part
// of the file name.
INSTANTIATE_TEST_SUITE_P(Draws, KneePraise,
                         ::testing::Values(PraiseCase{0, "AWESOME .mp3"}, PraiseCase{1, "BRAVO .mp3"},
                                           PraiseCase{2, "FANTASTIC .mp3"}, PraiseCase{3, "GOOD 1.mp3"},
                                           PraiseCase{4, "GOOD JOB .mp3"}, PraiseCase{5, "GREAT .mp3"},
                                           PraiseCase{6, "LOVELY .mp3"}, PraiseCase{7, "PERFECT .mp3"},
                                           PraiseCase{8, "THAT'S GREAT .mp3"}, PraiseCase{9, "TOO GOOD.mp3"},
                                           PraiseCase{10, "VERY GOOD.mp3"}, PraiseCase{11, "WELL DONE .mp3"}));

// The delay is in seconds; the last field counts the plays expected from 120 calls, one a frame.
struct ThrottleCase {
    const char* file;
    float delay;
    int playsInTwoSeconds;
};

class KneeThrottle : public KneeTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(KneeThrottle, ASoundMadeEveryFrameRestartsOncePerDelay) {
    // The sound is asked for on every frame, as a tool rubbing without a pause would do, so only
    // the delay can hold it back.
    for (int i = 0; i < 120; ++i) {
        level->PlaySfxContinous(GetParam().file, GetParam().delay);
        frames();
    }
    EXPECT_EQ(plays(GetParam().file), GetParam().playsInTwoSeconds);
    std::vector<long long> framesPlayed;
    for (const auto& e : game.events("effect.play"))
        if (e["file"] == GetParam().file) framesPlayed.push_back(e["frame"].get<long long>());
    // Guards the two index reads below.
    ASSERT_GE(framesPlayed.size(), 2u);
    // The distance in frames is the delay times 60: 48 for 0.8 s and 54 for 0.9 s.
    EXPECT_EQ(framesPlayed[1] - framesPlayed[0], std::lround(GetParam().delay * 60));
}

// Both delays give three plays in 120 frames: at 0, 48 and 96, or at 0, 54 and 108. The fourth
// would come at 144 or 162.
INSTANTIATE_TEST_SUITE_P(Sounds, KneeThrottle,
                         ::testing::Values(ThrottleCase{"cotton rub.mp3", 0.8f, 3}, ThrottleCase{"Knife.mp3", 0.9f, 3}));

}  // namespace
