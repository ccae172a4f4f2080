// Level 4, the elbow: the arm is numbed, cleaned, marked and cut, a claw
// opens the skin, two more cuts free three pieces that a tweezer carries to
// the tray, a chisel and a hammer take the cracked bone out, a metal piece
// goes in with two clamps and four bolts that a drill tightens, the claw
// closes the skin, seventeen stitches, gel and cotton. 21 tray tools on the
// drag-the-tool design: a tool's opacity is its tray state (255 offered, 254
// placed, 253 idle); the invisible layerDummy marks the held tool's working
// end and a step succeeds when it meets the step's target. isTouch (busy)
// and isTouchHold (hold) gate input.
//
// The touch protocol, the tray's motions and the input gates are the shared
// drag-the-tool code bound to the members below, with the elbow's rules
// (Phase4_ElbowSurgeryView/DragRules.h); the scene, the tray and sub-panel
// wiring and the steps live in Phase4_ElbowSurgeryView/.
#pragma once

#include "DragTool/Protocol.h"
#include "DragTool/SubPanel.h"
#include "DragTool/Tray.h"
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Menu;
class MenuItemImage;
class ParticleSystem;
class ProgressTimer;
class Sprite;
class TouchListener;
}  // namespace engine

class HintAnimation;
class ParticleSetup;
class SettingPanel;

// The level's overlays: the latest visit's, null once that visit has gone.
extern SettingPanel* setting4;
extern HintAnimation* Hint4;
extern ParticleSetup* particle4;

class Phase4_ElbowSurgeryView : public engine::Layer {
public:
    enum SubPanelFor4 { SubPanelInjection4 = 0, SubPanelCutter4 = 1, SubPanelTweezer4 = 2 };

    static constexpr int kToolSlots = 50;  // per-tool arrays, by tool number (1 to 21, and 0 and 22 as steps)
    static constexpr int kArrows = 18;
    static constexpr int kGuideArrows = kArrows + 1;  // the tray arrow is guide arrow 18
    static constexpr int kVoiceSlots = 40;            // voice-overs 1 to 20

    static engine::Scene* scene();
    static Phase4_ElbowSurgeryView* create();
    Phase4_ElbowSurgeryView();
    ~Phase4_ElbowSurgeryView() override;
    bool init() override;

    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Touch protocol and drag followers.
    void touchBeganAction();
    void touchMoveAction();
    void touchEndAction();
    void movePanelTools(engine::Vec2 point);
    void moveLayerDummy(engine::Vec2 point);
    void checkSkinDone();

    // Tray and steps.
    void CreatePanel();
    void setPanelTool(engine::Node* node, int n);
    void ToolComplete();
    void crackAction();
    void HammerComplete();
    void SkrewMachineAnimation();

    // Variant sub-panel.
    void CreateSubPanel();
    void setSubPanelTexture(SubPanelFor4 kind);
    void MenuSelector(engine::Ref* sender);

    // Services.
    void startVocal();
    void TouchEnable();
    void KeyPadEnable();
    void EnabledKeyBack();
    void holdTouchOFF(float seconds);
    void setIsTouch();
    void playVocal(const char* file);
    bool checkVocalOnce(int n);
    void checkAndPlayVocalOnce(int n, const char* file);
    void playSfx(const char* file);
    void setIsRub();
    void toolPutSFX();
    void ViewZoomIn();
    void ViewZoomOut();
    void setRedEffect();
    void stopRedEffect();
    void startParticles();
    void stopParticles();

    // Members, in the order the level keeps them.
    engine::TouchListener* touchListener = nullptr;
    bool sirenPlayed = false;
    bool holeFilled[4] = {};
    engine::Sprite* background = nullptr;
    engine::Sprite* redAlarm = nullptr;
    engine::Vec2 touchPoint, touchPointZoom, touchPointPanel;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* progressFrame = nullptr;
    float zoomBaseX = 1;
    float zoomBaseY = 1;
    engine::Layer* zoomLayer = nullptr;
    engine::ProgressTimer* startStepTimer = nullptr;
    engine::Sprite* startStep = nullptr;
    engine::Sprite* connectors[3] = {};
    engine::Vec2 connector2OpenPoints[10];
    engine::Vec2 connector2ClosePoints[10];
    engine::Vec2 connector3OpenPoints[10];
    engine::Vec2 connector3ClosePoints[10];
    engine::Sprite* stain = nullptr;
    engine::Sprite* lineDots[10] = {};
    engine::Sprite* stitchPins[50] = {};
    engine::Sprite* arrows[kArrows] = {};
    engine::Sprite* trayArrow = nullptr;
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* targetZone = nullptr;
    int stepCounter = 0;
    engine::Sprite* bonePieces[3] = {};
    engine::Sprite* skinPieces[4] = {};
    engine::Rect dropAreas[5];
    engine::ProgressTimer* cutTimers[2] = {};
    engine::Sprite* crack = nullptr;
    bool clampPlaced[2] = {};
    bool boltLoose[4] = {};
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* tools[kToolSlots] = {};
    engine::Sprite* caps[kToolSlots] = {};
    engine::Sprite* shadows[kToolSlots] = {};
    engine::Vec2 toolHomePoint;
    engine::Vec2 capRestPoints[kToolSlots];
    engine::Vec2 toolTargets[kToolSlots];
    int currentTool = 0;
    int toolState[kToolSlots] = {};
    int subPanelKind = 0;
    engine::Layer* subPanel = nullptr;
    engine::Sprite* subPanelPlate = nullptr;
    engine::MenuItemImage* subPanelNext = nullptr;
    engine::MenuItemImage* subPanelPrev = nullptr;
    engine::MenuItemImage* subPanelOk = nullptr;
    engine::MenuItemImage* subPanelItems[50] = {};  // by tag; entry 0 unused
    engine::Menu* subPanelMenu = nullptr;
    engine::Vec2 subPanelSlots[50];
    engine::ParticleSystem* pourParticleRed = nullptr;
    engine::ParticleSystem* pourParticleGreen = nullptr;
    int subPanelPage = 0;
    int subPanelChoice = 0;
    int touchLogCount = 0;
    bool isTouch = false;
    bool isTouchHold = false;
    int toolNo = 0;
    unsigned sfxId = 0;
    unsigned voiceId = 0;
    bool isRub = false;
    bool vocalOnce[kVoiceSlots] = {};
    bool trayArrowDone = false;

    // The eighteen arrows and the tray arrow, as the picks and releases reach them.
    engine::Sprite* guideArrows[kGuideArrows] = {};

    // The shared drag-the-tool machinery, bound to the members above.
    drag_tool::Tray tray;
    drag_tool::SubPanel subPanelControl;
    drag_tool::Protocol<Phase4_ElbowSurgeryView> drag;

private:
    void buildScene();
    void buildZoomLayer();
    void buildPatient();
    void buildTrayExtras();
    void setUpStep(int n);
    void endLevel();
    void completeStep(int n);
    void returnExtras(int n);
    void confirmTouch();
    void confirmSubPanel();
    void chooseVariant(int choice);
    void dressTweezer(int look);
    void slideSubPanelIn();

    // The steps, by tool.
    void pickInjection();
    void giveInjection();
    void pickClaw();
    void openSkin();
    void closeSkin();
    void pickSecondCutter();
    void cutSkin();
    void pickTweezer();
    void pickHammer();
    void tapHammer();
    void moveInjection();
    void moveBottle(int n);
    void rubCotton(int n);
    void moveMarker();
    void moveCutter();
    void moveClaw();
    void moveSecondCutter();
    void moveTweezer();
    void takePiece(int i);
    void dropPiece();
    void moveChisel();
    void moveHammer();
    void moveMetalBone();
    void moveClamp(int n);
    void moveBolt(int n);
    void moveDrill();
    void tightenBolt(int k);
    void readyToClose();
    void moveNeedle();

    bool meets(const engine::Node* node) const;
    bool meets(const engine::Rect& area) const;
    bool meetsZone() const { return meets(targetZone); }
    engine::Vec2 zoneOnScreen() const;
    void finishTool(int n);
    void showArrowAtZone();
};
