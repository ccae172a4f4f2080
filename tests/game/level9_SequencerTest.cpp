// The second head level's sequencer and ways out: the tray sent away at 300,
// the screw machine's and the gel cotton's completions, the siren, and the
// back key (dead for the first second, one way out after).
#include "HintAnimation.h"
#include "engine/actions/Actions.h"
#include "level9_TestSupport.h"

using namespace level9_test;

TEST_F(Head2Level, TheTraySentAwayClicksOnceAndStaysAway) {
    wait(3.5);
    const int clicks = plays("panel Entry & Exit.mp3");
    level->setPanelTool(level, head2::kTrayAway);
    wait(2.0);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), clicks + 1);
    EXPECT_EQ(level->toolTray->getPosition(), Vec2(384, -600));
    EXPECT_EQ(level->toolTray->getNumberOfRunningActions(), 0u);
}

TEST_F(Head2Level, TheScrewMachineDoneClearsThePlateBoltsAndInjuriesAndBlinksAgain) {
    wait(3.5);
    level->stopRedEffect();
    ASSERT_FALSE(level->redAlarm->isVisible());
    for (engine::Sprite* injury : level->smallInjuries) injury->setOpacity(255);
    level->toolNo = kScrewMachine;
    level->ToolComplete();
    for (engine::Sprite* injury : level->smallInjuries) EXPECT_EQ(injury->getPosition(), level_kit::kParked);
    for (int b = kFirstBolt; b <= kLastBolt; ++b) EXPECT_EQ(tool(b)->getPosition(), level_kit::kParked);
    EXPECT_EQ(level->cutPart->getScaleX(), 0.7f);
    EXPECT_TRUE(level->redAlarm->isVisible());
    EXPECT_GT(level->redAlarm->getNumberOfRunningActions(), 0u);
    const int sirens = plays("Ambulance Sound.mp3");
    wait(13);
    EXPECT_EQ(plays("Ambulance Sound.mp3"), sirens) << "the second alarm is silent";
}

TEST_F(Head2Level, TheGelCottonRidesBackWithoutItsShadowAndSendsTheTrayAway) {
    wait(3.5);
    level->toolShadows[kGelCotton]->setOpacity(0);  // as its pick leaves it
    level->toolNo = kGelCotton;
    level->ToolComplete();
    wait(2.0);
    EXPECT_EQ(level->toolShadows[kGelCotton]->getOpacity(), 0);
    EXPECT_EQ(tool(kGelCotton)->getOpacity(), drag_tool::kIdle);
    wait(1.5);
    EXPECT_EQ(level->toolTray->getPosition(), Vec2(384, -600));
    EXPECT_EQ(tool(head2::kLaser)->getOpacity(), drag_tool::kIdle) << "nothing is offered after 21";
}

TEST_F(Head2Level, TheBackKeyIsDeadForASecondThenLeavesOnceWithEverySoundStopped) {
    wait(0.5);
    back();
    wait(2.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    wait(2.0);  // past KeyPadEnable: two listeners hear the key
    back();
    wait(0.1);
    back();
    wait(2.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    EXPECT_EQ(sceneEvents("Level_Screen"), 1);
}

// The siren sounds for the first 12 s only; leaving while it sounds cuts it.
TEST_F(Head2Level, LeavingByTheHomeButtonCutsTheSiren) {
    wait(1.0);
    const auto sirenId = [&] {
        unsigned id = 0;
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == "Ambulance Sound.mp3") id = e["id"];
        return id;
    }();
    ASSERT_NE(sirenId, 0u);
    tapAt({50, 950});
    wait(2.5);
    bool cut = false;
    for (const auto& e : game.events("effect.stop"))
        if (e["id"] == sirenId) cut = true;
    EXPECT_TRUE(cut);
    EXPECT_EQ(sceneEvents("Level_Screen"), 1);
}

// Left in the last second of the siren's first part, the fade outlasts 8.34 s:
// the second part must not start over it, though the alarm blinks on.
TEST_F(Head2Level, LeftJustBeforeTheSirensSecondPartItDoesNotStart) {
    stepTo(7.6);
    ASSERT_EQ(plays("Ambulance Sound.mp3"), 1);
    tapAt({50, 950});
    wait(0.9);
    EXPECT_GT(level->redAlarm->getNumberOfRunningActions(), 0u);
    wait(1.6);
    EXPECT_EQ(sceneEvents("Level_Screen"), 1);
    EXPECT_EQ(plays("Ambulance Sound.mp3"), 1);
}
