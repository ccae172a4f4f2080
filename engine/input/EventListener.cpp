/*
 * Creates touch and keyboard listeners already handed to autorelease, and clones them through the
 * same create() path, so a caller must retain or register one to keep it.
 */
#include "engine/input/EventListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

EventListener* TouchListener::clone() const {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    // Only the callbacks and this flag carry over.
    l->swallow_ = swallow_;
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

EventListener* KeyboardListener::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

}  // namespace engine
