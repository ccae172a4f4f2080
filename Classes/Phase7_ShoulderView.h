// Level 7, the shoulder surgery: a plate fixed with a drill and five screws,
// then stitches, on the drag-the-tool design. One tool at a time rides into
// the tray (the five screws together, each to its own slot); its sprite's
// opacity is its tray state (255 offered, 254 placed, 253 idle). The held
// tool follows the finger while the invisible layerDummy marks its working
// end, and a step succeeds when that meets the step's invisible targetZone
// or a body sprite. Two timed flags gate input: isTouch (busy: no pick or
// sub-panel button) and isTouchHold (hold: releases are not handled).
//
// The touch protocol, the tray's motions and the input gates are the shared
// drag-the-tool code (drag_tool::Protocol, drag_tool::Tray) bound to the
// members below, with the level's rules (Phase7_ShoulderView/DragRules.h).
// The scene, the tray and sub-panel wiring, the picks and taps and the move
// steps live in Phase7_ShoulderView/.
#pragma once

#include "DragTool/Protocol.h"
#include "DragTool/SubPanel.h"
#include "DragTool/Tray.h"
#include "PanelTool/InputGate.h"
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

// The level's overlays, set by every visit's init and cleared when it goes.
extern SettingPanel* setting7;
extern HintAnimation* Hint7;
extern ParticleSetup* particle7;

class Phase7_ShoulderView : public engine::Layer {
public:
    enum SubPanelFor7 { SubPanelInjection7 = 0, SubPanelCutter7 = 1 };

    // Room in every table beyond the highest index the level uses.
    static constexpr int kSlots = 50;
    static constexpr int kArrows = 19;
    static constexpr int kVariants = 10;

    static engine::Scene* scene();
    static Phase7_ShoulderView* create();
    Phase7_ShoulderView();
    ~Phase7_ShoulderView() override;
    bool init() override;

    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    void onExitTransitionStart() override;

    // Start.
    void startVocal();
    void TouchEnable();
    void KeyPadEnable();
    void EnabledKeyBack();

    // Touch protocol and drag followers.
    void touchBeganAction();
    void touchMoveAction();
    void touchEndAction();
    void movePanelTools(engine::Vec2 point);
    void moveLayerDummy(engine::Vec2 point);

    // Tray, sequence and alarm.
    void CreatePanel();
    void setPanelTool(engine::Node* sender, int n);
    void ToolComplete();
    void SkrewMachineAnimation();
    void setRedEffect();
    void stopRedEffect();
    void startParticles();
    void stopParticles();

    // Variant sub-panel.
    void CreateSubPanel();
    void setSubPanelTexture(SubPanelFor7 kind);
    void MenuSelector(engine::Ref* sender);

    // Audio, input hold and zoom.
    bool checkVocalOnce(int n);
    void checkAndPlayVocalOnce(int n, const char* file);
    void playVocal(const char* file);
    void playSfx(const char* file);
    void setIsRub();
    void toolPutSFX();
    void holdTouchOFF(float seconds);
    void setIsTouch();
    void ViewZoomIn();
    void ViewZoomOut();

    // Fields, in the order the level describes them.
    bool sirenPlayed = false;
    engine::Sprite* background = nullptr;
    engine::Sprite* redOverlay = nullptr;
    engine::Vec2 touchPoint, touchInZoom, touchInPanel;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* progressFrame = nullptr;
    float zoomScaleX = 1, zoomScaleY = 1;
    engine::Layer* zoomLayer = nullptr;
    engine::ProgressTimer* cutLine = nullptr;
    float cutPercents[20] = {};
    engine::Sprite* woundImage = nullptr;
    engine::Sprite* clawParts[5] = {};
    engine::Vec2 clawPointsA[10];
    engine::Vec2 clawPointsB[10];
    engine::Sprite* stain = nullptr;
    engine::Sprite* markDots[10] = {};
    engine::Sprite* stitchPins[kSlots] = {};
    engine::Sprite* arrows[kSlots] = {};
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* targetZone = nullptr;
    int stepCounter = 0;
    engine::Sprite* crackedBone = nullptr;
    engine::Sprite* screwHeads[10] = {};
    engine::Vec2 screwPoints[10];
    bool looseScrews[5] = {};
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* toolSprites[kSlots] = {};
    engine::Sprite* toolCaps[kSlots] = {};
    engine::Sprite* toolShadows[kSlots] = {};
    engine::Vec2 trayPoint;
    engine::Vec2 capRestPoints[kSlots];
    engine::Vec2 toolTargets[kSlots];
    int currentTool = 0;
    int toolState[kSlots] = {};
    int subPanelKind = 0;
    engine::Layer* subPanel = nullptr;
    engine::Sprite* subPanelBoard = nullptr;
    engine::MenuItemImage* subPanelNext = nullptr;
    engine::MenuItemImage* subPanelPrevious = nullptr;
    engine::MenuItemImage* subPanelOk = nullptr;
    engine::MenuItemImage* subPanelItems[kSlots] = {};  // by tag, 1 to 10
    engine::Menu* subPanelMenu = nullptr;
    engine::Vec2 subPanelSlots[kSlots];
    int subPanelPage = 0;
    int chosenVariant = 0;
    engine::TouchListener* touchListener = nullptr;
    engine::ParticleSystem* pourParticles = nullptr;
    bool isTouch = false;
    bool isTouchHold = false;
    int toolNo = 0;
    unsigned rubSoundId = 0;
    unsigned vocalId = 0;
    bool isRub = false;
    bool vocalOnce[kSlots] = {};

    // The shared drag-the-tool machinery, bound to the fields above.
    drag_tool::Tray tray;
    drag_tool::SubPanel subPanelControl;
    drag_tool::Protocol<Phase7_ShoulderView> drag;
    // Input switched on by the level, never once it has started leaving.
    panel_tool::InputGate input;

private:
    void buildScene();
    void buildZoomLayer();
    void buildBody();
    void setUpStep(int n);
    void endLevel();
    void completeStep(int n);
    void returnExtras(int n);
    void confirmTouch();
    void confirmSubPanel();
    void chooseVariant(int choice);

    // The picks and taps, by tool.
    void announcePick(int tool);
    void giveInjection();
    void openWound();
    void closeWound();
    void showMarkArrows();
    void showHoleArrows(bool loose, engine::Vec2 fromHint);
    void showStitchArrows();

    // The move steps, by tool.
    void moveInjection();
    void moveBottle();
    void rubCotton();
    void moveMarker();
    void moveCutter();
    void moveClaw();
    void moveCuttingDrill();
    void movePlate();
    void seatScrew();
    void tightenScrew();
    void stitch();

    bool meets(const engine::Node* node) const;
    bool meetsZone() const;
    engine::Vec2 zoneInWorld() const;
    void placeAtZone(engine::Sprite* tool);
    void park(engine::Node* node) const;
    void parkScrewArrows();
    void finishTool(int n);
    void moveProgressFrame(engine::Vec2 to, bool backOut);
};
