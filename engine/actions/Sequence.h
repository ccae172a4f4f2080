// Actions one after another, lasting their sum; first acts on the next frame.
// Each action starts when reached and is stopped as it is passed (0 s ones
// start, update(1) and stop in passing, several in a frame if need be); the
// last is stopped only by the sequence's own stop, so an endless repeat never
// stops it. A sequence of 0 s runs everything on its first step.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionSupport.h"
#include "engine/core/Ref.h"

namespace engine {

class Sequence : public TimedAction {
public:
    // Null when the list is empty or holds a null or endless action.
    static Sequence* create(const std::vector<FiniteAction*>& actions);
    // Sequence::create(a, b, c); a trailing literal nullptr is allowed and ignored.
    template <class... Args>
    static Sequence* create(Args... actions) {
        auto list = actions_detail::collect(actions...);
        return list.spoiled ? nullptr : create(list.actions);
    }
    bool init(const std::vector<FiniteAction*>& actions);

    Sequence* clone() const override;
    // The reversed actions in reverse order; null when one has no reverse.
    Sequence* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void update(double t) override;

    std::size_t size() const { return actions_.size(); }
    FiniteAction* getAction(std::size_t i) const { return actions_[i].get(); }

private:
    std::vector<RefPtr<FiniteAction>> actions_;
    std::vector<double> starts_;  // start time of each action within the sequence
    std::size_t next_ = 0;        // the next action to start
    bool running_ = false;        // actions_[next_ - 1] is started and not stopped
    bool lastEnded_ = false;      // the last action had its update(1)
};

}  // namespace engine
