/*
 * Builds the half-second moves and scales that the tool steps share, with the easing rate from the
 * header. The two zoom functions take over the body layer and start the action themselves; the
 * other three only build an action, which does nothing until the caller runs it or puts it in a
 * sequence.
 */
#include "PanelTool/Motions.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"

namespace panel_tool {

void zoomIn(engine::Node* zoomLayer, engine::Vec2 anchor, float scale, float dx) {
    zoomLayer->stopAllActions();
    zoomLayer->setAnchorPoint(anchor);
    engine::FiniteAction* grow = engine::EaseIn::create(engine::ScaleTo::create(0.5f, scale), kEaseRate);
    // With dx 0 no move is added, so the layer stays wherever it was, even where the stop above
    // cut an earlier move short.
    if (dx == 0) {
        zoomLayer->runAction(grow);
        return;
    }
    zoomLayer->runAction(engine::Spawn::create(grow, engine::MoveTo::create(0.5f, {dx, 0})));
}

void zoomBack(engine::Node* zoomLayer, engine::Vec2 anchor, bool moveBack) {
    zoomLayer->stopAllActions();
    zoomLayer->setAnchorPoint(anchor);
    engine::FiniteAction* shrink = engine::EaseOut::create(engine::ScaleTo::create(0.5f, 1.0f), kEaseRate);
    if (!moveBack) {
        zoomLayer->runAction(shrink);
        return;
    }
    zoomLayer->runAction(engine::Spawn::create(shrink, engine::MoveTo::create(0.5f, {0, 0})));
}

engine::FiniteAction* pulse(float peak, float rest) {
    return engine::Sequence::create(engine::ScaleTo::create(0.25f, peak), engine::ScaleTo::create(0.25f, rest));
}

engine::FiniteAction* homeTo(engine::Vec2 home, float scale) {
    return engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, home)),
                                 engine::ScaleTo::create(0.5f, scale));
}

engine::FiniteAction* bounce() {
    return engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.8f), engine::ScaleTo::create(0.2f, 1.0f));
}

}  // namespace panel_tool
