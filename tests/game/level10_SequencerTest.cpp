// The valve level's step sequencer: what each step lays out in the tray (the
// knife twice, the forceps' two showings, the steps without a tool), the
// parking of everything else, and the level's end.
#include <gtest/gtest.h>

#include <set>

#include "engine/nodes/ProgressTimer.h"
#include "level10_TestSupport.h"

using level10_test::ValveTest;

namespace {

// One row of the table: a step and what must be seen once the sequencer has laid it out.
struct StepShows {
    int step;
    // A set, so sprites that share a picture count once: the marker and its shadow make a single
    // entry in step 4.
    std::set<std::string> inView;  // tray sprites on the screen, by picture
    // 0 while the tool waits to be picked from the tray; steps 11 and 15 lay out no tool and set
    // their own number at once.
    int currentTool;
};

class StepLayout : public ValveTest, public ::testing::WithParamInterface<StepShows> {};

// The layout test sees only what is listed here, so a sprite added to the tray has to be added
// here too, or its parking goes unchecked.
std::vector<engine::Sprite*> traySprites(Phase10_InsideHeartSurgery* l) {
    return {l->traySyringeShadow, l->traySyringe,    l->trayBottleShadow, l->trayBottle,       l->trayBottleCap,
            l->trayCottonShadow,  l->trayCotton,     l->trayMarkerShadow, l->trayMarker,       l->trayMarkerCap,
            l->trayKnifeShadow,   l->trayKnife,      l->trayRetractor,    l->trayClipShadow,   l->trayClip,
            l->trayForcepsShadow, l->trayForceps,    l->trayForcepsValve, l->trayPliersShadow, l->trayPliers,
            l->trayStaplerShadow, l->trayStapler,    l->trayNeedle};
}

}  // namespace

TEST_P(StepLayout, OnlyTheStepsToolsLieInTheTray) {
    atStep(GetParam().step);
    std::set<std::string> inView;
    // Only the place counts, not visibility: step 10 expects three pictures although the forceps'
    // own tray sprite is hidden then.
    for (engine::Sprite* s : traySprites(level))
        if (s->getPositionX() < 768 && s->getPositionY() < 1024) inView.insert(picture(s));
    EXPECT_EQ(inView, GetParam().inView);
    // The sequencer uses up the step it was given, so the same layout cannot be run again by
    // accident.
    EXPECT_EQ(level->nextStep, 0);
    EXPECT_EQ(level->currentTool, GetParam().currentTool);
}

// Steps 8 and 99 have no layout and must leave the tray empty with no tool set. The level's end,
// step 13, has its own test below.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepLayout,
    ::testing::Values(
        StepShows{2, {"Panel_Bottal_Shadow.png", "Panel_Red_Bottal.png", "Panel_Bottal_Cap.png"}, 0},
        StepShows{3, {"Panel_Cotton_Scissor_Shadow.png", "Cotton_scissor.png"}, 0},
        StepShows{4, {"Panel_Marker.png"}, 0},  // the marker and its shadow share a picture
        StepShows{5, {"Panel_Cutter_1.png"}, 0}, StepShows{6, {"P4_connector.png"}, 0},
        StepShows{7, {"p10Chipyoshadow.png", "P10Chipiyo1.png"}, 0},
        StepShows{9, {"p10scissorshadow.png", "p10toolscissor.png", "P10Scissoropen.png"}, 0},
        StepShows{10, {"p10scissorshadow.png", "p10toolscissor.png", "P10ScissorcloseWithCleanValv.png"}, 0},
        StepShows{11, {}, 205}, StepShows{12, {"Stepler_Close.png"}, 0}, StepShows{14, {"P10Swissopen.png"}, 0},
        StepShows{15, {}, 215}, StepShows{16, {"Ph2_Move_needle.png"}, 0}, StepShows{8, {}, 0},
        StepShows{99, {}, 0}),
    [](const auto& row) { return "Step" + std::to_string(row.param.step); });

// Step 5 serves both uses of the knife, and the open chest is what tells them apart: it silences
// the voice and moves the hint's end from y 707 to 507.
TEST_F(ValveTest, TheKnifeComesTwiceFirstWithItsVoiceThenSilently) {
    atStep(5);
    EXPECT_EQ(plays("lets make an incision.mp3"), 1);
    // The hand is drawn 50 to the right of the hint's point, so a start at x 428 reads as 478.
    seconds(0.55);
    EXPECT_NEAR(hand().x, 478, 5) << "the hint starts at (428, 112)";
    seconds(0.85);
    EXPECT_NEAR(hand().y, 707, 60) << "and runs up to the line's top";
    chestOpen();
    level->nextStep = 5;
    level->ReplaceTool();
    // 1.4 s is the 0.55 + 0.85 of the first showing, so both hints are read at the same moment of
    // their run.
    seconds(1.4);
    EXPECT_EQ(plays("lets make an incision.mp3"), 1);
    EXPECT_NEAR(hand().y, 507, 60) << "the second time it runs to the chest";
}

// Two sprites share the work here: the player sees trayForcepsValve, but the pick-up tests the box
// of the hidden trayForceps, so the two boxes must overlap where a finger would land.
TEST_F(ValveTest, TheForcepsHoldingTheNewValveArePickedThroughTheirHiddenTrayPicture) {
    atStep(10);
    EXPECT_FALSE(level->trayForceps->isVisible());
    EXPECT_TRUE(level->trayForcepsValve->isVisible());
    EXPECT_EQ(level->trayForcepsValve->getPosition(), (engine::Vec2{460, 70}));
    const engine::Rect shown = level->trayForcepsValve->getBoundingBox();
    const engine::Rect box = level->trayForceps->getBoundingBox();
    ASSERT_TRUE(shown.intersectsRect(box)) << "a finger on the forceps it sees reaches the box the pick-up tests";
    // A point inside both boxes: 20 left of the shown picture's middle and 10 under the lower of
    // the two top edges.
    const engine::Vec2 finger{shown.getMidX() - 20, std::min(shown.getMaxY(), box.getMaxY()) - 10};
    ASSERT_TRUE(shown.containsPoint(finger) && box.containsPoint(finger));
    down(finger);
    EXPECT_EQ(level->currentTool, 9);
    // Picking the tool up must not swap the pictures back, or the new valve would vanish from the
    // forceps in the hand.
    EXPECT_FALSE(level->trayForceps->isVisible());
    EXPECT_TRUE(level->trayForcepsValve->isVisible());
    up(finger);
}

TEST_F(ValveTest, TheChestsClosingOpensTheGateAsTheTrayComesBack) {
    atStep(2);
    level->nextStep = 11;
    level->ChangePanelTool();
    // The step is laid out 1.0 s into the tray change, and the tray is back only at 1.5 s, so this
    // looks between the two.
    seconds(1.05);
    EXPECT_EQ(level->currentTool, 205);
    EXPECT_TRUE(inputOn()) << "the taps can start while the tray still slides in";
    EXPECT_EQ(plays("close them up properly  and you are done.mp3"), 1);
    // At 1.65 s the bar, which waits above the screen's 1024, has come down to 950 and starts
    // empty.
    seconds(0.6);
    EXPECT_NEAR(level->progressFrame->getPositionY(), 950, 0.5);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 0);
    EXPECT_EQ(hand(), (engine::Vec2{601, 393}));
}

// Goes through the ordinary tray change with step 13, whose second half, the tray's return, must
// not happen.
TEST_F(ValveTest, TheLevelsEndSendsTheTrayAwayForGoodAndLeavesInputOn) {
    atStep(12);
    level->nextStep = 13;
    level->ChangePanelTool();
    seconds(1.05);
    EXPECT_EQ(plays("THE VALVE REPLACEMENT SURGERY IS DONE YOU DID A FANTASTIC JOB .mp3"), 1);
    EXPECT_EQ(particles("PhaseCompleteParticle.plist"), 1);
    EXPECT_TRUE(inputOn());
    // About 3 s in, twice the length of a whole tray change, so a tray that was going to return
    // would be back by now.
    seconds(2.0);
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{10000, 100000}));
    // The sound belongs to the tray's movement: one for its leaving, and a second would give a
    // return away.
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 1) << "the tray never slides back";
    EXPECT_GT(level->settingPanel->getChildren().front()->getNumberOfRunningActions(), 0u) << "the home button pulses";
}
