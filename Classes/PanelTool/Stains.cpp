/*
 * Works the two halves of a stain step: one touch of the stain sets off the whole timed pour,
 * while rubbing wears the stain away a little with each call. Both return false and change nothing
 * while the boxes stay apart. On finishing, each clears the current tool, shuts the gate and sets
 * the next step, and the tool's own action sequence ends by starting the tray change.
 */
#include "PanelTool/Stains.h"

#include <cstdint>

#include "HintAnimation.h"
#include "LevelKit.h"
#include "LocalZOrderAction.h"
#include "PanelTool/Motions.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

void startPour(engine::ParticleSystem* pour) {
    pour->resetSystem();
    level_kit::playEffect("liquid Drop.mp3");
}

void stopPour(engine::ParticleSystem* pour) {
    pour->stopSystem();
    pour->setVisible(false);
}

bool pour(const Stage& stage, const PourParts& parts, const PourRules& rules) {
    if (!meets(rules.byTip ? stage.layerDummy : parts.bottle, parts.stain)) return false;
    *stage.currentTool = 0;
    if (rules.raisesHint) stage.raiseHint();
    stage.touchOff();
    stage.hint->HideHint();
    *stage.nextStep = rules.nextStep;

    // The bottle is tilted by 0.5 s, pours until 2.0 s and is home at 2.5 s. Beside it the stain
    // shows at 0.7 s and has grown by 2.2 s, when the burst comes, and the cap jumps at 2.0 s to
    // land with the bottle.
    std::vector<engine::FiniteAction*> way = {
        engine::Spawn::create(engine::RotateTo::create(0.5f, -90), engine::MoveTo::create(0.5f, rules.tilt)),
        engine::CallFunc::create(parts.start), engine::MoveTo::create(1.5f, rules.drip),
        engine::CallFunc::create(parts.stop),
        engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, parts.home)),
                              engine::ScaleTo::create(0.5f, 1), engine::RotateTo::create(0.5f, 0))};
    if (rules.trayWait > 0) way.push_back(engine::DelayTime::create(rules.trayWait));
    way.push_back(stage.callChangePanelTool());
    parts.bottle->stopAllActions();
    parts.bottle->runAction(engine::Sequence::create(way));

    parts.stain->stopAllActions();
    parts.stain->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::Show::create(),
                                                    engine::ScaleTo::create(1.5f, rules.stainSize)));
    stage.stepBurst(parts.stain->getPosition(), 2.2f);
    // The cap is not stopped: it still lands from its jump off the bottle.
    parts.cap->runAction(engine::Sequence::create(engine::DelayTime::create(2),
                                                  engine::JumpTo::create(0.5f, parts.capHome, 250, 1),
                                                  LocalZOrderAction::create(1)));
    return true;
}

bool rub(const Stage& stage, const RubParts& parts, const RubRules& rules) {
    engine::Sprite* stain = parts.stain;
    HintAnimation* hint = stage.hint;
    if (!meets(stage.layerDummy, stain)) return false;
    // A stain at 255 loses 2 a call, so 88 calls bring it to 79 and the next one that meets it
    // finishes the step.
    if (stain->getOpacity() > 80) {
        hint->HideRoundHint1();
        stain->setOpacity(static_cast<std::uint8_t>(stain->getOpacity() - 2));
        hint->HideHint();
        // The limit keeps the sum at 252 or less, so the cast to a byte cannot wrap; the fade at
        // the end brings the soak to 255.
        if (parts.soak->getOpacity() <= 249) parts.soak->setOpacity(static_cast<std::uint8_t>(parts.soak->getOpacity() + 3));
        // Waiting for the stain to be idle keeps growths from piling up when moves come quickly.
        // From 0.5 it takes 17 steps of 0.03 to pass 1.0 and stop.
        if (idle(stain) && stain->getScaleY() < 1.0f) {
            stain->runAction(engine::ScaleTo::create(0.2f, stain->getScaleX() + 0.03f, stain->getScaleY() + 0.03f));
            level_kit::playEffect("cotton rub.mp3");
        }
        return false;
    }
    *stage.currentTool = 0;
    stage.touchOff();
    hint->HideHint();
    hint->HideRoundHint1();
    *stage.nextStep = rules.nextStep;
    zoomBack(stage.zoomLayer, {0.5f, 0.5f});
    stain->stopAllActions();
    stain->runAction(engine::FadeTo::create(0.5f, 0));
    parts.soak->runAction(engine::FadeTo::create(0.5f, 255));
    homeThenChange(stage, parts.cotton, parts.home);
    showAfter(parts.shadow, 0.5f);
    stage.stepBurst(stain->getPosition(), rules.burstAfter);
    return true;
}

}  // namespace panel_tool
