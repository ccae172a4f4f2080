#include "Phase1_BabyBornView.h"

#include "ListenerBinding.h"

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "SettingPanel.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "GameGlobals.h"
#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

SettingPanel* setting1 = nullptr;
HintAnimation* Hint = nullptr;
ParticleSetup* particle1 = nullptr;

namespace {

constexpr const char* kEntryVoice = "LET'S PERFORM A SURGERY AND HELP THE BABY OUT.mp3";
constexpr float kReleaseRest = 0.6f;   // no pick for this long after a handled release
constexpr float kZoomStep = 0.08f;
constexpr float kLeaveSeconds = 1.5f;

}  // namespace

engine::Scene* Phase1_BabyBornView::scene() {
    Phase1_BabyBornView* level = create();
    if (!level) return nullptr;
    engine::Scene* s = engine::Scene::create();
    s->addChild(level);
    return s;
}

Phase1_BabyBornView* Phase1_BabyBornView::create() { return engine::createAndInit<Phase1_BabyBornView>(); }

Phase1_BabyBornView::Phase1_BabyBornView()
    : tray({panelLayer, toolTray, toolSprites, toolCaps, toolShadows, capRestPoints, toolTargets, toolState, toolHome},
           baby::kTools, [this] { toolPutSFX(); }),
      subPanelControl({subPanel, subPanelPlate, subPanelMenu, subPanelPrev, subPanelNext, subPanelOk, subPanelItems,
                       subPanelSlots, subPanelKind, subPanelPage, subPanelChoice}) {}

bool Phase1_BabyBornView::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    setting1 = SettingPanel::create();
    Hint = HintAnimation::create();
    particle1 = ParticleSetup::create();
    if (!setting1 || !Hint || !particle1) return false;
    addChild(setting1, 100001);
    schedule(&Phase1_BabyBornView::startVocal);
    addChild(Hint, 100000);
    addChild(particle1, 100000);

    buildScene();

    panelLayer = engine::Layer::create();
    addChild(panelLayer, 10);
    CreatePanel();
    setPanelTool(this, baby::kSyringe);
    CreateSubPanel();
    setSubPanelTexture(SubPanelInjection);
    touchEndCount = 0;

    scheduleOnce(&Phase1_BabyBornView::EnabledKeyBack, 1.0f);

    touchListener = listenToTouches(this);
    // A previous scene's home button may have left input off.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

// ---- touches ----

bool Phase1_BabyBornView::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const DragTool::TouchPoints p = DragTool::touchPoints(touch, this, zoomLayer, panelLayer);
    touchPoint = p.level;
    zoomPoint = p.zoom;
    panelPoint = p.panel;

    // A touch above the open strip confirms the shown variant, as OK does but silently.
    if (subPanelControl.confirmsTouch(touchPoint)) confirmSubPanel();

    if (!isTouch) {
        tapScenery();
        // The lowest number wins, and one touch picks one tool.
        for (int n = 1; n <= baby::kTrayTools; ++n) {
            if (!tray.pickable(n, panelPoint, currentTool)) continue;
            currentTool = n;
            touchBeganAction();
            isTouch = true;
            tray.onPicked(n);
            break;
        }
    }
    return true;
}

void Phase1_BabyBornView::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    const DragTool::TouchPoints p = DragTool::touchPoints(touch, this, zoomLayer, panelLayer);
    touchPoint = p.level;
    zoomPoint = p.zoom;
    panelPoint = p.panel;

    carryBaby();
    if (currentTool == 0) return;
    movePanelTools(panelPoint);
    moveLayerDummy(zoomPoint);
    touchMoveAction();
}

void Phase1_BabyBornView::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const DragTool::TouchPoints p = DragTool::touchPoints(touch, this, zoomLayer, panelLayer);
    touchPoint = p.level;
    zoomPoint = p.zoom;
    panelPoint = p.panel;

    layerDummy->setPosition(LevelKit::kParked);
    if (isTouch && !isTouchHold) {
        if (babyState == 5) dropBaby();
        isTouchHold = true;
        scheduleOnce(&Phase1_BabyBornView::setIsTouch, kReleaseRest);
        if (currentTool != 0) {
            toolNo = currentTool;
            currentTool = 0;
            touchEndAction();
        }
    }
    engine::log("[%d] ccp(%0.2f*POSX,%0.2f*POSY)", touchEndCount, touchPoint.x, touchPoint.y);
    ++touchEndCount;
}

void Phase1_BabyBornView::movePanelTools(engine::Vec2 point) { tray.follow(currentTool, point); }

void Phase1_BabyBornView::moveLayerDummy(engine::Vec2 point) {
    // Zoomed in, the tool's end sits a little further up and right.
    if (zoomLayer->getScaleX() != zoomBase.x) point += engine::Vec2{25, 25};
    layerDummy->setPosition(point + tray.tipOffset(currentTool));
}

// ---- start, back key and leaving ----

void Phase1_BabyBornView::startVocal(float) {
    engine::log("ABC : yes");
    if (isStory) return;
    engine::log("ABC : yes yes");
    unschedule(&Phase1_BabyBornView::startVocal);
    voiceId = LevelKit::playEffect(kEntryVoice);
}

void Phase1_BabyBornView::EnabledKeyBack() {
    keyListener = listenToKeys(this);
}

void Phase1_BabyBornView::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK) return;
    leaveLevel();
}

void Phase1_BabyBornView::leaveLevel() {
    if (keyListener) keyListener->setEnabled(false);
    if (touchListener) touchListener->setEnabled(false);
    engine::AudioPlayer::getInstance().stopAllEffects();
    unscheduleAllCallbacks();
    // Paused, the layer hears no second press while the fade runs.
    pause();
    engine::SceneManager::getInstance().replaceScene(
        TransitionRoundFade::create(kLeaveSeconds, Level_Screen::createScene()));
}

void Phase1_BabyBornView::stopLoopingSounds() {
    // The crying loops; nothing else of the level outlives it.
    engine::AudioPlayer::getInstance().stopEffect(cryingSoundId);
    cryingSoundId = 0;
}

void Phase1_BabyBornView::onExitTransitionStart() {
    engine::Layer::onExitTransitionStart();
    stopLoopingSounds();
}

void Phase1_BabyBornView::onExit() {
    stopLoopingSounds();
    engine::Layer::onExit();
}

// ---- input gates ----

void Phase1_BabyBornView::holdTouchOFF(float seconds) {
    isTouchHold = true;
    isTouch = true;
    // The newest hold decides: a pending release is replaced, not kept.
    unschedule(&Phase1_BabyBornView::setIsTouch);
    scheduleOnce(&Phase1_BabyBornView::setIsTouch, seconds);
}

void Phase1_BabyBornView::setIsTouch() {
    isTouchHold = false;
    isTouch = false;
}

// ---- services ----

bool Phase1_BabyBornView::checkVocalOnce(int n) { return DragTool::firstTime(vocalOnce, n); }

void Phase1_BabyBornView::playVocal(const char* file) { DragTool::playVoice(voiceId, file); }

void Phase1_BabyBornView::playSfx(const char* file) {
    if (isRub) return;
    rubSoundId = LevelKit::playEffect(file);
    isRub = true;
    scheduleOnce(&Phase1_BabyBornView::setIsRub, 0.5f);
}

void Phase1_BabyBornView::setIsRub() {
    engine::AudioPlayer::getInstance().stopEffect(rubSoundId);
    isRub = false;
}

void Phase1_BabyBornView::toolPutSFX() { LevelKit::playEffect(DragTool::kToolPutSound); }

void Phase1_BabyBornView::setRedEffect() { DragTool::startAlarm(redAlarm, sirenPlayed); }

void Phase1_BabyBornView::stopRedEffect() { DragTool::stopAlarm(redAlarm); }

void Phase1_BabyBornView::startParticles(int bottle) {
    if (bottle == baby::kIodine && redPour) redPour->resetSystem();
    if (bottle == baby::kGel && greenPour) greenPour->resetSystem();
}

void Phase1_BabyBornView::stopParticles(int bottle) {
    if (bottle == baby::kIodine && redPour) redPour->stopSystem();
    if (bottle == baby::kGel && greenPour) greenPour->stopSystem();
}

void Phase1_BabyBornView::ViewZoomIn() {
    DragTool::zoomTo(zoomLayer, zoomBase + engine::Vec2{kZoomStep, kZoomStep});
}

void Phase1_BabyBornView::ViewZoomOut() { DragTool::zoomTo(zoomLayer, zoomBase); }
