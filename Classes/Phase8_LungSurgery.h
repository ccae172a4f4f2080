// Level 8, the lung transplant, on the panel-tool design: a zoomable body
// layer with the chest and the two breathing lungs, a tray that slides out
// and back at each of fifteen steps, choice layers for the syringe and the
// knife, guide arrows and the input gate. One number says what the finger
// does (currentTool: a tool in hand, or a tap mode from 200 on), another what
// the next tray change shows (nextStep).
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

class Phase8_LungSurgery : public engine::Layer {
public:
    static constexpr int kMarks = 6;
    static constexpr int kPins = 8;
    // The tap mode of the air pump set on the chest.
    static constexpr int kPumpStrokes = 220;

    // Null when the level cannot be built: the story screen then goes back to the level screen.
    static engine::Scene* scene();
    static Phase8_LungSurgery* create();
    ~Phase8_LungSurgery() override;
    bool init() override;
    void onExitTransitionStart() override;

    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Input gate, keys and arrows.
    void TouchOn();
    void TouchOff();
    void Set_Keypad_On();
    void setAero(engine::Vec2 position, float scale, int angle, engine::Node* parent);

    // Tray and step sequencer.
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
    void RunBoth();

    // Layers and overlays.
    engine::Layer* zoomLayer = nullptr;
    engine::Layer* panelLayer = nullptr;
    HintAnimation* hintAnimation = nullptr;
    ParticleSetup* particleSetup = nullptr;
    SettingPanel* settingPanel = nullptr;
    engine::Sprite* redAlarm = nullptr;
    // The injection's and the knife's choice layers, each with its panel,
    // buttons, ten pictures, slots and page.
    panel_tool::ChoiceLayer selectionLayer;
    panel_tool::ChoiceLayer selectionLayer2;
    engine::TouchListener* touchListener = nullptr;

    // The body.
    engine::Sprite* background = nullptr;
    engine::Sprite* chestInner = nullptr;
    engine::Sprite* leftLung = nullptr;
    engine::Sprite* rightLung = nullptr;
    engine::Sprite* sicknessMark = nullptr;
    engine::Sprite* rightLungPart = nullptr;
    engine::Sprite* lungsImage = nullptr;
    engine::Sprite* chestHole = nullptr;
    engine::Sprite* chestPoint = nullptr;
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* markerSegments[20] = {};
    engine::Sprite* staplePins[20] = {};
    engine::ProgressTimer* chestLine = nullptr;
    engine::Sprite* iodineStain = nullptr;
    engine::Sprite* gelStain = nullptr;
    engine::ParticleSystem* bloodFountain = nullptr;
    engine::ParticleSystem* ambientParticle = nullptr;

    unsigned ambulanceSoundId = 0;
    engine::Vec2 thisPoint, toolPoint, mainPoint;

    // Step state.
    int currentTool = 0;
    int nextStep = 0;
    int selectionMode = 0;
    int arrowTag = 0;
    int retractorCount = 0;
    int scissorCuts = 0;
    int pumpStrokes = 0;
    int injectionChoice = 0;
    int cutterChoice = 0;
    bool cutterLayerOpened = false;
    engine::Vec2 cutterHome;

    // The tray, and the tools' copies on the body.
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* syringe = nullptr;
    engine::Sprite* syringeShadow = nullptr;
    engine::Sprite* bodySyringe = nullptr;
    engine::Sprite* redBottle = nullptr;
    engine::Sprite* redBottleShadow = nullptr;
    engine::Sprite* redBottleCap = nullptr;
    engine::ParticleSystem* redLiquid = nullptr;
    engine::Sprite* cotton = nullptr;
    engine::Sprite* cottonShadow = nullptr;
    engine::Sprite* redCottonStain = nullptr;
    engine::Sprite* marker = nullptr;
    engine::Sprite* markerShadow = nullptr;
    engine::Sprite* markerCap = nullptr;
    engine::Sprite* cutter = nullptr;
    engine::Sprite* cutterShadow = nullptr;
    engine::Sprite* retractor = nullptr;
    engine::Sprite* bodyRetractor = nullptr;
    engine::Sprite* progressFrame = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* scissors = nullptr;
    engine::Sprite* scissorsShadow = nullptr;
    engine::Sprite* bodyScissors = nullptr;
    engine::Sprite* removedLung = nullptr;
    engine::Sprite* newLung = nullptr;
    engine::Sprite* airPump = nullptr;
    engine::Sprite* pumpShadow = nullptr;
    engine::Sprite* stapler = nullptr;
    engine::Sprite* staplerShadow = nullptr;
    engine::Sprite* greenBottle = nullptr;
    engine::Sprite* greenBottleShadow = nullptr;
    engine::Sprite* greenBottleCap = nullptr;
    engine::ParticleSystem* greenLiquid = nullptr;
    engine::Sprite* cotton2 = nullptr;
    engine::Sprite* cotton2Shadow = nullptr;
    engine::Sprite* greenCottonStain = nullptr;

    panel_tool::InputGate gate;
    panel_tool::KeyRoutes keys;
    // What the shared panel-tool code reaches of the level.
    panel_tool::Stage stage;

    // The level's tools (LungRules.h) bound to its members.
    using Tools = panel_tool::ToolTable<Phase8_LungSurgery>;
    static const Tools& tools();
    // The sprites the shared chest-opening steps work on.
    panel_tool::InjectionParts injectionParts();
    panel_tool::IncisionParts incisionParts();
    panel_tool::RetractorParts retractorParts();

private:
    void buildBody();
    void buildMarksAndPins();
    // Step extras of the sequencer's table.
    void waitForLift();
    void offerNewLung();
    void awaitClosingTaps();
    void finishLevel();

    void takePoints(const engine::Touch* touch);
    void pickUpTool(int number);
    // Touch down: the choice layers' close tap, the injection and the tap modes.
    bool closeChoiceLayer();
    void tapModes();
    void giveInjection();
    void snip();
    void liftLung();
    void pumpStroke();
    // The chest shown open, or closed again, with its lungs.
    void showOpenChest(bool shown);
    // Touch moved: each step's test, after its tool and tip are placed.
    void dropSyringe();
    void pourIodine();
    void pourGel();
    void rubIodine();
    void rubGel();
    void mark();
    void moveCutter();
    void dropRetractor();
    void dropScissors();
    void carryLung();
    void dropNewLung();
    void dropPump();
    void staple();
    // Touch released: the knife's own way home.
    void releaseKnife();
};
