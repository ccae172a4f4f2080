// The lung level's tray change and step sequencer: the 0.2 s slide-out and
// its timeline, each step's tools at their places and everything else out of
// reach, the steps that offer no tool, and the level's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "Phase8_LungSurgery/LungRules.h"
#include "level8_TestSupport.h"

namespace {

using level8_test::LungTest;

// The checks stand at 0.2, 0.65, 0.75, 1.15 and 1.25 seconds, so they close in on two moments: the
// layout at about 0.7 and the gate opening at about 1.2.
TEST_F(LungTest, TheTrayLeavesInAFifthOfASecondAndTheStepIsLaidOutAtPointSeven) {
    settle();
    game.clearEvents();
    level->nextStep = 2;
    level->ChangePanelTool();
    EXPECT_FALSE(inputOn());
    seconds(0.2);
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{768, 0}));
    seconds(0.45);
    EXPECT_EQ(plays("apply the iodine.mp3"), 0);
    EXPECT_TRUE(LungTest::parked(level->redBottle));
    seconds(0.1);
    EXPECT_EQ(plays("apply the iodine.mp3"), 1);
    EXPECT_EQ(level->redBottle->getPosition(), (engine::Vec2{403, 41}));
    // Laying a step out uses nextStep up, so a second layout without a new value would bring no
    // tools.
    EXPECT_EQ(level->nextStep, 0);
    EXPECT_FALSE(inputOn());
    seconds(0.4);
    EXPECT_FALSE(inputOn());
    seconds(0.1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{0, 0}));
    // The tray's sound twice, each cut after 0.16 s.
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 2);
    EXPECT_EQ(game.count("effect.stop"), 2u);
}

// Each step brings the tools its row names to their places and keeps every
// other tool out of reach.
TEST_F(LungTest, EachStepOffersItsOwnToolsOnly) {
    settle();
    struct Offered {
        int step;
        std::vector<engine::Sprite*> tools;
    };
    const Phase8_LungSurgery& l = *level;
    const Offered steps[] = {
        {2, {l.redBottle, l.redBottleShadow, l.redBottleCap}}, {3, {l.cotton, l.cottonShadow}},
        {4, {l.marker, l.markerShadow}},       {5, {l.cutter, l.cutterShadow}},
        {6, {l.retractor}},                    {7, {l.scissors, l.scissorsShadow}},
        {8, {}},                               {9, {l.newLung}},
        {10, {l.airPump, l.pumpShadow}},       {11, {}},
        {12, {l.stapler, l.staplerShadow}},    {13, {l.greenBottle, l.greenBottleShadow, l.greenBottleCap}},
        {14, {l.cotton2, l.cotton2Shadow}},
    };
    // A tool left off this list would go unchecked if a step forgot to park it. The syringe, its
    // shadow and the marker's cap stand in no row above, so they must stay parked through every
    // step here.
    const std::vector<engine::Sprite*> everyTool = {
        l.syringe,  l.syringeShadow, l.redBottle, l.redBottleShadow, l.redBottleCap, l.cotton,
        l.cottonShadow, l.marker, l.markerShadow, l.markerCap, l.cutter, l.cutterShadow, l.retractor,
        l.scissors, l.scissorsShadow, l.newLung, l.airPump, l.pumpShadow, l.stapler, l.staplerShadow,
        l.greenBottle, l.greenBottleShadow, l.greenBottleCap, l.cotton2, l.cotton2Shadow};
    // The same level runs through the rows in order, so each layout must also clear away what the
    // row before it brought. Steps 8 and 11 have empty rows and must leave the whole list parked.
    for (const Offered& s : steps) {
        SCOPED_TRACE(s.step);
        level->nextStep = s.step;
        level->ReplaceTool();
        EXPECT_EQ(level->nextStep, 0);
        for (engine::Sprite* tool : everyTool) {
            const bool offered = std::find(s.tools.begin(), s.tools.end(), tool) != s.tools.end();
            // One comparison covers both faults: an offered tool still parked, and a parked tool
            // left in reach.
            EXPECT_EQ(LungTest::parked(tool), !offered);
        }
        if (s.step == 10) { EXPECT_EQ(level->airPump->getPosition(), (engine::Vec2{300, 100})); }
        EXPECT_EQ(level->removedLung->getPosition(), (engine::Vec2{479, 580}));
    }
    EXPECT_EQ(level->cotton2Shadow->getPosition(), (engine::Vec2{370, 7}));
}

// The values lie on both sides of the table, which runs from 2 to 15. Even then nextStep is used
// up, and 1 does not bring the syringe back although the level starts with it.
TEST_F(LungTest, AStepOutsideTheTableOnlyParks) {
    settle();
    for (int step : {0, 1, 16}) {
        level->nextStep = step;
        level->ReplaceTool();
        EXPECT_EQ(level->nextStep, 0);
        EXPECT_TRUE(LungTest::parked(level->syringe));
        EXPECT_EQ(level->currentTool, 0);
    }
}

// A tool of the level layer stands at home at once; its shadow rides in with the tray.
TEST_F(LungTest, AtStepFourTheMarkerStandsAtOnceAndItsShadowRidesIn) {
    settle();
    level->nextStep = 4;
    level->ChangePanelTool();
    seconds(0.75);
    EXPECT_EQ(level->marker->getPosition(), (engine::Vec2{490, 120}));
    // The shadow is a child of the tray, so its place on screen is the sum of the two x values.
    // Just after the layout that sum is still over 700; half a second later the tray is at 0 and
    // the sum is 490, under the marker.
    EXPECT_GT(level->panelLayer->getPositionX() + level->markerShadow->getPositionX(), 700);
    seconds(0.5);
    EXPECT_FLOAT_EQ(level->panelLayer->getPositionX() + level->markerShadow->getPositionX(), 490);
}

TEST_F(LungTest, StepEightWaitsForTheLiftAndStepNineHidesTheLiftedLung) {
    atStep(8);
    EXPECT_EQ(level->currentTool, 202);
    EXPECT_EQ(plays("LET'S REMOVE THE DISCFUNCTION LUNG .mp3"), 1);
    seconds(0.4);
    // The lung is picked up at x 472 and a drag hint's hand is drawn 50 to the right, hence 522.
    EXPECT_EQ(hand(), (engine::Vec2{522, 523})) << "from the lung down to the plate";
    // Takes the place of a finished lift, so that the layout of step 9 has a visible lung to hide.
    level->removedLung->setVisible(true);
    level->nextStep = 9;
    level->ReplaceTool();
    EXPECT_FALSE(level->removedLung->isVisible());
    EXPECT_EQ(level->newLung->getPosition(), (engine::Vec2{390, 41}));
}

// Step eleven's taps come before the tray is back.
TEST_F(LungTest, StepElevenOpensTheGateAtOnceAndBringsTheBarEmpty) {
    settle();
    // Filled beforehand, so that the 0 found later proves the layout emptied the bar.
    level->progressBar->setPercentage(100);
    level->nextStep = 11;
    level->ChangePanelTool();
    seconds(0.75);
    EXPECT_EQ(level->currentTool, 205);
    // Step 2 keeps the gate shut until about 1.2 seconds; here it is open at 0.75, with the tray
    // between 768 and 0. The hand already waits at the first closing tap's point.
    EXPECT_TRUE(inputOn()) << "while the tray still slides back";
    EXPECT_LT(level->panelLayer->getPositionX(), 768);
    EXPECT_GT(level->panelLayer->getPositionX(), 0);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 0);
    EXPECT_EQ(hand(), (engine::Vec2{636, 313}));
    EXPECT_EQ(plays("close them up properly  and you are done.mp3"), 1);
    seconds(0.5);
    EXPECT_EQ(level->progressFrame->getPosition(), (engine::Vec2{384, 950}));
    EXPECT_EQ(level->progressBar->getPosition(), (engine::Vec2{377, 950}));
}

TEST_F(LungTest, TheLastStepCelebratesAtOnceAndTheTrayNeverComesBack) {
    settle();
    level->nextStep = 15;
    level->ChangePanelTool();
    seconds(0.75);
    EXPECT_EQ(plays("THE LUNG TRANSPLANT IS DONE YOU DID A MARVELOUS JOB .mp3"), 1);
    EXPECT_TRUE(inputOn()) << "open without the tray change's own end";
    // Far outside the screen instead of at 768, where a tray change leaves it waiting to slide
    // back. The same check 2 seconds later shows that no late slide brings it in.
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{10000, 100000}));
    EXPECT_EQ(level->nextStep, 0);
    game.step(2);
    // Must be fatal: without a matching event the loop below would check nothing and still pass.
    ASSERT_EQ(particles("PhaseCompleteParticle.plist"), 1);
    for (const auto& e : game.events("particle")) {
        if (e["file"] == "PhaseCompleteParticle.plist") {
            EXPECT_EQ(engine::Vec2(e["x"], e["y"]), (engine::Vec2{384, 512}));
        }
    }
    EXPECT_GE(plays("particleSound.mp3"), 1);
    seconds(2.0);
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{10000, 100000}));
    EXPECT_GT(level->settingPanel->settingButton->getNumberOfRunningActions(), 0u) << "the home button pulses";
}

TEST_F(LungTest, AVoiceStillPlayingIsNotCutByTheNextStep) {
    atStep(2);
    // Takes the last effect started as step 2's voice, so this must be read before the next layout
    // plays its own.
    const unsigned voice = static_cast<unsigned>(game.events("effect.play").back()["id"]);
    level->nextStep = 3;
    // Called directly, with no slide or wait, so step 3's voice starts while the first is still
    // sounding and both must be heard.
    level->ReplaceTool();
    EXPECT_TRUE(audio().isEffectActive(voice));
    EXPECT_EQ(plays("rub the iodine now.mp3"), 1);
}

}  // namespace
