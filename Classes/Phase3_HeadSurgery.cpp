/*
 * Sets up one visit to the head level and hands nearly all of its work to four shared parts. The
 * constructor binds the tray, sub-panel, drag protocol and steps to the level's own fields, so
 * they work on one common state. init then creates the overlays, the scene, the tray and the
 * sub-panel, offers the first tool, and listens for touches last. A touch goes to drag, which
 * calls back into the level through member pointers; the steps reach the level's services through
 * lambdas. The siren is cut from the two exit hooks.
 */
#include "Phase3_HeadSurgery.h"

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ListenerBinding.h"
#include "ParticleSetup.h"
#include "Phase3_HeadSurgery/DragRules.h"
#include "Phase3_HeadSurgery/HeadData.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "VariantPickerDefs.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

// These three own nothing. Each overlay is kept by the level it was added to as a child, and the
// variables are also handed to drag and steps, so a change of the global concerns those parts too.
SettingPanel* Setting3 = nullptr;
HintAnimation* Hint3 = nullptr;
ParticleSetup* particle3 = nullptr;

// When create gives null no scene is made and the caller gets null, so it has to test the result
// before showing it.
engine::Scene* Phase3_HeadSurgery::scene() {
    Phase3_HeadSurgery* level = create();
    if (!level) return nullptr;
    engine::Scene* s = engine::Scene::create();
    s->addChild(level);
    return s;
}

Phase3_HeadSurgery* Phase3_HeadSurgery::create() { return engine::createAndInit<Phase3_HeadSurgery>(); }

// The header declares tray, subPanelControl, drag and steps after the fields they are bound to,
// and tray before the two parts that take it. Members are built in that order whatever is written
// here, so keep it when moving declarations. No node exists yet: init makes them later, so nothing
// here may use one. The lambdas capture this, which ties the parts to this one object.
Phase3_HeadSurgery::Phase3_HeadSurgery()
    : tray({panelLayer, toolTray, toolSprites, toolCaps, toolShadows, capRestPoints, toolTargets, toolState,
            toolHomePoint},
           head::kTools, [this] { toolPutSFX(); }, head::kDragRules.tray),
      subPanelControl({subPanel, subPanelPlate, subPanelMenu, previousButton, nextButton, tickButton, subPanelItems,
                       subPanelSlots, subPanelKind, subPanelPage, chosenVariant},
                      pickers::kHeadSubPanel),
      drag(this,
           {touchPoint, zoomTouchPoint, panelTouchPoint, zoomLayer, panelLayer, layerDummy, targetZone, guideArrows,
            zoomBaseScaleX, zoomBaseScaleY, currentTool, toolNo, isTouch, isTouchHold, voiceId, rubSoundId, isRub,
            touchListener, Hint3, Setting3},
           tray, head::kDragRules,
           {.confirmTouch = &Phase3_HeadSurgery::confirmTouch,
            .afterPick = &Phase3_HeadSurgery::tapProblem,
            .setUpStep = &Phase3_HeadSurgery::setUpStep,
            .completeStep = &Phase3_HeadSurgery::completeStep,
            .returnExtras = &Phase3_HeadSurgery::returnExtras,
            .TouchEnable = &Phase3_HeadSurgery::TouchEnable,
            .KeyPadEnable = &Phase3_HeadSurgery::KeyPadEnable}),
      steps(this,
            {zoomLayer,
             panelLayer,
             toolTray,
             layerDummy,
             targetZone,
             guideArrows,
             markerLines,
             cutLines,
             drillLines,
             skinPiece1,
             skinPiece2,
             problemSprite,
             liquidStain,
             plateSprite,
             plateStitch,
             plateHoles,
             stitchImages,
             std::span<const engine::Vec2>(stitchPoints, head_steps::kStitches),
             boltRestPoints,
             progressFrame,
             progressBar,
             redPourParticle,
             greenPourParticle,
             currentTool,
             toolNo,
             TapCounter,
             chosenVariant,
             subPanelKind,
             cutterArmed,
             isDrillStart,
             drillFirstPick,
             Hint3,
             Setting3,
             particle3},
            tray, subPanelControl,
            {.checkVocalOnce = [this](int id) { return checkVocalOnce(id); },
             .playVocal = [this](const char* file) { playVocal(file); },
             .playSfx = [this](const char* file) { playSfx(file); },
             .holdTouchOFF = [this](float seconds) { holdTouchOFF(seconds); },
             .ViewZoomIn = [this] { ViewZoomIn(); },
             .ViewZoomOut = [this] { ViewZoomOut(); },
             .ToolComplete = [this] { ToolComplete(); },
             .touchEndAction = [this] { touchEndAction(); },
             .setRedEffect = [this] { setRedEffect(); },
             .stopRedEffect = [this] { stopRedEffect(); },
             .setSubPanelTexture = [this](SubPanelFor3 family) { setSubPanelTexture(family); },
             .setPanelTool = [this](int n) { setPanelTool(this, n); },
             .skullOpened = [this] { openSkull(); },
             // The problem part answers no more once the plate lies on it.
             .plateLaid = [this] { isProblemTap = false; }},
            head::kStepRules) {}

// The overlays go with the level; a later visit's are not ours to clear.
Phase3_HeadSurgery::~Phase3_HeadSurgery() {
    // The parent test matters when the next visit's init has already run: the global then points
    // to the new level's panel, whose parent is not this one, and stays set. The base class is
    // still whole while this body runs, so the overlays are still attached and can be asked for
    // their parent.
    if (Setting3 && Setting3->getParent() == this) Setting3 = nullptr;
    if (Hint3 && Hint3->getParent() == this) Hint3 = nullptr;
    if (particle3 && particle3->getParent() == this) particle3 = nullptr;
}

bool Phase3_HeadSurgery::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    // The layer's own touch and keypad handling start off (TouchEnable, KeyPadEnable).
    Setting3 = SettingPanel::create();
    if (!Setting3) return false;
    // A hundred times the order of the hint and the particles (100000), which keeps the setting
    // panel in front of both.
    addChild(Setting3, 10000000);
    schedule(&Phase3_HeadSurgery::startVocal);
    // Each overlay is the level's child at once, so a failed one leaves no global behind.
    Hint3 = HintAnimation::create();
    if (!Hint3) return false;
    addChild(Hint3, 100000);
    particle3 = ParticleSetup::create();
    // A false return here leaves Setting3 and Hint3 set, but both are already children, so the
    // destructor recognises and clears them.
    if (!particle3) return false;
    addChild(particle3, 100000);

    buildScene();

    // The order counts: a tool can be offered only once the tray holds it, and the sub-panel must
    // exist before the injection pictures are put on it.
    CreatePanel();
    setPanelTool(this, head_steps::kInjection);
    CreateSubPanel();
    setSubPanelTexture(SubPanelInjection3);
    setRedEffect();

    scheduleOnce(&Phase3_HeadSurgery::EnabledKeyBack, 1.0f);
    // Registered after the scene, tray and sub-panel are built, so no touch meets a half-made
    // level, and an init that failed earlier has registered nothing.
    touchListener = listenToTouches(this);
    // A previous scene's home button may have left input off.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

// ---- touches: the shared protocol ----

bool Phase3_HeadSurgery::onTouchesBegan(engine::Touch* touch, engine::Event*) { return drag.onTouchesBegan(touch); }

void Phase3_HeadSurgery::onTouchesMoved(engine::Touch* touch, engine::Event*) { drag.onTouchesMoved(touch); }

void Phase3_HeadSurgery::onTouchesEnded(engine::Touch* touch, engine::Event*) { drag.onTouchesEnded(touch); }

void Phase3_HeadSurgery::movePanelTools(engine::Vec2 point) { drag.movePanelTools(point); }

void Phase3_HeadSurgery::moveLayerDummy(engine::Vec2 point) { drag.moveLayerDummy(point); }

// A touch above the open strip, once it is at rest, confirms the shown look.
void Phase3_HeadSurgery::confirmTouch() {
    // touchPoint is the field drag is bound to, so the hook needs no argument.
    if (subPanelControl.confirmsTouch(touchPoint)) steps.confirm(true);
}

// ---- start, back key and leaving ----

void Phase3_HeadSurgery::startVocal(float) { drag.startVocal(); }

void Phase3_HeadSurgery::EnabledKeyBack() { drag.EnabledKeyBack(); }

// Stays a method of the level although it only forwards, because drag's hook table takes a member
// pointer of this class.
void Phase3_HeadSurgery::TouchEnable() { drag.TouchEnable(); }

void Phase3_HeadSurgery::KeyPadEnable() { drag.KeyPadEnable(); }

void Phase3_HeadSurgery::onKeyReleased(engine::KeyCode code, engine::Event*) { drag.onKeyReleased(code); }

// However the level goes, the siren does not sound on over the next screens.
void Phase3_HeadSurgery::onExitTransitionStart() {
    engine::Layer::onExitTransitionStart();
    siren.cut();
}

void Phase3_HeadSurgery::onExit() {
    // Cut a second time for a repeat that may have begun during the transition. An ordinary exit
    // runs both hooks, so cut has to bear being called twice.
    siren.cut();
    engine::Layer::onExit();
}

// ---- input gates ----

void Phase3_HeadSurgery::holdTouchOFF(float seconds) { drag.holdTouchOFF(seconds); }

void Phase3_HeadSurgery::setIsTouch() { drag.setIsTouch(); }

// ---- services ----

void Phase3_HeadSurgery::ViewZoomIn() { drag.ViewZoomIn(); }

void Phase3_HeadSurgery::ViewZoomOut() { drag.ViewZoomOut(); }

void Phase3_HeadSurgery::toolPutSFX() { level_kit::playEffect(drag_tool::kToolPutSound); }

// The ids index vocalOnce, so they must stay below kVoiceSlots (200). The flags belong to the
// level object and start false, so a new visit speaks every line again.
bool Phase3_HeadSurgery::checkVocalOnce(int id) { return drag_tool::firstTime(vocalOnce, id); }

void Phase3_HeadSurgery::playVocal(const char* file) { drag_tool::playVoice(voiceId, file); }

void Phase3_HeadSurgery::playSfx(const char* file) { drag.playSfx(file); }

void Phase3_HeadSurgery::setIsRub() { drag.setIsRub(); }

// The siren alone, once a visit: 8.34 s, cut, and again until 12 s.
void Phase3_HeadSurgery::setRedEffect() { drag_tool::soundSiren(sirenRunner, sirenPlayed, &siren); }

// What is left of the siren goes, and every sound with it, the voice-over too.
void Phase3_HeadSurgery::stopRedEffect() { drag_tool::stopAlarm(sirenRunner); }

// Uses toolNo as it is at the moment of the call. A start and its stop therefore concern the same
// tool only if toolNo has not changed between them.
void Phase3_HeadSurgery::startParticles() { steps.startParticles(toolNo); }

void Phase3_HeadSurgery::stopParticles() { steps.stopParticles(toolNo); }

void Phase3_HeadSurgery::StichProcess() { steps.StichProcess(); }

void Phase3_HeadSurgery::SkrewMachineAnimation() { steps.SkrewMachineAnimation(); }

void Phase3_HeadSurgery::OriginalAnchorPoint() { steps.OriginalAnchorPoint(); }
