#include "RenderedFrames.h"

#include <stdlib.h>

#include "engine/Engine.h"
#include "engine/scenes/SceneManager.h"

namespace sim {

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
