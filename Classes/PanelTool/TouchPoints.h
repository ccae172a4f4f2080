// A touch in the three spaces a panel-tool level tests in: the level layer's,
// the tray's and the body's. Each handler takes them afresh before anything.
#pragma once

#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

namespace panel_tool {

struct TouchPoints {
    engine::Vec2 level, panel, zoom;
};

inline TouchPoints touchPointsOf(const engine::Touch* touch, const engine::Node* level, const engine::Node* panel,
                                 const engine::Node* zoom) {
    const engine::Vec2 gl = touch->getLocationInView();
    return {level->convertToNodeSpace(gl), panel->convertToNodeSpace(gl), zoom->convertToNodeSpace(gl)};
}

}  // namespace panel_tool
