// Leaving the heart level: its back key, its home button, and what the way
// out must not leave behind (loops playing, the gate reopened by a late
// sequence end).
#include <gtest/gtest.h>

#include "Level_Screen.h"
#include "heart_TestSupport.h"

using heart_test::HeartTest;

TEST_F(HeartTest, TheBackKeyIsDeadForTheFirstSecond) {
    seconds(0.9);
    back();
    seconds(2.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    back();
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(HeartTest, LeavingByTheBackKeyStopsEveryEffectAndFadesToTheLevelScreen) {
    audio().playBackgroundMusic("LEVEL SCREEN.mp3");
    settle();
    back();
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    game.step();
    EXPECT_EQ(incoming(), "Level_Screen");
    back();  // the level is paused: a second release reaches nothing
    seconds(1.55);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(HeartTest, OneReleaseOfTheBackKeyIsAnsweredOnceWhenBothRoutesAreOpen) {
    settle();  // both the key listener (1.0 s) and the keypad (1.5 s) are on
    level->onKeyReleased(engine::KeyCode::ESCAPE, nullptr);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0) << "only the back key is answered";
    back();
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

// However the level goes, no loop of it plays on over the next screens and
// no late sequence end of it opens the gate in the middle of the way out.
struct WayOut {
    const char* name;
    bool homeButton;
};

class HeartLeaving : public HeartTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void leave() {
        if (GetParam().homeButton)
            tapAt({50, 950});
        else
            back();
    }
};

TEST_P(HeartLeaving, TheSirenAndTheHeartBeatStopWithTheLevel) {
    atStep(6);
    level->heartBeatSoundId = audio().playEffect("heart beat.mp3", true);
    const unsigned siren = level->ambulanceSoundId, beat = level->heartBeatSoundId;
    ASSERT_TRUE(audio().isEffectActive(siren));
    leave();
    seconds(2.2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_FALSE(audio().isEffectActive(siren));
    EXPECT_FALSE(audio().isEffectActive(beat));
}

TEST_P(HeartLeaving, ALateSequenceEndDoesNotReopenTheGate) {
    seconds(1.2);  // the entry zoom still runs and ends with the gate opening
    leave();
    seconds(0.4);
    EXPECT_FALSE(inputOn()) << "the zoom's end came while the level was leaving";
    seconds(1.0);
    EXPECT_FALSE(inputOn());
    seconds(1.5);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_P(HeartLeaving, ALoopTheLevelWouldStartOnTheWayOutDoesNotStart) {
    atStep(10);
    leave();
    seconds(0.6);
    level->nextStep = 11;  // the shock's end, come late
    level->ReplaceTool();
    EXPECT_EQ(level->heartBeatSoundId, 0u);
    EXPECT_FALSE(inputOn());
}

INSTANTIATE_TEST_SUITE_P(Ways, HeartLeaving,
                         ::testing::Values(WayOut{"HomeButton", true}, WayOut{"BackKey", false}),
                         [](const auto& way) { return std::string(way.param.name); });
