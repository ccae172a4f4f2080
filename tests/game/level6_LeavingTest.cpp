// Leaving the stomach level: the back key (dead for a second, then one press
// one scene change over both routes), the home button, and what the way out
// must not leave behind: a second scene change, input switched back on, the
// siren or a voice sounding on over the level screen.
#include "engine/audio/AudioPlayer.h"
#include "level6_TestSupport.h"

namespace {

using level6_test::StomachLevel;

class StomachLeaving : public StomachLevel {
protected:
    bool inputOn() { return engine().eventDispatcher().isEnabled(); }
    unsigned sirenId() const {
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == "Ambulance Sound.mp3") return e["id"].get<unsigned>();
        return 0;
    }
};

TEST_F(StomachLeaving, TheBackKeyIsDeadForTheFirstSecondThenLeavesOnce) {
    wait(0.9);
    back();
    wait(2.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    level->onKeyReleased(engine::KeyCode::ESCAPE, nullptr);
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0) << "only the back key is answered";
    back();
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    EXPECT_TRUE(inputOn()) << "the back key leaves input on";
    game.step();
    EXPECT_EQ(incoming(), "Level_Screen");
    wait(1.6);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(StomachLeaving, OnePressIsOneSceneChangeWhenBothKeyRoutesAreOpen) {
    wait(3.2);  // the keypad's route opens 3 s after the entry voice-over
    ASSERT_TRUE(level->drag.isLayerKeypadEnabled());
    back();
    game.step();
    back();
    wait(1.6);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

// The home button is a child of the level the back key's pause does not
// reach: a tap on it in the same frame starts no second scene change.
TEST_F(StomachLeaving, TheHomeButtonTappedAsTheBackKeyLeavesStartsNoSecondSceneChange) {
    wait(1.2);
    back();
    tapAt({50, 950});
    wait(2.2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    EXPECT_EQ(sounds("Other button.mp3"), 0);
}

struct WayOut {
    const char* name;
    bool homeButton;
};

class StomachWayOut : public StomachLeaving, public ::testing::WithParamInterface<WayOut> {
protected:
    void leave() {
        if (GetParam().homeButton)
            tapAt({50, 950});
        else
            back();
    }
};

TEST_P(StomachWayOut, TheSirenStopsWithTheLevel) {
    wait(1.2);
    const unsigned siren = sirenId();
    ASSERT_TRUE(audio().isEffectActive(siren));
    leave();
    wait(0.6);
    EXPECT_FALSE(audio().isEffectActive(siren));
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    wait(1.6);
    EXPECT_EQ(running(), "Level_Screen");
}

// Left while a step still runs its timers, nothing of the level opens input
// again, and only the one scene change happens.
TEST_P(StomachWayOut, AStepFinishingOnTheWayOutOpensNothingAgain) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kCarefulCutStep));
    placeCarefulScalpel();
    ASSERT_TRUE(waitForFreeInput());
    tapCarefulScalpel();  // its completion comes 1.5 s on, the next offer 2.1 s later
    wait(0.1);
    leave();
    const std::uint64_t leftAt = engine().frame();
    const bool onAtFirst = inputOn();
    bool reopened = false;
    for (int i = 0; i < 120; ++i) {
        game.step();
        if (running() != "Level_Screen" && inputOn() && !onAtFirst) reopened = true;
    }
    EXPECT_FALSE(reopened);
    wait(2.0);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    // Whatever the level screen plays, nothing the level started plays on.
    for (const auto& e : game.events("effect.play")) {
        if (e["frame"].get<std::uint64_t>() > leftAt) break;
        EXPECT_FALSE(audio().isEffectActive(e["id"].get<unsigned>())) << e.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, StomachWayOut,
                         ::testing::Values(WayOut{"HomeButton", true}, WayOut{"BackKey", false}),
                         [](const auto& way) { return std::string(way.param.name); });

}  // namespace
