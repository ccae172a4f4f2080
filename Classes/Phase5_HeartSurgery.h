// Level 5, the heart transplant, on the panel-tool design: a zoomable body
// layer, a tray that slides out and back at each of fifteen steps, choice
// layers for the injection and the cutter, guide arrows, the input gate and
// the wire-matching popup. One number says what the finger does
// (currentTool: a tool in hand, or a tap mode from 200 on), another what the
// next tray change shows (nextStep).
#pragma once

#include "PanelTool/BackKey.h"
#include "PanelTool/ChoiceLayer.h"
#include "PanelTool/InputGate.h"
#include "PanelTool/Stage.h"
#include "PanelTool/ToolTable.h"
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

class HintAnimation;
class ParticleSetup;
class SettingPanel;
class Phase5_SubView;

namespace panel_tool {
struct IncisionParts;
struct InjectionParts;
struct RetractorParts;
}  // namespace panel_tool

namespace engine {
class Event;
class ParticleSystem;
class ProgressTimer;
class Ref;
class Sprite;
class TouchListener;
}  // namespace engine

// The open wire popup, null while none is open.
extern Phase5_SubView* SubView;

class Phase5_HeartSurgery : public engine::Layer {
public:
    // The popup's tag on the level, and the body layer's tag while it is open.
    static constexpr int kSubViewTag = 3333;
    static constexpr int kPopupOpenTag = 10;
    static constexpr int kPopupClosedTag = 2;

    static engine::Scene* scene();
    static Phase5_HeartSurgery* create();
    ~Phase5_HeartSurgery() override;
    bool init() override;
    void onExitTransitionStart() override;

    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Input gate, keys and arrows.
    void TouchOn();
    void TouchOff();
    void EnabledKeyBack();
    void Set_Keypad_On();
    void setAero(engine::Vec2 position, float scale, int angle, engine::Node* parent);

    // Scene, tray and step sequencer.
    void OnBodyTool();
    void OnPanelTool();
    void ChangePanelTool();
    void ReplaceTool();

    // Choice layers.
    void InjectionAction();
    void CreateInjectionSelectionLayer();
    void CreateCutterSelection2Layer();
    void MenuSelector(engine::Ref* item);
    void MenuSelector2(engine::Ref* item);

    // Pick-ups and callbacks.
    void RedLiquidBottelAction();
    void RedLiquidCottonAction();
    void MarkerAction();
    void CutterAction();
    void ConnecterAction();
    void SnissorAction();
    void HeartAction();
    void Electric_ToolAction();
    void Stepler_ToolAction();
    void GreenLiquidBottelAction();
    void GreenLiquidCottonAction();
    void HeartInSideAction();
    void StartParticle();
    void StopParticle();
    void StartParticle2();
    void StopParticle2();
    void HeartJoinClose();
    void HeartJoinFail();

    // Layers and overlays.
    engine::Layer* zoomLayer = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* redAlarm = nullptr;
    SettingPanel* settingPanel = nullptr;
    HintAnimation* hintAnimation = nullptr;
    ParticleSetup* particleSetup = nullptr;
    panel_tool::ChoiceLayer selectionLayer[2];  // the injection's, the cutter's
    engine::TouchListener* touchListener = nullptr;

    // Step state.
    int currentTool = 0;
    int nextStep = 0;
    int selectionMode = 0;
    int arrowTag = 0;
    int injectionChoice = 0;
    int cutterChoice = 0;
    bool cutterPlaced = false;
    engine::Vec2 cutterHome;
    int retractorCount = 0;
    int scissorCuts = 0;
    unsigned ambulanceSoundId = 0;
    unsigned heartBeatSoundId = 0;
    engine::Vec2 touchPoint, panelPoint, zoomPoint;

    // The body.
    engine::Sprite* innerHeart = nullptr;
    engine::Sprite* chestHeart = nullptr;
    engine::Sprite* chestCover = nullptr;
    engine::Sprite* chestPoint = nullptr;
    engine::Sprite* markLines[6] = {};
    engine::Sprite* staplePins[8] = {};
    engine::ProgressTimer* cutLine = nullptr;
    engine::Sprite* iodineStain = nullptr;
    engine::Sprite* gelStain = nullptr;
    engine::Sprite* bodySyringe = nullptr;
    engine::Sprite* progressFrame = nullptr;
    engine::ProgressTimer* progressTimer = nullptr;
    engine::Sprite* bodyConnecter = nullptr;
    engine::Sprite* bodyScissor = nullptr;
    engine::ParticleSystem* bloodFountain = nullptr;

    // The tray.
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* syringeShadow = nullptr;
    engine::Sprite* traySyringe = nullptr;
    engine::Sprite* redBottleShadow = nullptr;
    engine::Sprite* redBottle = nullptr;
    engine::Sprite* redCap = nullptr;
    engine::ParticleSystem* redPour = nullptr;
    engine::Sprite* redCottonShadow = nullptr;
    engine::Sprite* redCotton = nullptr;
    engine::Sprite* redCottonTip = nullptr;
    engine::Sprite* markerShadow = nullptr;
    engine::Sprite* marker = nullptr;
    engine::Sprite* cutterShadow = nullptr;
    engine::Sprite* cutter = nullptr;
    engine::Sprite* connecterTool = nullptr;
    engine::Sprite* scissorShadow = nullptr;
    engine::Sprite* scissor = nullptr;
    engine::Sprite* liftedHeart = nullptr;
    engine::Sprite* newHeart = nullptr;
    engine::Sprite* paddleLeft = nullptr;
    engine::Sprite* paddleRight = nullptr;
    engine::Sprite* connecterOverlay = nullptr;
    engine::Sprite* staplerShadow = nullptr;
    engine::Sprite* stapler = nullptr;
    engine::Sprite* greenBottleShadow = nullptr;
    engine::Sprite* greenBottle = nullptr;
    engine::Sprite* greenCap = nullptr;
    engine::ParticleSystem* greenPour = nullptr;
    engine::Sprite* greenCottonShadow = nullptr;
    engine::Sprite* greenCotton = nullptr;
    engine::Sprite* greenCottonTip = nullptr;

    panel_tool::InputGate gate;
    panel_tool::KeyRoutes keys;
    // What the shared panel-tool code reaches of the level.
    panel_tool::Stage stage;

    // The level's tools (HeartRules.h) bound to its members.
    using Tools = panel_tool::ToolTable<Phase5_HeartSurgery>;
    static const Tools& tools();
    // The sprites the shared chest-opening steps work on.
    panel_tool::InjectionParts injectionParts();
    panel_tool::IncisionParts incisionParts();
    panel_tool::RetractorParts retractorParts();

private:
    // Step extras of the sequencer's table.
    void waitForOldHeart();
    void offerNewHeart();
    void closeChestAfterShock();
    void finishLevel();
    void addConnecterOverlay();

    void pickUpTool(int number);
    bool popupClosed() const;
    // Touch down: the choice layers' close tap, the injection and the tap modes.
    void closeChoiceLayer();
    void tapModes();
    void giveInjection();
    void cuttingTap();
    void liftOldHeart();
    // Touch moved: each step's test, after its tool and tip are placed.
    void dropSyringe();
    void moveCutter();
    void pourIodine();
    void pourGel();
    void rubIodine();
    void rubGel();
    void mark();
    void staple();
    void dropSpreader();
    void dropScissor();
    void carryOldHeart();
    void dropNewHeart();
    void giveShock();
    // Touch released: the cutter's own way home.
    void releaseCutter();
    void stepBurst(engine::Vec2 at, float delay);
    // A looping effect that does not start once the level is leaving.
    unsigned playLoop(const char* file);
    void stopLoops();
};
