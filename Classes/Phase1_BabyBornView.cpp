/*
 * Sets up the delivery level and hands its touches, back key, input gates and zoom to the shared
 * drag protocol. The constructor ties the tray, the sub-panel and the protocol to this object's
 * members, so they work on one common state. Control comes back through the protocol's table of
 * member functions, which supplies what is particular to this level: scenery taps, carrying the
 * baby, and setting up and completing steps. init builds the scene first, then the tray and
 * sub-panel, and listens for touches last. On leaving, the crying loop is stopped.
 */
#include "Phase1_BabyBornView.h"

#include "ListenerBinding.h"

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "Phase1_BabyBornView/DragRules.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

// These overlays are globals, but each visit's init makes new ones and adds them to its own level.
SettingPanel* setting1 = nullptr;
HintAnimation* Hint = nullptr;
ParticleSetup* particle1 = nullptr;

// Gives null when the level cannot be created, so a caller must check before showing the scene.
engine::Scene* Phase1_BabyBornView::scene() {
    Phase1_BabyBornView* level = create();
    if (!level) return nullptr;
    engine::Scene* s = engine::Scene::create();
    s->addChild(level);
    return s;
}

Phase1_BabyBornView* Phase1_BabyBornView::create() { return engine::createAndInit<Phase1_BabyBornView>(); }

// Runs before init, while the layers, sprites and overlays are still null, so the shared parts
// must not use them yet. Members are initialised in the order the header declares them: the three
// shared parts stand after the state they are tied to, and tray before drag, which takes it.
// Moving them in the header would break this.
Phase1_BabyBornView::Phase1_BabyBornView()
    : tray({panelLayer, toolTray, toolSprites, toolCaps, toolShadows, capRestPoints, toolTargets, toolState, toolHome},
           baby::kTools, [this] { toolPutSFX(); }, baby::kDragRules.tray),
      subPanelControl({subPanel, subPanelPlate, subPanelMenu, subPanelPrev, subPanelNext, subPanelOk, subPanelItems,
                       subPanelSlots, subPanelKind, subPanelPage, subPanelChoice}),
      drag(this,
           {touchPoint, zoomPoint, panelPoint, zoomLayer, panelLayer, layerDummy, targetZone, guideArrows, zoomBase.x,
            zoomBase.y, currentTool, toolNo, isTouch, isTouchHold, voiceId, rubSoundId, isRub, touchListener, Hint,
            setting1, &touchEndCount},
           tray, baby::kDragRules,
           {.confirmTouch = &Phase1_BabyBornView::confirmTouch,
            .sceneryTap = &Phase1_BabyBornView::tapScenery,
            .sceneryMove = &Phase1_BabyBornView::carryBaby,
            .sceneryRelease = &Phase1_BabyBornView::releaseScenery,
            .remapOffer = &Phase1_BabyBornView::remapTool,
            .setUpStep = &Phase1_BabyBornView::setUpStep,
            .completeStep = &Phase1_BabyBornView::completeStep,
            .returnExtras = &Phase1_BabyBornView::returnExtras}) {}

bool Phase1_BabyBornView::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    setting1 = SettingPanel::create();
    Hint = HintAnimation::create();
    particle1 = ParticleSetup::create();
    // Any overlay that fails ends init here, before one of them has been added to the level.
    if (!setting1 || !Hint || !particle1) return false;
    // One above the hint and the particles, so the settings panel draws over both; the tray's
    // layer lies far below at 10.
    addChild(setting1, 100001);
    schedule(&Phase1_BabyBornView::startVocal);
    addChild(Hint, 100000);
    addChild(particle1, 100000);

    buildScene();

    // Must exist before CreatePanel and the tray calls, as the tray is tied to this layer.
    panelLayer = engine::Layer::create();
    addChild(panelLayer, 10);
    CreatePanel();
    setPanelTool(this, baby::kSyringe);
    CreateSubPanel();
    // Matches the syringe just offered: the first variants to choose from are the injections.
    setSubPanelTexture(SubPanelInjection);
    touchEndCount = 0;

    // The back key stays off for the level's first second.
    scheduleOnce(&Phase1_BabyBornView::EnabledKeyBack, 1.0f);

    // Kept in a member because the protocol is tied to it. Listening starts once everything a
    // touch can reach has been built.
    touchListener = listenToTouches(this);
    // A previous scene's home button may have left input off.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

// ---- touches: the shared protocol ----

bool Phase1_BabyBornView::onTouchesBegan(engine::Touch* touch, engine::Event*) { return drag.onTouchesBegan(touch); }

void Phase1_BabyBornView::onTouchesMoved(engine::Touch* touch, engine::Event*) { drag.onTouchesMoved(touch); }

void Phase1_BabyBornView::onTouchesEnded(engine::Touch* touch, engine::Event*) { drag.onTouchesEnded(touch); }

// A touch above the open strip confirms the shown variant, as OK does but silently.
void Phase1_BabyBornView::confirmTouch() {
    if (subPanelControl.confirmsTouch(touchPoint)) confirmSubPanel();
}

void Phase1_BabyBornView::movePanelTools(engine::Vec2 point) { drag.movePanelTools(point); }

void Phase1_BabyBornView::moveLayerDummy(engine::Vec2 point) { drag.moveLayerDummy(point); }

// ---- start, back key and leaving ----

void Phase1_BabyBornView::startVocal(float) { drag.startVocal(); }

void Phase1_BabyBornView::EnabledKeyBack() { drag.EnabledKeyBack(); }

void Phase1_BabyBornView::onKeyReleased(engine::KeyCode code, engine::Event*) { drag.onKeyReleased(code); }

// Called twice on the way out, from onExitTransitionStart and from onExit.
void Phase1_BabyBornView::stopLoopingSounds() {
    // The crying loops; nothing else of the level outlives it.
    engine::AudioPlayer::getInstance().stopEffect(cryingSoundId);
    // Cleared so that the second call no longer names a loop already stopped.
    cryingSoundId = 0;
}

// Silences the crying as the scene starts to leave, not after the transition has run; onExit
// catches a loop started in between.
void Phase1_BabyBornView::onExitTransitionStart() {
    engine::Layer::onExitTransitionStart();
    stopLoopingSounds();
}

void Phase1_BabyBornView::onExit() {
    stopLoopingSounds();
    engine::Layer::onExit();
}

// ---- input gates ----

void Phase1_BabyBornView::holdTouchOFF(float seconds) { drag.holdTouchOFF(seconds); }

void Phase1_BabyBornView::setIsTouch() { drag.setIsTouch(); }

// ---- services ----

bool Phase1_BabyBornView::checkVocalOnce(int n) { return drag_tool::firstTime(vocalOnce, n); }

// Voice-overs played here and by the protocol share the one voiceId.
void Phase1_BabyBornView::playVocal(const char* file) { drag_tool::playVoice(voiceId, file); }

void Phase1_BabyBornView::playSfx(const char* file) { drag.playSfx(file); }

void Phase1_BabyBornView::setIsRub() { drag.setIsRub(); }

// The tray calls this through the function given to it in the constructor.
void Phase1_BabyBornView::toolPutSFX() { level_kit::playEffect(drag_tool::kToolPutSound); }

void Phase1_BabyBornView::setRedEffect() { drag_tool::startAlarm(redAlarm, sirenPlayed); }

// sirenPlayed is not passed here, so what startAlarm noted in it lasts into the next alarm.
void Phase1_BabyBornView::stopRedEffect() { drag_tool::stopAlarm(redAlarm); }

// Only the iodine and the gel have a pour. Any other number does nothing, and so does a pour not
// yet created.
void Phase1_BabyBornView::startParticles(int bottle) {
    if (bottle == baby::kIodine && redPour) redPour->resetSystem();
    if (bottle == baby::kGel && greenPour) greenPour->resetSystem();
}

// Needs the number given to startParticles; with the other bottle's number the running pour would
// go on.
void Phase1_BabyBornView::stopParticles(int bottle) {
    if (bottle == baby::kIodine && redPour) redPour->stopSystem();
    if (bottle == baby::kGel && greenPour) greenPour->stopSystem();
}

void Phase1_BabyBornView::ViewZoomIn() { drag.ViewZoomIn(); }

void Phase1_BabyBornView::ViewZoomOut() { drag.ViewZoomOut(); }
