/*
 * Delivers touches and keys to registered listeners. Each dispatch builds a sorted list of the
 * listeners of one type and calls them until one swallows the touch or stops the event. touches_
 * keeps a touch from its beginning to its end, and a listener's claimed_ set holds the ids it
 * took, so later phases reach only takers. dispatching_ counts nested dispatches; while it is
 * above zero, listeners_ keeps its entries: removals just clear registered_, and additions wait in
 * pendingAdds_ until finishDispatch.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener already registered is ignored, so it must be removed before it can move to
    // another node.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A paused node's new listener is paused too, like the ones it had.
    listener->paused_ = !node->isRunning() || node->engine().scheduler().isTargetPaused(node);
    listener->registered_ = true;
    // The running number settles ties in orderedListeners: of two listeners on one node, the one
    // added first hears first.
    listener->order_ = nextOrder_++;
    (dispatching_ ? pendingAdds_ : listeners_).emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) return;
    listener->node_ = nullptr;
    // A request for 0 therefore becomes 1 and is heard after the scene graph's listeners.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;  // 0 is the scene graph's
    listener->paused_ = false;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    (dispatching_ ? pendingAdds_ : listeners_).emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Cleared before anything else, since deliverable goes by this flag: a listener removed by a
    // callback falls silent at once, even if its entry stays until finishDispatch.
    listener->registered_ = false;
    auto drop = [listener](const RefPtr<EventListener>& l) { return l.get() == listener; };
    pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(), drop), pendingAdds_.end());
    if (!dispatching_) listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), drop), listeners_.end());
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first, because removeEventListener erases from the very vectors searched here.
    std::vector<EventListener*> mine;
    for (auto& l : listeners_)
        if (l->node_ == node) mine.push_back(l.get());
    for (auto& l : pendingAdds_)
        if (l->node_ == node) mine.push_back(l.get());
    for (EventListener* l : mine) {
        l->node_ = nullptr;  // first: the removal may drop the last reference
        removeEventListener(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Walks a copy, since each removal may erase from the original. The copy's references also
    // keep every listener alive through its removal.
    auto all = listeners_;
    for (auto& l : all) removeEventListener(l.get());
    auto pending = pendingAdds_;
    for (auto& l : pending) removeEventListener(l.get());
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->paused_ = true;
    // Waiting listeners are included, or one added during this dispatch would join the list
    // unpaused.
    for (auto& l : pendingAdds_)
        if (l->node_ == node) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->paused_ = false;
    for (auto& l : pendingAdds_)
        if (l->node_ == node) l->paused_ = false;
}

void EventDispatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Traced on every call, even when the setting does not change.
    if (Engine::hasCurrent()) Engine::current().trace().emit("input", {{"enabled", enabled}});
}

// Asked again just before each callback, because an earlier callback in the same dispatch may have
// disabled input or paused or removed this listener.
bool EventDispatcher::deliverable(const EventListener* l) const {
    return enabled_ && l->registered_ && l->enabled_ && !l->paused_;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
    // Draw positions of the nodes that have listeners only: a screen has far
    // more nodes than listeners.
    std::unordered_map<const Node*, std::size_t> drawIndex;
    for (auto& ref : listeners_)
        if (ref->type_ == type && ref->registered_ && ref->node_) drawIndex.emplace(ref->node_, 0);
    if (!drawIndex.empty() && Engine::hasCurrent()) {
        if (Node* scene = Engine::current().sceneManager().getRunningScene()) {
            std::vector<const Node*> order;
            scene->collectDrawOrder(order);
            // Positions start at 1, so 0 is left for nodes that are not drawn. With draw order A,
            // B, C and listeners on A and C, these get 1 and 3; negated as ranks, -3 sorts before
            // -1 and C hears first.
            for (std::size_t i = 0; i < order.size(); ++i) {
                auto it = drawIndex.find(order[i]);
                if (it != drawIndex.end()) it->second = i + 1;
            }
        }
    }
    struct Keyed {
        EventListener* l;
        int group;           // 0 negative fixed, 1 scene graph, 2 positive fixed
        long long rank;      // within the group, lower hears first
        std::uint64_t order;
    };
    std::vector<Keyed> keyed;
    for (auto& ref : listeners_) {
        EventListener* l = ref.get();
        if (l->type_ != type || !l->registered_) continue;
        if (l->node_) {
            // Topmost first; nodes off the drawn tree (position 0) after every drawn one.
            long long rank = -static_cast<long long>(drawIndex[l->node_]);
            keyed.push_back({l, 1, rank, l->order_});
        } else {
            // The priority itself is the rank: -5 hears before -1, then come the scene graph's
            // listeners, then 1, then 2.
            keyed.push_back({l, l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, l->order_});
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });
    std::vector<EventListener*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.l);
    return out;
}

void EventDispatcher::finishDispatch() {
    // An inner dispatch, started from a callback, leaves the cleanup to the outermost one.
    if (--dispatching_ > 0) return;
    // Removals and additions made during the dispatch take effect now.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
    for (auto& l : pendingAdds_) listeners_.push_back(l);
    pendingAdds_.clear();
}

// Drops the touch and every claim on its id without calling any listener. The cast relies on the
// type check before it.
void EventDispatcher::forgetTouch(int id) {
    touches_.erase(id);
    for (auto& l : listeners_)
        if (l->type_ == EventListener::Type::TouchOneByOne) static_cast<TouchListener*>(l.get())->claimed_.erase(id);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (!enabled_) {
        // A touch that begins or ends unheard is over for everyone: its old
        // taker must not hear the moves of the next touch with its id.
        if (phase != TouchPhase::Moved) forgetTouch(id);
        return;
    }
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        // A new touch may reuse an id whose end never came. The old touch vanishes silently, and
        // its takers must claim the new one afresh.
        forgetTouch(id);
        touch = RefPtr<Touch>(new Touch(id, location));
        // The count is 1 from new, 2 once the RefPtr retains it, and 1 again here.
        touch->release();  // the RefPtr holds the only reference
        touches_[id] = touch;
    } else {
        auto it = touches_.find(id);
        // Moves and ends of an unknown id are dropped, among them those of a touch that began
        // while input was disabled.
        if (it == touches_.end()) return;
        touch = it->second;
        touch->moveTo(location);
        // Erased before the callbacks run, so one of them may begin a new touch with this id
        // without losing it here. The local reference keeps the old touch alive.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(it);
    }

    ++dispatching_;
    Event event(Event::Type::Touch);
    std::vector<EventListener*> order = orderedListeners(EventListener::Type::TouchOneByOne);
    // These references keep the plain pointers in order valid until the loop ends, whatever the
    // callbacks remove.
    std::vector<RefPtr<EventListener>> hold(order.begin(), order.end());
    for (EventListener* base : order) {
        auto* l = static_cast<TouchListener*>(base);
        if (phase == TouchPhase::Began) {
            if (!deliverable(l)) continue;
            // A listener without this callback counts as not taking the touch, so it hears none of
            // its later phases.
            bool taken = l->onTouchBegan ? l->onTouchBegan(touch.get(), &event) : false;
            if (taken) {
                l->claimed_.insert(id);
                // Listeners further down are not asked and so hold no claim. If A takes without
                // swallowing and B below it takes and swallows, C under them never hears this
                // touch, while moves go to A and then B.
                if (l->swallow_) break;
            }
        } else {
            if (!l->claimed_.count(id)) continue;
            // Given up before the deliverable check, so a listener paused in mid-touch loses its
            // claim even though its end callback is skipped.
            if (phase != TouchPhase::Moved) l->claimed_.erase(id);
            if (!deliverable(l)) continue;
            if (phase == TouchPhase::Moved) {
                if (l->onTouchMoved) l->onTouchMoved(touch.get(), &event);
            } else if (phase == TouchPhase::Ended) {
                if (l->onTouchEnded) l->onTouchEnded(touch.get(), &event);
            } else {
                if (l->onTouchCancelled) l->onTouchCancelled(touch.get(), &event);
            }
            if (l->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    finishDispatch();
}

// Keys have no claims: a release goes to every deliverable listener in order until one stops the
// event, whether or not it heard the press.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    Event event(Event::Type::Keyboard);
    std::vector<EventListener*> order = orderedListeners(EventListener::Type::Keyboard);
    std::vector<RefPtr<EventListener>> hold(order.begin(), order.end());
    for (EventListener* base : order) {
        auto* l = static_cast<KeyboardListener*>(base);
        if (!deliverable(l)) continue;
        auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) fn(code, &event);
        if (event.isStopped()) break;
    }
    finishDispatch();
}

}  // namespace engine
