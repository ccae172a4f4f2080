/*
 * Puts the stomach level together and hands most of its work to three helpers: tray for the tools,
 * subPanelControl for the choice panel and drag for the touch protocol. They are built on the
 * level's own fields, and drag calls back into the level through a set of member hooks. Touches,
 * keys and timers therefore arrive here and are mostly passed straight on. What stays here is the
 * setup order in init, the upkeep of three global overlays and the isLeaving flag that guards the
 * way out.
 */
#include "Phase6_WoodInjuryView.h"

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ListenerBinding.h"
#include "ParticleSetup.h"
#include "Phase6_WoodInjuryView/DragRules.h"
#include "Phase6_WoodInjuryView/StomachData.h"
#include "SettingPanel.h"
#include "VariantPickerDefs.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/TransitionScene.h"

// Filled in init, after the constructor has already named setting6 and Hint6 in drag's setup. They
// are children of the level that made them, so code reached from elsewhere has to allow for null
// or for another level's overlay.
SettingPanel* setting6 = nullptr;
HintAnimation* Hint6 = nullptr;
ParticleSetup* particle6 = nullptr;

engine::Scene* Phase6_WoodInjuryView::scene() {
    // No level without its layer: the story screen leads back instead.
    Phase6_WoodInjuryView* level = create();
    if (!level) return nullptr;
    engine::Scene* s = engine::Scene::create();
    s->addChild(level);
    return s;
}

Phase6_WoodInjuryView* Phase6_WoodInjuryView::create() { return engine::createAndInit<Phase6_WoodInjuryView>(); }

// Runs before init, so panelLayer and the other nodes named here do not exist yet. drag takes tray
// as an argument, and members are built in the order they are declared in the class, so tray must
// be declared before drag.
Phase6_WoodInjuryView::Phase6_WoodInjuryView()
    : tray({panelLayer, toolTray, tools, caps, shadows, capRestPoints, toolTargets, toolState, toolHomePoint},
           stomach::kTools, [this] { toolPutSFX(); }, stomach::kDragRules.tray),
      subPanelControl({subPanel, subPanelPlate, subPanelMenu, subPanelPrev, subPanelNext, subPanelOk, subPanelItems,
                       subPanelSlots, subPanelKind, subPanelPage, subPanelChoice},
                      pickers::kStomachSubPanel),
      drag(this,
           {touchPoint, touchPointZoom, touchPointPanel, zoomLayer, panelLayer, layerDummy, targetZone, arrows,
            zoomBaseX, zoomBaseY, currentTool, toolNo, isTouch, isTouchHold, voiceId, sfxId, isRub, touchListener,
            Hint6, setting6, &touchLogCount},
           tray, stomach::kDragRules,
           {.confirmTouch = &Phase6_WoodInjuryView::confirmTouch,
            .remapOffer = &Phase6_WoodInjuryView::remapTool,
            .setUpStep = &Phase6_WoodInjuryView::setUpStep,
            .completeStep = &Phase6_WoodInjuryView::completeStep,
            .returnExtras = &Phase6_WoodInjuryView::returnExtras,
            .TouchEnable = &Phase6_WoodInjuryView::TouchEnable,
            .KeyPadEnable = &Phase6_WoodInjuryView::KeyPadEnable}) {}

// The overlays go with the level; their globals must not outlive them.
Phase6_WoodInjuryView::~Phase6_WoodInjuryView() {
    // Takes the pointer by reference so that it can null the global itself. The parent test
    // matters when a new level is created before the old one is destroyed: the globals then belong
    // to the new one and are left alone.
    auto forget = [this](auto*& global) {
        if (global && global->getParent() == this) global = nullptr;
    };
    forget(setting6);
    forget(Hint6);
    forget(particle6);
}

bool Phase6_WoodInjuryView::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    // The layer's own touch and keypad handling start off (TouchEnable, KeyPadEnable).

    setting6 = SettingPanel::create();
    Hint6 = HintAnimation::create();
    particle6 = ParticleSetup::create();
    // All three or none. They have no parent yet at this point, so the destructor's test would not
    // match them, and the globals must be nulled here before init fails.
    if (!setting6 || !Hint6 || !particle6) {
        setting6 = nullptr;
        Hint6 = nullptr;
        particle6 = nullptr;
        return false;
    }
    // The settings stand one above the hint and the particles, and all three far above the panel's
    // 10, so the settings button stays on top.
    addChild(setting6, 100001);
    schedule(&Phase6_WoodInjuryView::startVocal);
    addChild(Hint6, 100000);
    addChild(particle6, 100000);
    particle6->removesFinishedBursts = true;

    buildScene();

    panelLayer = engine::Layer::create();
    addChild(panelLayer, 10);
    // The order counts: the panel layer exists before the panel is built, and a tool or a picture
    // is set only on a panel that has been created.
    CreatePanel();
    setPanelTool(this, stomach::kInjection);
    CreateSubPanel();
    setSubPanelTexture(SubPanelInjection6);
    touchLogCount = 0;

    // The back key comes to life one second after the start, not at once.
    scheduleOnce(&Phase6_WoodInjuryView::EnabledKeyBack, 1.0f);

    touchListener = listenToTouches(this);
    // A previous scene's home button may have left input off.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

// ---- touches: the shared protocol ----

bool Phase6_WoodInjuryView::onTouchesBegan(engine::Touch* touch, engine::Event*) { return drag.onTouchesBegan(touch); }

void Phase6_WoodInjuryView::onTouchesMoved(engine::Touch* touch, engine::Event*) { drag.onTouchesMoved(touch); }

void Phase6_WoodInjuryView::onTouchesEnded(engine::Touch* touch, engine::Event*) { drag.onTouchesEnded(touch); }

// A touch above the resting strip confirms the shown look, as the tick does but silently.
void Phase6_WoodInjuryView::confirmTouch() {
    if (subPanelControl.confirmsTouch(touchPoint)) confirmSubPanel();
}

void Phase6_WoodInjuryView::movePanelTools(engine::Vec2 point) { drag.movePanelTools(point); }

void Phase6_WoodInjuryView::moveLayerDummy(engine::Vec2 point) { drag.moveLayerDummy(point); }

// ---- start, back key and leaving ----

void Phase6_WoodInjuryView::startVocal(float) { drag.startVocal(); }

void Phase6_WoodInjuryView::TouchEnable() { drag.TouchEnable(); }

void Phase6_WoodInjuryView::KeyPadEnable() { drag.KeyPadEnable(); }

void Phase6_WoodInjuryView::EnabledKeyBack() { drag.EnabledKeyBack(); }

// Keys other than back are ignored, and so is a second back press, since the first one sets
// isLeaving.
void Phase6_WoodInjuryView::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK || isLeaving) return;
    drag.onKeyReleased(code);
    leaving();
}

void Phase6_WoodInjuryView::onExitTransitionStart() {
    // The home button's way out stops nothing itself: the siren or a voice
    // would sound on over the level screen.
    const bool fadingOut =
        dynamic_cast<engine::TransitionScene*>(engine::SceneManager::getInstance().getRunningScene()) != nullptr;
    // Both conditions are needed. When the back key started the exit, isLeaving is already true
    // and the sounds are left to that path; when the layer exits without a transition running,
    // nothing is silenced either.
    if (fadingOut && !isLeaving) engine::AudioPlayer::getInstance().stopAllEffects();
    // A repeated call, as after the back key, merely sets the same flag and pauses the same panel
    // again.
    leaving();
    engine::Layer::onExitTransitionStart();
}

// Once on its way out, the level starts no second scene change: the home
// button is a child the pause of the back key does not reach.
void Phase6_WoodInjuryView::leaving() {
    isLeaving = true;
    // setting6 is global and may by now belong to another level, whose button must not be paused.
    if (setting6 && setting6->getParent() == this) setting6->pause();
}

// ---- input gates ----

void Phase6_WoodInjuryView::holdTouchOFF(float seconds) { drag.holdTouchOFF(seconds); }

void Phase6_WoodInjuryView::setIsTouch() { drag.setIsTouch(); }

// ---- services ----

void Phase6_WoodInjuryView::playVocal(const char* file) { drag_tool::playVoice(voiceId, file); }

bool Phase6_WoodInjuryView::checkVocalOnce(int n) { return drag_tool::firstTime(vocalOnce, n); }

// Lines are told apart by n, not by file: two files given the same n count as one, and the second
// stays silent.
void Phase6_WoodInjuryView::checkAndPlayVocalOnce(int n, const char* file) {
    if (checkVocalOnce(n)) playVocal(file);
}

void Phase6_WoodInjuryView::playSfx(const char* file) { drag.playSfx(file); }

void Phase6_WoodInjuryView::setIsRub() { drag.setIsRub(); }

// Also the callback handed to tray in the constructor, so tools put down through the tray sound
// the same.
void Phase6_WoodInjuryView::toolPutSFX() { level_kit::playEffect(drag_tool::kToolPutSound); }

void Phase6_WoodInjuryView::ViewZoomIn() { drag.ViewZoomIn(); }

void Phase6_WoodInjuryView::ViewZoomOut() { drag.ViewZoomOut(); }

// sirenPlayed goes in with the alarm picture here, while stopRedEffect passes the picture alone
// and so leaves that flag as it was.
void Phase6_WoodInjuryView::setRedEffect() { drag_tool::startAlarm(redAlarm, sirenPlayed); }

void Phase6_WoodInjuryView::stopRedEffect() { drag_tool::stopAlarm(redAlarm); }

// The pour belongs to the iodine bottle alone.
void Phase6_WoodInjuryView::startParticles() {
    // For any other tool, or before the particle exists, this does nothing, so it can be called
    // without first asking which tool is in hand.
    if (toolNo == stomach::kIodine && pourParticle) pourParticle->resetSystem();
}

// Must be called while toolNo still names the iodine bottle. If the tool number changed first, the
// test would fail and the pour would run on.
void Phase6_WoodInjuryView::stopParticles() {
    if (toolNo == stomach::kIodine && pourParticle) pourParticle->stopSystem();
}
