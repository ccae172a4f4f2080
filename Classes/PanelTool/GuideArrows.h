// Pulsing guide arrows. The level keeps no list of them: each arrow carries
// the tag the level's counter held when it was made, and the counter only
// grows, so the last n arrows made hold the tags counter - n .. counter - 1.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace panel_tool {

inline constexpr int kFirstArrowTag = 500;
inline constexpr const char* kArrowPicture = "Arow.png";

// "Arow.png" at `position` of `parent` (z 500), based at its left middle and
// turned `angle` degrees, pulsing forever between scale and scale - 0.1; it
// takes the tag `arrowTag`, which then grows by one.
engine::Sprite* setAero(engine::Vec2 position, float scale, int angle, engine::Node* parent, int& arrowTag);
// Removes the parent's child with that tag, if it has one.
void removeArrow(engine::Node* parent, int tag);
// Removes every arrow of the parent made so far (tags 500 .. arrowTag - 1).
void clearArrows(engine::Node* parent, int arrowTag);

}  // namespace panel_tool
