/*
 * Builds the lung level and ends it. scene() wraps the layer that create() makes, and init()
 * stacks the body in zoomLayer, the tray's panelLayer above it, then the hints and the settings
 * panel, before enterLevel starts the steps. The shared panel_tool functions reach the level
 * through stage, so it is filled once the layers and the body exist. ambulanceSoundId ties the
 * parts together: init() stores the siren's id, and both a failed build and the exit use it to
 * silence the siren.
 */
#include "Phase8_LungSurgery.h"

#include <new>

#include "HintAnimation.h"
#include "LevelKit.h"
#include "ListenerBinding.h"
#include "PanelTool/Chest.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Injection.h"
#include "ParticleSetup.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace {

using level_kit::addParticles;
using level_kit::addSprite;

}  // namespace

engine::Scene* Phase8_LungSurgery::scene() {
    Phase8_LungSurgery* level = create();
    if (!level) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    // The autoreleased level has no other owner, so becoming the scene's child is what keeps it
    // alive past this frame.
    scene->addChild(level, 0);
    return scene;
}

// Null when memory runs out or the level cannot be built.
Phase8_LungSurgery* Phase8_LungSurgery::create() {
    auto* level = new (std::nothrow) Phase8_LungSurgery();
    if (!level) return nullptr;
    if (!level->init()) {
        // Not yet autoreleased, the level belongs to this function alone, so a plain delete is
        // right here; after autorelease() it would free the object twice.
        delete level;
        return nullptr;
    }
    level->autorelease();
    return level;
}

Phase8_LungSurgery::~Phase8_LungSurgery() = default;

bool Phase8_LungSurgery::init() {
    if (!engine::Layer::init()) return false;
    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);

    selectionMode = 0;
    pumpStrokes = 0;
    // Set before any arrow is placed, since setAero passes this tag on with each one.
    arrowTag = panel_tool::kFirstArrowTag;
    currentTool = 0;
    scissorCuts = 0;
    retractorCount = 0;
    injectionChoice = 1;
    cutterChoice = 0;

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer, 0);
    const unsigned entryVoice = level_kit::playEffect("LET'S PERFORM A LUNG TRANSPLANT SURGERY.mp3");
    // Without its overlays the level cannot play: what it started stops, and
    // the story screen goes back to the level screen.
    auto abandon = [&] {
        // A level that fails here never enters a scene, so onExitTransitionStart will not run for
        // it and the sounds must be stopped on the spot. At the first check the siren has not
        // begun and its id is still 0; at the settings panel's check it is playing.
        engine::AudioPlayer::getInstance().stopEffect(entryVoice);
        engine::AudioPlayer::getInstance().stopEffect(ambulanceSoundId);
        ambulanceSoundId = 0;
        return false;
    };
    panelLayer = engine::Layer::create();
    // A sibling of zoomLayer rather than its child, so zooming the body leaves the tray's size and
    // place alone.
    addChild(panelLayer, 8);
    hintAnimation = HintAnimation::create();
    particleSetup = ParticleSetup::create();
    if (!hintAnimation || !particleSetup) return abandon();
    addChild(hintAnimation, 100);
    addChild(particleSetup, 100);

    buildBody();
    // Only the first 6 of the 20 marker slots and the first 8 of the 20 pin slots are handed over,
    // so loops over them should stop at kMarks and kPins.
    panel_tool::buildChest(zoomLayer,
                           {chestPoint, layerDummy, std::span(markerSegments).first<kMarks>(),
                            std::span(staplePins).first<kPins>(), chestLine, iodineStain, gelStain},
                           5000);

    stage = panel_tool::stageOf(*this, thisPoint, toolPoint, mainPoint);
    OnBodyTool();
    OnPanelTool();

    bloodFountain = addParticles(zoomLayer, "Blood_Fountain.plist", {1000, 1000}, 500);
    bloodFountain->stopSystem();

    panel_tool::openKeyRoutes(this, lung::kLevel, {}, [this] { Set_Keypad_On(); });

    redAlarm = panel_tool::raiseAlarm(this);
    ambulanceSoundId = level_kit::playEffect("Ambulance Sound.mp3", true);

    panel_tool::enterLevel(stage, lung::kLevel);

    ambientParticle = addParticles(zoomLayer, "PhaseCoomonParticle.plist", {384, 512}, 500);

    settingPanel = SettingPanel::create();
    if (!settingPanel) return abandon();
    addChild(settingPanel, 500);
    settingPanel->setPosition(0, 0);
    // The gate takes the settings panel, so this has to follow the panel's null check.
    gate.attach(this, settingPanel);

    touchListener = listenToTouches(this);

    // The dispatcher serves the whole engine, so a disabled state left by an earlier screen would
    // carry over into this level.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

namespace {

// Two pictures, a second each, for as long as the level lasts.
engine::FiniteAction* breaths(const char* first, const char* second) {
    engine::Animation* frames = engine::Animation::create();
    frames->addSpriteFrameWithFile(first);
    frames->addSpriteFrameWithFile(second);
    frames->setDelayPerUnit(1.0f);
    // This is one pass of two seconds; the callers wrap it in RepeatForever.
    return engine::Animate::create(frames);
}

}  // namespace

void Phase8_LungSurgery::buildBody() {
    background = addSprite(zoomLayer, "Phase8_Bg.png", {384, 512});
    chestInner = addSprite(zoomLayer, "P8Chest_hole4_Inner.png", {383, 546});
    leftLung = addSprite(zoomLayer, "P8Lung_R1.png", {257, 581});
    leftLung->setFlippedX(true);
    rightLung = addSprite(zoomLayer, "P8Lung_R1.png", {536, 612});
    // The position names this anchor point, which is also the pivot for turning and scaling, so
    // changing it shifts the lung as well.
    rightLung->setAnchorPoint({0.57f, 0.62f});
    const engine::Size lung = rightLung->getContentSize();
    // Placed in the right lung's own space, so the mark moves and hides with it. A lung 300 wide
    // would put it at x = 300 / 1.5 - 40 = 160.
    sicknessMark = addSprite(rightLung, "P8Sickness.png", {lung.width / 1.5f - 40, lung.height / 2});
    rightLungPart = addSprite(rightLung, "P8Lungs_R.png", {-15, 120});
    lungsImage = addSprite(zoomLayer, "P8Lungs.png", {385, 947});
    lungsImage->setAnchorPoint({0.5f, 1});
    // The lungs breathe on opposite pictures, unseen until the chest is open.
    leftLung->runAction(engine::RepeatForever::create(breaths("P8Lung_R1.png", "P8Lung_R2.png")));
    rightLung->stopAllActions();
    // Started together, the loops stay opposed: in the first second the left lung shows R1 and the
    // right R2, in the next they swap.
    rightLung->runAction(engine::RepeatForever::create(breaths("P8Lung_R2.png", "P8Lung_R1.png")));
    for (engine::Node* hidden : {static_cast<engine::Node*>(chestInner), static_cast<engine::Node*>(leftLung),
                                 static_cast<engine::Node*>(rightLung), static_cast<engine::Node*>(lungsImage)})
        hidden->setVisible(false);
    chestHole = addSprite(zoomLayer, "P8chest_hole0.png", {384, 550}, 3);
}

// Both lungs breathe again, the new one on the opposite picture; the left
// lung's first breathing runs on beside the new one.
void Phase8_LungSurgery::RunBoth() {
    leftLung->runAction(engine::RepeatForever::create(breaths("P8Lung_R1.png", "P8Lung_R2.png")));
    // This ends every action on the right lung, not just its breathing, so a move still under way
    // would stop short.
    rightLung->stopAllActions();
    rightLung->runAction(engine::RepeatForever::create(breaths("P8Lung_R2.png", "P8Lung_R1.png")));
}

void Phase8_LungSurgery::TouchOn() { gate.on(); }

void Phase8_LungSurgery::TouchOff() { gate.off(); }

void Phase8_LungSurgery::Set_Keypad_On() {
    keys.setKeypadOn(this, [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); });
}

void Phase8_LungSurgery::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK) return;
    // The home button stays a child of the level: paused too, so it starts no
    // second way out while the fade runs.
    settingPanel->pause();
    ambulanceSoundId = 0;
    panel_tool::leaveForLevelScreen(this, keys, gate);
}

void Phase8_LungSurgery::onExitTransitionStart() {
    // However the level goes, its siren ends with it and nothing opens the
    // gate for it again.
    gate.markLeaving();
    engine::AudioPlayer::getInstance().stopEffect(ambulanceSoundId);
    ambulanceSoundId = 0;
    // The base call passes the event on to the children, which would miss it otherwise.
    engine::Layer::onExitTransitionStart();
}

void Phase8_LungSurgery::setAero(engine::Vec2 position, float scale, int angle, engine::Node* parent) {
    panel_tool::setAero(position, scale, angle, parent, arrowTag);
}
