/*
 * Turns frame times into progress: a timed action's step sums them and hands update a fraction, an
 * instant action's step hands it 1 at once. startWithTarget resets the state isDone reads, so a
 * restarted action runs afresh.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace engine {

Action* Action::reverse() const { return clone(); }

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::abandon() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(double) {}

bool TimedAction::initWithDuration(float d) {
    // Negative and NaN durations act as 0 s (a NaN would never end); infinity never ends.
    duration_ = d > 0 ? d : 0;
    return true;
}

void TimedAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void TimedAction::step(float dt) {
    elapsed_ += dt;
    // Returns before the division below, which would be by zero.
    if (duration_ <= 0) {
        update(1.0);
        return;
    }
    // With a duration of 2 s, 0.5 s gives 0.25 and 1.99999995 s already gives exactly 1.
    double t = elapsed_ + kActionTimeTolerance >= duration_ ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(t);
}

// Without started_, a 0 s action would count as done before its start.
bool TimedAction::isDone() const { return started_ && elapsed_ + kActionTimeTolerance >= duration_; }

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    update(1.0);
    done_ = true;
}

}  // namespace engine
