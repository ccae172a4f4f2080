// Level 1, the baby delivery: a caesarean birth with ten tray tools on the
// drag-the-tool design. One tool at a time rides into the tray; its sprite's
// opacity is its tray state (255 offered, 254 placed, 253 idle). The held
// tool follows the finger while the invisible layerDummy marks its working
// end, and a step succeeds when that meets the step's invisible targetZone.
// Two timed flags gate input: isTouch (busy: no pick, tap or sub-panel
// button) and isTouchHold (hold: releases are not handled).
//
// The touch protocol, the tray's motions and the input gates are the shared
// drag-the-tool code (drag_tool::Protocol, drag_tool::Tray) bound to the
// members below, with the design's own rules (Phase1_BabyBornView/DragRules.h).
// The step code lives in Phase1_BabyBornView/: the scene, the tray and
// sub-panel wiring, and the steps of the operation.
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
class SkeletonAnimation;
class Sprite;
class TouchListener;
}  // namespace engine

class HintAnimation;
class ParticleSetup;
class SettingPanel;

// The level's overlays, reassigned by every visit's init.
extern SettingPanel* setting1;
extern HintAnimation* Hint;
extern ParticleSetup* particle1;

class Phase1_BabyBornView : public engine::Layer {
public:
    enum SubPanelFor { SubPanelInjection = 0, SubPanelCutter = 1 };

    // Tool arrays hold tools 1 to 10 and the finale's number 11.
    static constexpr int kToolSlots = 12;
    static constexpr int kPointSlots = 20;
    static constexpr int kVoiceSlots = 18;  // voice-overs 1 to 17
    static constexpr int kArrows = 10;
    static constexpr int kVariants = 6;

    static engine::Scene* scene();
    static Phase1_BabyBornView* create();
    Phase1_BabyBornView();
    bool init() override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void onExitTransitionStart() override;
    void onExit() override;

    // Touch protocol and drag followers.
    void touchBeganAction();
    void touchMoveAction();
    void touchEndAction();
    void movePanelTools(engine::Vec2 point);
    void moveLayerDummy(engine::Vec2 point);
    void EnabledKeyBack();
    void startVocal(float dt);

    // Tray and steps.
    void CreatePanel();
    void setPanelTool(engine::Node* sender, int n);
    void ToolComplete();
    void holdTouchOFF(float seconds);
    void setIsTouch();

    // Variant sub-panel.
    void CreateSubPanel();
    void setSubPanelTexture(SubPanelFor kind);
    void MenuSelector(engine::Ref* sender);

    // Services.
    bool checkVocalOnce(int n);
    void playVocal(const char* file);
    void playSfx(const char* file);
    void setIsRub();
    void toolPutSFX();
    void setRedEffect();
    void stopRedEffect();
    // The pour of the bottle poured, chosen by its number when the pour is set up.
    void startParticles(int bottle);
    void stopParticles(int bottle);
    void ViewZoomIn();
    void ViewZoomOut();

    // Members by role.
    bool sirenPlayed = false;
    engine::Sprite* redAlarm = nullptr;
    engine::Vec2 touchPoint, zoomPoint, panelPoint;
    engine::TouchListener* touchListener = nullptr;
    engine::Vec2 zoomBase{1, 1};
    engine::Layer* zoomLayer = nullptr;
    engine::Sprite* guideArrows[kArrows] = {};
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* targetZone = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* toolSprites[kToolSlots] = {};
    engine::Sprite* toolCaps[kToolSlots] = {};
    engine::Sprite* toolShadows[kToolSlots] = {};
    engine::Vec2 toolHome;
    engine::Vec2 capRestPoints[kPointSlots];
    engine::Vec2 toolTargets[kPointSlots];
    int currentTool = 0;
    int toolState[kPointSlots] = {};
    engine::ParticleSystem* redPour = nullptr;
    engine::ParticleSystem* greenPour = nullptr;
    int touchEndCount = 0;
    bool isTouch = false;
    bool isTouchHold = false;
    int toolNo = 0;
    unsigned rubSoundId = 0;
    unsigned voiceId = 0;
    bool isRub = false;
    unsigned char vocalOnce[kVoiceSlots] = {};

    // The variant sub-panel.
    engine::Layer* subPanel = nullptr;
    engine::Sprite* subPanelPlate = nullptr;
    engine::Menu* subPanelMenu = nullptr;
    engine::MenuItemImage* subPanelPrev = nullptr;
    engine::MenuItemImage* subPanelNext = nullptr;
    engine::MenuItemImage* subPanelOk = nullptr;
    engine::MenuItemImage* subPanelItems[kVariants + 1] = {};
    engine::Vec2 subPanelSlots[3];
    int subPanelKind = 0;
    int subPanelPage = 0;
    int subPanelChoice = 0;

    // The scene the steps change.
    engine::Sprite* progressFrame = nullptr;
    engine::ProgressTimer* progressTimer = nullptr;
    engine::SkeletonAnimation* babySkeleton = nullptr;
    engine::Sprite* bellyMask = nullptr;
    engine::ProgressTimer* cutLine = nullptr;
    engine::Sprite* wound = nullptr;
    engine::Sprite* connector = nullptr;
    engine::Sprite* connectorUp = nullptr;
    engine::Sprite* scissorOpen0 = nullptr;
    engine::Sprite* cord = nullptr;
    engine::Sprite* scissorOpen1 = nullptr;
    engine::Sprite* liquidStain = nullptr;
    engine::Sprite* staplePins[6] = {};
    engine::Sprite* markLines[5] = {};
    engine::SkeletonAnimation* finaleSkeleton = nullptr;
    engine::Menu* backdrop = nullptr;
    int babyState = 0;
    int stepCounter = 0;
    unsigned cryingSoundId = 0;

    // The shared drag-the-tool machinery, bound to the members above.
    drag_tool::Tray tray;
    drag_tool::SubPanel subPanelControl;
    drag_tool::Protocol<Phase1_BabyBornView> drag;

private:
    void buildScene();
    void buildZoomLayer();
    drag_tool::Offer remapTool(int n);
    void setUpStep(int n);
    void setUpFinale();
    void rearmRetractor();
    void completeStep(int n);
    void returnExtras(int n);
    void confirmSubPanel();
    void chooseVariant(int choice);
    void stopLoopingSounds();

    // The touch above the open sub-panel, scenery taps and the baby's carry, before any tool.
    void confirmTouch();
    void tapScenery();
    bool carryBaby();
    void releaseScenery();
    void dropBaby();

    // The steps, by tool.
    void pickSyringe();
    void moveSyringe();
    void pickBottle(int n);
    void moveBottle(int n);
    void pickCotton(int n);
    void rubCotton(int n);
    void pickMarker();
    void moveMarker();
    void pickScalpel();
    void moveScalpel();
    void pickRetractor();
    void moveRetractor();
    void openWound();
    void closeWound();
    void applyOpeningRow(int row);
    void pickScissors();
    void moveScissors();
    void cutCord();
    void pickStapler();
    void moveStapler();
    void deliverBaby();

    bool meetsZone() const;
    bool meets(const engine::Node* node) const;
    engine::Vec2 zoneInTray() const;
    void finishTool(int n);
};
