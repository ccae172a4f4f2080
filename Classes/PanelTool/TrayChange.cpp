/*
 * Moves the body and tray layers at a level's start, between steps and at its end. A tray change
 * is one action sequence on the tray layer, so stopping that layer's actions also drops a
 * replacement or gate opening still to come. The level's end does stop them, and opens touch
 * itself.
 */
#include "PanelTool/TrayChange.h"

#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/Motions.h"
#include "ParticleSetup.h"
#include "PanelTool/InputGate.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Scene.h"

namespace panel_tool {

// With a slide-out of 0.5 s, `replace` runs at 1.0 s and `open` at 1.5 s.
engine::FiniteAction* trayChange(float slideOutSeconds, std::function<void()> replace, std::function<void()> open) {
    return engine::Sequence::create(
        engine::Spawn::create(engine::EaseBackIn::create(engine::MoveTo::create(slideOutSeconds, {768, 0})),
                              SoundAction::create(kTraySound, 0.16f, 0)),
        engine::DelayTime::create(0.5f), engine::CallFunc::create(std::move(replace)),
        engine::Spawn::create(engine::MoveTo::create(0.5f, {0, 0}),
                              engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                       SoundAction::create(kTraySound, 0.16f, 0))),
        engine::CallFunc::create(std::move(open)));
}

void changeTray(const Stage& stage, const LevelRules& rules, std::function<void()> replace) {
    stage.touchOff();
    // The callback keeps the gate alone, as it runs after this call and its stage reference are
    // gone.
    stage.panelLayer->runAction(trayChange(rules.traySlideOut, std::move(replace), [gate = stage.gate] { gate->on(); }));
}

void enterLevel(const Stage& stage, const LevelRules& rules) {
    stage.zoomLayer->setScale(1.4f);
    stage.zoomLayer->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::ScaleTo::create(1.5f, 1.0f), kEaseRate), stage.callTouchOn()));
    const Hint& h = rules.firstHint;
    stage.hint->OneWayHintAnimation(1.5f, h.from.x, h.from.y, h.to.x, h.to.y, 25555, 1);
}

void endLevel(const Stage& stage, const LevelRules& rules, SettingPanel* homeButton) {
    if (rules.closingVoiceOver) level_kit::playEffect(rules.closingVoiceOver);
    // Stopped before the move, or a running slide would set the position again.
    stage.panelLayer->stopAllActions();
    stage.panelLayer->setPosition(10000, 100000);
    homeButton->OpenSettingPanel();
    // A completion burst ignores this point and takes the window's middle.
    stage.particles->ResetParticle(true, {384, 512}, 0, true);
    stage.touchOn();
}

}  // namespace panel_tool
