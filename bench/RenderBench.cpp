// What one drawn frame costs, in ms against the 16.7 ms of a 60 Hz frame: the
// main screen at rest, and the level screen while a level button's burst has
// all its particles alive; each on the offscreen OpenGL path and on SDL's
// software fallback, at the design size of 768 x 1024. The game is launched
// and played there by the driver; the timing covers the walk of the tree and
// the drawing, and waits for the picture to be finished (a one-pixel read).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/RenderedFrames.h"
#include "apps/surgery-sim/Script.h"
#include "engine/Engine.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"

namespace {

constexpr const char* kMainScreen = "wait 4.5\n";
// The play button, the fade to the level screen, then the first level's button: its
// burst emits for 0.25 s and each particle lives at least 0.525 s.
constexpr const char* kBusyLevelScreen = "wait 4.5\ntap 624 400\nwait 2.5\ntap 220 765\nwait 0.3\n";

std::size_t particlesIn(engine::Node* node) {
    std::size_t n = 0;
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(node)) n += p->getParticleCount();
    for (engine::Node* child : node->getChildren()) n += particlesIn(child);
    return n;
}

// One screen played to its moment, kept while its benchmark repeats.
struct PlayedScreen {
    std::unique_ptr<sim::RenderedFrames> frames;  // outlives the driver's engine
    std::ostringstream messages;
    std::unique_ptr<sim::Driver> driver;
};

PlayedScreen* screen(const std::string& script, engine::RenderDriver wanted) {
    static std::unique_ptr<PlayedScreen> kept;
    static std::string keptKey;
    const std::string key = script + (wanted == engine::RenderDriver::OpenGL ? "gl" : "sw");
    if (kept && keptKey == key) return kept.get();
    kept.reset();
    sim::useOffscreenVideo();
    auto s = std::make_unique<PlayedScreen>();
    s->frames = sim::RenderedFrames::open(wanted);
    if (!s->frames || s->frames->renderer().driver() != wanted) return nullptr;
    s->driver = std::make_unique<sim::Driver>(sim::DriverOptions{}, s->messages);
    if (s->driver->launch() != sim::kExitOk) return nullptr;
    s->frames->attach(s->driver->engine());
    if (s->driver->play(sim::parseScript(script).commands) != sim::kExitOk) return nullptr;
    kept = std::move(s);
    keptKey = key;
    return kept.get();
}

void drawFrames(benchmark::State& state, const char* script, engine::RenderDriver wanted) {
    PlayedScreen* s = screen(script, wanted);
    if (!s) {
        state.SkipWithError("cannot launch the game or draw with this renderer here");
        return;
    }
    engine::Scene* scene = s->driver->engine().sceneManager().getRunningScene();
    engine::SdlRenderer& renderer = s->frames->renderer();
    SDL_Renderer* sdl = SDL_GetRenderer(renderer.window());
    const SDL_Rect onePixel{0, 0, 1, 1};
    std::uint32_t pixel = 0;
    for (auto _ : state) {
        renderer.drawFrame(scene);
        SDL_RenderReadPixels(sdl, &onePixel, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["particles"] = static_cast<double>(particlesIn(scene));
}

void BM_MainScreenFrame_OpenGL(benchmark::State& s) { drawFrames(s, kMainScreen, engine::RenderDriver::OpenGL); }
void BM_MainScreenFrame_Software(benchmark::State& s) { drawFrames(s, kMainScreen, engine::RenderDriver::Software); }
void BM_BusyLevelScreenFrame_OpenGL(benchmark::State& s) {
    drawFrames(s, kBusyLevelScreen, engine::RenderDriver::OpenGL);
}
void BM_BusyLevelScreenFrame_Software(benchmark::State& s) {
    drawFrames(s, kBusyLevelScreen, engine::RenderDriver::Software);
}

// The GL driver draws on threads of its own: wall time is what a frame costs.
BENCHMARK(BM_MainScreenFrame_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainScreenFrame_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusyLevelScreenFrame_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusyLevelScreenFrame_Software)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
