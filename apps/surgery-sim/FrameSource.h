// Where the driver gets pictures of frames, for `shot FILE` and --frames.
// Without one (this build), `shot` says so in one line and play goes on.
//
// For the renderer work to plug in: implement capture() over the offscreen
// renderer (read back the frame the engine just drew, 768 x 1024 RGBA, top
// row first), attach the renderer with engine.setRenderer() and hand the
// source to Driver::setFrameSource() in main.cpp after launch(). Attaching it
// only when a script has `shot` lines or --frames is given keeps plain runs
// fast.
#pragma once

#include <optional>

#include "engine/core/Image.h"

namespace sim {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The frame last drawn; nothing when there is none yet.
    virtual std::optional<engine::Image> capture() = 0;
};

}  // namespace sim
