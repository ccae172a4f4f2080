#include "HintAnimation.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

HintAnimation* HintAnimation::create() { return engine::createAndInit<HintAnimation>(); }
HintAnimation::~HintAnimation() = default;
bool HintAnimation::init() { return engine::Layer::init(); }
void HintAnimation::OneWayHintAnimation(float, float, float, float, float, int, int) {}
void HintAnimation::HideHint() {}
void HintAnimation::BlinkHint(engine::Vec2) {}
void HintAnimation::BlinkHint(engine::Vec2, float) {}
void HintAnimation::RoundHint1(engine::Vec2, float, float) {}
void HintAnimation::HideRoundHint1() {}
void HintAnimation::HideRoundHint() {}
void HintAnimation::ShowTapHintArrow(engine::Vec2, float, float) {}
void HintAnimation::HideArrowHint() {}
