// The tool tray of a drag-the-tool level: the plate at the bottom of the
// screen, the tools offered one at a time (or a group at once, each on its
// own spot), the tools' shadows, bottle caps and cotton tips, and the motions
// that bring a tool in, send it back and finish it. The tray writes the
// level's own members (bound in TrayMembers), so each level keeps its names;
// its places and times are the level's TrayRules.
//
// Every tool number is checked against every array it touches: a number
// outside an array, or one the table has no tool for, does nothing.
//
// The sequencer (drag_tool::Protocol) calls: build() in CreatePanel; dip() or
// rise(), rideOutIdle(), riseIn(n) in setPanelTool; flyHome(n, next) in
// ToolComplete; sendHome(n) in touchEndAction; pickable(n) and onPicked(n) in
// the pick; follow(n) and tipOffset(n) in the drag followers. A level's own
// steps call leave() where the tray goes for good, keepInPlace(n) for a tool
// that stays on the body, and the flights with their own places and times.
#pragma once

#include <functional>
#include <span>

#include "DragTool/Rules.h"
#include "DragTool/ToolTable.h"
#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

namespace drag_tool {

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

class Tray {
public:
    // toolPut plays the put-back sound as a tool lands in the tray.
    Tray(TrayMembers members, ToolTable tools, std::function<void()> toolPut, TrayRules rules = {});

    const TrayRules& rules() const { return rules_; }
    // The highest row of the table: picks scan from rules().firstTool to here.
    int lastTool() const { return static_cast<int>(tools_.size()) - 1; }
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
    // Where tool n stands, returns or flies to (its own spot, else toolHome).
    engine::Vec2 spot(int n, Way way) const;
    // The end of tool n's drag hint (toolTargets).
    engine::Vec2 hintEnd(int n) const;

    // CreatePanel: the plate below the screen, every tool idle below it with
    // its shadow, label, bottle cap or cotton tip; the hint end points.
    void build();

    // setPanelTool's motions. The tray dips out and back with two clicks:
    void dip();
    // or, at the first offer, rises from below the screen:
    void rise();
    // every idle tool (253 or lower) rides out, with its bottle cap (at once
    // and without the caps at the first offer):
    void rideOutIdle(bool atOnce = false);
    // tool n, or the group offered as n, rises into the tray and is pickable
    // 3.0 s later; false when no tool rose:
    bool riseIn(int n);
    // the tray leaves after 0.5 s and stays away, with its leave click.
    void leave();

    // ToolComplete's flight home: greyed in the tray, then `landed` (1.1 s
    // after the flight begins). The rules' wait, or the flight's own.
    void flyHome(int n, std::function<void()> landed);
    void flyHome(int n, std::function<void()> landed, Flight flight);
    // touchEndAction's return to the tray, with the shadow and the bottle
    // cap: to the tool's return spot, or to a place of the level's own.
    void sendHome(int n);
    void sendHome(int n, engine::Vec2 to, bool sound);
    // Cancels sendHome: the tool and its shadow stay where they are.
    void keepInPlace(int n);

    // A touch picks tool n when its box holds the point, it is offered and no tool is in hand.
    bool pickable(int n, engine::Vec2 panelPoint, int currentTool) const;
    // After a pick: the shadow goes and a bottle's cap jumps off.
    void onPicked(int n);

    // movePanelTools: the held tool is drawn above the others, mirrored where
    // its row says so, and follows in its states.
    void follow(int n, engine::Vec2 panelPoint);
    // moveLayerDummy's offset: the held tool's working end from the finger.
    engine::Vec2 tipOffset(int n) const;

private:
    template <class T>
    static T* entry(std::span<T*> array, int n) {
        return n >= 0 && static_cast<std::size_t>(n) < array.size() ? array[static_cast<std::size_t>(n)] : nullptr;
    }
    void buildTool(int n, const ToolDef& row);
    void riseTo(int n, engine::Vec2 to, bool backIn);
    // The plate's clicks, one or two in a row from `at` on; none when at < 0.
    void clicks(float at, int count);
    engine::Vec2 capRest(int n) const;
    const ToolWays* ways(int n) const;

    TrayMembers m_;
    ToolTable tools_;
    std::function<void()> toolPut_;
    TrayRules rules_;
};

}  // namespace drag_tool
