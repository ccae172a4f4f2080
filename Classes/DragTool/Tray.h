// The tool tray of a drag-the-tool level: the plate at the bottom of the
// screen, one tool offered at a time, the tools' shadows, bottle caps and
// cotton tips, and the motions that bring a tool in, send it back and finish
// it. The tray writes the level's own members (bound in TrayMembers), so each
// level keeps its names; the level's operations (setPanelTool, ToolComplete,
// touchEndAction, movePanelTools, moveLayerDummy) call these motions and add
// their own steps around them.
//
// Every tool number is checked against every array it touches: a number
// outside an array, or one the table has no tool for, does nothing.
//
// A level holds a Tray built from its members, its constexpr ToolDef table
// (one row per tool number) and its put-back sound, and calls, in its own
// operations: build() in CreatePanel; dip(), rideOutIdle(), riseIn(n) (and
// leave() where the tray goes for good) in setPanelTool, after its own hold
// and number remaps; flyHome(n, next) in ToolComplete; sendHome(n) and, for a
// tool that stays on the body, keepInPlace(n) in touchEndAction; pickable(n)
// and onPicked(n) in its pick loop; follow(n) and tipOffset(n) in the drag
// followers. Places and times that a level changes are in TrayLayout.
#pragma once

#include <functional>
#include <span>

#include "DragTool/ToolTable.h"
#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

namespace DragTool {

// The level's members the tray works on, all indexed by tool number.
struct TrayMembers {
    engine::Layer*& panelLayer;
    engine::Sprite*& toolTray;
    std::span<engine::Sprite*> toolSprites;
    std::span<engine::Sprite*> toolCaps;
    std::span<engine::Sprite*> toolShadows;
    std::span<engine::Vec2> capRestPoints;
    std::span<engine::Vec2> toolTargets;
    std::span<int> toolState;
    engine::Vec2& toolHome;
};

// Places and times shared by the drag-the-tool levels.
struct TrayLayout {
    const char* plate = "Panel_plate.png";
    engine::Vec2 trayIn{384, 90};
    engine::Vec2 trayOut{384, -600};
    engine::Vec2 toolHome{384, 60};
    engine::Vec2 toolOut{384, -600};
    engine::Vec2 toolBuilt{384, -650};
    engine::Vec2 capBuilt{384, -600};
    float capDrop = 540;        // a cap out of the tray lies this far below its rest point
    engine::Vec2 capThrow{-150, -200};  // where a picked bottle's cap jumps, from its rest point
    float capJumpHeight = 200;
    Offset tipAt{{35, 1 / 2.9f, 0}, {5, 0, 1}};  // a cotton tip's place on its tool
    float shadowBaseY = 15;
    int heldZ = 5;
};

class Tray {
public:
    // toolPut plays the put-back sound as a tool lands in the tray.
    Tray(TrayMembers members, ToolTable tools, std::function<void()> toolPut, TrayLayout layout = {});

    const TrayLayout& layout() const { return layout_; }
    // A tool of the table, with room in every array.
    bool isTool(int n) const;
    engine::Sprite* tool(int n) const;
    engine::Sprite* shadow(int n) const;
    // The bottle cap or cotton tip of the tool, if any.
    engine::Sprite* cap(int n) const;
    // Only a bottle's cap: cotton tips share the cap array but never jump.
    engine::Sprite* bottleCap(int n) const;
    int state(int n) const;
    void setState(int n, int state);
    const ToolDef* def(int n) const;

    // CreatePanel: the plate below the screen, every tool idle below it with
    // its shadow, label, bottle cap or cotton tip; the hint end points.
    void build();

    // setPanelTool's motions. The tray dips out and back with two clicks:
    void dip();
    // every idle tool (253 or lower) rides out, with its bottle cap:
    void rideOutIdle();
    // tool n rises into the tray and is pickable 3.0 s later:
    void riseIn(int n);
    // the tray leaves after 0.5 s and stays away, with one click at 0.7 s.
    void leave();

    // ToolComplete's flight home: greyed in the tray, then `landed` (2.1 s on).
    void flyHome(int n, std::function<void()> landed);
    // touchEndAction's return to the tray, with the shadow and the bottle cap.
    void sendHome(int n);
    // Cancels sendHome: the tool and its shadow stay where they are.
    void keepInPlace(int n);

    // A touch picks tool n when its box holds the point, it is offered and no tool is in hand.
    bool pickable(int n, engine::Vec2 panelPoint, int currentTool) const;
    // After a pick: the shadow goes and a bottle's cap jumps off.
    void onPicked(int n);

    // movePanelTools: the held tool is drawn above the others and follows in its states.
    void follow(int n, engine::Vec2 panelPoint);
    // moveLayerDummy's offset: the held tool's working end from the finger.
    engine::Vec2 tipOffset(int n) const;

private:
    template <class T>
    static T* entry(std::span<T*> array, int n) {
        return n >= 0 && static_cast<std::size_t>(n) < array.size() ? array[static_cast<std::size_t>(n)] : nullptr;
    }
    void buildTool(int n, const ToolDef& row);
    engine::Vec2 capRest(int n) const;

    TrayMembers m_;
    ToolTable tools_;
    std::function<void()> toolPut_;
    TrayLayout layout_;
};

}  // namespace DragTool
