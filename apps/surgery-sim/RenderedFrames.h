// Frames drawn by an SdlRenderer: the driver's offscreen one, or a window's.
// Drawing costs far more than a game frame, so by default the scene is drawn
// only when a picture is asked for (a `shot`, or a frame --frames writes);
// drawEveryFrame attaches the renderer to the engine as a window would, to
// time it. Either way the picture shows the running scene as it stands
// between frames, and nothing the game does depends on being drawn.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "FrameSource.h"
#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"

namespace engine {
class Engine;
}

namespace sim {

// Drawing starts while the game launches: what opening it says about the GPU
// goes to stderr, as it would before the game ran, and stays out of the trace.
template <class Open>
auto openOutsideTheTrace(Open open) {
    engine::LogCapture said;
    auto opened = open();
    for (const auto& [tag, text] : said.lines) std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
    return opened;
}

class RenderedFrames : public FrameSource {
public:
    // The design size, 768 x 1024.
    static constexpr int kWidth = 768, kHeight = 1024;

    // A hidden window of SDL's offscreen video driver when SDL_VIDEODRIVER says
    // so (useOffscreenVideo()), or null when SDL can give no renderer (logged).
    static std::unique_ptr<RenderedFrames> open(engine::RenderDriver wanted = engine::RenderDriver::OpenGL);
    // With SURGERY_FIRST_PRESENT naming a file, the moment the first frame is
    // shown (CLOCK_REALTIME nanoseconds) is written there, for the launch bench.
    explicit RenderedFrames(std::unique_ptr<engine::SdlRenderer> renderer);

    // The frames must outlive the engine they are attached to.
    void attach(engine::Engine& engine, bool drawEveryFrame = false);
    std::optional<engine::Image> capture() override;
    engine::SdlRenderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Engine* engine_ = nullptr;
};

// SDL's offscreen video driver for this process unless SDL_VIDEODRIVER names another.
void useOffscreenVideo();

}  // namespace sim
