/*
 * Takes an organ exchange from the scissors' drop to the plate, with the stage's current tool as
 * its state. The drop writes 201, the lift 203 and the plate 0; the tool table picks up only at 0,
 * so no tray tool can be taken in between. The scissors' and the plate's tests change nothing
 * until their condition is met, so they can run after each move.
 */
#include "PanelTool/Transplant.h"

#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Motions.h"
#include "PanelTool/ToolTable.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

namespace {

constexpr engine::Vec2 kPlateArrow{397, 55};
constexpr float kPlateBelowY = 130;

}  // namespace

bool setScissors(const Stage& stage, const ScissorParts& parts, const ScissorRules& rules) {
    if (!meets(stage.layerDummy, stage.hint->hand)) return false;
    *stage.currentTool = kSnipping;
    stage.raiseHint();
    stage.hint->HideHint();
    stage.hint->BlinkHint(rules.snipAt, 0.8f);
    stage.touchOff();
    engine::Sprite* body = parts.body;
    body->setVisible(false);
    if (rules.openAt) {
        body->setRotation(rules.openTurn);
        body->setPosition(*rules.openAt);
    }
    body->setTexture("Scissor_open.png");
    body->runAction(afterDelay(0.5f, engine::Show::create()));
    // Measured after the body's pair has taken its place: with that at (300, 500) and flyBelow 40,
    // the tray's pair flies to (300, 460).
    const engine::Vec2 to = rules.flyTo.value_or(body->getPosition() - engine::Vec2{0, rules.flyBelow});
    engine::FiniteAction* fly = engine::MoveTo::create(0.5f, to);
    if (rules.flyTurn) fly = engine::Spawn::create(fly, engine::RotateTo::create(0.5f, *rules.flyTurn));
    parts.tool->stopAllActions();
    // The flight lasts 0.5 s, as long as the body's pair waits to show, so one takes over from the
    // other.
    parts.tool->runAction(engine::Sequence::create(fly, engine::Hide::create(), stage.callTouchOn()));
    stage.stepBurst(body->getPosition(), 0.5f);
    return true;
}

void liftOut(const Stage& stage, const std::function<void()>& takeOut) {
    *stage.currentTool = kCarried;
    stage.hint->HideHint();
    setAero(kPlateArrow, 1.0f, -90, stage.panelLayer, *stage.arrowTag);
    takeOut();
    tapSound();
}

void showLifted(const Stage& stage, engine::Sprite* lifted, engine::Sprite* inChest, int z) {
    lifted->stopAllActions();
    stage.panelLayer->reorderChild(lifted, z);
    lifted->setVisible(true);
    inChest->setVisible(false);
    lifted->runAction(pulse());
    stage.hint->HideHint();
}

bool carryToPlate(const Stage& stage, engine::Sprite* lifted) {
    if (lifted->getPositionY() >= kPlateBelowY) return false;
    *stage.currentTool = 0;
    removeArrow(stage.panelLayer, *stage.arrowTag - 1);
    stage.touchOff();
    stage.hint->HideHint();
    *stage.nextStep = 9;
    level_kit::playEffect("put in plate.mp3");
    lifted->stopAllActions();
    // Moving takes 0.5 s and the rest 0.5 s, so the tray changes after 1.0 s, with nextStep
    // already 9.
    lifted->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.5f, {390, 140}), engine::ScaleTo::create(0.5f, 0.5f)),
        engine::DelayTime::create(0.5f), stage.callChangePanelTool()));
    stage.stepBurst(lifted->getPosition(), 0.5f);
    return true;
}

// The square runs from (297, 420) to (597, 720).
bool inNewOrganPlace(engine::Vec2 zoomPoint) { return engine::Rect(297, 420, 300, 300).containsPoint(zoomPoint); }

}  // namespace panel_tool
