// Level 6, the stomach injury: a wooden branch pulled out of the belly with
// forceps, the blood wiped, the wound stapled and stitched, on the
// drag-the-tool design. One tool at a time rides into the tray; its sprite's
// opacity is its tray state (255 offered, 254 placed, 253 idle). The held
// tool follows the finger while the invisible layerDummy marks its working
// end, and a step succeeds when that meets the step's invisible targetZone or
// one of the step's own targets. Two timed flags gate input: isTouch (busy)
// and isTouchHold (a release is not handled).
//
// The touch protocol, the tray's motions and the input gates are the shared
// drag-the-tool code bound to the members below, under the level's own rules
// (Phase6_WoodInjuryView/DragRules.h). The retractor is used twice: it opens
// the gap, lies hidden on the belly through four steps and closes the gap
// when the stapler is done. The scene, the tray and the steps live in
// Phase6_WoodInjuryView/.
#pragma once

#include <functional>
#include <span>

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

// The level's overlays, reassigned by every visit's init and cleared when they go.
extern SettingPanel* setting6;
extern HintAnimation* Hint6;
extern ParticleSetup* particle6;

class Phase6_WoodInjuryView : public engine::Layer {
public:
    enum SubPanelFor6 { SubPanelInjection6 = 0, SubPanelCutter6 = 1 };

    // Per-tool arrays: tools 1 to 10, and room for every number setPanelTool takes.
    static constexpr int kSlots = 20;
    static constexpr int kVoiceSlots = 50;  // voice-overs 1 to 12

    static engine::Scene* scene();
    static Phase6_WoodInjuryView* create();
    Phase6_WoodInjuryView();
    ~Phase6_WoodInjuryView() override;
    bool init() override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void onExitTransitionStart() override;

    // Touch dispatch and dragging.
    void touchBeganAction();
    void touchMoveAction();
    void touchEndAction();
    void movePanelTools(engine::Vec2 point);
    void moveLayerDummy(engine::Vec2 point);

    // Tray and steps.
    void CreatePanel();
    void setPanelTool(engine::Node* sender, int n);
    void ToolComplete();
    void setWoodInjury();

    // Variant sub-panel.
    void CreateSubPanel();
    void setSubPanelTexture(SubPanelFor6 kind);
    void MenuSelector(engine::Ref* sender);

    // Services.
    void startVocal(float dt);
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

    // Members, in the level's order.
    bool sirenPlayed = false;
    engine::Sprite* background = nullptr;
    engine::Sprite* redAlarm = nullptr;
    engine::Vec2 touchPoint, touchPointZoom, touchPointPanel;
    engine::TouchListener* touchListener = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* progressFrame = nullptr;
    float zoomBaseX = 1, zoomBaseY = 1;
    engine::Layer* zoomLayer = nullptr;
    engine::ProgressTimer* WoundReveal = nullptr;
    engine::Sprite* woundSkin = nullptr;
    engine::Sprite* gapFlaps[3] = {};
    engine::Vec2 gapCentre;
    float GapOffsets[5] = {};  // by gap index 1 to 5
    engine::Sprite* stain = nullptr;
    engine::Sprite* bloodSpots[3] = {};
    engine::Sprite* branch = nullptr;
    engine::Sprite* branchWound = nullptr;
    engine::Sprite* cutGuide = nullptr;
    engine::Sprite* staplePins[kSlots] = {};
    engine::Sprite* stitchPins[kSlots] = {};
    engine::Sprite* arrows[kSlots] = {};
    engine::Sprite* layerDummy = nullptr;
    engine::Sprite* targetZone = nullptr;
    int gapIndex = 0;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* tools[kSlots] = {};
    engine::Sprite* caps[kSlots] = {};
    engine::Sprite* shadows[kSlots] = {};
    engine::Vec2 toolHomePoint;
    engine::Vec2 capRestPoints[kSlots];
    engine::Vec2 toolTargets[kSlots];
    int currentTool = 0;
    int toolState[kSlots] = {};
    int subPanelKind = 0;
    engine::Layer* subPanel = nullptr;
    engine::Sprite* subPanelPlate = nullptr;
    engine::MenuItemImage* subPanelNext = nullptr;
    engine::MenuItemImage* subPanelPrev = nullptr;
    engine::MenuItemImage* subPanelOk = nullptr;
    engine::MenuItemImage* subPanelItems[kSlots] = {};  // by tag; entry 0 unused
    engine::Menu* subPanelMenu = nullptr;
    engine::Vec2 subPanelSlots[kSlots];
    int subPanelPage = 0;
    int subPanelChoice = 0;
    engine::ParticleSystem* pourParticle = nullptr;
    int touchLogCount = 0;
    bool isTouch = false;
    bool isTouchHold = false;
    int toolNo = 0;
    unsigned sfxId = 0;
    unsigned voiceId = 0;
    bool isRub = false;
    bool vocalOnce[kVoiceSlots] = {};

    // The shared drag-the-tool machinery, bound to the members above.
    drag_tool::Tray tray;
    drag_tool::SubPanel subPanelControl;
    drag_tool::Protocol<Phase6_WoodInjuryView> drag;

private:
    void buildScene();
    void buildZoomLayer();
    void buildProgressBar();

    // The shared protocol's calls into the level.
    void confirmTouch();
    drag_tool::Offer remapTool(int n);
    void setUpStep(int n);
    void endLevel();
    void completeStep(int n);
    void returnExtras(int n);
    void confirmSubPanel();
    void chooseVariant(int choice);
    void leaving();

    // The steps, by tool.
    void pickInjection();
    void moveInjection();
    void pickBottle();
    void moveBottle();
    void pickCotton();
    void rubCotton();
    void pickScalpel();
    void moveScalpel();
    void cutAlongTheGuide();
    void pickRetractor();
    void moveRetractor();
    void openGap();
    void closeGap();
    void pickCarefulScalpel();
    void moveCarefulScalpel();
    void cutCarefully();
    void pickForceps();
    void moveForceps();
    void pickBloodCotton();
    void wipeBlood();
    void pickStapler();
    void moveStapler();
    void pickNeedle();
    void moveNeedle();

    // The retractor's gap: the pieces stand apart by the offset of the gap
    // index, the opened skin follows it, and the hand blinks on the first piece.
    void placeGapFlaps(int index);
    float gapOffset(int index) const;
    engine::Vec2 flapHintPoint() const;
    bool progressRuns() const;
    void fillProgress();
    void slideProgressIn(float delay);
    void slideProgressAway();

    bool meets(const engine::Node* node) const;
    bool meetsZone() const;
    engine::Vec2 zoneInTray() const;
    // A tool laid on the belly with its left edge on the zone point.
    engine::Vec2 besideZone(const engine::Sprite* tool) const;
    int setMetPins(std::span<engine::Sprite*> pins, const std::function<void()>& onSet);
    void finishTool(int n);

    bool isLeaving = false;
};
