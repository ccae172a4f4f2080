/*
 * Builds the chest nodes as children of the body and writes each pointer through the references
 * and spans in ChestMarks, so the caller's own fields are filled while the nodes are made. The
 * look each node starts with doubles as its progress state: later steps read a segment's opacity
 * and a pin's visibility to tell what is done. Positions are in the body's coordinates.
 */
#include "PanelTool/Chest.h"

#include "LevelKit.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

namespace {

// Top first, which the incision relies on when it takes the first three as the upper segments.
// Each place is a segment's bottom end, because buildChest anchors it there.
constexpr engine::Vec2 kLinePlaces[kMarkCount] = {{378, 743}, {378, 659}, {378, 574}, {378, 492}, {378, 407}, {378, 323}};
constexpr engine::Vec2 kPinPlaces[kPinCount] = {{384, 743}, {388, 680}, {385, 622}, {384, 570},
                                                {378, 525}, {377, 482}, {376, 439}, {376, 393}};

engine::Sprite* stain(engine::Node* body, const char* file, engine::Vec2 at) {
    engine::Sprite* s = level_kit::addSprite(body, file, at);
    s->setScale(0.1f);
    s->setVisible(false);
    return s;
}

}  // namespace

void buildChest(engine::Node* body, const ChestMarks& marks, int tipZ) {
    using level_kit::addSprite;
    marks.cutPoint = addSprite(body, "ChestPoint.png", {378, 809});
    marks.cutPoint->setScale(0.5f);
    marks.cutPoint->setVisible(false);
    marks.tip = addSprite(body, "MovePoint.png", {378, 763}, tipZ);
    marks.tip->setVisible(false);
    // Lines and pins are built in turns at one spot, then sent to their places.
    for (int i = 0; i < kPinCount; ++i) {
        // There are two more pins than segments, so i = 6 and 7 make a pin only; without this test
        // they would index past the six-entry span.
        if (i < kMarkCount) {
            marks.lines[i] = addSprite(body, "DrawLine2.png", {378, 532});
            marks.lines[i]->setAnchorPoint({0.5f, 0});
            // Zero opacity, not setVisible(false), is what lineDrawn reads as "not yet marked".
            marks.lines[i]->setOpacity(0);
        }
        marks.pins[i] = addSprite(body, "Pin.png", {378, 532});
        marks.pins[i]->setVisible(false);
    }
    for (int i = 0; i < kMarkCount; ++i) marks.lines[i]->setPosition(kLinePlaces[i]);
    for (int i = 0; i < kPinCount; ++i) marks.pins[i]->setPosition(kPinPlaces[i]);
    // Midpoint y 1 with a rate of {0, 1} makes the bar fill downward from its top at full width.
    marks.line = level_kit::addBar(body, "Chest_Line.png", {378, 562}, {0.5f, 1}, {0, 1});
    marks.iodineStain = stain(body, "P5_ChestLiquid1.png", {382, 519});
    marks.gelStain = stain(body, "P5_ChestLiquid2.png", {382, 540});
}

}  // namespace panel_tool
