/*
 * Makes and removes guide arrows by tag alone. The caller owns the counter, which setAero
 * advances, and the removal functions only read it, so tags are not reused while the caller leaves
 * it growing.
 */
#include "PanelTool/GuideArrows.h"

#include "LevelKit.h"
#include "GameGlobals.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

engine::Sprite* setAero(engine::Vec2 position, float scale, int angle, engine::Node* parent, int& arrowTag) {
    engine::Sprite* arrow = level_kit::makeSprite(kArrowPicture);
    // The screen factor scales the size but not the 0.1 pulse: with scale 0.8 and factor 1 the
    // arrow swings between 0.7 and 0.8.
    const float s = scale * screenFactorX();
    arrow->setScale(s);
    arrow->setPosition(position);
    parent->addChild(arrow, 500);
    arrow->setAnchorPoint({0, 0.5f});
    arrow->setRotation(static_cast<float>(angle));
    arrow->setTag(arrowTag++);
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, s - 0.1f), engine::ScaleTo::create(0.3f, s))));
    return arrow;
}

void removeArrow(engine::Node* parent, int tag) {
    if (engine::Node* arrow = parent->getChildByTag(tag)) arrow->removeFromParent();
}

void clearArrows(engine::Node* parent, int arrowTag) {
    // Arrows removed earlier leave gaps in the range, which removeArrow skips.
    for (int tag = kFirstArrowTag; tag < arrowTag; ++tag) removeArrow(parent, tag);
}

}  // namespace panel_tool
