/*
 * Builds the heart level and handles its back key and exit. init() resets the step state, stacks
 * the body, tray and hint layers, fills them, then enters the level through the shared stage and
 * starts listening for touches. The back key closes an open wire popup or else leaves the level.
 * On exit the gate is marked as leaving before the two sound loops are stopped.
 */
#include "Phase5_HeartSurgery.h"

#include "LevelKit.h"
#include "ListenerBinding.h"

#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "PanelTool/Chest.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Leaving.h"
#include "PanelTool/Motions.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "Phase5_SubView.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

Phase5_SubView* SubView = nullptr;

namespace {

using level_kit::addBar;
using level_kit::addParticles;
using level_kit::addSprite;

}  // namespace

// Null when the level cannot be built: the story screen then goes back to the level screen.
engine::Scene* Phase5_HeartSurgery::scene() {
    Phase5_HeartSurgery* level = create();
    if (!level) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(level);
    return scene;
}

Phase5_HeartSurgery* Phase5_HeartSurgery::create() { return engine::createAndInit<Phase5_HeartSurgery>(); }

Phase5_HeartSurgery::~Phase5_HeartSurgery() = default;

bool Phase5_HeartSurgery::init() {
    if (!engine::Layer::init()) return false;
    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);

    selectionMode = 0;
    arrowTag = panel_tool::kFirstArrowTag;
    currentTool = 0;
    scissorCuts = 0;
    retractorCount = 0;
    // With 1 preset, the close tap can confirm the injection layer with look 1 even when no
    // syringe was picked.
    injectionChoice = 1;
    // Zero means the cutter layer has not been opened: opening it sets 10, and CutterAction tests
    // for non-zero.
    cutterChoice = 0;
    nextStep = 0;

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer, 0);

    runAction(engine::Sequence::create(SoundAction::create("LET'S PERFORM A HEART SURGERY.mp3", 1.95f, 0),
                                       SoundAction::create("lets give anesthesia.mp3", 1.77f, 0)));

    // The tray is a sibling of zoomLayer, not its child, so it keeps its size while the body
    // zooms. Its z of 8 puts it over the body and under the hints at 100.
    panelLayer = engine::Layer::create();
    addChild(panelLayer, 8);
    hintAnimation = HintAnimation::create();
    addChild(hintAnimation, 100);
    particleSetup = ParticleSetup::create();
    addChild(particleSetup, 100);

    // Added from the inside outwards: at equal z a later sprite draws over an earlier one, which
    // keeps the heart under the chest cover.
    addSprite(zoomLayer, "Phase5_Bg.png", {384, 512});
    innerHeart = addSprite(zoomLayer, "Heart_Inside.png", {395, 519});
    addParticles(zoomLayer, "BubblePArticle.plist", {395, 519})->setScale(0.45f);
    addSprite(zoomLayer, "wain_1.png", {384, 512});
    chestHeart = addSprite(zoomLayer, "Heart2.png", {384, 512});
    // One beat lasts a second: half a second swelling to 1.05 with a bounce, then half a second
    // back to 1.
    chestHeart->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.05f)),
                                 engine::ScaleTo::create(0.5f, 1.0f))));
    chestCover = addSprite(zoomLayer, "Chest_UpperScreen0.png", {384, 510});
    panel_tool::buildChest(zoomLayer, {chestPoint, layerDummy, markLines, staplePins, cutLine, iodineStain, gelStain}, 500);

    stage = panel_tool::stageOf(*this, touchPoint, panelPoint, zoomPoint);
    OnBodyTool();
    OnPanelTool();

    bloodFountain = addParticles(zoomLayer, "Blood_Fountain.plist", {1000, 1000}, 500);
    // Stopped as soon as it is made, so no blood flows when the level opens.
    bloodFountain->stopSystem();

    panel_tool::openKeyRoutes(this, heart::kLevel, [this] { EnabledKeyBack(); }, [this] { Set_Keypad_On(); });

    redAlarm = panel_tool::raiseAlarm(this);
    ambulanceSoundId = playLoop("Ambulance Sound.mp3");

    panel_tool::enterLevel(stage, heart::kLevel);

    addParticles(zoomLayer, "PhaseCoomonParticle.plist", {384, 512}, 500);

    settingPanel = panel_tool::addHomeButton(this, gate);

    touchListener = listenToTouches(this);

    engine().eventDispatcher().setEnabled(true);
    return true;
}

// The body's syringe, connecter and scissors are made up front and hidden, so later steps can show
// them without building them. At z 5 they lie under the progress bar at 50.
void Phase5_HeartSurgery::OnBodyTool() {
    bodySyringe = addSprite(zoomLayer, "InjectionOnBody1.png", {466, 598}, 5);
    bodySyringe->setAnchorPoint({0, 0});
    bodySyringe->setVisible(false);
    progressFrame = addSprite(zoomLayer, "ProgerssBar_1.png", {384, 1150}, 50);
    progressTimer = addBar(zoomLayer, "ProgerssBar_2.png", {377, 1125}, {0, 0.5f}, {1, 0}, 50);
    bodyConnecter = addSprite(zoomLayer, "P5_Connecter1.png", {470, 582}, 5);
    bodyConnecter->setVisible(false);
    bodyScissor = addSprite(zoomLayer, "Scissor_close.png", {466, 598}, 5);
    bodyScissor->setVisible(false);
}

void Phase5_HeartSurgery::TouchOn() { gate.on(); }

void Phase5_HeartSurgery::TouchOff() { gate.off(); }

void Phase5_HeartSurgery::EnabledKeyBack() {
    keys.enableKeyBack(this, [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); });
}

void Phase5_HeartSurgery::Set_Keypad_On() {
    keys.setKeypadOn(this, [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); });
}

void Phase5_HeartSurgery::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK) return;
    // An open popup takes the back key first: one press closes it and sends the new heart home,
    // and the next press leaves the level.
    if (engine::Node* popup = getChildByTag(kSubViewTag)) {
        popup->removeFromParent();
        HeartJoinFail();
        return;
    }
    stopLoops();
    panel_tool::leaveForLevelScreen(this, keys, gate);
}

void Phase5_HeartSurgery::onExitTransitionStart() {
    // However the level goes (home button, back key), its loops end with it
    // and nothing opens the gate for it again.
    gate.markLeaving();
    // After a back key this is a second call, so stopping the loops has to stay harmless when
    // repeated.
    stopLoops();
    engine::Layer::onExitTransitionStart();
}

unsigned Phase5_HeartSurgery::playLoop(const char* file) { return panel_tool::playLoop(gate, file); }

void Phase5_HeartSurgery::stopLoops() { panel_tool::stopLoops({&ambulanceSoundId, &heartBeatSoundId}); }

void Phase5_HeartSurgery::setAero(engine::Vec2 position, float scale, int angle, engine::Node* parent) {
    panel_tool::setAero(position, scale, angle, parent, arrowTag);
}

void Phase5_HeartSurgery::stepBurst(engine::Vec2 at, float delay) { stage.stepBurst(at, delay); }
