// What a window's events mean to the game, as inputs of the one input feed:
// the left mouse button is the finger (down, moves while held, up), mapped
// from window points to design space by exact fit (y up) and kept on the
// screen; Escape, Backspace and the Android back key are the back key; losing
// the focus or being minimised is the background step and getting both back
// the foreground step, once per change (a minimise that also loses the focus
// backgrounds once). A finger still down when the game goes to the background
// is cancelled first, as a device cancels the touches of an app it sends
// away; so is one still down when a script takes the input over. SDL's mouse
// and finger events have no cancel of their own; leaving the window with the
// button held is no cancel (the finger stays on the screen's edge).
#pragma once

#include <SDL.h>

#include "InputFeed.h"
#include "engine/core/Geometry.h"

namespace sim {

class WindowInput {
public:
    enum class Outcome { None, Quit, Resized };

    explicit WindowInput(InputFeed& feed) : feed_(feed) {}

    void setWindowSize(int width, int height) { windowW_ = width, windowH_ = height; }
    void setDesignSize(engine::Size design) { design_ = design; }
    // Off (while a script plays), the mouse and the keys reach nobody; the
    // focus still runs the background and foreground steps.
    void setPlayerInput(bool on);
    bool inBackground() const { return background_; }

    Outcome handle(const SDL_Event& event);
    engine::Vec2 toDesign(int x, int y) const;

private:
    void updateBackground();
    void cancelHeldTouch();

    InputFeed& feed_;
    int windowW_ = 768, windowH_ = 1024;
    engine::Size design_{768, 1024};
    bool playerInput_ = true;
    bool mouseDown_ = false;
    bool minimized_ = false, focusLost_ = false, background_ = false;
};

// Real time cut into fixed steps: each call adds the seconds that passed and
// says how many steps are due. After a stall no more than maxSteps run at
// once and the rest of the backlog is dropped, so the game slows down for a
// moment instead of racing to catch up.
class StepClock {
public:
    explicit StepClock(double step = 1.0 / 60.0, int maxSteps = 5) : step_(step), maxSteps_(maxSteps) {}
    int advance(double seconds);
    // Seconds until the next step is due.
    double untilNext() const { return step_ - owed_; }

private:
    double step_;
    int maxSteps_;
    double owed_ = 0;
};

}  // namespace sim
