// Steps that work a row of hidden targets on the body one by one, in any
// order and over several drags: the marker's six dotted segments, and the
// pins the stapler (and the valve's needle) sets. Each pick-up puts a guide
// arrow on every target still to do, one tag a target done or not, so the
// arrow of target i out of n is the tag arrowTag - n + i.
#pragma once

#include <optional>
#include <span>

#include "PanelTool/Stage.h"
#include "PanelTool/ToolRules.h"

namespace engine {
class Sprite;
}

namespace panel_tool {

bool lineDrawn(const engine::Sprite* line);
bool pinSet(const engine::Sprite* pin);

// An arrow of scale 0.8 at each target, in order, taken away at once where
// the target is done.
void arrowsOnTargets(const Stage& stage, std::span<engine::Sprite* const> targets, int angle,
                     bool (*done)(const engine::Sprite*));

struct MarkingRules {
    int nextStep = 5;
    float burstAfter = 0.5f;
    bool hidesAfterChange = false;  // a marker of the level layer
    CapJump capBack{};              // the cap's jump back, turning upright, when the marking is done
};

struct MarkingParts {
    engine::Sprite* marker = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* cap = nullptr;
    std::span<engine::Sprite* const> lines{};
    engine::Vec2 home{}, burstAt{};
};

// Draws every segment the tip meets; true when all are drawn.
bool mark(const Stage& stage, const MarkingParts& parts, const MarkingRules& rules);

struct PinRules {
    enum class Reaction { Clicks, Wiggle };
    int nextStep = 13;
    std::optional<int> pinZ = 10;
    Reaction reaction = Reaction::Clicks;  // the stapler opens and shuts; the needle wiggles
    const char* sound = "Stapler Use.mp3";
    bool closesGate = false;  // else the gate stays open until the tray change shuts it
};

struct PinParts {
    engine::Sprite* tool = nullptr;
    engine::Sprite* shadow = nullptr;
    std::span<engine::Sprite* const> pins{};
    engine::Vec2 home{}, burstAt{};
};

// Sets every hidden pin the tip meets; true when all are set.
bool setPins(const Stage& stage, const PinParts& parts, const PinRules& rules);

}  // namespace panel_tool
