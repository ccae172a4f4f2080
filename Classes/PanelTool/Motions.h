// The motions every panel-tool level repeats: the body's zoom in and back,
// a tool's pulse, its way home, and the shared easing rate.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class FiniteAction;
class Node;
}  // namespace engine

namespace panel_tool {

inline constexpr float kEaseRate = 0.5f;

// Stops the body layer, sets its zoom centre, then scales to `scale` in 0.5 s
// (ease-in) and, when `dx` is not 0, moves to (dx, 0) alongside.
void zoomIn(engine::Node* zoomLayer, engine::Vec2 anchor, float scale, float dx = 0);
// Stops, sets the zoom centre, scales back to 1.0 in 0.5 s (ease-out) and,
// when asked, moves back to (0, 0) alongside.
void zoomBack(engine::Node* zoomLayer, engine::Vec2 anchor, bool moveBack = false);
// Scale to `peak` in 0.25 s, then to `rest` in 0.25 s.
engine::FiniteAction* pulse(float peak = 1.1f, float rest = 1.0f);
// A tray tool's way home: a 0.5 s move with back-out beside a 0.5 s scale.
engine::FiniteAction* homeTo(engine::Vec2 home, float scale = 1.0f);
// The bounce of a choice-layer button: 0.2 s to 0.8, 0.2 s back to 1.0.
engine::FiniteAction* bounce();

}  // namespace panel_tool
