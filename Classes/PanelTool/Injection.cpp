/*
 * Carries the injection from the alarm to the tool change. The tap mode in currentTool marks the
 * stage: dropSyringe sets it to 0 and opens the choice, loadSyringe sets it to 2, and
 * giveInjection sets it back to 0 so the tap is not taken twice. The syringe, site and alarm are
 * shared by these steps, so each one stops a node's running actions before giving it new ones.
 */
#include "PanelTool/Injection.h"

#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/ChoiceLayer.h"
#include "PanelTool/Motions.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

engine::Sprite* raiseAlarm(engine::Node* level) {
    engine::Sprite* alarm = level_kit::addSprite(level, "Screen_Red.png", {384, 512}, 50);
    // 2000 blinks of 0.6 s last 1200 s, or 20 minutes, so the alarm is bounded, not endless.
    alarm->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::FadeTo::create(0.3f, 100), engine::FadeTo::create(0.3f, 255)), 2000));
    return alarm;
}

bool dropSyringe(const Stage& stage, const InjectionParts& parts, const InjectionRules& rules,
                 const std::function<void()>& openChoice) {
    engine::Sprite* tip = stage.layerDummy;
    if (!meets(tip, parts.site) && !meets(tip, stage.hint->hand)) return false;
    *stage.currentTool = 0;
    tip->setScale(1);
    openChoice();
    parts.syringe->stopAllActions();
    // Hiding and the far-off placing come after the jump in one sequence. If the player confirms
    // sooner, loadSyringe cuts the sequence short and does its own hiding and placing.
    parts.syringe->runAction(engine::Sequence::create(
        engine::JumpTo::create(rules.jumpSeconds, rules.loadedAt, 300, 1), engine::Hide::create(),
        engine::Place::create({10000, 100000})));
    parts.site->runAction(afterDelay(rules.siteShowsAfter, engine::Show::create()));
    stage.hint->HideHint();
    stage.stepBurst(parts.site->getPosition(), 0.5f);
    return true;
}

void loadSyringe(const Stage& stage, const InjectionParts& parts, const InjectionRules& rules, int choice) {
    *stage.currentTool = 2;
    // Must come before the placing below: a leftover drop sequence would carry the syringe on and
    // finally put it at {10000, 100000}.
    parts.syringe->stopAllActions();
    parts.syringe->setVisible(false);
    parts.syringe->setPosition(rules.loadedAt);
    parts.syringe->setTexture(level_kit::numbered(rules.usedLook, choice));
}

void confirmInjection(const Stage& stage, ChoiceLayer& layer, int& selectionMode, const InjectionParts& parts,
                      const InjectionRules& rules, int choice, engine::Vec2 hintFrom, engine::Vec2 hintTo) {
    selectionMode = 0;
    layer.park();
    stage.hint->HideHint();
    stage.hint->OneWayHintAnimation(0, hintFrom.x, hintFrom.y, hintTo.x, hintTo.y, 10000, 1);
    // Loading comes last and turns on tap mode 2, so a tap on the site counts only once the layer
    // is parked.
    loadSyringe(stage, parts, rules, choice);
}

void giveInjection(const Stage& stage, const InjectionParts& parts, const InjectionRules& rules, int choice) {
    *stage.currentTool = 0;
    level_kit::playEffect("tap button.mp3");
    *stage.nextStep = rules.nextStep;
    stage.touchOff();
    stage.hint->HideHint();
    engine::Sprite* site = parts.site;
    site->stopAllActions();
    // The used look stays on the site for one second, the same delay after which the syringe
    // starts home. Otherwise the site vanishes at once.
    if (rules.siteShowsUsed) {
        site->setTexture(level_kit::numbered(rules.usedLook, choice));
        site->runAction(afterDelay(1, engine::Hide::create()));
    } else {
        site->setVisible(false);
    }
    engine::Sprite* syringe = parts.syringe;
    // With a return point the syringe appears there now, waits a second and flies home. Without
    // one it is put at home still hidden, and the Show added below reveals it after that second.
    if (rules.comesBackFrom) {
        syringe->stopAllActions();
        syringe->setVisible(true);
    }
    syringe->setPosition(rules.comesBackFrom.value_or(parts.home));
    stage.stepBurst(site->getPosition(), 0);
    level_kit::playEffect("Injection.mp3");
    // The blinking has to stop first, or it would keep driving the opacity against this fade.
    parts.alarm->stopAllActions();
    parts.alarm->runAction(engine::FadeTo::create(rules.alarmFadeSeconds, 0));
    engine::AudioPlayer::getInstance().stopEffect(*parts.siren);
    *parts.siren = 0;

    std::vector<engine::FiniteAction*> way = {engine::DelayTime::create(1)};
    if (!rules.comesBackFrom) way.push_back(engine::Show::create());
    // The tool change is called half a second after the syringe is home, and the optional Hide
    // follows it so the syringe stays in view until then.
    way.insert(way.end(), {homeTo(parts.home), engine::DelayTime::create(0.5f), stage.callChangePanelTool()});
    if (rules.hidesAfterChange) way.push_back(engine::Hide::create());
    syringe->stopAllActions();
    syringe->runAction(engine::Sequence::create(way));
    showAfter(parts.shadow, rules.shadowAfter);
    stage.zoomLayer->stopAllActions();
    // After a one-second wait the zoom layer returns to scale 1 and the origin together, so the
    // view is back to normal at 1.5 s.
    stage.zoomLayer->runAction(afterDelay(
        1, engine::Spawn::create(engine::EaseOut::create(engine::ScaleTo::create(0.5f, 1), kEaseRate),
                                 engine::MoveTo::create(0.5f, {0, 0}))));
}

}  // namespace panel_tool
