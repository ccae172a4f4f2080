/*
 * Turns SDL events into deliveries on the input feed, and real time into a count of fixed steps.
 * handle() sends mouse and key events to the feed directly, while focus and minimise events set
 * flags that updateBackground() compares with the state last delivered. mouseDown_ marks a touch
 * begun here, so moves, ups and cancels without one are dropped. StepClock stands apart and shares
 * no state with the input side.
 */
#include "WindowInput.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// Sums of frame times keep this much slack, as the scheduler's do.
constexpr double kTolerance = 1e-7;
}

engine::Vec2 WindowInput::toDesign(int x, int y) const {
    const float w = static_cast<float>(std::max(1, windowW_)), h = static_cast<float>(std::max(1, windowH_));
    // The middle of the pixel, so the corners map inside the screen.
    float dx = (static_cast<float>(x) + 0.5f) * design_.width / w;
    // SDL counts y from the top and the design from the bottom, hence the subtraction: in a 384 x
    // 512 window, y = 0 gives 1024 - 0.5 * 2 = 1023.
    float dy = design_.height - (static_cast<float>(y) + 0.5f) * design_.height / h;
    return {std::clamp(dx, 0.0f, design_.width), std::clamp(dy, 0.0f, design_.height)};
}

void WindowInput::cancelHeldTouch() {
    if (!mouseDown_) return;
    feed_.deliver(InputKind::TouchCancel, feed_.finger());
    mouseDown_ = false;
}

void WindowInput::setPlayerInput(bool on) {
    if (!on) cancelHeldTouch();
    playerInput_ = on;
}

void WindowInput::updateBackground() {
    const bool want = minimized_ || focusLost_;
    if (want == background_) return;
    // The cancel must reach the feed before Background does. It also clears mouseDown_, so a
    // release arriving later is ignored.
    if (want) cancelHeldTouch();
    background_ = want;
    feed_.deliver(want ? InputKind::Background : InputKind::Foreground);
}

WindowInput::Outcome WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return Outcome::Quit;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(e.window.data1, e.window.data2);
            return Outcome::Resized;
        case SDL_WINDOWEVENT_EXPOSED:
            return Outcome::Resized;
        default: return Outcome::None;
        }
        updateBackground();
        return Outcome::None;
    case SDL_MOUSEBUTTONDOWN:
        if (!playerInput_ || background_ || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        feed_.deliver(InputKind::TouchDown, toDesign(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (!mouseDown_) break;
        // Positions beyond the window clamp to its edge, so many motions can map to one point;
        // only a change is delivered.
        if (engine::Vec2 at = toDesign(e.motion.x, e.motion.y); at != feed_.finger())
            feed_.deliver(InputKind::TouchMove, at);
        break;
    case SDL_MOUSEBUTTONUP:
        if (!mouseDown_ || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = false;
        feed_.deliver(InputKind::TouchUp, toDesign(e.button.x, e.button.y));
        break;
    case SDL_KEYDOWN:
        if (!playerInput_ || background_ || e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK)
            feed_.deliver(InputKind::BackKey);
        break;
    default:
        break;
    }
    return Outcome::None;
}

int StepClock::advance(double seconds) {
    if (seconds > 0) owed_ += seconds;
    int due = static_cast<int>(std::floor((owed_ + kTolerance) / step_));
    if (due > maxSteps_) {
        owed_ = 0;
        return maxSteps_;
    }
    // With a 1/60 s step, 0.04 s owed gives 2 steps and carries about 0.0067 s over. The tolerance
    // can grant a step not quite owed, so max keeps the carry from going below zero.
    owed_ = std::max(0.0, owed_ - due * step_);
    return due;
}

}  // namespace sim
