// Level 3, the head surgery, on the drag-the-tool design: skin cuts, the
// skull drilled along three paths, a problem part tapped away and its blood
// sucked, a coloured plate with six bolts and a screw machine, twenty-three
// stitches, gel. Twenty-one tray tools, one offered at a time; a tool's
// opacity is its tray state (255 offered, 254 placed, 253 idle) and the
// invisible layerDummy at its working end meets the step's targetZone.
//
// The touches, the gates and the tray are the shared drag-the-tool code
// (drag_tool::Protocol, drag_tool::Tray) with this level's rules
// (Phase3_HeadSurgery/DragRules.h); the steps the two head levels share are
// head_steps::Steps with this level's numbers (Phase3_HeadSurgery/HeadData.h).
// The scene, the tray wiring and the level's own steps (the problem part and
// the sucker) are in Phase3_HeadSurgery/.
#pragma once

#include "DragTool/LevelServices.h"
#include "DragTool/Protocol.h"
#include "DragTool/SubPanel.h"
#include "DragTool/Tray.h"
#include "HeadSteps/Steps.h"
#include "SubPanelFor3.h"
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
class SoundAction;

// The level's overlays, reassigned by every visit's init and cleared when it goes.
extern SettingPanel* Setting3;
extern HintAnimation* Hint3;
extern ParticleSetup* particle3;

class Phase3_HeadSurgery : public engine::Layer {
public:
    // Room as the level has it: tools 1 to 21 (22 ends the level).
    static constexpr int kSpriteSlots = 100;
    static constexpr int kPointSlots = 200;
    static constexpr int kVoiceSlots = 200;
    static constexpr int kVariants = 10;

    static engine::Scene* scene();
    static Phase3_HeadSurgery* create();
    Phase3_HeadSurgery();
    ~Phase3_HeadSurgery() override;
    bool init() override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void onExitTransitionStart() override;
    void onExit() override;

    // Start, input and key gates.
    void startVocal(float dt);
    void EnabledKeyBack();
    void TouchEnable();
    void KeyPadEnable();
    void holdTouchOFF(float seconds);
    void setIsTouch();

    // The touch protocol and the tray.
    void touchBeganAction();
    void touchMoveAction();
    void touchEndAction();
    void movePanelTools(engine::Vec2 point);
    void moveLayerDummy(engine::Vec2 point);
    void CreatePanel();
    void setPanelTool(engine::Node* sender, int n);
    void ToolComplete();

    // The variant sub-panel.
    void CreateSubPanel();
    void setSubPanelTexture(SubPanelFor3 family);
    void MenuSelector(engine::Ref* sender);

    // Services.
    void ViewZoomIn();
    void ViewZoomOut();
    void toolPutSFX();
    bool checkVocalOnce(int id);
    void playVocal(const char* file);
    void playSfx(const char* file);
    void setIsRub();
    void setRedEffect();
    void stopRedEffect();
    void startParticles();
    void stopParticles();

    // Steps the Parts name.
    void StichProcess();
    void SkrewMachineAnimation();
    void OriginalAnchorPoint();

    // ---- members shared by the steps ----
    engine::Layer* zoomLayer = nullptr;
    float zoomBaseScaleX = 1;
    float zoomBaseScaleY = 1;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* toolSprites[kSpriteSlots] = {};
    engine::Sprite* toolCaps[kSpriteSlots] = {};
    engine::Sprite* toolShadows[kSpriteSlots] = {};
    engine::Vec2 toolHomePoint;
    engine::Vec2 capRestPoints[kPointSlots];
    engine::Vec2 boltRestPoints[kPointSlots];
    engine::Vec2 toolTargets[kPointSlots];
    engine::Vec2 stitchPoints[kSpriteSlots];
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* targetZone = nullptr;
    engine::Sprite* progressFrame = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    int currentTool = 0;
    int toolNo = 0;
    int toolState[kPointSlots] = {};
    int TapCounter = 0;
    int suckedPools = 0;
    bool isProblemTap = false;
    engine::Layer* subPanel = nullptr;
    int subPanelKind = 0;
    int chosenVariant = 0;
    engine::Sprite* plateSprite = nullptr;
    engine::ParticleSystem* redPourParticle = nullptr;
    engine::ParticleSystem* greenPourParticle = nullptr;
    engine::Vec2 touchPoint, zoomTouchPoint, panelTouchPoint;
    bool isTouch = false;
    bool isTouchHold = false;
    engine::TouchListener* touchListener = nullptr;
    unsigned voiceId = 0;
    unsigned rubSoundId = 0;
    bool isRub = false;
    bool vocalOnce[kVoiceSlots] = {};
    bool sirenPlayed = false;

    // ---- the scene ----
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* patientBody = nullptr;
    engine::Sprite* guideArrows[head_steps::kArrows] = {};
    engine::Sprite* poolZones[3] = {};
    engine::Sprite* bloodPools[3] = {};
    engine::ProgressTimer* cutLines[head_steps::kCutLines] = {};
    engine::ProgressTimer* drillLines[head_steps::kDrillLines] = {};
    engine::Sprite* liquidStain = nullptr;
    engine::Sprite* markerLines[head_steps::kMarks] = {};
    engine::Sprite* skinPiece1 = nullptr;
    engine::Sprite* skinPiece2 = nullptr;
    engine::Sprite* problemSprite = nullptr;
    engine::Sprite* stitchImages[head_steps::kStitches] = {};
    engine::Sprite* plateStitch = nullptr;
    engine::Sprite* plateHoles[head_steps::kHoles] = {};
    engine::Node* sirenRunner = nullptr;  // a hidden child whose actions nothing else stops
    drag_tool::SirenParts siren;          // cut when the level goes
    bool cutterArmed = false;
    bool drillFirstPick = false;
    bool isDrillStart = false;

    // ---- the sub-panel ----
    engine::Sprite* subPanelPlate = nullptr;
    engine::Menu* subPanelMenu = nullptr;
    engine::MenuItemImage* previousButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* tickButton = nullptr;
    engine::MenuItemImage* subPanelItems[kVariants + 1] = {};
    engine::Vec2 subPanelSlots[3];
    int subPanelPage = 0;

    // The shared machinery, bound to the members above.
    drag_tool::Tray tray;
    drag_tool::SubPanel subPanelControl;
    drag_tool::Protocol<Phase3_HeadSurgery> drag;
    head_steps::Steps steps;

private:
    void buildScene();
    void buildZoomLayer();
    void setUpStep(int n);
    void endLevel();
    void completeStep(int n);
    void returnExtras(int n);
    void confirmTouch();
    void tapProblem();
    void openSkull();
    void pickSucker();
    void moveSucker();
};
