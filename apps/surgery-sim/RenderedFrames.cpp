/*
 * Pairs a renderer with the engine's running scene to hand out pictures of it. attach() decides
 * whether the engine gets the renderer as well or whether the scene is drawn by capture() alone.
 * Before attach() there is no scene to draw, so capture() returns what the renderer holds.
 */
#include "RenderedFrames.h"

#include <stdlib.h>
#include <time.h>

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/scenes/SceneManager.h"

namespace sim {

RenderedFrames::RenderedFrames(std::unique_ptr<engine::SdlRenderer> renderer) : renderer_(std::move(renderer)) {
    const char* note = std::getenv("SURGERY_FIRST_PRESENT");
    if (!note || !*note) return;
    // The hook keeps its own copy of the path, as it runs after this constructor has returned and
    // the environment may have changed by then.
    renderer_->setFirstPresentHook([path = std::string(note)] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::ofstream(path, std::ios::trunc) << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << '\n';
    });
}

void useOffscreenVideo() { ::setenv("SDL_VIDEODRIVER", "offscreen", 0); }

std::unique_ptr<RenderedFrames> RenderedFrames::open(engine::RenderDriver wanted) {
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight, wanted);
    if (!renderer) return nullptr;
    return std::make_unique<RenderedFrames>(std::move(renderer));
}

void RenderedFrames::attach(engine::Engine& engine, bool drawEveryFrame) {
    engine_ = &engine;
    engine.setRenderer(drawEveryFrame ? renderer_.get() : nullptr);
}

std::optional<engine::Image> RenderedFrames::capture() {
    if (!engine_) return renderer_->capture();
    renderer_->drawFrame(engine_->sceneManager().getRunningScene());
    return renderer_->capture();
}

}  // namespace sim
