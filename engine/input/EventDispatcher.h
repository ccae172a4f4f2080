// Delivers touches and keys to listeners.
//
// Order: listeners with a negative fixed priority first, then those bound to
// nodes (the node drawn on top first), then positive fixed priorities. A
// one-by-one listener takes a touch by returning true from began; only the
// takers hear its moves and end, and a swallowing taker hides the touch from
// the listeners after it. Pause and enabled checks are made at each delivery,
// so a listener paused during a dispatch hears nothing more. Listeners added
// during a dispatch first hear the next event. Switched off, the dispatcher
// drops events (nothing is queued).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/EventListener.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // The whole dispatcher; each change is reported in the trace ("input").
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode code, bool pressed);

    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    bool deliverable(const EventListener* l) const;
    void forgetTouch(int id);
    void finishDispatch();

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<EventListener>> pendingAdds_;
    std::map<int, RefPtr<Touch>> touches_;
    std::uint64_t nextOrder_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
