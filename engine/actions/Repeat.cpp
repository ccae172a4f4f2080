/*
 * Runs an inner action over and over by turning time into a number of finished passes. Repeat has
 * a set length and is driven by progress through update, while RepeatForever is driven by step and
 * adds up the frame times itself. Both find the start of a pass by multiplying the pass count by
 * the inner duration, so rounding errors do not pile up from pass to pass. A call into the inner
 * action can end with target_ cleared, so the loops test it again before they go on.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/core/Log.h"

namespace engine {

using actions_detail::cloneFinite;
using actions_detail::reverseFinite;

// ---- Repeat ----

Repeat* Repeat::create(FiniteAction* inner, int times) { return createAndInit<Repeat>(inner, times); }

bool Repeat::init(FiniteAction* inner, int times) {
    if (!inner || times < 0) return false;
    inner_ = inner;
    times_ = times;
    // Multiplied in double from the exact inner duration, because update maps progress back to
    // time with this value. Zero times or a 0 s inner action makes the whole repeat 0 s long.
    duration_ = static_cast<double>(times_) * inner->getExactDuration();
    return true;
}

Repeat* Repeat::clone() const { return create(cloneFinite(inner_.get()), getTimes()); }
Repeat* Repeat::reverse() const { return create(reverseFinite(inner_.get()), getTimes()); }

void Repeat::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    passes_ = 0;
    innerRunning_ = false;
    if (times_ > 0) {
        innerRunning_ = true;
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        // Cleared before the call, so a stop that comes back here from inside the inner action
        // does not stop it a second time. abandon and the loop in update keep the same order.
        innerRunning_ = false;
        inner_->stop();
    }
    TimedAction::stop();
}

void Repeat::abandon() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->abandon();
    }
    TimedAction::abandon();
}

void Repeat::update(double t) {
    if (times_ == 0 || !target_) return;
    const double d = inner_->getExactDuration();
    const bool finishing = t >= 1.0;
    double time = 0;
    std::int64_t due = times_;  // passes that have ended by now
    // When finishing, or with a 0 s inner action that offers no length to divide by, due stays at
    // times_ and all remaining passes run now.
    if (!finishing && d > 0) {
        time = t * duration_;
        // With a 2 s inner action run 3 times, t = 0.75 gives time 4.5 and due 2, and the third
        // pass is then updated at 0.5 / 2 = 0.25. The tolerance lets a time just short of a border
        // count as having reached it.
        double ended = std::floor((time + kActionTimeTolerance) / d);
        // Limited to 0..times_ before the cast, since an easing curve can push t below 0.
        due = ended <= 0 ? 0 : ended >= static_cast<double>(times_) ? times_ : static_cast<std::int64_t>(ended);
    }
    std::int64_t run = 0;
    while (passes_ < due) {
        // Skipping needs more than one pass to be left, so the last due pass still gets its
        // update(1) and stop.
        if (++run == kMaxPassesPerFrame && passes_ < due - 1) {
            if (!skipLogged_) {
                skipLogged_ = true;
                logTagged("actions", "repeat: %lld passes in one frame, skipping to the last",
                          static_cast<long long>(due - passes_));
            }
            passes_ = due - 1;  // the inner action, just restarted, stands for that pass
        }
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
        inner_->update(1.0);
        if (!target_) return;
        innerRunning_ = false;
        inner_->stop();
        ++passes_;
        if (!target_) return;
        // The next pass starts at once even if no time is left for it, so between updates an
        // unfinished repeat has a running inner action for stop or abandon to reach.
        if (passes_ < times_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
    }
    if (passes_ < times_ && d > 0) {
        // Time within the tolerance of the pass's start is its start (see Sequence).
        double into = time - static_cast<double>(passes_) * d;
        // Finished passes are not undone. If an easing curve takes t back before the current pass,
        // the pass is held at its start; only in the first pass does a negative value reach the
        // inner action.
        if (passes_ > 0 && into < kActionTimeTolerance) into = 0;
        inner_->update(into / d);
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(FiniteAction* inner) { return createAndInit<RepeatForever>(inner); }

bool RepeatForever::init(FiniteAction* inner) {
    if (!inner) return false;
    inner_ = inner;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(cloneFinite(inner_.get())); }
RepeatForever* RepeatForever::reverse() const { return create(reverseFinite(inner_.get())); }

void RepeatForever::startWithTarget(Node* target) {
    ActionEndless::startWithTarget(target);
    elapsed_ = 0;
    passes_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::abandon() {
    inner_->abandon();
    ActionEndless::abandon();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const double d = inner_->getExactDuration();
    // Returning from here keeps a zero duration out of the divisions below.
    if (d <= 0) {
        inner_->update(1.0);
        if (!target_) return;
        ++passes_;
        inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    // With a 1 s inner action, no passes done and 2.5 s elapsed, two passes end in this step and
    // the third is updated at 0.5.
    double passTime = elapsed_ - static_cast<double>(passes_) * d;
    std::int64_t run = 0;
    while (passTime + kActionTimeTolerance >= d) {
        inner_->update(1.0);
        if (!target_) return;
        ++passes_;
        if (++run == kMaxPassesPerFrame) {
            auto due = static_cast<std::int64_t>(std::floor((elapsed_ + kActionTimeTolerance) / d));
            if (due > passes_) {
                if (!skipLogged_) {
                    skipLogged_ = true;
                    logTagged("actions", "repeat forever: %lld passes in one frame, skipping",
                              static_cast<long long>(due - passes_));
                }
                passes_ = due;
            }
        }
        passTime = elapsed_ - static_cast<double>(passes_) * d;
        if (passTime < kActionTimeTolerance) passTime = 0;  // the new pass's start, as in Sequence
        inner_->startWithTarget(target_);
        if (!target_) return;
    }
    inner_->update(passTime / d);
}

}  // namespace engine
