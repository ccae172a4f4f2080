// The elbow level as init leaves it: what the steps will show starts hidden
// or parked, the alarm blinks with its siren, nothing can be picked before
// the first tool is offered, each tool's picture holds the point where it
// acts, and the level's overlay globals follow the latest visit.
#include <cmath>

#include "Level_Screen.h"
#include "engine/nodes/Menu.h"
#include "level4_TestSupport.h"

namespace {

using engine::Vec2;
using level4_test::ElbowLevel;

constexpr Vec2 kParked{100000, 100000};

class ElbowScene : public ElbowLevel {};

TEST_F(ElbowScene, WhatTheStepsWillShowStartsHiddenOrParked) {
    for (engine::Sprite* s : {level->startStep, level->stain, level->crack, level->bonePieces[0],
                              level->bonePieces[1], level->bonePieces[2], level->skinPieces[0],
                              level->skinPieces[1], level->skinPieces[2], level->skinPieces[3]})
        EXPECT_EQ(s->getOpacity(), 0);
    for (engine::Sprite* hook : level->connectors) EXPECT_EQ(hook->getOpacity(), 0);
    EXPECT_EQ(level->skinPieces[3]->getPosition(), kParked) << "raising its opacity alone does not show it";
    for (engine::ProgressTimer* cut : level->cutTimers) {
        EXPECT_EQ(cut->getPosition(), kParked);
        EXPECT_FLOAT_EQ(cut->getPercentage(), 0);
    }
    EXPECT_FLOAT_EQ(level->startStepTimer->getPercentage(), 0);
    EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 1104));
    for (engine::Sprite* arrow : level->guideArrows) {
        EXPECT_EQ(arrow->getPosition(), kParked);
        EXPECT_GT(arrow->getNumberOfRunningActions(), 0u) << "bobbing from the start";
    }
    EXPECT_EQ(level->trayArrow->getParent(), level->toolTray);
    // The crack lies on the tray layer above every tray node, mirrored.
    EXPECT_EQ(level->crack->getParent(), level->panelLayer);
    EXPECT_EQ(level->crack->getLocalZOrder(), 10000000);
    EXPECT_FLOAT_EQ(level->crack->getScaleX(), -1);
    for (int i = 0; i < elbow::kDots; ++i) {
        EXPECT_EQ(level->lineDots[i]->getOpacity(), 0);
        EXPECT_FLOAT_EQ(level->lineDots[i]->getRotation(), elbow::kLineDots[i].rotation) << i;
    }
    EXPECT_FLOAT_EQ(level->lineDots[3]->getRotation(), 52) << "not the 60 the loop gave it";
    for (int i = 0; i < elbow::kPins; ++i) EXPECT_FLOAT_EQ(level->stitchPins[i]->getRotation(), elbow::stitchRotation(i));
    EXPECT_FLOAT_EQ(level->stitchPins[16]->getRotation(), 35);
    EXPECT_FALSE(level->layerDummy->isVisible());
    EXPECT_FALSE(level->targetZone->isVisible());
    for (int n = 1; n <= elbow::kTrayTools; ++n) {
        ASSERT_NE(tool(n), nullptr) << n;
        EXPECT_EQ(tool(n)->getOpacity(), 253) << n;
    }
}

TEST_F(ElbowScene, TheAlarmBlinksFromTheStartAndItsSirenSoundsOnlyOnce) {
    game.step();
    EXPECT_TRUE(level->redAlarm->isVisible());
    EXPECT_GT(level->redAlarm->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sounds("Ambulance Sound.mp3"), 1);
    wait(8.4);
    EXPECT_EQ(sounds("Ambulance Sound.mp3"), 2) << "the siren's second part";
    level->stopRedEffect();
    EXPECT_FALSE(level->redAlarm->isVisible());
    level->setRedEffect();
    wait(13);
    EXPECT_TRUE(level->redAlarm->isVisible());
    EXPECT_EQ(sounds("Ambulance Sound.mp3"), 2) << "the alarm comes back silent";
}

TEST_F(ElbowScene, NothingIsPickedBeforeTheInjectionIsOffered) {
    for (double t : {0.5, 2.0, 2.7}) {
        stepTo(t);
        tap({384, 150});
        wait(0.05);
        EXPECT_EQ(level->currentTool, 0) << t;
        EXPECT_EQ(sounds("USE AN INJECTION .mp3"), 0) << t;
    }
    stepTo(3.05);
    down({384, 150});
    EXPECT_EQ(level->currentTool, elbow::kInjection);
    EXPECT_EQ(sounds("USE AN INJECTION .mp3"), 1);
}

TEST_F(ElbowScene, TheEntryZoomComesDownFromOnePointTwo) {
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.2f);
    stepTo(1.0);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.2f);
    stepTo(2.05);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
}

// ---- each tool's picture holds the point where it acts ----

struct Held {
    int tool;
    const char* look;  // the picture it wears while dragged
    int state;
    float rotation;  // its turn while held (the chisel and the hammer turn when picked)
    float margin = 1;  // how far past the picture's edge the end may lie
};

void PrintTo(const Held& h, std::ostream* os) { *os << "tool " << h.tool << " " << h.look; }

const Held kHeld[] = {
    {elbow::kInjection, "InjectionOnBody1.png", 0, 0},
    {elbow::kRedBottle, "Panel_Red_Bottal.png", 0, 0},
    {elbow::kCotton, "Cotton_scissor.png", 0, 0},
    {elbow::kMarker, "MarkerUse.png", 0, 0},
    {elbow::kCutter, "Panel_Cutter.png", 0, 0},
    {elbow::kCutter, "Use_Cutter_2.png", 1, 0},
    {elbow::kClaw, "P4_connector.png", 0, 0},
    {elbow::kSecondCutter, "Use_Cutter_2.png", 0, 0},
    {elbow::kTweezer, "Plucker_Use_1_2.png", 0, 0},
    {elbow::kTweezer, "Plucker_Use_3_1.png", 1, 0},
    {elbow::kChisel, "P4_Skrewdriver.png", 0, 35},
    {elbow::kHammer, "P4_hammer.png", 0, -70},
    {elbow::kMetalBone, "P4_metal_bone.png", 0, 0},
    {elbow::kFirstClamp, "P4_clamp.png", 0, 0},
    {elbow::kFirstBolt, "P4_bolt.png", 0, 0},
    {elbow::kDrill, "P4_Drill_1.png", 0, 0},
    {elbow::kNeedle, "needle.png", 0, 0},
    {elbow::kGreenBottle, "Panel_Green_Bottal.png", 0, 0},
    // The cotton's picture is shared with the other levels (80 wide): its
    // second use rubs 10 left of it, well inside the puddle's square.
    {elbow::kSecondCotton, "Cotton_scissor.png", 0, 0, 10},
};

class ElbowToolPictures : public ElbowLevel, public ::testing::WithParamInterface<Held> {};

TEST_P(ElbowToolPictures, TheWorkingEndLiesOnThePictureThatFollowsTheFinger) {
    const Held& h = GetParam();
    wait(2.1);  // the entry zoom is over: the arm lies as the tray does
    engine::Sprite* t = tool(h.tool);
    t->stopAllActions();
    t->setTexture(h.look);
    t->setRotation(h.rotation);
    level->toolState[h.tool] = h.state;
    const Vec2 finger{400, 400};
    level->currentTool = h.tool;
    level->movePanelTools(finger);
    level->moveLayerDummy(finger);
    // The tip, in the tool's own picture space (every layer lies unscaled at the origin).
    const Vec2 tip = t->convertToNodeSpace(level->layerDummy->getPosition());
    const engine::Size size = t->getContentSize();
    EXPECT_GE(tip.x, -h.margin) << tip.x;
    EXPECT_LE(tip.x, size.width + h.margin) << tip.x;
    EXPECT_GE(tip.y, -h.margin) << tip.y;
    EXPECT_LE(tip.y, size.height + h.margin) << tip.y;
}

INSTANTIATE_TEST_SUITE_P(Tools, ElbowToolPictures, ::testing::ValuesIn(kHeld),
                         [](const ::testing::TestParamInfo<Held>& p) {
                             return "tool" + std::to_string(p.param.tool) + "_state" + std::to_string(p.param.state);
                         });

// ---- the overlays' globals ----

TEST_F(ElbowScene, TheOverlayGlobalsFollowTheLatestVisitAndGoWithIt) {
    EXPECT_EQ(setting4->getParent(), level);
    EXPECT_EQ(Hint4->getParent(), level);
    EXPECT_EQ(particle4->getParent(), level);
    EXPECT_EQ(setting4->getLocalZOrder(), 100001);
    EXPECT_EQ(Hint4->getLocalZOrder(), 100000);
    EXPECT_TRUE(particle4->removesFinishedBursts);
    // A second visit while the first is still on its way out: the globals are the new one's.
    engine::Scene* second = Phase4_ElbowSurgeryView::scene();
    auto* next = layerOf<Phase4_ElbowSurgeryView>(second);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(setting4->getParent(), next);
    scenes().replaceScene(second);
    wait(0.1);
    EXPECT_EQ(setting4->getParent(), next) << "the first visit's end leaves the second's alone";
    scenes().replaceScene(Level_Screen::createScene());
    wait(0.1);
    EXPECT_EQ(setting4, nullptr);
    EXPECT_EQ(Hint4, nullptr);
    EXPECT_EQ(particle4, nullptr);
}

}  // namespace
