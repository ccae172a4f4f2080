// Every screen and level hears touches through its three handlers and the
// back key through onKeyReleased, each by a listener at its layer's
// scene-graph priority. These make those listeners. A touch the platform
// cancels ends there, so nothing waits for an end that never comes.
#pragma once

#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

// A one-by-one touch listener bound to layer->onTouchesBegan/Moved/Ended (a cancel is an end),
// registered for the layer.
template <class L>
engine::TouchListener* listenToTouches(L* layer) {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onTouchBegan = [layer](engine::Touch* t, engine::Event* e) { return layer->onTouchesBegan(t, e); };
    listener->onTouchMoved = [layer](engine::Touch* t, engine::Event* e) { layer->onTouchesMoved(t, e); };
    listener->onTouchEnded = [layer](engine::Touch* t, engine::Event* e) { layer->onTouchesEnded(t, e); };
    listener->onTouchCancelled = listener->onTouchEnded;
    layer->engine().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

// A keyboard listener bound to layer->onKeyReleased, registered for the layer.
template <class L>
engine::KeyboardListener* listenToKeys(L* layer) {
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    listener->onKeyReleased = [layer](engine::KeyCode code, engine::Event* e) { layer->onKeyReleased(code, e); };
    layer->engine().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}
