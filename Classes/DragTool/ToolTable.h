// A drag-the-tool level's tools as data: one row per tool number, kept as
// constexpr tables by each level. A row without an image is no tool, and
// entry 0 is one only where the level's tools count from 0 (TrayRules). Offsets that follow the finger are
// written as a constant plus fractions of the tool picture's width and height,
// because the levels give them that way ("150 - w/2", "h - 20").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/core/Geometry.h"

namespace drag_tool {

// A tool sprite's opacity is its tray state.
inline constexpr std::uint8_t kOffered = 255;  // in the tray after its ride-in, or armed again on the body
inline constexpr std::uint8_t kPlaced = 254;   // parked on the body by a step
inline constexpr std::uint8_t kIdle = 253;     // before its turn and after its step (greyed)

// The step state a finished tool keeps.
inline constexpr int kDone = 100;

// a + w * (picture width) + h * (picture height).
struct Span {
    float a = 0, w = 0, h = 0;
    constexpr float of(engine::Size s) const { return a + w * s.width + h * s.height; }
};

struct Offset {
    Span x{}, y{};
    constexpr engine::Vec2 of(engine::Size s) const { return {x.of(s), y.of(s)}; }
};

// The step states in which a held tool follows the finger (states 0 to 31).
struct Follow {
    std::uint32_t states = 0;
    bool always = false;
    constexpr bool allows(int state) const {
        return always || (state >= 0 && state < 32 && ((states >> state) & 1u) != 0);
    }
};
constexpr Follow followIn(std::initializer_list<int> states) {
    Follow f;
    for (int s : states) f.states |= 1u << s;
    return f;
}

// What rides with a tool: a bottle's cap lies beside it in the tray and jumps
// off when it is picked; a cotton's soaked tip is a child of the tool that the
// rubbing fades in. Both live in the level's cap array.
enum class Cap { None, Bottle, Tip };

struct ToolDef {
    const char* image = nullptr;
    engine::Vec2 anchor{0.5f, 0};
    // The shadow is a child of the tool at z -1, at (w / 2, 15) plus this offset.
    const char* shadow = nullptr;
    engine::Vec2 shadowOffset{};
    engine::Vec2 shadowAnchor{0.5f, 1};
    float shadowScale = 1;
    Cap cap = Cap::None;
    const char* capImage = nullptr;
    engine::Vec2 capRest{};  // a bottle cap's tray point
    const char* label = nullptr;  // a fixed picture at the tool's centre, z 5
    // A bottle's cap jumps off when its tool is picked, turning to capThrowTurn,
    // and back onto its rest point when the tool returns.
    engine::Vec2 capThrow{-150, -200};  // from its rest point
    float capThrowTurn = 0;
    float capJumpHeight = 200;
    engine::Vec2 scale{1, 1};  // x -1: mirrored in the tray
    float rotation = 0;
    bool mirroredWhileHeld = false;  // movePanelTools mirrors it on every move
    // movePanelTools: where the tool's anchor goes from the finger, and in which states.
    Offset grip{};
    Follow follows{};
    // moveLayerDummy: where the working end lies from the finger; while held,
    // the layerDummy and the targetZone take these scales (0: they keep theirs).
    Offset tip{};
    float tipScale = 0;
    float heldZoneScale = 0;
    // The drag hint's end point (toolTargets).
    engine::Vec2 hintEnd{};
};

using ToolTable = std::span<const ToolDef>;

// The bottles and the cottons look and behave alike in every drag level: a
// bottle with its label and its cap, a cotton with its soaked tip. Only
// where they stand, where their tip lies and where their hint ends differ.
constexpr ToolDef bottleRow(const char* image, const char* label, engine::Vec2 capRest, engine::Vec2 hintEnd,
                            engine::Vec2 anchor = {0.5f, 0}) {
    return {.image = image,
            .anchor = anchor,
            .shadow = "Panel_Bottal_Shadow.png",
            .shadowOffset = {50, 0},
            .cap = Cap::Bottle,
            .capImage = "Panel_Bottal_Cap.png",
            .capRest = capRest,
            .label = label,
            .follows = followIn({0}),
            .hintEnd = hintEnd};
}
constexpr ToolDef cottonRow(const char* tipImage, Offset tip, engine::Vec2 hintEnd) {
    return {.image = "Cotton_scissor.png",
            .shadow = "Panel_Cotton_Scissor_Shadow.png",
            .shadowOffset = {90, 15},
            .cap = Cap::Tip,
            .capImage = tipImage,
            .follows = followIn({0}),
            .tip = tip,
            .hintEnd = hintEnd};
}

}  // namespace drag_tool
