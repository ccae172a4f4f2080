// Actions side by side. The spawn lasts as long as its longest action and
// first acts on the next frame; all its actions start when it starts, each is
// updated over its own duration and stopped at its own end (instant and 0 s
// ones on the spawn's first step). The spawn's stop stops those still
// running (only when it is stopped before its end).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionSupport.h"
#include "engine/core/Ref.h"

namespace engine {

class Spawn : public TimedAction {
public:
    // Null when the list is empty or holds a null or endless action.
    static Spawn* create(const std::vector<FiniteAction*>& actions);
    // Spawn::create(a, b, c); a trailing literal nullptr is allowed and ignored.
    template <class... Args>
    static Spawn* create(Args... actions) {
        auto list = actions_detail::collect(actions...);
        return list.spoiled ? nullptr : create(list.actions);
    }
    bool init(const std::vector<FiniteAction*>& actions);

    Spawn* clone() const override;
    // Each action reversed; null when one has no reverse.
    Spawn* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void update(double t) override;

    std::size_t size() const { return actions_.size(); }
    FiniteAction* getAction(std::size_t i) const { return actions_[i].get(); }

private:
    std::vector<RefPtr<FiniteAction>> actions_;
    std::vector<char> running_;  // started and not yet stopped
};

}  // namespace engine
