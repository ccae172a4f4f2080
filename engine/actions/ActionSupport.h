// Small helpers the action kinds share: typed reverses and the argument lists
// of sequences and spawns. A literal nullptr in a list is taken as an old-style
// end marker and skipped; a null action value (a create that failed) spoils
// the whole list, so the container's create gives null.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine::actions_detail {

// The reverse of a finite action as a finite action; null when it has none.
inline FiniteAction* reverseFinite(const FiniteAction* a) {
    return a ? dynamic_cast<FiniteAction*>(a->reverse()) : nullptr;
}

inline FiniteAction* cloneFinite(const FiniteAction* a) {
    return a ? dynamic_cast<FiniteAction*>(a->clone()) : nullptr;
}

struct ActionList {
    std::vector<FiniteAction*> actions;
    bool spoiled = false;
};

inline void collectOne(ActionList&, std::nullptr_t) {}

template <class T>
void collectOne(ActionList& list, T* a) {
    static_assert(std::is_base_of_v<Action, T>, "only actions go into a sequence or a spawn");
    FiniteAction* f = dynamic_cast<FiniteAction*>(static_cast<Action*>(a));
    if (!f) {
        list.spoiled = true;  // null, or an endless action that never ends
        return;
    }
    list.actions.push_back(f);
}

template <class... Args>
ActionList collect(Args... args) {
    ActionList list;
    (collectOne(list, args), ...);
    return list;
}

}  // namespace engine::actions_detail
