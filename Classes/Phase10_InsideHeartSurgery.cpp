/*
 * Builds the valve level's scene and handles its start and its end: the sprites, the state, the
 * key and touch routes, the looping sounds and the way out. init creates the layers, the cut's
 * path and the body first, then fills the stage, through which the shared panel-tool steps work on
 * the level's own members, and then adds the tools, the siren and the home button. After that the
 * touches and steps move the level on through currentTool and nextStep, while released keys arrive
 * in onKeyReleased. On leaving, onExitTransitionStart marks the gate and ends the loops and the
 * cut's tick before the engine's own exit runs.
 */
#include "Phase10_InsideHeartSurgery.h"

#include "GameGlobals.h"
#include "HintAnimation.h"
#include "LevelKit.h"
#include "ListenerBinding.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Leaving.h"
#include "Phase10_InsideHeartSurgery/HeartCutPath.h"
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace {

using level_kit::addBar;
using level_kit::addParticles;
using level_kit::addSprite;

}  // namespace

// Null when the level cannot be built: the story screen then goes back to the level screen.
engine::Scene* Phase10_InsideHeartSurgery::scene() {
    Phase10_InsideHeartSurgery* level = create();
    // The level is made before the scene, so a failed init leaves no empty scene behind.
    if (!level) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(level);
    return scene;
}

Phase10_InsideHeartSurgery* Phase10_InsideHeartSurgery::create() {
    return engine::createAndInit<Phase10_InsideHeartSurgery>();
}

Phase10_InsideHeartSurgery::~Phase10_InsideHeartSurgery() = default;

// Makes a new action on every call: init wraps one in a RepeatForever, and endHeartCut runs a
// single one, which leaves the heart at scale 1.
engine::FiniteAction* Phase10_InsideHeartSurgery::oneBeat() {
    return engine::Sequence::create(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.05f)),
                                    engine::ScaleTo::create(0.5f, 1.0f));
}

bool Phase10_InsideHeartSurgery::init() {
    if (!engine::Layer::init()) return false;
    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);

    selectionMode = 0;
    // The steps take away the latest guide arrow as arrowTag - 1, so this holds the tag after the
    // last one used.
    arrowTag = panel_tool::kFirstArrowTag;
    currentTool = 0;
    clipCount = 0;
    retractorCount = 0;
    injectionChoice = 1;
    // Stays 0 until the cutter's choice layer opens and sets it to 1; CutterAction reads a nonzero
    // value as "the choice has been offered".
    cutterChoice = 0;
    nextStep = 0;
    chestOpened = false;

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer, 0);

    heartCutPath = engine::PointArray::create(5000);
    const engine::Vec2 factors{screenFactorX(), screenFactorY()};
    // The points are scaled to the screen once, here. MoveCutterAutomatically hands them to
    // setPosition as they are, so scaling there too would move the cut off the heart.
    for (engine::Vec2 p : valve::kHeartCutPath) heartCutPath->addControlPoint({p.x * factors.x, p.y * factors.y});

    level_kit::playEffect("LETS PERFORM A VALVE REPLACEMENT SURGERY .mp3");

    panelLayer = engine::Layer::create();
    addChild(panelLayer, 8);
    hintAnimation = HintAnimation::create();
    particleSetup = ParticleSetup::create();
    // This exit comes before the siren starts, so unlike the one after the home button it has no
    // loop to stop.
    if (!hintAnimation || !particleSetup) return false;
    addChild(hintAnimation, 100);
    addChild(particleSetup, 100);

    background = addSprite(zoomLayer, "Phase5_Bg.png", {384, 512});
    heartInside = addSprite(zoomLayer, "Heart_Inside.png", {383, 539});
    bubbleParticle = addParticles(zoomLayer, "BubblePArticle.plist", {395, 519});
    bubbleParticle->setScale(0.45f);
    beatingHeart = addSprite(zoomLayer, "Heart1.png", {379, 469});
    heartCrack = addSprite(zoomLayer, "Heart_Crack.png", {403, 619});
    heartCrack->setVisible(false);
    heartCut = addSprite(zoomLayer, "HeartCut0.png", {375, 538});
    dirtyValve = addSprite(zoomLayer, "DirtyValv0.png", {360, 464});
    // Lies exactly where the old valve does and stays hidden; moveForceps hides the one and later
    // shows the other.
    cleanValve = addSprite(zoomLayer, "CleanValv4.png", {360, 464});
    cleanValve->setVisible(false);
    for (std::size_t i = 0; i < std::size(stitchPins); ++i) {
        stitchPins[i] = addSprite(zoomLayer, "needle_pin.png", valve::kStitchPins[i]);
        stitchPins[i]->setVisible(false);
    }
    chestCover = addSprite(zoomLayer, "Chest_UpperScreen0.png", {384, 510}, 2);
    cutPoint = addSprite(zoomLayer, "ChestPoint.png", {378, 809});
    cutPoint->setScale(0.5f);
    cutPoint->setVisible(false);
    // The tool's tip: never shown here, but its box is what steps such as dropClip, moveForceps
    // and dropPliers test against their targets.
    layerDummy = addSprite(zoomLayer, "MovePoint.png", {378, 763}, 500);
    layerDummy->setVisible(false);
    // Segment k, then pin k: the segments stop after six.
    for (std::size_t i = 0; i < std::size(staplePins); ++i) {
        // There are six segments and eight pins, so at i = 6 and 7 only a pin is made; without the
        // test the last two rounds would write past markSegments.
        if (i < std::size(markSegments)) {
            markSegments[i] = addSprite(zoomLayer, "DrawLine2.png", valve::kMarkSegments[i], 2);
            markSegments[i]->setAnchorPoint({0.5f, 0});
            markSegments[i]->setOpacity(0);
        }
        staplePins[i] = addSprite(zoomLayer, "Pin.png", valve::kStaplePins[i], 2);
        staplePins[i]->setVisible(false);
    }
    incisionLine = addBar(zoomLayer, "Chest_Line.png", {378, 562}, {0.5f, 1}, {0, 1}, 2);
    iodineStain = addSprite(zoomLayer, "P5_ChestLiquid1.png", {382, 519}, 2);
    iodineStain->setScale(0.1f);
    iodineStain->setVisible(false);

    beatingHeart->runAction(engine::RepeatForever::create(oneBeat()));

    // The layers, layerDummy, the hint and the particles go in as pointers, so they must exist by
    // now, and replacing one later would leave the stage with the old one. The step state goes in
    // by address, so the shared steps and the level change the same numbers.
    stage = {.level = this,
             .zoomLayer = zoomLayer,
             .panelLayer = panelLayer,
             .layerDummy = layerDummy,
             .hint = hintAnimation,
             .particles = particleSetup,
             .gate = &gate,
             .currentTool = &currentTool,
             .nextStep = &nextStep,
             .arrowTag = &arrowTag,
             .touchPoint = &touchPoint,
             .panelPoint = &panelTouchPoint,
             .zoomPoint = &zoomTouchPoint,
             .changePanelTool = [this] { ChangePanelTool(); }};
    OnBodyTool();
    OnPanelTool();

    // Waits stopped and out of the way; moveKnife and MoveCutterAutomatically bring it to the
    // blade.
    bloodFountain = addParticles(zoomLayer, "Blood_Fountain.plist", {1000, 1000}, 500);
    bloodFountain->stopSystem();

    panel_tool::openKeyRoutes(this, valve::kLevel, [this] { EnabledKeyBack(); }, [this] { Set_Keypad_On(); });

    redAlarm = addSprite(this, "Screen_Red.png", {384, 512}, 50);
    // One flash takes 0.6 s and the opacity swings between 100 and 255, so the red does not fade
    // out fully between flashes.
    redAlarm->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.3f, 100), engine::FadeTo::create(0.3f, 255))));
    // The id is kept because stopLoops needs it, and injectionParts passes its address on to the
    // shared injection step.
    sirenSoundId = playLoop("Ambulance Sound.mp3");

    panel_tool::enterLevel(stage, valve::kLevel);

    commonParticle = addParticles(zoomLayer, "PhaseCoomonParticle.plist", {384, 512}, 500);

    settingPanel = panel_tool::addHomeButton(this, gate);
    if (!settingPanel) {
        // Nothing of the level may go on sounding once it is given up.
        stopLoops();
        return false;
    }

    touchListener = listenToTouches(this);

    engine().eventDispatcher().setEnabled(true);
    return true;
}

// Makes the tools as they look on the body. The syringe, retractor and clip stay hidden until a
// step shows them in place of the tray's, as dropClip does with the clip. The progress frame and
// bar are not hidden but centred at y 1150 and 1165, above a design whose middle is at y 512.
void Phase10_InsideHeartSurgery::OnBodyTool() {
    bodySyringe = addSprite(zoomLayer, "InjectionOnBody1.png", {466, 598}, 5);
    bodySyringe->setAnchorPoint({0, 0});
    bodySyringe->setVisible(false);
    progressFrame = addSprite(zoomLayer, "ProgerssBar_1.png", {384, 1150}, 50);
    progressBar = addBar(zoomLayer, "ProgerssBar_2.png", {377, 1165}, {0, 0.5f}, {1, 0}, 50);
    bodyRetractor = addSprite(zoomLayer, "P5_Connecter1.png", {460, 382}, 5);
    bodyRetractor->setVisible(false);
    bodyClip = addSprite(zoomLayer, "P10Chipiyo1.png", {403, 307}, 5);
    bodyClip->setVisible(false);
}

void Phase10_InsideHeartSurgery::TouchOn() { gate.on(); }

void Phase10_InsideHeartSurgery::TouchOff() { gate.off(); }

void Phase10_InsideHeartSurgery::EnabledKeyBack() {
    keys.enableKeyBack(this, [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); });
}

void Phase10_InsideHeartSurgery::Set_Keypad_On() {
    keys.setKeypadOn(this, [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); });
}

// Answers the back key alone. The loops are stopped before the level screen is asked for, so they
// do not sound on into the change.
void Phase10_InsideHeartSurgery::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK) return;
    stopLoops();
    panel_tool::leaveForLevelScreen(this, keys, gate);
}

void Phase10_InsideHeartSurgery::onExitTransitionStart() {
    // However the level goes (home button, back key), its loops end with it
    // and nothing opens the gate for it again.
    gate.markLeaving();
    stopLoops();
    // The level may go while the knife is still walking; its tick would otherwise go on moving
    // sprites during the transition.
    unschedule(&Phase10_InsideHeartSurgery::MoveCutterAutomatically);
    engine::Layer::onExitTransitionStart();
}

unsigned Phase10_InsideHeartSurgery::playLoop(const char* file) { return panel_tool::playLoop(gate, file); }

// Both looping sounds whose ids the level keeps are listed here. A new loop needs its id added, or
// it plays on after the level has gone.
void Phase10_InsideHeartSurgery::stopLoops() { panel_tool::stopLoops({&sirenSoundId, &heartBeatSoundId}); }

void Phase10_InsideHeartSurgery::setAero(engine::Vec2 position, float scale, int angle, engine::Node* parent) {
    panel_tool::setAero(position, scale, angle, parent, arrowTag);
}
