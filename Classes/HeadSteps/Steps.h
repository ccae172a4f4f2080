// The head operation's steps, written once for the two head levels (3 and
// 9): the injection, iodine and cotton, the marker, the two cuts and their
// scissors, the drill, the plate with its colour, the six bolts and the
// screw machine, the stitches, the gel and its cotton. Each is the case of
// its tool in touchBeganAction (the pick) and touchMoveAction (the drag),
// with what ToolComplete and touchEndAction add for it, the sub-panel's
// looks, and the operations the steps schedule (StichProcess,
// SkrewMachineAnimation, OriginalAnchorPoint, the pours).
//
// The steps write the level's own members (StepMembers) and call its
// operations (StepCalls), so each level keeps its names; what the levels
// give differently is StepRules. A level calls pick and move for every tool
// and does its own steps where they answer false, e.g.
//
//     void Phase9_HeadSurgery2::touchBeganAction() {
//         steps.startPick(currentTool);
//         if (!steps.pick(currentTool)) pickOwnTool();   // trimmer, spray, laser
//     }
//
// and builds `steps` in its constructor after the tray and sub-panel, as
// Phase3_HeadSurgery does.
#pragma once

#include <functional>
#include <span>

#include "HeadSteps/StepRules.h"
#include "SubPanelFor3.h"

namespace engine {
class Layer;
class Node;
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace drag_tool {
class SubPanel;
class Tray;
}  // namespace drag_tool

class HintAnimation;
class ParticleSetup;
class SettingPanel;

namespace head_steps {

// The level's members the steps work on; tools, caps and states through the tray.
struct StepMembers {
    engine::Layer*& zoomLayer;
    engine::Layer*& panelLayer;
    engine::Sprite*& toolTray;
    engine::Sprite*& layerDummy;
    engine::Sprite*& targetZone;
    std::span<engine::Sprite*> arrows;  // the guide arrows, in the tray layer
    std::span<engine::Sprite*> markerLines;
    std::span<engine::ProgressTimer*> cutLines;
    std::span<engine::ProgressTimer*> drillLines;
    engine::Sprite*& firstSkin;   // lifted by the first scissors
    engine::Sprite*& secondSkin;  // by the second
    engine::Sprite*& openedPart;  // shown by the second cut, later the plate's base and the closed skin
    engine::Sprite*& liquidStain;
    engine::Sprite*& plateSprite;
    engine::Sprite*& plateStitch;
    std::span<engine::Sprite*> plateHoles;
    std::span<engine::Sprite*> stitchImages;
    std::span<const engine::Vec2> stitchPoints;
    std::span<engine::Vec2> boltRestPoints;  // by tool number
    engine::Sprite*& progressFrame;
    engine::ProgressTimer*& progressBar;
    engine::ParticleSystem*& redPour;
    engine::ParticleSystem*& greenPour;
    int& currentTool;
    int& toolNo;
    int& TapCounter;
    int& chosenVariant;
    int& subPanelKind;
    bool& cutterArmed;  // a cutter lies on its line: a touch on it cuts
    bool& isDrillStart;
    bool& drillFirstPick;
    HintAnimation*& hint;
    SettingPanel*& setting;
    ParticleSetup*& particle;
};

// The level's operations the steps call, and its own turns within them.
struct StepCalls {
    std::function<bool(int)> checkVocalOnce;
    std::function<void(const char*)> playVocal;
    std::function<void(const char*)> playSfx;
    std::function<void(float)> holdTouchOFF;
    std::function<void()> ViewZoomIn;
    std::function<void()> ViewZoomOut;
    std::function<void()> ToolComplete;
    std::function<void()> touchEndAction;
    std::function<void()> setRedEffect;
    std::function<void()> stopRedEffect;
    std::function<void(SubPanelFor3)> setSubPanelTexture;
    std::function<void(int)> setPanelTool;
    std::function<void()> skullOpened = {};   // after the third drilling
    std::function<void()> plateLaid = {};     // as the plate goes on the head
    std::function<void(int)> rubbed = {};     // after each rub of a cotton
};

// setPanelTool's zone of a step: scaled and placed, or left where it is.
struct Zone {
    int tool;
    Vec2 scale;
    Vec2 at{};
    bool atFirstMark = false;  // on the first marker line
    bool keepsPlace = false;
};

class Steps {
public:
    Steps(engine::Node* level, StepMembers members, drag_tool::Tray& tray, drag_tool::SubPanel& subPanel,
          StepCalls calls, const StepRules& rules);

    const StepRules& rules() const { return rules_; }

    // ---- touchBeganAction and touchMoveAction ----

    // Every pick: the guide arrows bob afresh (the marker's along its marks)
    // and the hint hand hides.
    void startPick(int tool);
    // The pick of a shared tool; false for any other number.
    bool pick(int tool);
    // A move with a shared tool in hand (the zoom gate passed); false for any other.
    bool move(int tool);

    // ---- the sequencer's per-tool parts ----

    // setPanelTool: the step's zone from the level's table, and the needle's bar.
    void setUp(int n, std::span<const Zone> zones);
    // ToolComplete: the zoom out after the first tools and the gel cotton,
    // the cutters unmirrored, the drill lines gone, the plate cleared away.
    void complete(int n);
    // touchEndAction: the marker's picture, the cutters, the zoom, the bolts' own places.
    void returned(int n);

    // ---- the sub-panel's looks ----

    // A look tapped: the injection, the cutters or the plate wear it.
    void chooseVariant(int choice);
    // The tick, or a touch above the strip: the shown family's tool is armed
    // and the panel slides out.
    void confirm(bool byTouch);

    // ---- the operations the steps schedule ----

    void StichProcess();
    void SkrewMachineAnimation();
    void OriginalAnchorPoint();
    void addPours();  // CreatePanel: the two bottles' pours, stopped
    void startParticles(int bottle);
    void stopParticles(int bottle);
    // checkVocalOnce, then playVocal, for a number of the rules' voice table.
    void say(int id);

    // The steps' one-shot callbacks on the level: a later one of the same
    // kind keeps the pending time.
    void scheduleToolComplete(float delay);
    void cancelToolComplete();

private:
    engine::Sprite* tool(int n) const;
    engine::Sprite* arrow(int i) const;
    engine::Vec2 zoneAt() const;
    bool meets(const engine::Node* node) const;
    bool meetsZone() const;
    void finish(int n);
    void arrowToZone();
    void tapSound();
    void parkArrow(int i);
    void later(const char* key, float delay, std::function<void()> fn);

    void pickInjection();
    void moveInjection();
    void pickBottle(int n);
    void pour(int n);
    void pickCotton(int n);
    void rub(int n);
    void pickMarker();
    void moveMarker();
    void pickCutter(int n);
    void moveCutter(int n);
    void cutStroke(int n);
    void pickScissors(int n);
    void moveScissors(int n);
    void pickDrill();
    void moveDrill();
    void drillTap();
    void pickPlate();
    void movePlate();
    void pickBolt(int n);
    void moveBolt(int n);
    void pickScrewMachine();
    void moveScrewMachine();
    void pickNeedle();
    void moveNeedle();

    engine::Node* level_;
    StepMembers m_;
    drag_tool::Tray& tray_;
    drag_tool::SubPanel& subPanel_;
    StepCalls calls_;
    StepRules rules_;
};

}  // namespace head_steps
