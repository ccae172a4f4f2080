// Runs the actions of every node. Targets are stepped in the order they first
// got an action, and a target's actions in the order they were added. Actions
// added during the walk are first stepped on the next frame; actions removed
// (during the walk or not) are not stepped again and are not stopped, only
// told through abandon. A target is kept alive while it has actions, and a
// target paused while it had none starts its new actions paused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once (startWithTarget), steps it from the next frame.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;
        std::uint64_t addedSerial = 0;
    };
    struct Entry {
        RefPtr<Node> target;
        std::vector<Slot> slots;  // removed slots hold null until the sweep
        bool paused = false;
        std::size_t live = 0;
    };
    Entry* find(const Node* target) const;
    // abandon: tell the action it was taken off early (not after its own end).
    void removeSlot(Entry& e, std::size_t index, bool abandon = true);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    std::uint64_t serial_ = 0;
    bool walking_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
