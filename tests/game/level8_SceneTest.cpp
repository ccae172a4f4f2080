// The lung level's start and its ways out: what init builds and starts (the
// entry voice, the siren and the alarm, the hidden lungs breathing on
// opposite pictures, the chest's drawing order, the entry zoom and first
// hint, input from the first frame), the back key from 1.5 s, and what the
// way out must not leave behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "Level_Screen.h"
#include "engine/nodes/ParticleSystem.h"
#include "level8_TestSupport.h"

namespace {

using level8_test::LungTest;

int indexIn(const engine::Node* parent, const engine::Node* child) {
    const auto& children = parent->getChildren();
    return static_cast<int>(std::find(children.begin(), children.end(), child) - children.begin());
}

TEST_F(LungTest, TheLevelOpensWithItsVoiceSirenAlarmAndOnlyTheSyringeOffered) {
    EXPECT_EQ(plays("LET'S PERFORM A LUNG TRANSPLANT SURGERY.mp3"), 1);
    EXPECT_TRUE(audio().isEffectActive(level->ambulanceSoundId));
    const auto siren = game.events("effect.play");
    EXPECT_TRUE(std::any_of(siren.begin(), siren.end(), [](const auto& e) {
        return e["file"] == "Ambulance Sound.mp3" && e["loop"] == true;
    }));
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1) << "the home screen is no longer showing";
    EXPECT_TRUE(inputOn()) << "input is live from the first frame";
    EXPECT_EQ(level->redAlarm->getLocalZOrder(), 50);
    seconds(0.3);
    EXPECT_NEAR(level->redAlarm->getOpacity(), 100, 2) << "the alarm blinks";
    EXPECT_EQ(level->syringe->getParent(), level) << "the syringe does not ride with the tray";
    EXPECT_EQ(level->marker->getParent(), level);
    EXPECT_EQ(level->syringe->getPosition(), (engine::Vec2{504, 120}));
    for (const engine::Sprite* parked : {level->redBottle, level->cotton, level->marker, level->cutter,
                                         level->retractor, level->scissors, level->newLung, level->airPump,
                                         level->stapler, level->greenBottle, level->cotton2})
        EXPECT_TRUE(LungTest::parked(parked));
    EXPECT_FALSE(level->removedLung->isVisible());
    EXPECT_EQ(level->removedLung->getPosition(), (engine::Vec2{479, 580}));
    EXPECT_EQ(level->nextStep, 0);
    EXPECT_EQ(level->arrowTag, 500);
}

TEST_F(LungTest, TheHiddenLungsBreatheOnOppositePicturesFromTheStart) {
    for (const engine::Sprite* part : {level->chestInner, level->leftLung, level->rightLung, level->lungsImage})
        EXPECT_FALSE(part->isVisible());
    EXPECT_TRUE(level->leftLung->isFlippedX());
    EXPECT_TRUE(level->ambientParticle->isVisible());
    seconds(0.5);
    EXPECT_EQ(picture(level->leftLung), "P8Lung_R1.png");
    EXPECT_EQ(picture(level->rightLung), "P8Lung_R2.png");
    seconds(1.0);
    EXPECT_EQ(picture(level->leftLung), "P8Lung_R2.png");
    EXPECT_EQ(picture(level->rightLung), "P8Lung_R1.png");
    // The diseased lung's mark and part sit in the lung's own space.
    const engine::Size lung = level->rightLung->getContentSize();
    EXPECT_EQ(level->sicknessMark->getPosition(), (engine::Vec2{lung.width / 1.5f - 40, lung.height / 2}));
    EXPECT_EQ(level->rightLungPart->getPosition(), (engine::Vec2{-15, 120}));
}

// The chest's cover lies over the marks; the marks and pins are drawn in
// turns, the tip above everything on the body.
TEST_F(LungTest, TheChestIsBuiltInItsDrawingOrder) {
    EXPECT_EQ(level->chestHole->getLocalZOrder(), 3);
    EXPECT_EQ(level->layerDummy->getLocalZOrder(), 5000);
    EXPECT_FALSE(level->layerDummy->isVisible());
    std::vector<int> order;
    for (int i = 0; i < Phase8_LungSurgery::kPins; ++i) {
        if (i < Phase8_LungSurgery::kMarks) order.push_back(indexIn(level->zoomLayer, level->markerSegments[i]));
        order.push_back(indexIn(level->zoomLayer, level->staplePins[i]));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "segment 0, pin 0, segment 1, ... pin 7";
    EXPECT_EQ(level->markerSegments[5]->getPosition(), (engine::Vec2{378, 323}));
    EXPECT_EQ(level->staplePins[7]->getPosition(), (engine::Vec2{376, 393}));
    EXPECT_EQ(level->markerSegments[6], nullptr) << "only six of the twenty are used";
    EXPECT_FLOAT_EQ(level->chestLine->getPercentage(), 0);
    EXPECT_FALSE(level->bloodFountain->isActive());
}

TEST_F(LungTest, TheEntryZoomEndsAtOnePointFiveSecondsWithTheFirstHint) {
    EXPECT_GT(level->zoomLayer->getScaleX(), 1.3f);
    seconds(1.4);
    EXPECT_EQ(hand(), (engine::Vec2{500, 112})) << "the hand waits at the tray syringe";
    EXPECT_FLOAT_EQ(level->hintAnimation->hand->getOpacity(), 0);
    seconds(0.2);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
    EXPECT_GT(level->hintAnimation->hand->getOpacity(), 0) << "and shows from 1.5 s on";
}

// The syringe can be taken during the entry zoom: its own zoom takes over.
TEST_F(LungTest, ASyringeTakenDuringTheEntryZoomStopsIt) {
    seconds(0.5);
    down({474, 60});
    EXPECT_EQ(level->currentTool, 1);
    seconds(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.18f);
    EXPECT_FLOAT_EQ(level->zoomLayer->getPositionX(), -45);
    EXPECT_TRUE(inputOn());
}

// With the banner squeezing the scene towards its top, the tray syringe is
// taken where it is drawn, not where it would stand unsqueezed.
TEST_F(LungTest, UnderTheBannerATouchIsTakenInEachLayersOwnSpace) {
    settle();
    engine::Scene* scene = scenes().getRunningScene();
    scene->setScaleY(0.9f);
    const float drawnBottom = scene->convertToWorldSpace(engine::Vec2{474, -60}).y;
    ASSERT_GT(drawnBottom, 30);
    tapAt({474, 30});  // inside the unsqueezed box, below the drawn one
    EXPECT_EQ(level->currentTool, 0);
    down({474, 180});  // above the unsqueezed box, on the drawn syringe
    EXPECT_EQ(level->currentTool, 1);
    EXPECT_NEAR(level->thisPoint.y, 1024 - (1024 - 180) / 0.9f, 0.01f);
    EXPECT_EQ(level->thisPoint, level->toolPoint) << "the tray rests at the level's origin";
}

TEST_F(LungTest, TheBackKeyIsDeadForOnePointFiveSecondsAndAnswersOnlyTheBackKey) {
    seconds(1.4);
    back();
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    EXPECT_EQ(game.count("effect.stopAll"), 0u);
    seconds(0.2);
    engine().eventDispatcher().dispatchKey(engine::KeyCode::ESCAPE, false);
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0) << "other keys never act";
    audio().playBackgroundMusic("LEVEL SCREEN.mp3");
    back();
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    EXPECT_FALSE(audio().isEffectActive(level->ambulanceSoundId));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(inputOn()) << "the back key leaves the dispatcher as it is";
    game.step();
    EXPECT_EQ(incoming(), "Level_Screen");
    back();  // the keypad is off and the level paused
    seconds(1.55);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(LungTest, TheBackKeyDuringATrayChangeIsLost) {
    settle();
    level->nextStep = 2;
    level->ChangePanelTool();
    game.step();
    back();
    seconds(1.3);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    back();
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

// However the level goes, its siren ends with it, no late sequence end opens
// the gate on the way out and no second way out starts.
struct WayOut {
    const char* name;
    bool homeButton;
};
void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

class LungLeaving : public LungTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void leave() {
        if (GetParam().homeButton)
            tapAt({50, 950});
        else
            back();
    }
    void otherWay() {
        if (GetParam().homeButton)
            back();
        else
            tapAt({50, 950});
    }
};

TEST_P(LungLeaving, TheSirenStopsWithTheLevel) {
    settle();
    const unsigned siren = level->ambulanceSoundId;
    ASSERT_TRUE(audio().isEffectActive(siren));
    leave();
    seconds(2.2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_FALSE(audio().isEffectActive(siren));
}

// Step 11 opens the gate while the tray still slides back; the slide's own
// end, coming once the level is leaving, opens nothing.
TEST_P(LungLeaving, ALateSequenceEndDoesNotReopenTheGate) {
    settle();
    level->nextStep = 11;
    level->ChangePanelTool();
    seconds(0.8);
    ASSERT_TRUE(inputOn());
    leave();
    seconds(0.6);
    EXPECT_FALSE(inputOn()) << "the tray change's end came while the level was leaving";
    seconds(1.5);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

// The other way out, taken in the same moment, starts no second scene change.
TEST_P(LungLeaving, OneWayOutOnly) {
    settle();
    leave();
    otherWay();
    seconds(2.5);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    EXPECT_EQ(plays("Other button.mp3"), GetParam().homeButton ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, LungLeaving,
                         ::testing::Values(WayOut{"HomeButton", true}, WayOut{"BackKey", false}),
                         [](const auto& way) { return std::string(way.param.name); });

}  // namespace
