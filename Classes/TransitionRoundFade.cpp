/*
 * Runs a scene change as one action sequence on a round mask above the scenes: shrink, swap, grow,
 * finish.
 */
#include "TransitionRoundFade.h"

#include "RoundMaskSprite.h"

#include "engine/actions/CallFunc.h"
#include "engine/core/Log.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

TransitionRoundFade* TransitionRoundFade::create(float duration, engine::Scene* scene) {
    auto* transition = new TransitionRoundFade();
    if (!transition->initWithDuration(duration, scene)) {
        // Nothing to fade to: replacing the running scene with null changes nothing.
        engine::log("TransitionRoundFade: no scene to fade to");
        // The object is not yet in the autorelease pool, so a failed one is deleted by hand.
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

TransitionRoundFade::~TransitionRoundFade() = default;

void TransitionRoundFade::onEnter() {
    engine::TransitionScene::onEnter();

    engine::Size win = engine::SceneManager::getInstance().getWinSize();
    engine::Sprite* roundMask = RoundMaskSprite::create(kMaskPicture);
    roundMask->setPosition(win.width / 2, win.height / 2);
    roundMask->setScale(kOpenScale);
    // The new scene stays hidden through the closing half; hideOutShowIn swaps the two once the
    // mask is down to scale 1.
    inScene_->setVisible(false);
    addChild(roundMask, 2, kRoundMaskTag);

    // A duration of 1 s gives 0.5 s of closing and 0.5 s of opening.
    float half = duration_ / 2;
    roundMask->runAction(engine::Sequence::create(
        engine::ScaleTo::create(half, 1.0f), engine::CallFunc::create([this] { hideOutShowIn(); }),
        engine::ScaleTo::create(half, kOpenScale), engine::CallFunc::create([this] { finish(); })));
}

void TransitionRoundFade::onExit() {
    engine::TransitionScene::onExit();
    // The tag finds the mask again, as no member keeps it.
    removeChildByTag(kRoundMaskTag, false);
}
