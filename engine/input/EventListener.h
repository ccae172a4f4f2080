// Listeners: one-by-one touch listeners and keyboard listeners. A listener
// bound to a node hears in the node's draw order (topmost first) and is
// paused while its node is paused or off the stage.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

// Base of all listeners. The registration state (paused_, registered_, node_, fixedPriority_,
// order_) is private and has no setter, so only the befriended dispatcher can change it.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    friend class EventDispatcher;
    Type type_;
    // The listener's own switch, held apart from paused_ so that neither flag overwrites the
    // other.
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    // A bare pointer that holds no reference, so it must not be followed once the node is gone.
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    std::uint64_t order_ = 0;
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    EventListener* clone() const override;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    // Private, so outside code gets a listener only from create(), on the heap and autoreleased.
    TouchListener() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
    // A set, because one listener can hold several touches at once; clone() leaves it empty in the
    // copy.
    std::set<int> claimed_;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    EventListener* clone() const override;

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyboardListener() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
