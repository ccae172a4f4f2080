// Where the driver gets pictures of frames, for `shot FILE` and --frames.
// Without one, `shot` says so in one line and play goes on.
#pragma once

#include <optional>

#include "engine/core/Image.h"

namespace sim {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The current frame, upright RGBA, top row first; nothing when there is none yet.
    virtual std::optional<engine::Image> capture() = 0;
};

}  // namespace sim
