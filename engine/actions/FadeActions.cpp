/*
 * Blends a node's opacity or colour from the value it has at start to a stored target value. init
 * keeps the duration and the target, startWithTarget reads the starting value, and update writes
 * the blend through channel, so a start has to come before the first update. FadeIn and FadeOut
 * are fades with the fixed targets 255 and 0, and each reverses into the other.
 */
#include "engine/actions/FadeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

namespace {
// Rounded and held in 0..255 (a back-eased fade overshoots).
std::uint8_t channel(double from, double to, double t) {
    if (t == 1.0) return static_cast<std::uint8_t>(to);
    double v = std::round(from + (to - from) * t);
    // The clamp has to come before the cast, because converting a double outside the range of
    // uint8_t is undefined. From 55 to 255 at t = 1.1 the sum is 275, which is held at 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}
}  // namespace

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return createAndInit<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, std::uint8_t opacity) {
    initWithDuration(duration);
    to_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(getDuration(), to_); }
FadeTo* FadeTo::reverse() const { return clone(); }

void FadeTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Read anew on each start, so a fade that is run again begins at the opacity the node has by
    // then.
    from_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (target_) target_->setOpacity(channel(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) { return createAndInit<FadeIn>(duration); }
bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }
FadeIn* FadeIn::clone() const { return create(getDuration()); }
// The return type is the common base FadeTo, since a FadeOut is not a FadeIn.
FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) { return createAndInit<FadeOut>(duration); }
bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }
FadeOut* FadeOut::clone() const { return create(getDuration()); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return createAndInit<TintTo>(duration, r, g, b);
}

bool TintTo::init(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    initWithDuration(duration);
    to_ = Color3B{r, g, b};
    return true;
}

TintTo* TintTo::clone() const { return create(getDuration(), to_.r, to_.g, to_.b); }
TintTo* TintTo::reverse() const { return clone(); }

void TintTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(double t) {
    if (!target_) return;
    // Each channel is rounded and clamped separately, so one that overshoots stops at its limit
    // while the others go on. Half way from 0 to 255 is 127.5, which becomes 128.
    target_->setColor(Color3B{channel(from_.r, to_.r, t), channel(from_.g, to_.g, t), channel(from_.b, to_.b, t)});
}

}  // namespace engine
