/*
 * Runs several actions on one node at once, turning the spawn's progress into a progress for each
 * action. init takes the longest duration as the spawn's own. startWithTarget sets a flag in
 * running_ for each action it starts, and update, stop and abandon touch only flagged actions.
 * Calling an action can take the spawn off its node, so the start and update loops check target_
 * again before going on.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

using actions_detail::cloneFinite;
using actions_detail::reverseFinite;

Spawn* Spawn::create(const std::vector<FiniteAction*>& actions) { return createAndInit<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteAction*>& actions) {
    if (actions.empty()) return false;
    double longest = 0;
    for (FiniteAction* a : actions) {
        if (!a) return false;
        actions_.emplace_back(a);
        longest = std::max(longest, a->getExactDuration());
    }
    running_.assign(actions_.size(), 0);
    duration_ = longest;
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteAction*> copies;
    for (const auto& a : actions_) copies.push_back(cloneFinite(a.get()));
    if (std::find(copies.begin(), copies.end(), nullptr) != copies.end()) return nullptr;
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteAction*> reversed;
    for (const auto& a : actions_) reversed.push_back(reverseFinite(a.get()));
    if (std::find(reversed.begin(), reversed.end(), nullptr) != reversed.end()) return nullptr;
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        // Set before the call, so that a stop or abandon made from inside the action's start
        // reaches this action too.
        running_[i] = 1;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        // Cleared first, so a nested stop does not stop the same action twice.
        running_[i] = 0;
        actions_[i]->stop();
    }
    TimedAction::stop();
}

void Spawn::abandon() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        running_[i] = 0;
        actions_[i]->abandon();
    }
    TimedAction::abandon();
}

void Spawn::update(double t) {
    const bool finishing = t >= 1.0;
    const double time = finishing ? duration_ : t * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (!running_[i]) continue;
        FiniteAction* a = actions_[i].get();
        const double d = a->getExactDuration();
        // With durations of 1 and 4 s, t = 0.125 is 0.5 s: the first action gets 0.5 and the
        // second 0.125. At t = 0.25 the first has reached its end and falls through to update(1.0)
        // and stop.
        if (!finishing && time + kActionTimeTolerance < d) {
            if (d > 0) a->update(time / d);  // (d is 0 here only before time 0, under a back curve)
            continue;
        }
        a->update(1.0);
        // A stop from within update(1.0) has already cleared the flag and stopped the action.
        if (!target_ || !running_[i]) return;  // the spawn was taken off its node meanwhile
        running_[i] = 0;
        a->stop();
    }
}

}  // namespace engine
