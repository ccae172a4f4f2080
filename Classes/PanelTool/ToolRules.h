// A panel-tool level's tools as data, one row a tool number: how its sprites
// look, where the sequencer offers and parks them, how the pick-up answers,
// where the tool and its tip go under the finger, and how a release sends it
// home. Every place of a tool is typed once, here; the level binds each row
// to its own members (ToolTable.h) and keeps only its steps' own tests.
// Places are design units in the space of the sprite's parent.
#pragma once

#include <cstdint>
#include <optional>

#include "PanelTool/TouchPoints.h"
#include "engine/core/Geometry.h"

namespace panel_tool {

// The three spaces a touch is taken in.
enum class Space : std::uint8_t { Level, Panel, Zoom };

// A point that follows the finger: the touch in one space, plus an offset.
struct FromTouch {
    Space space = Space::Level;
    engine::Vec2 offset{};
    engine::Vec2 of(const TouchPoints& p) const {
        const engine::Vec2 base = space == Space::Level ? p.level : space == Space::Panel ? p.panel : p.zoom;
        return base + offset;
    }
};
constexpr FromTouch fromTouch(float dx = 0, float dy = 0) { return {Space::Level, {dx, dy}}; }
constexpr FromTouch fromBody(float dx = 0, float dy = 0) { return {Space::Zoom, {dx, dy}}; }

// A scale axis left as it is.
inline constexpr float kKeep = -1;

// How a tray sprite is made; a look without a file is no sprite.
struct Look {
    const char* file = nullptr;
    engine::Vec2 anchor{0.5f, 0.5f};
    int z = 0;
    float scale = 1;
    std::uint8_t dark = 0;  // a copy tinted black at this opacity (a shadow made of the tool's own picture)
    bool hidden = false;
    bool onLevel = false;  // a child of the level layer: it does not ride with the tray
};

// A bottle's stopped pour at its mouth and the liquid seen in it; a cotton's
// soaked tip, unseen until the rub.
struct Liquid {
    const char* pour = nullptr;
    const char* label = nullptr;
};
struct Soak {
    const char* file = nullptr;
    engine::Vec2 at{};
};

// Where the sequencer puts a tool's sprites (its partner shares the tool's).
struct Tray {
    engine::Vec2 offer{}, shadowOffer{};
    std::optional<engine::Vec2> capOffer{};  // none: the cap stays parked when the tool is offered
    // Out of every touch's reach; by default the offer's x times 1000.
    std::optional<engine::Vec2> park{}, shadowPark{}, capPark{};
    // Where the tray is built, when not at the park.
    std::optional<engine::Vec2> start{};
};

// A hint a step or a release starts: the drag hint (after 0.5 s the hand,
// again and again, slides one second from one point to the other), the hand
// blinking on a spot, or the hand only hidden.
struct Hint {
    enum class Kind : std::uint8_t { Keep, Hide, Drag, Blink };
    Kind kind = Kind::Keep;
    bool hideFirst = false;
    engine::Vec2 from{}, to{};  // the drag's ends; the blink's spot is `from`
};
constexpr Hint dragHint(float ax, float ay, float bx, float by, bool hideFirst = false) {
    return {Hint::Kind::Drag, hideFirst, {ax, ay}, {bx, by}};
}
constexpr Hint blinkHint(float x, float y) { return {Hint::Kind::Blink, true, {x, y}, {}}; }
constexpr Hint hideOnly() { return {Hint::Kind::Hide, true, {}, {}}; }
// The same hint with the hand hidden first, as a release restarts it.
constexpr Hint replay(Hint h) {
    h.hideFirst = true;
    return h;
}

struct PickHint {
    enum class Kind : std::uint8_t { Keep, Hide, Blink, Round };
    Kind kind = Kind::Keep;
    engine::Vec2 at{};     // the blink's spot
    bool lowered = false;  // the hint overlay goes under the tray
};
constexpr PickHint hideHint(bool lowered = false) { return {PickHint::Kind::Hide, {}, lowered}; }
constexpr PickHint blinkAt(float x, float y, bool lowered = false) { return {PickHint::Kind::Blink, {x, y}, lowered}; }
// The rub ring on the row's target (a stain), at scale 0.4.
constexpr PickHint ringOnTarget() { return {PickHint::Kind::Round, {}, false}; }

// The body's zoom at a pick-up: about the anchor to `scale` in 0.5 s, moving
// to (dx, 0) alongside when dx is not 0. Back at a release: to 1.0, and to
// (0, 0) when `moveBack`.
struct Zoom {
    bool on = false;
    engine::Vec2 anchor{0.5f, 0.5f};
    float scale = 1;
    float dx = 0;
};
constexpr Zoom zoomTo(float ax, float ay, float scale, float dx = 0) { return {true, {ax, ay}, scale, dx}; }
struct ZoomBack {
    bool on = false;
    engine::Vec2 anchor{0.5f, 0.5f};
    bool moveBack = false;
};
constexpr ZoomBack zoomBackAbout(float ax, float ay, bool moveBack = false) { return {true, {ax, ay}, moveBack}; }

// A cap stops; when it jumps, one jump to the point.
struct CapJump {
    bool jumps = false;
    engine::Vec2 to{};
    float height = 0;
};
constexpr CapJump capTo(float x, float y, float height) { return {true, {x, y}, height}; }

struct PickUp {
    // A downward guide arrow at the target and the hint hidden, first of all.
    std::optional<engine::Vec2> arrowFirst{};
    bool toFinger = false;         // jumps under the finger at once, to its held point
    std::optional<int> trayZ{};    // ... taking this z first
    bool pulses = true;
    float peak = 1.1f, rest = 1.0f;
    float tipX = kKeep, tipY = kKeep;  // layerDummy's size for this tool
    PickHint hint{};
    Zoom zoom{};
    CapJump cap{};  // flies off in 0.2 s
    // The newest guide arrow replaced by a downward one at the target.
    std::optional<engine::Vec2> arrow{};
};

struct Drag {
    FromTouch held{};                   // the tool's place under the finger
    std::optional<float> heldMaxY{};    // held no higher than this
    FromTouch tip = fromBody();         // layerDummy
    bool tipLessHalfHeld = false;       // ... less half the held picture's size
    float tipScale = kKeep;             // layerDummy's size, set on every move
};

enum class Arrows : std::uint8_t { Keep, Newest, NewestInTray, All };

struct Release {
    std::optional<engine::Vec2> home{};  // by default the offer
    float scale = 1;
    bool unturns = false;       // rotation 0 before the way home
    bool hidesAtHome = false;   // a carried body part vanishes into its place
    bool hidesRingFirst = false;
    bool raisesHint = false;
    Arrows arrows = Arrows::Keep;
    float capHeight = 0;        // the cap stops; above 0 it jumps back to its offer in 0.5 s, then takes z 1
    ZoomBack zoom{};
    float tipX = kKeep, tipY = kKeep;
    int modeAfter = 0;          // the tap mode a carried part gives back (0: none)
    Hint hint{};
};

// Where the touch-down chain looks for the tool: in the chain, after the tap
// modes, or nowhere (a part that a tap mode hands over).
enum class Pick : std::uint8_t { Chain, AfterTaps, Never };

struct ToolRules {
    int number = 0;
    Look look{}, shadow{}, cap{}, partner{};
    Liquid liquid{};
    Soak soak{};
    Tray tray{};
    Pick pick = Pick::Chain;
    Space pickAt = Space::Panel;
    bool refusedWhileBusy = false;  // not while it still flies home from its step
    PickUp up{};
    Drag drag{};
    Release back{};
};

}  // namespace panel_tool
