// The valve level's scene and life cycle: what init builds and starts, the
// entry zoom and the first hint, the back key's two routes and the way out by
// either exit, which leaves no loop, timer or gate opening of the level behind.
#include <gtest/gtest.h>

#include "GameGlobals.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/PointArray.h"
#include "engine/nodes/ProgressTimer.h"
#include "level10_TestSupport.h"

using level10_test::ValveTest;

// Checks three ways of being out of sight, which later steps undo differently: tray tools are
// parked off the screen, things on the body are invisible, and the marks are fully transparent.
TEST_F(ValveTest, InitShowsOnlyTheSyringeInTheTrayAndNoToolOnTheBody) {
    for (engine::Sprite* s : {level->traySyringe, level->traySyringeShadow}) {
        EXPECT_LT(s->getPositionX(), 768) << "the syringe and its shadow are offered";
        EXPECT_TRUE(s->isVisible());
    }
    for (engine::Sprite* s : {level->trayBottle, level->trayBottleCap, level->trayCotton, level->trayMarker,
                              level->trayMarkerCap, level->trayKnife, level->trayRetractor, level->trayClip,
                              level->trayForceps, level->trayForcepsValve, level->trayPliers, level->trayStapler,
                              level->trayNeedle})
        EXPECT_TRUE(parked(s)) << picture(s);
    // Hidden as well as parked, since the step that lays it out decides whether it is shown.
    EXPECT_FALSE(level->trayForcepsValve->isVisible());
    for (engine::Sprite* s : {level->bodySyringe, level->bodyRetractor, level->bodyClip, level->cleanValve,
                              level->heartCrack, level->cutPoint, level->layerDummy, level->iodineStain})
        EXPECT_FALSE(s->isVisible()) << picture(s);
    for (engine::Sprite* pin : level->stitchPins) EXPECT_FALSE(pin->isVisible());
    for (engine::Sprite* pin : level->staplePins) EXPECT_FALSE(pin->isVisible());
    // The marks count as visible sprites with opacity 0, so a check of isVisible() would not tell
    // whether the line is drawn.
    for (engine::Sprite* mark : level->markSegments) EXPECT_EQ(mark->getOpacity(), 0);
    EXPECT_GT(level->progressFrame->getPositionY(), 1024) << "the bar waits above the screen";
    EXPECT_EQ(level->pourParticle->isActive(), false);
    EXPECT_EQ(level->cottonTip->getOpacity(), 0);
    EXPECT_LT(level->trayMarkerCap->getLocalZOrder(), 0) << "the cap stays under every tray sprite";
    EXPECT_EQ(level->knifeHome, (engine::Vec2{485, 150}));
    EXPECT_EQ(level->touchEndCounter, 1);
}

// Pins down the path's shape, which the walk depends on, and then its ownership.
TEST_F(ValveTest, TheRecordedCutIsTheLevelsOwnAndGoesWithIt) {
    ASSERT_TRUE(level->heartCutPath);
    ASSERT_EQ(level->heartCutPath->count(), 119u);
    EXPECT_EQ(level->heartCutPath->getControlPointAtIndex(0), (engine::Vec2{369, 618}));
    EXPECT_EQ(level->heartCutPath->getControlPointAtIndex(118), (engine::Vec2{420, 406}));
    // Compares each point with the one before it, hence the start at 1; the extra 0.01 leaves room
    // for float rounding in a step of exactly 7.
    for (std::size_t i = 1; i < 119; ++i) {
        const engine::Vec2 a = level->heartCutPath->getControlPointAtIndex(static_cast<std::ptrdiff_t>(i - 1));
        const engine::Vec2 b = level->heartCutPath->getControlPointAtIndex(static_cast<std::ptrdiff_t>(i));
        EXPECT_LE(b.y, a.y) << "the cut never climbs, at " << i;
        EXPECT_LE(a.distance(b), 7.01f) << "no step is longer than 7, at " << i;
    }
    // This second reference keeps the path alive after the level has gone, so its count can still
    // be read: 2 while both hold it, 1 once the level lets go.
    engine::RefPtr<engine::PointArray> path = level->heartCutPath;
    EXPECT_EQ(path->referenceCount(), 2u) << "the level holds it, and this test";
    settle();
    tapAt({50, 950});  // home
    seconds(2.5);
    ASSERT_EQ(running(), "Level_Screen");
    EXPECT_EQ(path->referenceCount(), 1u) << "the level let it go with itself";
}

TEST_F(ValveTest, TheSirenLoopsAndTheAlarmBlinksUntilTheInjection) {
    ASSERT_NE(level->sirenSoundId, 0u);
    EXPECT_TRUE(audio().isEffectActive(level->sirenSoundId));
    EXPECT_EQ(plays("LETS PERFORM A VALVE REPLACEMENT SURGERY .mp3"), 1);
    // Half a minute without a touch: the siren must not run out and the alarm must keep its single
    // action.
    seconds(30);
    EXPECT_TRUE(audio().isEffectActive(level->sirenSoundId)) << "as long as the player waits";
    EXPECT_EQ(level->redAlarm->getNumberOfRunningActions(), 1u);
}

TEST_F(ValveTest, TheEntryZoomEndsWithTheFirstHintFromTheSyringe) {
    EXPECT_TRUE(inputOn()) << "touches are taken during the zoom";
    // The first frames may already have moved the zoom a little, hence the tolerance.
    EXPECT_NEAR(level->zoomLayer->getScale(), 1.4f, 0.02f);
    // Just past the zoom's 1.5 s, when the scale is exactly 1 and the hint has begun.
    seconds(1.55);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScale(), 1.0f);
    EXPECT_TRUE(level->hintAnimation->hand->isVisible());
    // The hand is already moving along its path when it is read, so these tolerances allow for the
    // distance covered since the hint began.
    EXPECT_NEAR(hand().x, 500, 10) << "the hand starts 50 right of the syringe's point (450, 112)";
    EXPECT_NEAR(hand().y, 112, 40);
}

// Releases the back key at 0.9 s, too early, and again after about 1.6 s, when it leaves; the
// other key and the second release must do nothing.
TEST_F(ValveTest, TheBackKeyIsDeadForTheFirstSecondAndLeavesOnceAfter) {
    seconds(0.9);
    back();
    // At 1.4 s there is still no fade, so the early release was dropped and not kept for later.
    seconds(0.5);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    // Calls the handler directly with another key code, to show that the handler itself tells the
    // keys apart.
    level->onKeyReleased(engine::KeyCode::ESCAPE, nullptr);
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0) << "only the back key is answered";
    seconds(0.2);  // both routes are open now
    back();
    game.step();
    back();  // the level is paused: a second release reaches nothing
    seconds(1.6);
    EXPECT_EQ(running(), "Level_Screen");
    // Counts the transitions as well as the scene reached, since a second release that got through
    // could start another one.
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(ValveTest, TheBackKeyDuringATrayChangeIsLost) {
    atStep(2);
    // Sets the step by hand and starts the tray change, which keeps the gate closed for 1.5 s; the
    // key and the home button both come 0.5 s into it.
    level->nextStep = 3;
    level->ChangePanelTool();
    seconds(0.5);
    back();
    tapAt({50, 950});
    // 1.6 s in, the gate is open again, and still nothing happens: what was pressed during the
    // change is not made up for afterwards.
    seconds(1.1);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    EXPECT_EQ(plays("Other button.mp3"), 0);
    EXPECT_TRUE(inputOn()) << "the tray is back at 1.5 s";
}

// However the level goes, no loop of it plays on, no timer of it runs and no
// late sequence end of it opens the gate on the way out.
struct WayOut {
    const char* name;
    // True leaves by the home button on the screen, false by the back key.
    bool homeButton;
};

// Runs each test below once for each way out, because the two reach the level by different routes.
class ValveLeaving : public ValveTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void leave() {
        if (GetParam().homeButton)
            tapAt({50, 950});
        else
            back();
    }
};

TEST_P(ValveLeaving, TheSirenAndTheHeartBeatStopWithTheLevel) {
    settle();
    // The beat is not playing this early, so the test starts it and gives the level the id as if
    // the chest were open.
    level->heartBeatSoundId = audio().playEffect("heart beat.mp3", true);
    // Copied out first, since the level is gone by the time the sounds are checked.
    const unsigned siren = level->sirenSoundId, beat = level->heartBeatSoundId;
    leave();
    seconds(2.2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_FALSE(audio().isEffectActive(siren));
    EXPECT_FALSE(audio().isEffectActive(beat));
}

TEST_P(ValveLeaving, ALateSequenceEndDoesNotReopenTheGate) {
    // Late enough for the back key, which is dead for the first second, and 0.3 s before the
    // zoom's end at 1.5 s.
    seconds(1.2);  // the entry zoom still runs and ends with the gate opening
    leave();
    // Now at 1.6 s, past the zoom's end: had its last action still run, the gate would be open.
    seconds(0.4);
    EXPECT_FALSE(inputOn());
    seconds(2.5);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_P(ValveLeaving, NoStepOpensTheGateOnTheWayOut) {
    atStep(7);
    leave();
    // Only part of the way out, so the level still exists and can be called directly below; after
    // the full change of scene it could not.
    seconds(0.6);
    level->nextStep = 11;  // the chest's closing, which opens the gate early, come late
    // Called without the tray change, because it is the step's own opening of the gate that must
    // be refused while the level leaves.
    level->ReplaceTool();
    EXPECT_FALSE(inputOn());
    seconds(2.0);
    EXPECT_EQ(running(), "Level_Screen");
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, ValveLeaving,
                         ::testing::Values(WayOut{"HomeButton", true}, WayOut{"BackKey", false}),
                         [](const auto& way) { return std::string(way.param.name); });
