// The heart level's tray change, step sequencer and input gate.
#include <gtest/gtest.h>

#include "PanelTool/GuideArrows.h"
#include "heart_TestSupport.h"

using heart_test::HeartTest;

// The change takes 1.5 s: half a second out to x 768, a pause of half a second, the swap of the
// tools at 1.0 s and half a second back in. The gate opens only at the end, and the tray's sound
// plays once for each slide.
TEST_F(HeartTest, TrayChangeShutsTheGateForItsWholeSlideAndSwapsToolsWhileAway) {
    settle();
    level->nextStep = 2;
    level->ChangePanelTool();
    EXPECT_FALSE(inputOn());
    seconds(0.5);
    EXPECT_FLOAT_EQ(level->panelLayer->getPositionX(), 768);
    EXPECT_TRUE(parked(level->redBottle)) << "not swapped before the pause is over";
    seconds(0.5);
    EXPECT_FLOAT_EQ(level->redBottle->getPositionX(), 403);
    // The sequencer uses the step up: it is back at 0 as soon as the tools are swapped.
    EXPECT_EQ(level->nextStep, 0);
    EXPECT_EQ(plays("apply the iodine.mp3"), 1);
    EXPECT_FALSE(inputOn());
    seconds(0.45);
    EXPECT_FALSE(inputOn());
    seconds(0.05);
    EXPECT_TRUE(inputOn());
    EXPECT_FLOAT_EQ(level->panelLayer->getPositionX(), 0);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 2);
}

TEST_F(HeartTest, SequencerWithoutARowParksEveryToolAndShowsNothing) {
    settle();
    // Step 1 has no row either, so the sequencer parks the syringe for it and does not bring it.
    for (int step : {0, 1, 16, -3}) {
        SCOPED_TRACE(step);
        game.clearEvents();
        level->nextStep = step;
        level->ReplaceTool();
        EXPECT_EQ(level->nextStep, 0);
        for (engine::Sprite* tool : {level->traySyringe, level->redBottle, level->marker, level->cutter,
                                     level->stapler, level->newHeart, level->paddleLeft, level->greenCotton})
            EXPECT_TRUE(parked(tool));
        EXPECT_FLOAT_EQ(level->toolTray->getPositionX(), 384);
        EXPECT_EQ(level->liftedHeart->getPosition(), (engine::Vec2{403, 619}));
        EXPECT_EQ(game.count("effect.play"), 0u);
    }
}

TEST_F(HeartTest, EachStepBringsItsOwnToolsAndVoice) {
    struct Row {
        int step;
        // A pointer to member lets the table name a tool without an object; it is applied to the
        // level in the loop.
        engine::Sprite* Phase5_HeartSurgery::*tool;
        engine::Vec2 home;
        const char* voice;  // null: a silent step
    };
    const Row rows[] = {
        {2, &Phase5_HeartSurgery::redBottle, {403, 41}, "apply the iodine.mp3"},
        {3, &Phase5_HeartSurgery::redCottonShadow, {385, 0}, "rub the iodine now.mp3"},
        {5, &Phase5_HeartSurgery::cutter, {485, 268}, "lets make an incision.mp3"},
        {6, &Phase5_HeartSurgery::connecterTool, {381, 44}, nullptr},
        {9, &Phase5_HeartSurgery::newHeart, {390, -241}, "PLACE THE NEW HEART .mp3"},
        {12, &Phase5_HeartSurgery::stapler, {241, 138}, nullptr},
        {14, &Phase5_HeartSurgery::greenCottonShadow, {455, 3}, "USE SOME COTTON .mp3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        game.clearEvents();
        level->nextStep = row.step;
        level->ReplaceTool();
        // No frame runs after ReplaceTool, so the tool has to be put in its place at once and not
        // moved there by an action.
        EXPECT_EQ((level->*(row.tool))->getPosition(), row.home);
        // This counts every sound, so a step may start its own voice and nothing besides; a silent
        // step starts none.
        EXPECT_EQ(game.count("effect.play"), row.voice ? 1u : 0u);
        if (row.voice) {
            EXPECT_EQ(plays(row.voice), 1);
        }
    }
}

TEST_F(HeartTest, StepEightOnlyTurnsTheLiftOnAndStepElevenNeedsNoSlide) {
    settle();
    game.clearEvents();
    level->nextStep = 8;
    level->ReplaceTool();
    EXPECT_EQ(level->currentTool, 202);
    EXPECT_EQ(game.count("effect.play"), 0u) << "no tool, no voice";

    // The gate is shut by hand first, so that finding it open below proves that step 11 opened it.
    level->TouchOff();
    const unsigned oldBeat = level->heartBeatSoundId;
    level->nextStep = 11;
    level->ReplaceTool();
    EXPECT_EQ(level->currentTool, 205);
    EXPECT_TRUE(inputOn()) << "no tray slide comes to open the gate";
    // A new id shows that a new loop was started, even where the old one would still be playing.
    EXPECT_NE(level->heartBeatSoundId, oldBeat);
    EXPECT_TRUE(audio().isEffectActive(level->heartBeatSoundId)) << "the beat restarts although it was stopped";
    seconds(0.55);
    EXPECT_EQ(level->progressFrame->getPosition(), (engine::Vec2{384, 950}));
}

TEST_F(HeartTest, AVoiceStillPlayingIsNotCutByTheNextStep) {
    atStep(2);
    // The last effect played is taken as the voice of step 2. Its id is kept, so the check after
    // the next step asks for that very sound; both voices may then overlap.
    const auto voices = game.events("effect.play");
    ASSERT_FALSE(voices.empty());
    const unsigned first = voices.back()["id"].get<unsigned>();
    level->nextStep = 3;
    level->ReplaceTool();
    EXPECT_TRUE(audio().isEffectActive(first));
    EXPECT_EQ(plays("rub the iodine now.mp3"), 1);
}

// Step 15 slides the tray out like any other step, but at 1.0 s, when the tools would be swapped,
// the tray is parked far away and the gate opens there and then.
TEST_F(HeartTest, TheLastStepSendsTheTrayAwayForGoodAndOpensTheGate) {
    settle();
    level->nextStep = 15;
    level->ChangePanelTool();
    seconds(1.05);
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{10000, 100000}));
    EXPECT_TRUE(inputOn()) << "the cut tray change would have opened it";
    EXPECT_EQ(plays("THE HEART SURGERY IS DONE YOU DONE A FANTASTIC JOB .mp3"), 1);
    EXPECT_EQ(particles("PhaseCompleteParticle.plist"), 1);
    EXPECT_GT(level->settingPanel->settingButton->getNumberOfRunningActions(), 0u) << "the home button pulses";
    // A normal change would have brought the tray back by 1.5 s, so two more seconds show that no
    // slide in is still to come.
    seconds(2);
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{10000, 100000}));
    // Touches still reach the level; they find no tool.
    drag({403, 120}, {382, 430});
    EXPECT_EQ(level->currentTool, 0);
}

TEST_F(HeartTest, TouchesAndKeysDuringATrayChangeAreLost) {
    // By now the back key and the entry zoom are past their waiting times, so only the tray change
    // can be what swallows the input below.
    seconds(1.6);
    level->nextStep = 2;
    level->ChangePanelTool();
    seconds(1.1);  // the iodine bottle is home, the tray slides back in
    tapAt({50, 950});
    back();
    // The gate is still shut at 1.1 s of the 1.5 s, so this touch-down is lost. The moves after
    // the opening belong to a touch that never took a tool, although their path would pour the
    // bottle.
    down({403, 120});
    EXPECT_EQ(level->currentTool, 0);
    seconds(0.5);  // the gate opens while the finger is still down
    move({390, 300});
    move({382, 430});
    up({382, 430});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 0) << "the held-over finger poured nothing";
    // Long enough for a way out to show itself, had one of the two inputs been kept for later.
    seconds(2.5);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0) << "neither the home button nor the back key acted";
}

// The way home takes half a second. The gate is still shut after 0.45 s and open after 0.55 s,
// with the syringe and its shadow in place; the hint is checked 0.1 s later.
TEST_F(HeartTest, AReleasedToolGoesHomeWithTheGateShutAndTheHintBack) {
    seconds(1.6);
    drag({480, 60}, {100, 100});  // the syringe, kept low: its wide tip misses the site
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_FALSE(inputOn());
    seconds(0.45);
    EXPECT_FALSE(inputOn());
    seconds(0.1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(level->traySyringe->getPosition(), (engine::Vec2{504, 100}));
    EXPECT_TRUE(level->syringeShadow->isVisible());
    seconds(0.1);
    EXPECT_TRUE(level->hintAnimation->hand->isVisible()) << "the drag hint comes back 0.5 s after the release";
}

// The syringe and the cotton are put within reach by hand, as step 13 brings only the gel bottle.
// The cotton is touched right after the bottle's release, before any time is given for its way
// home, and must not become tool 4.
TEST_F(HeartTest, ASecondToolCannotBeTakenWhileOneIsInHand) {
    atStep(13);  // the gel bottle
    level->traySyringe->setPosition(504, 100);
    down({403, 120});
    ASSERT_EQ(level->currentTool, 12);
    level->redCotton->setPosition(350, 70);
    move({403, 125});
    up({403, 125});
    down({350, 100});
    EXPECT_NE(level->currentTool, 4);
}
