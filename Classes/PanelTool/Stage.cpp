/*
 * Carries out what a Stage offers the steps: it turns a touch into points, works the gate, the
 * hint overlay and the bursts, and wraps the gate and the tray change as actions. A Stage holds
 * pointers into its level, so these const methods still change the level's own numbers. The free
 * functions are the box tests and delayed actions the steps are built from.
 */
#include "PanelTool/Stage.h"

#include "HintAnimation.h"
#include "PanelTool/InputGate.h"
#include "PanelTool/Motions.h"
#include "ParticleSetup.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

void Stage::take(const engine::Touch* touch) const {
    const TouchPoints p = touchPointsOf(touch, level, panelLayer, zoomLayer);
    *touchPoint = p.level;
    *panelPoint = p.panel;
    *zoomPoint = p.zoom;
}

void Stage::emptyHand() const {
    // An empty hand (0) leaves the gate as it is, and the tap modes from 200 up outlive a release.
    if (*currentTool >= 1 && *currentTool <= 199 && *currentTool != 2) {
        *currentTool = 0;
        touchOff();
    }
}

void Stage::touchOn() const { gate->on(); }

void Stage::touchOff() const { gate->off(); }

void Stage::raiseHint() const { hint->setLocalZOrder(100); }

void Stage::lowerHint() const { hint->setLocalZOrder(1); }

void Stage::stepBurst(engine::Vec2 at, float delay) const { particles->ResetParticle(false, at, delay, true); }

engine::CallFunc* Stage::callTouchOn() const {
    // The lambda copies the gate pointer and not the Stage, so the action may outlast the Stage
    // but not the gate.
    return engine::CallFunc::create([gate = gate] { gate->on(); });
}

engine::CallFunc* Stage::callChangePanelTool() const {
    return engine::CallFunc::create([change = changePanelTool] { change(); });
}

bool meets(const engine::Node* a, const engine::Node* b) { return a->getBoundingBox().intersectsRect(b->getBoundingBox()); }

bool holds(const engine::Node* node, engine::Vec2 point) { return node->getBoundingBox().containsPoint(point); }

bool idle(const engine::Node* node) { return node->getNumberOfRunningActions() == 0; }

engine::FiniteAction* afterDelay(float seconds, engine::FiniteAction* action) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), action);
}

void showAfter(engine::Node* sprite, float seconds) {
    sprite->stopAllActions();
    sprite->runAction(afterDelay(seconds, engine::Show::create()));
}

void homeThenChange(const Stage& stage, engine::Node* tool, engine::Vec2 home, engine::FiniteAction* then) {
    std::vector<engine::FiniteAction*> way = {homeTo(home), engine::DelayTime::create(0.5f), stage.callChangePanelTool()};
    if (then) way.push_back(then);
    tool->stopAllActions();
    tool->runAction(engine::Sequence::create(way));
}

}  // namespace panel_tool
