/*
 * Turns one input into the engine calls that carry it, and turns delivered inputs back into script
 * lines. Delivery acts on the game first and tells the observer afterwards, with the current frame
 * number. The recorder needs inputs in frame order, since it writes the distance from the last
 * frame it saw as a wait.
 */
#include "InputFeed.h"

#include <charconv>

#include "Script.h"
#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scenes/Application.h"

namespace sim {

void InputFeed::deliver(InputKind kind, engine::Vec2 at) {
    using engine::TouchPhase;
    engine::EventDispatcher& events = engine_.eventDispatcher();
    engine::Application* app = engine::Application::getInstance();
    switch (kind) {
    case InputKind::TouchDown:
    case InputKind::TouchMove:
    case InputKind::TouchUp:
    case InputKind::TouchCancel: {
        const TouchPhase phase = kind == InputKind::TouchDown   ? TouchPhase::Began
                                 : kind == InputKind::TouchMove ? TouchPhase::Moved
                                 : kind == InputKind::TouchUp   ? TouchPhase::Ended
                                                                : TouchPhase::Cancelled;
        events.dispatchTouch(phase, kTouchId, at);
        // Set after the dispatch, so code that the touch runs still sees the previous finger
        // state; lifting keeps the last position.
        finger_ = at;
        touchDown_ = kind == InputKind::TouchDown || kind == InputKind::TouchMove;
        break;
    }
    case InputKind::BackKey:
        // Both reach the game in the same gap between frames.
        events.dispatchKey(engine::KeyCode::BACK, true);
        events.dispatchKey(engine::KeyCode::BACK, false);
        break;
    case InputKind::Background:
        if (app) app->enterBackground();
        break;
    case InputKind::Foreground:
        if (app) app->enterForeground();
        break;
    }
    // An input is reported even when there was no application to take it.
    if (observer_) observer_({kind, at, engine_.frame()});
}

namespace {

// The shortest fixed decimal that reads back as the same float.
std::string coordinate(float v) {
    char buf[64];
    // The fixed form avoids exponents, and 0.1f is written as 0.1, not as its longer double value.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : formatNumber(v);
}

}  // namespace

void InputRecorder::finish(std::uint64_t frame) {
    // Inputs in the same gap between frames get no wait between them. From lastFrame_ 30 to frame
    // 45, 15 frames become 0.25 seconds.
    if (frame <= lastFrame_) return;
    write_("wait " + formatNumber(static_cast<double>(frame - lastFrame_) / 60.0));
    lastFrame_ = frame;
}

void InputRecorder::record(const Input& input) {
    finish(input.frame);
    auto point = [&](const char* verb) {
        return std::string(verb) + " " + coordinate(input.at.x) + " " + coordinate(input.at.y);
    };
    switch (input.kind) {
    case InputKind::TouchDown: write_(point("down")); break;
    case InputKind::TouchMove: write_(point("move")); break;
    case InputKind::TouchUp: write_(point("up")); break;
    case InputKind::TouchCancel: write_("cancel"); break;
    case InputKind::BackKey: write_("key back"); break;
    case InputKind::Background: write_("background"); break;
    case InputKind::Foreground: write_("foreground"); break;
    }
}

}  // namespace sim
