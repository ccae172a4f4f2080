#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    walking_ = false;
    // Dropping an entry may destroy its node, whose destructor calls back in here:
    // empty the index first so those calls find nothing.
    auto doomed = std::move(entries_);
    entries_.clear();
    index_.clear();
    doomed.clear();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    RefPtr<Action> keep(action);
    Entry* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Entry>();
        e = owned.get();
        e->target = target;
        // A node paused while it had no actions stays paused for its new ones.
        e->paused = paused || target->engine().scheduler().isTargetPaused(target);
        entries_.push_back(std::move(owned));
        index_[target] = e;
    }
    e->slots.push_back({action, serial_});
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& e, std::size_t index, bool abandon) {
    // Held to the end: the slot may hold the last reference.
    RefPtr<Action> action = e.slots[index].action;
    if (!action) return;
    if (walking_) {
        // The walk still holds the action being stepped through its own reference.
        e.slots[index].action.reset();
        needsSweep_ = true;
    } else {
        e.slots.erase(e.slots.begin() + static_cast<std::ptrdiff_t>(index));
    }
    --e.live;
    if (e.live == 0) {
        needsSweep_ = true;
        if (!walking_) sweep();  // may free the entry: e is not used below
    }
    if (abandon) action->abandon();
}

void ActionManager::removeAllActions() {
    // Removing outside the walk sweeps entries away at once: walk a copy.
    std::vector<RefPtr<Node>> targets;
    targets.reserve(entries_.size());
    for (auto& e : entries_) targets.push_back(e->target);
    for (auto& t : targets) removeAllActionsFromTarget(t.get());
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = e->slots.size(); i-- > 0;) removeSlot(*e, i);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (std::size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action.get() == action) {
            removeSlot(*e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action && e->slots[i].action->getTag() == tag) {
            removeSlot(*e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = e->slots.size(); i-- > 0;)
        if (e->slots[i].action && e->slots[i].action->getTag() == tag) removeSlot(*e, i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots)
        if (s.action && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    return e ? e->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    ++serial_;
    walking_ = true;
    for (std::size_t ei = 0; ei < entries_.size(); ++ei) {
        Entry* e = entries_[ei].get();
        if (e->paused || e->live == 0) continue;
        RefPtr<Node> holdTarget = e->target;
        for (std::size_t i = 0; i < e->slots.size(); ++i) {
            if (e->paused) break;
            Slot& slot = e->slots[i];
            if (!slot.action || slot.addedSerial >= serial_) continue;
            RefPtr<Action> action = slot.action;
            action->step(dt);
            // Still ours and finished: stop it and let it go.
            Slot& again = e->slots[i];
            if (again.action == action && action->isDone()) {
                action->stop();
                if (e->slots[i].action == action) removeSlot(*e, i, false);
            }
        }
    }
    walking_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    // Entries may be released here, which may destroy nodes, which may remove actions:
    // collect first, then drop.
    std::vector<std::unique_ptr<Entry>> dropped;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = **it;
        e.slots.erase(std::remove_if(e.slots.begin(), e.slots.end(), [](const Slot& s) { return !s.action; }),
                      e.slots.end());
        if (e.slots.empty()) {
            index_.erase(e.target.get());
            dropped.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    dropped.clear();
}

}  // namespace engine
