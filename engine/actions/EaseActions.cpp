/*
 * Wraps a finite action and bends the progress it receives. The wrapper takes over the inner
 * action's duration and is the one being timed; the inner action is started, stopped and abandoned
 * along with it, but moves only through update with the curved value. clone and reverse build a
 * new inner action first and wrap that, so an inner action without a reverse leaves the wrapper
 * without one too.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"

namespace engine {

using actions_detail::cloneFinite;
using actions_detail::reverseFinite;

namespace {
// Also turns away NaN and infinity; a rate of 0 would leave 1/rate undefined for the out curve.
bool validRate(float rate) { return std::isfinite(rate) && rate > 0; }
}  // namespace

bool EaseAction::initWithAction(FiniteAction* inner, EaseCurve curve, double rate) {
    if (!inner) return false;
    inner_ = inner;
    curve_ = curve;
    rate_ = rate;
    // The exact duration is copied once here, so the inner action's length should be settled
    // before it is wrapped.
    duration_ = inner->getExactDuration();
    return true;
}

void EaseAction::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    inner_->stop();
    TimedAction::stop();
}

void EaseAction::abandon() {
    inner_->abandon();
    TimedAction::abandon();
}

// The back curves leave the range 0 to 1, so an inner action must cope with progress below 0 or
// above 1.
void EaseAction::update(double t) { inner_->update(easing::apply(curve_, t, rate_)); }

// ---- with a rate ----

EaseIn* EaseIn::create(FiniteAction* inner, float rate) { return createAndInit<EaseIn>(inner, rate); }
bool EaseIn::init(FiniteAction* inner, float rate) {
    return validRate(rate) && initWithAction(inner, EaseCurve::In, rate);
}
// rate_ was given as a float, so casting it back loses nothing.
EaseIn* EaseIn::clone() const { return create(cloneFinite(inner_.get()), static_cast<float>(rate_)); }
// Keeps the same curve over the reversed inner action, so the way back also starts slowly for
// rates above 1: at rate 2, half the time covers a quarter of the progress in either direction.
Action* EaseIn::reverse() const { return create(reverseFinite(inner_.get()), static_cast<float>(rate_)); }

EaseOut* EaseOut::create(FiniteAction* inner, float rate) { return createAndInit<EaseOut>(inner, rate); }
bool EaseOut::init(FiniteAction* inner, float rate) {
    return validRate(rate) && initWithAction(inner, EaseCurve::Out, rate);
}
EaseOut* EaseOut::clone() const { return create(cloneFinite(inner_.get()), static_cast<float>(rate_)); }
Action* EaseOut::reverse() const { return create(reverseFinite(inner_.get()), static_cast<float>(rate_)); }

EaseInOut* EaseInOut::create(FiniteAction* inner, float rate) { return createAndInit<EaseInOut>(inner, rate); }
bool EaseInOut::init(FiniteAction* inner, float rate) {
    return validRate(rate) && initWithAction(inner, EaseCurve::InOut, rate);
}
EaseInOut* EaseInOut::clone() const { return create(cloneFinite(inner_.get()), static_cast<float>(rate_)); }
Action* EaseInOut::reverse() const { return create(reverseFinite(inner_.get()), static_cast<float>(rate_)); }

// ---- fixed curves ----

EaseBackIn* EaseBackIn::create(FiniteAction* inner) { return createAndInit<EaseBackIn>(inner); }
// The fixed curves are created without a rate, so 0 is stored and getRate returns it.
bool EaseBackIn::init(FiniteAction* inner) { return initWithAction(inner, EaseCurve::BackIn, 0); }
EaseBackIn* EaseBackIn::clone() const { return create(cloneFinite(inner_.get())); }
Action* EaseBackIn::reverse() const { return EaseBackOut::create(reverseFinite(inner_.get())); }

EaseBackOut* EaseBackOut::create(FiniteAction* inner) { return createAndInit<EaseBackOut>(inner); }
bool EaseBackOut::init(FiniteAction* inner) { return initWithAction(inner, EaseCurve::BackOut, 0); }
EaseBackOut* EaseBackOut::clone() const { return create(cloneFinite(inner_.get())); }
// The two back curves reverse into each other, so reversing twice returns to the first kind.
Action* EaseBackOut::reverse() const { return EaseBackIn::create(reverseFinite(inner_.get())); }

EaseBounceOut* EaseBounceOut::create(FiniteAction* inner) { return createAndInit<EaseBounceOut>(inner); }
bool EaseBounceOut::init(FiniteAction* inner) { return initWithAction(inner, EaseCurve::BounceOut, 0); }
EaseBounceOut* EaseBounceOut::clone() const { return create(cloneFinite(inner_.get())); }
// Stays a bounce-out, so the reversed action bounces at its own end too, not at its start.
Action* EaseBounceOut::reverse() const { return create(reverseFinite(inner_.get())); }

}  // namespace engine
