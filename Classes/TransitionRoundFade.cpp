#include "TransitionRoundFade.h"

TransitionRoundFade* TransitionRoundFade::create(float duration, engine::Scene* scene) {
    auto* t = new TransitionRoundFade();
    t->initWithDuration(duration, scene);
    t->autorelease();
    return t;
}

TransitionRoundFade::~TransitionRoundFade() = default;

void TransitionRoundFade::onEnter() { engine::TransitionScene::onEnter(); }

void TransitionRoundFade::onExit() { engine::TransitionScene::onExit(); }
