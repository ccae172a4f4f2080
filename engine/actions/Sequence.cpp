#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

using actions_detail::cloneFinite;
using actions_detail::reverseFinite;

Sequence* Sequence::create(const std::vector<FiniteAction*>& actions) { return createAndInit<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteAction*>& actions) {
    if (actions.empty()) return false;
    double total = 0;
    for (FiniteAction* a : actions) {
        if (!a) return false;
        actions_.emplace_back(a);
        starts_.push_back(total);
        total += a->getExactDuration();
    }
    duration_ = total;
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteAction*> copies;
    for (const auto& a : actions_) copies.push_back(cloneFinite(a.get()));
    if (std::find(copies.begin(), copies.end(), nullptr) != copies.end()) return nullptr;
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) reversed.push_back(reverseFinite(it->get()));
    if (std::find(reversed.begin(), reversed.end(), nullptr) != reversed.end()) return nullptr;
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // A restart by an endless repeat leaves the previous pass's last action as it is.
    next_ = 0;
    running_ = false;
    lastEnded_ = false;
}

void Sequence::stop() {
    if (running_) {
        running_ = false;
        actions_[next_ - 1]->stop();
    }
    TimedAction::stop();
}

void Sequence::abandon() {
    if (running_) {
        running_ = false;
        actions_[next_ - 1]->abandon();
    }
    TimedAction::abandon();
}

void Sequence::update(double t) {
    const bool finishing = t >= 1.0;
    const double time = finishing ? duration_ : t * duration_;
    const std::size_t last = actions_.size() - 1;
    // Each pass of the loop either moves past an action or updates the current one.
    while (target_) {
        if (!running_) {
            if (next_ > last) return;
            // The first action starts on the first step, even before time 0 (a back-eased sequence).
            if (next_ > 0 && !finishing && time + kActionTimeTolerance < starts_[next_]) return;
            running_ = true;
            actions_[next_++]->startWithTarget(target_);
            if (!target_) return;  // its start took the sequence off the node
        }
        const std::size_t i = next_ - 1;
        FiniteAction* a = actions_[i].get();
        const double d = a->getExactDuration();
        const bool ended = finishing || time + kActionTimeTolerance >= starts_[i] + d;
        if (!ended) {
            // Time within the tolerance of the start is the start: the float frame times
            // summed past a boundary are no real time to carry.
            double into = time - starts_[i];
            if (i > 0 && into < kActionTimeTolerance) into = 0;
            if (d > 0) a->update(into / d);
            if (i == last) lastEnded_ = false;  // a bounce curve came back from the end
            return;
        }
        if (i == last) {
            // Held until the sequence is stopped; only one update(1) however often we are called.
            if (!lastEnded_) {
                lastEnded_ = true;
                a->update(1.0);
            }
            return;
        }
        RefPtr<FiniteAction> keep(a);
        a->update(1.0);
        if (!target_) return;  // its call took the sequence off the node: walk no further
        running_ = false;
        a->stop();
    }
}

}  // namespace engine
