// The chest the transplant levels work on, as the level builds it: the cut
// point and the tool tip (both unseen), the six dotted segments (unseen
// until marked) and eight staple pins (hidden until set) down the middle,
// the empty cut line and the two stains, hidden and small until poured.
#pragma once

#include <span>

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace panel_tool {

inline constexpr int kMarkCount = 6;
inline constexpr int kPinCount = 8;

struct ChestMarks {
    engine::Sprite*& cutPoint;
    engine::Sprite*& tip;
    std::span<engine::Sprite*, kMarkCount> lines;
    std::span<engine::Sprite*, kPinCount> pins;
    engine::ProgressTimer*& line;
    engine::Sprite*& iodineStain;
    engine::Sprite*& gelStain;
};

// Builds them in the body layer in that order, the tip at z `tipZ`.
void buildChest(engine::Node* body, const ChestMarks& marks, int tipZ);

}  // namespace panel_tool
