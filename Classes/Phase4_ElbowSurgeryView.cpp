/*
 * Wires up one visit to the elbow level and passes its input on. The constructor ties the tray,
 * the sub-panel control and the drag protocol to the level's own fields, and init then fills those
 * fields: overlays first, then scene and tray, with the touch listener near the end. Touches, keys
 * and input gates go to drag, which reaches the level's own rules through the hooks it was given.
 * The overlay globals are shared between visits, so the destructor clears just those that belong
 * to this level.
 */
#include "Phase4_ElbowSurgeryView.h"

#include "ListenerBinding.h"

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase4_ElbowSurgeryView/DragRules.h"
#include "Phase4_ElbowSurgeryView/ElbowData.h"
#include "SettingPanel.h"
#include "VariantPickerDefs.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

SettingPanel* setting4 = nullptr;
HintAnimation* Hint4 = nullptr;
ParticleSetup* particle4 = nullptr;

engine::Scene* Phase4_ElbowSurgeryView::scene() {
    // Without a level the story screen goes back to the level screen.
    Phase4_ElbowSurgeryView* level = create();
    if (!level) return nullptr;
    engine::Scene* s = engine::Scene::create();
    s->addChild(level);
    return s;
}

Phase4_ElbowSurgeryView* Phase4_ElbowSurgeryView::create() {
    return engine::createAndInit<Phase4_ElbowSurgeryView>();
}

// Most pointers bound here are still null and get their values in init, so the helpers work on the
// members themselves. The brace lists are matched by position: swapping two entries of the same
// type would compile and bind the wrong field. drag takes tray, so tray must stay declared before
// it.
Phase4_ElbowSurgeryView::Phase4_ElbowSurgeryView()
    : tray({panelLayer, toolTray, tools, caps, shadows, capRestPoints, toolTargets, toolState, toolHomePoint},
           elbow::kTools, [this] { toolPutSFX(); }, elbow::kDragRules.tray),
      subPanelControl({subPanel, subPanelPlate, subPanelMenu, subPanelPrev, subPanelNext, subPanelOk, subPanelItems,
                       subPanelSlots, subPanelKind, subPanelPage, subPanelChoice},
                      pickers::kElbowSubPanel),
      drag(this,
           {touchPoint, touchPointZoom, touchPointPanel, zoomLayer, panelLayer, layerDummy, targetZone, guideArrows,
            zoomBaseX, zoomBaseY, currentTool, toolNo, isTouch, isTouchHold, voiceId, sfxId, isRub, touchListener,
            Hint4, setting4, &touchLogCount},
           tray, elbow::kDragRules,
           {.confirmTouch = &Phase4_ElbowSurgeryView::confirmTouch,
            .setUpStep = &Phase4_ElbowSurgeryView::setUpStep,
            .completeStep = &Phase4_ElbowSurgeryView::completeStep,
            .returnExtras = &Phase4_ElbowSurgeryView::returnExtras,
            .TouchEnable = &Phase4_ElbowSurgeryView::TouchEnable,
            .KeyPadEnable = &Phase4_ElbowSurgeryView::KeyPadEnable}) {}

// The overlays go with the level: a global left pointing at them would dangle.
Phase4_ElbowSurgeryView::~Phase4_ElbowSurgeryView() {
    // A newer visit may already have put its own overlay in the global; the parent test leaves
    // that one alone. It also covers an init that failed after adding the settings panel.
    if (setting4 && setting4->getParent() == this) setting4 = nullptr;
    if (Hint4 && Hint4->getParent() == this) Hint4 = nullptr;
    if (particle4 && particle4->getParent() == this) particle4 = nullptr;
}

bool Phase4_ElbowSurgeryView::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    SettingPanel* setting = SettingPanel::create();
    if (!setting) return false;
    // Assigned only after the null test, so a failed creation leaves the global as it was.
    setting4 = setting;
    addChild(setting4, 100001);
    schedule(&Phase4_ElbowSurgeryView::startVocal, 0);
    HintAnimation* hint = HintAnimation::create();
    ParticleSetup* particles = ParticleSetup::create();
    // Both overlays are tested before either global changes, so a failure here leaves Hint4 and
    // particle4 untouched.
    if (!hint || !particles) return false;
    Hint4 = hint;
    particle4 = particles;
    particle4->removesFinishedBursts = true;
    // One below the settings panel's z, so that panel draws over hints and bursts.
    addChild(Hint4, 100000);
    addChild(particle4, 100000);

    buildScene();

    panelLayer = engine::Layer::create();
    addChild(panelLayer, 10);
    // Needs panelLayer, which the tray is bound to and which has only just been made.
    CreatePanel();
    CreateSubPanel();
    setSubPanelTexture(SubPanelInjection4);
    buildTrayExtras();

    // Offers the first tool, so the tray and the sub-panel with its injection looks have to be
    // ready by now.
    setPanelTool(this, elbow::kInjection);
    touchLogCount = 0;
    scheduleOnce(&Phase4_ElbowSurgeryView::EnabledKeyBack, 1.0f);

    // Connected after the scene, tray and first offer, so the handlers find them built.
    touchListener = listenToTouches(this);
    // A previous scene's home button may have left input off.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

// ---- touches: the shared protocol ----

bool Phase4_ElbowSurgeryView::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    return drag.onTouchesBegan(touch);
}

void Phase4_ElbowSurgeryView::onTouchesMoved(engine::Touch* touch, engine::Event*) { drag.onTouchesMoved(touch); }

void Phase4_ElbowSurgeryView::onTouchesEnded(engine::Touch* touch, engine::Event*) { drag.onTouchesEnded(touch); }

// A touch above the resting sub-panel confirms the shown look, as OK does but silently.
void Phase4_ElbowSurgeryView::confirmTouch() {
    // drag calls this through its confirmTouch hook; the test reads the touchPoint member, not an
    // argument.
    if (subPanelControl.confirmsTouch(touchPoint)) confirmSubPanel();
}

void Phase4_ElbowSurgeryView::movePanelTools(engine::Vec2 point) { drag.movePanelTools(point); }

void Phase4_ElbowSurgeryView::moveLayerDummy(engine::Vec2 point) { drag.moveLayerDummy(point); }

// ---- start, back key ----

void Phase4_ElbowSurgeryView::startVocal() { drag.startVocal(); }

void Phase4_ElbowSurgeryView::TouchEnable() { drag.TouchEnable(); }

void Phase4_ElbowSurgeryView::KeyPadEnable() { drag.KeyPadEnable(); }

void Phase4_ElbowSurgeryView::EnabledKeyBack() { drag.EnabledKeyBack(); }

void Phase4_ElbowSurgeryView::onKeyReleased(engine::KeyCode code, engine::Event*) { drag.onKeyReleased(code); }

// ---- input gates ----

void Phase4_ElbowSurgeryView::holdTouchOFF(float seconds) { drag.holdTouchOFF(seconds); }

void Phase4_ElbowSurgeryView::setIsTouch() { drag.setIsTouch(); }

// ---- services ----

void Phase4_ElbowSurgeryView::playVocal(const char* file) { drag_tool::playVoice(voiceId, file); }

// n indexes vocalOnce and must stay below kVoiceSlots, 40.
bool Phase4_ElbowSurgeryView::checkVocalOnce(int n) { return drag_tool::firstTime(vocalOnce, n); }

void Phase4_ElbowSurgeryView::checkAndPlayVocalOnce(int n, const char* file) {
    // Lets a step ask on every move: moveNeedle requests number 17 for each set stitch past its
    // threshold, and repeats stay silent.
    if (checkVocalOnce(n)) playVocal(file);
}

void Phase4_ElbowSurgeryView::playSfx(const char* file) { drag.playSfx(file); }

void Phase4_ElbowSurgeryView::setIsRub() { drag.setIsRub(); }

// Takes no arguments, so the tray's callback and the end of the drill's flight home can both call
// it.
void Phase4_ElbowSurgeryView::toolPutSFX() { level_kit::playEffect(drag_tool::kToolPutSound); }

void Phase4_ElbowSurgeryView::ViewZoomIn() { drag.ViewZoomIn(); }

void Phase4_ElbowSurgeryView::ViewZoomOut() { drag.ViewZoomOut(); }

void Phase4_ElbowSurgeryView::setRedEffect() { drag_tool::startAlarm(redAlarm, sirenPlayed); }

// Gets only the sprite, so sirenPlayed keeps its value when the alarm stops.
void Phase4_ElbowSurgeryView::stopRedEffect() { drag_tool::stopAlarm(redAlarm); }

// The bottle being poured is toolNo, set as it was laid down.
void Phase4_ElbowSurgeryView::startParticles() {
    // currentTool would not do here, since moves set it to 0 as they lay a tool down. Any other
    // tool number, or a missing emitter, does nothing.
    if (toolNo == elbow::kRedBottle && pourParticleRed) pourParticleRed->resetSystem();
    if (toolNo == elbow::kGreenBottle && pourParticleGreen) pourParticleGreen->resetSystem();
}

void Phase4_ElbowSurgeryView::stopParticles() {
    // toolNo must still be the bottle that startParticles saw; if it changed in between, the
    // running emitter would not be stopped.
    if (toolNo == elbow::kRedBottle && pourParticleRed) pourParticleRed->stopSystem();
    if (toolNo == elbow::kGreenBottle && pourParticleGreen) pourParticleGreen->stopSystem();
}
