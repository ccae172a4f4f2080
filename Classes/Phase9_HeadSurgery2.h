// Level 9, the second head surgery, on the drag-the-tool design: the hair is
// trimmed first, erased from a render texture by a brush until 63 hidden
// points have been touched; then the head operation of level 3 with this
// level's numbers, with a spray and a laser for two small injuries between
// the drilling and the plate. Twenty-three tray tools, 0 (the trimmer, held
// as 25) to 22 (the laser), one offered at a time; a tool's opacity is its
// tray state (255 offered, 254 placed, 253 idle).
//
// The touches, gates and tray are the shared drag-the-tool code with this
// level's rules (Phase9_HeadSurgery2/DragRules.h); the steps both head levels
// share are head_steps::Steps with this level's numbers
// (Phase9_HeadSurgery2/Head2Data.h). The scene, the tray wiring, the hair and
// the level's own steps (trimmer, spray, laser) are in Phase9_HeadSurgery2/.
#pragma once

#include <vector>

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
class RenderTexture;
class Sprite;
class TouchListener;
}  // namespace engine

class HintAnimation;
class ParticleSetup;
class SettingPanel;

// The level's overlays, reassigned by every visit's init and cleared when it goes.
extern SettingPanel* Setting9;
extern HintAnimation* Hint9;
extern ParticleSetup* particle9;

class Phase9_HeadSurgery2 : public engine::Layer {
public:
    static constexpr int kSpriteSlots = 100;
    static constexpr int kPointSlots = 200;
    static constexpr int kVoiceSlots = 200;
    static constexpr int kHiddenPointSlots = 500;
    static constexpr int kVariants = 10;

    static engine::Scene* scene();
    static Phase9_HeadSurgery2* create();
    Phase9_HeadSurgery2();
    ~Phase9_HeadSurgery2() override;
    bool init() override;

    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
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
    void ViewComplete();

    // The hair.
    void Arrange_Hidden_Points();
    void InterSect_Hidden_Points(engine::Sprite* brush);
    bool Check_Hidden_Points();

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
    void ShowUpperStich();
    void OriginalAnchorPoint();

    // ---- members ----
    bool firstPick9 = false;
    bool endScheduled = false;
    bool sirenPlayed = false;
    engine::Sprite* redAlarm = nullptr;
    engine::Vec2 stitchPoints[kSpriteSlots];
    engine::Vec2 touchPoint, zoomTouchPoint, panelTouchPoint;
    engine::TouchListener* touchListener = nullptr;
    engine::Sprite* movingTrimmer = nullptr;
    engine::Sprite* movingLaser = nullptr;
    engine::RenderTexture* hairLayer = nullptr;
    engine::Sprite* hiddenPointSprites[kHiddenPointSlots] = {};
    std::vector<engine::Vec2> hiddenPoints;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* progressFrame = nullptr;
    float zoomScaleX = 1;
    float zoomScaleY = 1;
    engine::Layer* zoomLayer = nullptr;
    engine::Sprite* patient = nullptr;
    engine::Sprite* hairSprite = nullptr;
    bool cutterOnLine = false;
    engine::ProgressTimer* incisionLines[head_steps::kCutLines] = {};
    engine::Sprite* skinFlaps[2] = {};
    engine::Sprite* cutPart = nullptr;
    engine::Sprite* smallInjuries[2] = {};
    engine::Sprite* iodineStain = nullptr;
    engine::Sprite* plateStitch = nullptr;
    engine::Sprite* boltHoles[head_steps::kHoles] = {};
    engine::Sprite* stitchSprites[head_steps::kStitches] = {};
    engine::ProgressTimer* drillLines[head_steps::kDrillLines] = {};
    bool isDrillStart = false;
    engine::Sprite* markerLines[head_steps::kMarks] = {};
    engine::Sprite* background = nullptr;
    engine::Sprite* markerArrows[head_steps::kArrows] = {};
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* eraserBrush = nullptr;
    engine::Sprite* targetZone = nullptr;
    int TapCounter = 0;
    engine::Vec2 boltHolePoints[kPointSlots];
    engine::Sprite* plateSprite = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* toolSprites[kSpriteSlots] = {};
    engine::Sprite* toolCaps[kSpriteSlots] = {};
    engine::Sprite* toolShadows[kSpriteSlots] = {};
    engine::Vec2 trayPoint;
    engine::Vec2 capRestPoints[kPointSlots];
    engine::Vec2 toolTargets[kPointSlots];
    int currentTool = 0;
    int toolState[kPointSlots] = {};
    engine::Layer* subPanel = nullptr;
    engine::Sprite* subPanelPlate = nullptr;
    engine::MenuItemImage* previousButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* okButton = nullptr;
    engine::Menu* subPanelMenu = nullptr;
    engine::MenuItemImage* subPanelItems[kVariants + 1] = {};
    engine::Vec2 subPanelSlots[kPointSlots];
    int subPanelKind = 0;
    int subPanelPage = 0;
    int chosenVariant = 0;
    engine::ParticleSystem* pourParticles[2] = {};
    bool isTouch = false;
    bool isTouchHold = false;
    int toolNo = 0;
    unsigned rubSoundId = 0;
    unsigned voiceId = 0;
    bool isRub = false;
    bool vocalOnce[kVoiceSlots] = {};
    drag_tool::SirenParts siren;  // the first alarm's siren, cut when the level goes

    // The shared machinery, bound to the members above.
    drag_tool::Tray tray;
    drag_tool::SubPanel subPanelControl;
    drag_tool::Protocol<Phase9_HeadSurgery2> drag;
    head_steps::Steps steps;

private:
    void buildScene();
    void buildZoomLayer();
    void buildHair();
    void setUpStep(int n);
    void completeStep(int n);
    void returnExtras(int n);
    void confirmTouch();
    bool moveTrimmer();
    void trimAlong(engine::Vec2 current, engine::Vec2 previous);
    void finishTrimming();
    void rubbed(int n);
    void skullOpened();
    void pickOwnTool();
    void moveSpray();
    void moveLaser();
    void arrowToZone();
    void tapSound();
    void returnCopy(engine::Sprite* copy, float wait);

    const engine::Touch* movingTouch_ = nullptr;  // the touch of the move being handled
};
