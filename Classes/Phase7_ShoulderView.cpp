/*
 * Assembles the shoulder level and passes its input on to the shared drag-the-tool helpers.
 * scene() creates the level; init() then builds the overlays, body, tray and sub-panel and offers
 * the injection as the first tool. From there touches go to drag, which works on this class's own
 * fields and reaches the level's own steps through the hooks given in the constructor. Leaving is
 * marked in the input gate, which TouchEnable also goes through, so a late call cannot bring input
 * back.
 */
#include "Phase7_ShoulderView.h"

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ListenerBinding.h"
#include "ParticleSetup.h"
#include "Phase7_ShoulderView/DragRules.h"
#include "Phase7_ShoulderView/ShoulderData.h"
#include "SettingPanel.h"
#include "VariantPickerDefs.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

SettingPanel* setting7 = nullptr;
HintAnimation* Hint7 = nullptr;
ParticleSetup* particle7 = nullptr;

// Gives null when the level could not be built, so a caller has to test the result before showing
// it.
engine::Scene* Phase7_ShoulderView::scene() {
    Phase7_ShoulderView* level = create();
    if (!level) return nullptr;
    engine::Scene* s = engine::Scene::create();
    s->addChild(level);
    return s;
}

Phase7_ShoulderView* Phase7_ShoulderView::create() { return engine::createAndInit<Phase7_ShoulderView>(); }

// Members are built in the order the header declares them, so the fields must stay above tray,
// subPanelControl and drag, and tray above drag, which takes it. panelLayer and zoomLayer are
// still null at this point; init fills them in. Of the 50 arrow slots the protocol gets just the
// first kArrows, 19.
Phase7_ShoulderView::Phase7_ShoulderView()
    : tray({panelLayer, toolTray, toolSprites, toolCaps, toolShadows, capRestPoints, toolTargets, toolState, trayPoint},
           shoulder::kTools, [this] { toolPutSFX(); }, shoulder::kDragRules.tray),
      subPanelControl({subPanel, subPanelBoard, subPanelMenu, subPanelPrevious, subPanelNext, subPanelOk,
                       subPanelItems, subPanelSlots, subPanelKind, subPanelPage, chosenVariant},
                      pickers::kShoulderSubPanel),
      drag(this,
           {touchPoint, touchInZoom, touchInPanel, zoomLayer, panelLayer, layerDummy, targetZone,
            std::span(arrows).first(kArrows), zoomScaleX, zoomScaleY, currentTool, toolNo, isTouch, isTouchHold,
            vocalId, rubSoundId, isRub, touchListener, Hint7, setting7},
           tray, shoulder::kDragRules,
           {.confirmTouch = &Phase7_ShoulderView::confirmTouch,
            .setUpStep = &Phase7_ShoulderView::setUpStep,
            .completeStep = &Phase7_ShoulderView::completeStep,
            .returnExtras = &Phase7_ShoulderView::returnExtras,
            .TouchEnable = &Phase7_ShoulderView::TouchEnable,
            .KeyPadEnable = &Phase7_ShoulderView::KeyPadEnable}) {}

// The overlays go with the level: no later screen finds them through the globals.
Phase7_ShoulderView::~Phase7_ShoulderView() {
    // During a change of screen the next level's init may already have stored its own overlays
    // here. The parent test clears a pointer only if it still belongs to this level.
    if (setting7 && setting7->getParent() == this) setting7 = nullptr;
    if (Hint7 && Hint7->getParent() == this) Hint7 = nullptr;
    if (particle7 && particle7->getParent() == this) particle7 = nullptr;
}

bool Phase7_ShoulderView::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    engine().eventDispatcher().setEnabled(false);

    setting7 = SettingPanel::create();
    Hint7 = HintAnimation::create();
    particle7 = ParticleSetup::create();
    // None of the three has a parent yet, so the destructor's parent tests would not clear them;
    // the globals are reset by hand.
    if (!setting7 || !Hint7 || !particle7) {
        setting7 = nullptr;
        Hint7 = nullptr;
        particle7 = nullptr;
        return false;
    }
    // One above the hints and particles at 100000, so the settings cover both; the tool panel at
    // 10 lies below them.
    addChild(setting7, 100001);
    input.attach(this, setting7);
    schedule(&Phase7_ShoulderView::startVocal, 0);
    addChild(Hint7, 100000);
    addChild(particle7, 100000);

    buildScene();

    // The tray is bound to panelLayer, so the layer has to exist before CreatePanel runs.
    panelLayer = engine::Layer::create();
    addChild(panelLayer, 10);
    CreatePanel();
    CreateSubPanel();
    setSubPanelTexture(SubPanelInjection7);
    setPanelTool(this, shoulder::kInjection);

    scheduleOnce(&Phase7_ShoulderView::EnabledKeyBack, 1.0f);
    touchListener = listenToTouches(this);
    // Comes last, so no touch is delivered before the layers, the first tool and the listener are
    // in place.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

// ---- touches: the shared protocol ----

bool Phase7_ShoulderView::onTouchesBegan(engine::Touch* touch, engine::Event*) { return drag.onTouchesBegan(touch); }

void Phase7_ShoulderView::onTouchesMoved(engine::Touch* touch, engine::Event*) { drag.onTouchesMoved(touch); }

void Phase7_ShoulderView::onTouchesEnded(engine::Touch* touch, engine::Event*) { drag.onTouchesEnded(touch); }

void Phase7_ShoulderView::movePanelTools(engine::Vec2 point) { drag.movePanelTools(point); }

void Phase7_ShoulderView::moveLayerDummy(engine::Vec2 point) { drag.moveLayerDummy(point); }

// ---- start, back key and leaving ----

void Phase7_ShoulderView::startVocal() { drag.startVocal(); }

// The event dispatcher on again, unless the level is on its way out.
void Phase7_ShoulderView::TouchEnable() { input.on(); }

void Phase7_ShoulderView::KeyPadEnable() { drag.KeyPadEnable(); }

void Phase7_ShoulderView::EnabledKeyBack() { drag.EnabledKeyBack(); }

// BACK marks the level as leaving before the protocol handles the key; a TouchEnable that falls
// due afterwards then leaves input off. Other keys go through without the mark.
void Phase7_ShoulderView::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code == engine::KeyCode::BACK) input.markLeaving();
    drag.onKeyReleased(code);
}

// Catches departures that did not start with the back key; after BACK the mark is simply set a
// second time.
void Phase7_ShoulderView::onExitTransitionStart() {
    input.markLeaving();
    engine::Layer::onExitTransitionStart();
}

// ---- input hold ----

void Phase7_ShoulderView::holdTouchOFF(float seconds) { drag.holdTouchOFF(seconds); }

void Phase7_ShoulderView::setIsTouch() { drag.setIsTouch(); }

// ---- audio ----

bool Phase7_ShoulderView::checkVocalOnce(int n) { return drag_tool::firstTime(vocalOnce, n); }

// Lines are told apart by n, not by file: two calls with the same number count as one line, even
// if their files differ.
void Phase7_ShoulderView::checkAndPlayVocalOnce(int n, const char* file) {
    if (checkVocalOnce(n)) playVocal(file);
}

// vocalId is shared with drag, so both work on the same current voice.
void Phase7_ShoulderView::playVocal(const char* file) { drag_tool::playVoice(vocalId, file); }

void Phase7_ShoulderView::playSfx(const char* file) { drag.playSfx(file); }

void Phase7_ShoulderView::setIsRub() { drag.setIsRub(); }

void Phase7_ShoulderView::toolPutSFX() { level_kit::playEffect(drag_tool::kToolPutSound); }

// ---- alarm, pour and zoom ----

void Phase7_ShoulderView::setRedEffect() { drag_tool::startAlarm(redOverlay, sirenPlayed); }

// sirenPlayed is not passed here, so stopping the alarm leaves that flag as it was.
void Phase7_ShoulderView::stopRedEffect() { drag_tool::stopAlarm(redOverlay); }

// Does nothing while toolNo names another tool or before the pour has been created.
void Phase7_ShoulderView::startParticles() {
    if (toolNo == shoulder::kBottle && pourParticles) pourParticles->resetSystem();
}

// Makes the same test as the start, so call it while toolNo is still the bottle; once the number
// has changed, the pour would keep running.
void Phase7_ShoulderView::stopParticles() {
    if (toolNo == shoulder::kBottle && pourParticles) pourParticles->stopSystem();
}

void Phase7_ShoulderView::ViewZoomIn() { drag.ViewZoomIn(); }

void Phase7_ShoulderView::ViewZoomOut() { drag.ViewZoomOut(); }
