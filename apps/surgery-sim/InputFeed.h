// The one input stream that feeds the game: one finger (touch id 0), whose
// touch ends lifted or cancelled by the platform, the device back key and the host pausing and resuming the app. Scripts, the
// monkey and the window's mouse and keys all go through it, between frames,
// and every input is stamped with the number of frames stepped before it, so
// whatever fed a run can be written down as a script and played again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Engine;
}

namespace sim {

enum class InputKind { TouchDown, TouchMove, TouchUp, BackKey, Background, Foreground, TouchCancel };

struct Input {
    InputKind kind = InputKind::TouchDown;
    engine::Vec2 at;          // touches only, design units
    std::uint64_t frame = 0;  // frames stepped before it reached the game
};

class InputFeed {
public:
    static constexpr int kTouchId = 0;

    explicit InputFeed(engine::Engine& engine) : engine_(engine) {}

    // Hands the input to the game now. Touches go to the event dispatcher;
    // the back key is pressed and released (the game acts on the release);
    // background and foreground run the application's steps.
    void deliver(InputKind kind, engine::Vec2 at = {});

    bool touchDown() const { return touchDown_; }
    engine::Vec2 finger() const { return finger_; }
    // Sees every input as it is delivered.
    void setObserver(std::function<void(const Input&)> observer) { observer_ = std::move(observer); }

private:
    engine::Engine& engine_;
    std::function<void(const Input&)> observer_;
    bool touchDown_ = false;
    engine::Vec2 finger_;
};

// Writes delivered inputs as script lines (`wait` for the frames between
// them), so a run fed by hand replays with `--script`.
class InputRecorder {
public:
    explicit InputRecorder(std::function<void(const std::string& line)> write) : write_(std::move(write)) {}
    void record(const Input& input);
    // The run ends on this frame: the wait since the last input.
    void finish(std::uint64_t frame);

private:
    std::function<void(const std::string&)> write_;
    std::uint64_t lastFrame_ = 0;
};

}  // namespace sim
