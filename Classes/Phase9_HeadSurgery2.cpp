/*
 * Builds level 9 and ties its state to the shared machinery: the members hold the sprites, points,
 * flags and tool numbers, and the tray, sub-panel, drag protocol and steps work on them. Touches
 * enter through the engine's handlers and pass to drag, which calls back into the level for the
 * trimmer's move, the setting up and completing of a step and the confirming touch. The steps call
 * back through lambdas for voices, zoom and completion. Creation runs overlays, scene, tray,
 * sub-panel, hidden points, then the touch listener, and both exit hooks cut the siren.
 */
#include "Phase9_HeadSurgery2.h"

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ListenerBinding.h"
#include "ParticleSetup.h"
#include "Phase9_HeadSurgery2/DragRules.h"
#include "Phase9_HeadSurgery2/Head2Data.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "VariantPickerDefs.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

// Null outside a visit, so code that can run around the level's start or end tests it first, as
// the hair code does.
SettingPanel* Setting9 = nullptr;
HintAnimation* Hint9 = nullptr;
ParticleSetup* particle9 = nullptr;

// The level is created before the scene that will hold it, so a failed level returns null without
// leaving an empty scene behind. Callers have to expect that null.
engine::Scene* Phase9_HeadSurgery2::scene() {
    Phase9_HeadSurgery2* level = create();
    if (!level) return nullptr;
    engine::Scene* s = engine::Scene::create();
    s->addChild(level);
    return s;
}

Phase9_HeadSurgery2* Phase9_HeadSurgery2::create() { return engine::createAndInit<Phase9_HeadSurgery2>(); }

// Construction follows the declaration order in the class: tray and subPanelControl come first
// because drag and steps are handed them, and the plain members come before all four. The
// callbacks hold this, so a copied level would still drive the original. The overlays do not exist
// yet; init creates them. Of the 200 subPanelSlots the sub-panel gets the first 3, and the steps
// see the first kStitches entries of stitchPoints.
Phase9_HeadSurgery2::Phase9_HeadSurgery2()
    : tray({panelLayer, toolTray, toolSprites, toolCaps, toolShadows, capRestPoints, toolTargets, toolState,
            trayPoint},
           head2::kTools, [this] { toolPutSFX(); }, head2::kDragRules.tray),
      subPanelControl({subPanel, subPanelPlate, subPanelMenu, previousButton, nextButton, okButton, subPanelItems,
                       std::span<engine::Vec2>(subPanelSlots, 3), subPanelKind, subPanelPage, chosenVariant},
                      pickers::kHead2SubPanel),
      drag(this,
           {touchPoint, zoomTouchPoint, panelTouchPoint, zoomLayer, panelLayer, layerDummy, targetZone, markerArrows,
            zoomScaleX, zoomScaleY, currentTool, toolNo, isTouch, isTouchHold, voiceId, rubSoundId, isRub,
            touchListener, Hint9, Setting9},
           tray, head2::kDragRules,
           {.confirmTouch = &Phase9_HeadSurgery2::confirmTouch,
            .sceneryMove = &Phase9_HeadSurgery2::moveTrimmer,
            .setUpStep = &Phase9_HeadSurgery2::setUpStep,
            .completeStep = &Phase9_HeadSurgery2::completeStep,
            .returnExtras = &Phase9_HeadSurgery2::returnExtras,
            .TouchEnable = &Phase9_HeadSurgery2::TouchEnable,
            .KeyPadEnable = &Phase9_HeadSurgery2::KeyPadEnable}),
      steps(this,
            {zoomLayer,
             panelLayer,
             toolTray,
             layerDummy,
             targetZone,
             markerArrows,
             markerLines,
             incisionLines,
             drillLines,
             skinFlaps[0],
             skinFlaps[1],
             cutPart,
             iodineStain,
             plateSprite,
             plateStitch,
             boltHoles,
             stitchSprites,
             std::span<const engine::Vec2>(stitchPoints, head_steps::kStitches),
             boltHolePoints,
             progressFrame,
             progressBar,
             pourParticles[0],
             pourParticles[1],
             currentTool,
             toolNo,
             TapCounter,
             chosenVariant,
             subPanelKind,
             cutterOnLine,
             isDrillStart,
             firstPick9,
             Hint9,
             Setting9,
             particle9},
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
             .skullOpened = [this] { skullOpened(); },
             .rubbed = [this](int n) { rubbed(n); }},
            head2::kStepRules) {}

// The overlays go with the level; a later visit's are not ours to clear.
Phase9_HeadSurgery2::~Phase9_HeadSurgery2() {
    // The parent test can be made here because this body runs before the Layer base is destroyed,
    // while the level still has its children. An overlay a newer level has put in the global has
    // another parent and stays.
    if (Setting9 && Setting9->getParent() == this) Setting9 = nullptr;
    if (Hint9 && Hint9->getParent() == this) Hint9 = nullptr;
    if (particle9 && particle9->getParent() == this) particle9 = nullptr;
}

bool Phase9_HeadSurgery2::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    // The layer's own touch and keypad handling start off (TouchEnable, KeyPadEnable).
    Setting9 = SettingPanel::create();
    if (!Setting9) return false;
    // A hundred times the z-order of the hint and the particles, so the settings panel is drawn
    // over both.
    addChild(Setting9, 10000000);
    schedule(&Phase9_HeadSurgery2::startVocal);
    // Each overlay is the level's child at once, so a failed one leaves no global behind.
    Hint9 = HintAnimation::create();
    if (!Hint9) return false;
    addChild(Hint9, 100000);
    particle9 = ParticleSetup::create();
    if (!particle9) return false;
    addChild(particle9, 100000);

    // The scene comes first because later calls build on it: Arrange_Hidden_Points, for one, adds
    // its markers to zoomLayer. In the same way the tray is made before its first tool is offered,
    // and the sub-panel before it gets its textures.
    buildScene();

    CreatePanel();
    setPanelTool(this, head2::kTrimmer);
    CreateSubPanel();
    setSubPanelTexture(SubPanelInjection3);
    setRedEffect();
    Arrange_Hidden_Points();

    scheduleOnce(&Phase9_HeadSurgery2::EnabledKeyBack, 1.0f);
    // Listening starts after the scene, tray and hidden points exist, so no touch can reach a
    // half-built level.
    touchListener = listenToTouches(this);
    // A previous scene's home button may have left input off.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

// ---- touches: the shared protocol ----

bool Phase9_HeadSurgery2::onTouchesBegan(engine::Touch* touch, engine::Event*) { return drag.onTouchesBegan(touch); }

// The trimmer's stroke runs from the touch's previous point to this one.
void Phase9_HeadSurgery2::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    // Set just for the length of this call: drag may call moveTrimmer, which needs the touch's
    // previous location as well as the current one. Cleared afterwards, so no pointer to a
    // finished touch is kept; moveTrimmer skips the erasing when it is null.
    movingTouch_ = touch;
    drag.onTouchesMoved(touch);
    movingTouch_ = nullptr;
}

void Phase9_HeadSurgery2::onTouchesEnded(engine::Touch* touch, engine::Event*) { drag.onTouchesEnded(touch); }

void Phase9_HeadSurgery2::moveLayerDummy(engine::Vec2 point) { drag.moveLayerDummy(point); }

// A touch above the open strip, once it is at rest, confirms the shown look.
void Phase9_HeadSurgery2::confirmTouch() {
    // Reached through drag's confirmTouch callback; touchPoint is the member the protocol shares
    // with the level.
    if (subPanelControl.confirmsTouch(touchPoint)) steps.confirm(true);
}

// ---- start, back key and leaving ----

void Phase9_HeadSurgery2::startVocal(float) { drag.startVocal(); }

void Phase9_HeadSurgery2::EnabledKeyBack() { drag.EnabledKeyBack(); }

void Phase9_HeadSurgery2::TouchEnable() { drag.TouchEnable(); }

void Phase9_HeadSurgery2::KeyPadEnable() { drag.KeyPadEnable(); }

void Phase9_HeadSurgery2::onKeyReleased(engine::KeyCode code, engine::Event*) { drag.onKeyReleased(code); }

// However the level goes, the siren does not sound on over the next screens.
void Phase9_HeadSurgery2::onExitTransitionStart() {
    engine::Layer::onExitTransitionStart();
    siren.cut();
}

void Phase9_HeadSurgery2::onExit() {
    // Cut here as well, for an exit that did not pass through onExitTransitionStart; when both
    // run, the siren is cut twice.
    siren.cut();
    engine::Layer::onExit();
}

// ---- input gates ----

void Phase9_HeadSurgery2::holdTouchOFF(float seconds) { drag.holdTouchOFF(seconds); }

void Phase9_HeadSurgery2::setIsTouch() { drag.setIsTouch(); }

// ---- services ----

void Phase9_HeadSurgery2::ViewZoomIn() { drag.ViewZoomIn(); }

void Phase9_HeadSurgery2::ViewZoomOut() { drag.ViewZoomOut(); }

void Phase9_HeadSurgery2::toolPutSFX() { level_kit::playEffect(drag_tool::kToolPutSound); }

// The flags belong to this level object and start false, so a new visit begins with no voice
// marked as played.
bool Phase9_HeadSurgery2::checkVocalOnce(int id) { return drag_tool::firstTime(vocalOnce, id); }

// voiceId is the member drag is bound to as well, so the steps' voices and the protocol's share
// one id.
void Phase9_HeadSurgery2::playVocal(const char* file) { drag_tool::playVoice(voiceId, file); }

void Phase9_HeadSurgery2::playSfx(const char* file) { drag.playSfx(file); }

void Phase9_HeadSurgery2::setIsRub() { drag.setIsRub(); }

void Phase9_HeadSurgery2::setRedEffect() { drag_tool::startAlarm(redAlarm, sirenPlayed, &siren); }

// Takes the red overlay alone; the siren is not passed, and its cut is left to the exit hooks.
void Phase9_HeadSurgery2::stopRedEffect() { drag_tool::stopAlarm(redAlarm); }

// The effect is chosen by toolNo as it stands at the call, so toolNo has to name the step's tool
// before this runs.
void Phase9_HeadSurgery2::startParticles() { steps.startParticles(toolNo); }

void Phase9_HeadSurgery2::stopParticles() { steps.stopParticles(toolNo); }

void Phase9_HeadSurgery2::StichProcess() { steps.StichProcess(); }

void Phase9_HeadSurgery2::SkrewMachineAnimation() { steps.SkrewMachineAnimation(); }

void Phase9_HeadSurgery2::OriginalAnchorPoint() { steps.OriginalAnchorPoint(); }
