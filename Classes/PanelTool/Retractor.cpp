/*
 * Takes the chest retractor from its drop in the cut through four opening taps and, later, four
 * closing ones. A single count, reached through a pointer in the parts, rises from 0 to 4 and
 * falls back, and picks the pictures, the bar's fill and the next hint. The current tool number
 * decides which taps are let through: setRetractor starts the opening mode, awaitClosingTaps the
 * closing one, and the last tap of each clears it to 0.
 */
#include "PanelTool/Retractor.h"

#include "HintAnimation.h"
#include "LevelKit.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

namespace {

void picture(const RetractorParts& parts, const RetractorRules& rules) {
    // The body's pictures are numbered one ahead of the chest's: at count 2 the chest shows number
    // 2 and the retractor number 3.
    parts.cover->setTexture(level_kit::numbered(rules.coverLook, *parts.count));
    parts.body->setTexture(level_kit::numbered(rules.bodyLook, *parts.count + 1));
}

void moveHint(const Stage& stage, const RetractorRules& rules, int count) {
    // There are only three points, so counts 0 and 4 must be turned back before the index is
    // taken. While closing, the counts 3, 2, 1 use the same points in reverse.
    if (!rules.movesHint || count < 1 || count > 3) return;
    stage.hint->HideHint();
    stage.hint->BlinkHint(rules.nextTaps[count - 1]);
}

void run(const std::function<void()>& hook) {
    // Hooks are optional, and calling an empty std::function would throw.
    if (hook) hook();
}

}  // namespace

void bringBarIn(const RetractorParts& parts, const RetractorRules& rules) {
    parts.frame->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, rules.frameIn)));
    parts.bar->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, rules.barIn)));
}

void sendBarAway(const RetractorParts& parts, const RetractorRules& rules) {
    parts.frame->runAction(afterDelay(1, engine::EaseBackOut::create(engine::MoveTo::create(0.5f, rules.frameOut))));
    parts.bar->runAction(afterDelay(1, engine::EaseBackOut::create(engine::MoveTo::create(0.5f, rules.barOut))));
}

// The count is not set here: closing taps go down from where the opening left it, and are refused
// once it is 0.
void awaitClosingTaps(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules,
                      const std::function<void()>& opened) {
    *stage.currentTool = kClosingTaps;
    stage.touchOn();
    run(opened);
    parts.bar->setPercentage(0);
    bringBarIn(parts, rules);
}

bool setRetractor(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules) {
    if (!meets(stage.layerDummy, parts.body)) return false;
    *stage.currentTool = kOpeningTaps;
    stage.touchOff();
    stage.hint->HideHint();
    stage.hint->BlinkHint(rules.tapHere);
    bringBarIn(parts, rules);
    level_kit::playEffect("open it up.mp3");
    parts.tool->stopAllActions();
    // Turning in and the small pulse take 0.3 + 0.1 + 0.1 = 0.5 s, just the delay after which the
    // body's retractor is shown, so one takes the other's place.
    parts.tool->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, rules.setAt), engine::RotateTo::create(0.3f, -20)),
        engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f), engine::Hide::create(),
        engine::Place::create({10000, 100000})));
    parts.body->stopAllActions();
    // The gate shut above opens only here, so no tap can count before the retractor is in view.
    parts.body->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create(), stage.callTouchOn()));
    stage.stepBurst(parts.body->getPosition(), 0.5f);
    return true;
}

bool openingTap(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules, const RetractorHooks& hooks) {
    int& count = *parts.count;
    if (*stage.currentTool != kOpeningTaps || !holds(parts.body, *stage.zoomPoint) || count > 3) return false;
    ++count;
    parts.bar->setPercentage(count * 25.0f);
    level_kit::playEffect("Skin pull With Claw.mp3");
    parts.line->setVisible(false);
    picture(parts, rules);
    if (count == 1) run(hooks.firstOpening);
    moveHint(stage, rules, count);
    // True means the tap was used, not that the chest is open yet.
    if (count != 4) return true;
    *stage.nextStep = rules.openedStep;
    *stage.currentTool = 0;
    stage.hint->HideHint();
    stage.changePanelTool();
    stage.stepBurst(parts.body->getPosition(), 0);
    sendBarAway(parts, rules);
    run(hooks.opened);
    return true;
}

bool closingTap(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules, const RetractorHooks& hooks) {
    int& count = *parts.count;
    if (*stage.currentTool != kClosingTaps || !holds(parts.body, *stage.zoomPoint) || count <= 0) return false;
    --count;
    if (rules.clearsBarFirst) parts.bar->setPercentage(0);
    // The bar fills again as the count falls: the first closing tap leaves 3, which gives 100 - 75
    // = 25.
    parts.bar->setPercentage(100 - count * 25.0f);
    picture(parts, rules);
    run(hooks.closingTap);
    moveHint(stage, rules, count);
    level_kit::playEffect("Skin pull With Claw.mp3");
    if (count != 0) return true;
    *stage.currentTool = 0;
    run(hooks.closed);
    stage.hint->HideHint();
    parts.line->setVisible(true);
    *stage.nextStep = rules.closedStep;
    parts.body->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveBy::create(1, {768, 0})),
                                                   engine::DelayTime::create(0.5f), stage.callChangePanelTool()));
    stage.stepBurst(parts.body->getPosition(), 0);
    sendBarAway(parts, rules);
    return true;
}

}  // namespace panel_tool
