// Level 10, the heart valve replacement, on the panel-tool design: after the
// injection, iodine, marking and the chest incision the retractor opens the
// chest, a tap on the knife laid on the heart walks it along a recorded cut,
// and the clip, forceps, pliers and needle exchange the valve before the
// chest is closed and stapled. One number says what the finger does
// (currentTool: a tool in hand, or a tap mode from 200 on), another what the
// next tray change shows (nextStep).
#pragma once

#include "PanelTool/BackKey.h"
#include "PanelTool/ChoiceLayer.h"
#include "PanelTool/InputGate.h"
#include "PanelTool/Stage.h"
#include "PanelTool/ToolTable.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/nodes/PointArray.h"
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
class FiniteAction;
class ParticleSystem;
class ProgressTimer;
class Ref;
class Sprite;
class TouchListener;
}  // namespace engine

class Phase10_InsideHeartSurgery : public engine::Layer {
public:
    // The tap modes of the level's own (200 and 205 are the retractor's).
    static constexpr int kClipOpening = 201;
    static constexpr int kPliersTap = 202;
    static constexpr int kKnifeOnHeart = 213;
    static constexpr int kClipClosing = 215;
    static constexpr int kInjectionLoaded = 2;
    static constexpr float kCutTick = 0.01f;

    // A new scene holding one layer of this level; null when the layer cannot be made.
    static engine::Scene* scene();
    static Phase10_InsideHeartSurgery* create();
    Phase10_InsideHeartSurgery() { touchEndCounter = 1; }
    ~Phase10_InsideHeartSurgery() override;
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
    void EnabledKeyBack();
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

    // Pick-ups.
    void RedLiquidBottelAction();
    void RedLiquidCottonAction();
    void MarkerAction();
    void CutterAction();
    void ConnecterAction();
    void SnissorAction();
    void ChangeValveAction();
    void SetValveAction();
    void Stepler_ToolAction();
    void Needle_ToolAction();
    void StartParticle();
    void StopParticle();

    // The heart's cut walking by itself, one path point a tick.
    void MoveCutterAutomatically();

    // Layers and overlays.
    engine::Layer* zoomLayer = nullptr;
    engine::Layer* panelLayer = nullptr;
    HintAnimation* hintAnimation = nullptr;
    ParticleSetup* particleSetup = nullptr;
    SettingPanel* settingPanel = nullptr;
    engine::Sprite* redAlarm = nullptr;
    engine::Sprite* layerDummy = nullptr;
    panel_tool::ChoiceLayer injectionLayer;
    panel_tool::ChoiceLayer cutterLayer;
    engine::TouchListener* touchListener = nullptr;

    // Step state.
    int currentTool = 0;
    int nextStep = 0;
    int selectionMode = 0;
    int arrowTag = 0;
    int injectionChoice = 0;
    int cutterChoice = 0;
    int retractorCount = 0;
    int clipCount = 0;
    bool chestOpened = false;
    bool knifeEngaged = false;
    engine::Vec2 knifeHome;
    // The recorded cut, owned by the level.
    engine::RefPtr<engine::PointArray> heartCutPath;
    int cutPathIndex = 0;
    unsigned sirenSoundId = 0;
    unsigned heartBeatSoundId = 0;
    engine::Vec2 touchPoint, panelTouchPoint, zoomTouchPoint;
    int touchEndCounter = 0;

    // The body.
    engine::Sprite* background = nullptr;
    engine::Sprite* heartInside = nullptr;
    engine::ParticleSystem* bubbleParticle = nullptr;
    engine::Sprite* beatingHeart = nullptr;
    engine::Sprite* heartCrack = nullptr;
    engine::Sprite* heartCut = nullptr;
    engine::Sprite* dirtyValve = nullptr;
    engine::Sprite* cleanValve = nullptr;
    engine::Sprite* stitchPins[11] = {};
    engine::Sprite* chestCover = nullptr;
    engine::Sprite* cutPoint = nullptr;
    engine::Sprite* markSegments[6] = {};
    engine::Sprite* staplePins[8] = {};
    engine::ProgressTimer* incisionLine = nullptr;
    engine::Sprite* iodineStain = nullptr;
    engine::ParticleSystem* bloodFountain = nullptr;
    engine::ParticleSystem* commonParticle = nullptr;
    engine::Sprite* bodySyringe = nullptr;
    engine::Sprite* progressFrame = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* bodyRetractor = nullptr;
    engine::Sprite* bodyClip = nullptr;

    // The tray.
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* traySyringeShadow = nullptr;
    engine::Sprite* traySyringe = nullptr;
    engine::Sprite* trayBottleShadow = nullptr;
    engine::Sprite* trayBottle = nullptr;
    engine::Sprite* trayBottleCap = nullptr;
    engine::ParticleSystem* pourParticle = nullptr;
    engine::Sprite* trayCottonShadow = nullptr;
    engine::Sprite* trayCotton = nullptr;
    engine::Sprite* cottonTip = nullptr;
    engine::Sprite* trayMarkerShadow = nullptr;
    engine::Sprite* trayMarker = nullptr;
    engine::Sprite* trayMarkerCap = nullptr;
    engine::Sprite* trayKnifeShadow = nullptr;
    engine::Sprite* trayKnife = nullptr;
    engine::Sprite* trayRetractor = nullptr;
    engine::Sprite* trayClipShadow = nullptr;
    engine::Sprite* trayClip = nullptr;
    engine::Sprite* trayForcepsShadow = nullptr;
    engine::Sprite* trayForceps = nullptr;
    engine::Sprite* trayForcepsValve = nullptr;
    engine::Sprite* trayPliersShadow = nullptr;
    engine::Sprite* trayPliers = nullptr;
    engine::Sprite* trayStaplerShadow = nullptr;
    engine::Sprite* trayStapler = nullptr;
    engine::Sprite* trayNeedle = nullptr;

    panel_tool::InputGate gate;
    panel_tool::KeyRoutes keys;
    // What the shared panel-tool code reaches of the level.
    panel_tool::Stage stage;

    // The level's tools (ValveRules.h) bound to its members.
    using Tools = panel_tool::ToolTable<Phase10_InsideHeartSurgery>;
    static const Tools& tools();
    // The sprites the shared chest-opening steps work on.
    panel_tool::InjectionParts injectionParts();
    panel_tool::IncisionParts incisionParts();
    panel_tool::RetractorParts retractorParts();

private:
    // The heart's beat: a bounce up to 1.05 and back, once a second.
    static engine::FiniteAction* oneBeat();
    // Step extras of the sequencer's table.
    void offerKnife();
    void offerForceps();
    void offerNewValve();
    void closeChest();
    void finishLevel();
    void closeHeart();
    void offerNeedle();
    void buildTrayForceps();

    void pickUpTool(int number);
    // Touch down: the choice layers' close tap, the injection and the tap modes.
    void closeChoiceLayer(bool& done);
    void tapModes();
    void giveInjection();
    void clipOpeningTap();
    void clipClosingTap();
    void pliersTap();
    void startHeartCut();
    void endHeartCut();
    // Touch moved: each step's test, after its tool and tip are placed.
    void dropSyringe();
    void pourIodine();
    void rubIodine();
    void mark();
    void moveKnife();
    void knifeOnHeart();
    void dropRetractor();
    void dropClip();
    void moveForceps();
    void dropPliers();
    void staple();
    void stitch();
    // Touch released: the tools with a way home of their own.
    void releaseKnife();
    void releaseForceps();
    // A looping effect that does not start once the level is leaving.
    unsigned playLoop(const char* file);
    void stopLoops();
};
