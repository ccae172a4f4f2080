// The busiest drawn frame of every level against the empty frame (clear and
// present) of the same renderer, measured side by side in one run. Each level's
// whole-level play script is played twice headless: first with every frame
// walked and costed (the pixels its draw list covers, as the renderer would
// draw it, in the share of the frame it redraws over the one before) to find
// the busiest few frames, then again up to each of them, where the frame is
// drawn a number of times on the offscreen OpenGL path and on SDL's software
// fallback, each over the frame before it as in play, next to an empty frame
// drawn over a whole one. A draw waits for the picture to be finished (a
// one-pixel read). Goals: 2x on OpenGL, 10x in software. DrawFloor shows the floors apart: a bare clear and present, the
// renderer's empty frame, and one full screen of a picture, blended or not.
//   build/bench/surgery-bench --benchmark_filter='DrawBusiestFrame|DrawFloor'
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/RenderedFrames.h"
#include "apps/surgery-sim/Script.h"
#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCandidates = 3;  // busiest frames timed per level
constexpr int kSpacing = 20;    // frames between two candidates
constexpr int kRepeats = 15;    // draws per figure; the median stands

std::string levelScript(const std::string& level) {
    fs::path assets = fs::path(sim::findAssetsDir());
    return (assets.parent_path() / "tests" / "e2e" / level / "whole-level.script").string();
}

std::vector<std::string> levelsWithScripts() {
    std::vector<std::string> out;
    fs::path e2e = fs::path(sim::findAssetsDir()).parent_path() / "tests" / "e2e";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(e2e, ec))
        if (fs::exists(entry.path() / "whole-level.script")) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<sim::Command> readScript(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return sim::parseScript(text.str()).commands;
}

// Walks every frame and keeps the costliest ones (by covered pixels).
class CostProbe : public engine::Renderer {
public:
    explicit CostProbe(engine::SdlRenderer& r) : renderer_(r) {}
    void drawFrame(engine::Scene* scene) override {
        ++frame_;
        const auto stats = renderer_.prepareFrame(scene);
        const double share = renderer_.redrawsChangesOnly()
                                 ? stats.redrawnPixels / (renderer_.pixelWidth() * renderer_.pixelHeight())
                                 : 1.0;
        costs_.push_back({stats.coveredPixels * share, frame_});
        shares_.push_back(share);
    }
    std::vector<long> busiest() const {
        auto sorted = costs_;
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
        std::vector<long> out;
        for (auto& [cost, frame] : sorted) {
            if (static_cast<int>(out.size()) == kCandidates) break;
            if (std::none_of(out.begin(), out.end(), [&](long f) { return std::abs(f - frame) < kSpacing; }))
                out.push_back(frame);
        }
        return out;
    }

    // The share of the frame a frame redraws, over the play: half the frames redraw no more.
    double medianShare() const {
        auto sorted = shares_;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 1 : sorted[sorted.size() / 2];
    }

private:
    engine::SdlRenderer& renderer_;
    long frame_ = 0;
    std::vector<std::pair<double, long>> costs_;
    std::vector<double> shares_;
};

double medianMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figure {
    double busyMs = 0, emptyMs = 0;
    long frame = 0;
    double screens = 0;  // full screens drawn over
    double redrawn = 1;  // the share of the frame redrawn over the one before
    int drawCalls = 0;
    double ratio() const { return emptyMs > 0 ? busyMs / emptyMs : 0; }
};

double timeDraw(engine::SdlRenderer& r, const std::function<void()>& draw) {
    SDL_Renderer* sdl = SDL_GetRenderer(r.window());
    const SDL_Rect onePixel{0, 0, 1, 1};
    std::uint32_t pixel = 0;
    auto t0 = std::chrono::steady_clock::now();
    draw();
    SDL_RenderReadPixels(sdl, &onePixel, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What a frame draws, batch by batch (DRAW_BENCH_DUMP=1).
void dump(const engine::FramePlan& plan, long frame) {
    std::fprintf(stderr, "frame %ld\n", frame);
    for (const auto& b : plan.batches()) {
        double area = 0;
        int step = b.quads ? 4 : 3;
        for (std::uint32_t i = b.firstVertex; i + step <= b.firstVertex + b.vertexCount; i += step) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int k = 0; k < step; ++k) {
                const auto& p = plan.vertices()[i + k];
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            area += (std::min(x1, 768.0f) - std::max(x0, 0.0f)) * (std::min(y1, 1024.0f) - std::max(y0, 0.0f));
        }
        std::fprintf(stderr, "  %-40s %s%s n=%u screens=%.2f\n", b.texture ? b.texture->getName().c_str() : "(colour)",
                     b.opaque ? "opaque " : "", b.blend == engine::BlendFunc::alpha() ? "alpha" : "other",
                     b.vertexCount / step, area / (768.0 * 1024.0));
    }
}

// At the chosen frames, times the frame and the empty frame on one renderer.
class TimingProbe : public engine::Renderer {
public:
    TimingProbe(engine::SdlRenderer& r, std::vector<long> frames) : renderer_(r), frames_(std::move(frames)) {}
    void drawFrame(engine::Scene* scene) override {
        ++frame_;
        auto chosen = [&](long f) { return std::find(frames_.begin(), frames_.end(), f) != frames_.end(); };
        if (chosen(frame_ + 1)) {  // the frame before, for the chosen one to be drawn over
            before_.clear();
            scene->visit(before_, engine::AffineTransform::identity());
        }
        if (!chosen(frame_)) return;
        renderer_.drawFrame(scene);  // uploads what is new
        std::vector<double> busy, empty;
        const engine::DrawList nothing;
        double redrawn = 0;
        for (int i = 0; i < kRepeats; ++i) {
            renderer_.drawFrame(scene);
            empty.push_back(timeDraw(renderer_, [&] { renderer_.drawList(nothing); }));
            renderer_.drawList(before_);
            busy.push_back(timeDraw(renderer_, [&] { renderer_.drawFrame(scene); }));
            redrawn = renderer_.redrawnPixels() / (renderer_.pixelWidth() * renderer_.pixelHeight());
        }
        auto stats = renderer_.prepareFrame(scene);
        if (std::getenv("DRAW_BENCH_DUMP")) dump(renderer_.plan(), frame_);
        Figure f{medianMs(busy), medianMs(empty), frame_, stats.coveredPixels / (renderer_.pixelWidth() * renderer_.pixelHeight()),
                 redrawn, stats.drawCalls};
        if (f.busyMs > worst.busyMs) worst = f;
    }
    Figure worst;

private:
    engine::SdlRenderer& renderer_;
    std::vector<long> frames_;
    long frame_ = 0;
    engine::DrawList before_;
};

bool playWith(engine::Renderer& probe, const std::vector<sim::Command>& commands) {
    std::ostringstream messages;
    sim::Driver driver(sim::DriverOptions{}, messages);
    if (driver.launch() != sim::kExitOk) return false;
    driver.engine().setRenderer(&probe);
    bool ok = driver.play(commands) == sim::kExitOk;
    driver.engine().setRenderer(nullptr);
    return ok;
}

void BM_DrawBusiestFrame(benchmark::State& state, const std::string& level, engine::RenderDriver wanted) {
    sim::useOffscreenVideo();
    auto commands = readScript(levelScript(level));
    auto renderer = engine::SdlRenderer::createOffscreen(sim::RenderedFrames::kWidth, sim::RenderedFrames::kHeight, wanted);
    if (commands.empty() || !renderer || renderer->driver() != wanted) {
        state.SkipWithError("no script or no renderer of this kind here");
        return;
    }
    const double goal = wanted == engine::RenderDriver::OpenGL ? 2.0 : 10.0;
    for (auto _ : state) {
        CostProbe costs(*renderer);
        if (!playWith(costs, commands)) {
            state.SkipWithError("the level's script failed");
            return;
        }
        TimingProbe timing(*renderer, costs.busiest());
        playWith(timing, commands);
        state.SetIterationTime(timing.worst.busyMs / 1000.0);
        state.counters["busy_ms"] = timing.worst.busyMs;
        state.counters["empty_ms"] = timing.worst.emptyMs;
        state.counters["ratio"] = timing.worst.ratio();
        state.counters["goal"] = goal;
        state.counters["frame"] = static_cast<double>(timing.worst.frame);
        state.counters["screens"] = timing.worst.screens;
        state.counters["redrawn"] = timing.worst.redrawn;
        state.counters["median_redrawn"] = costs.medianShare();
        state.counters["batches"] = timing.worst.drawCalls;
        state.SetLabel(timing.worst.ratio() <= goal ? "meets" : "over");
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const std::string& level : levelsWithScripts()) {
        for (auto driver : {engine::RenderDriver::OpenGL, engine::RenderDriver::Software}) {
            std::string name = "DrawBusiestFrame/" + level + (driver == engine::RenderDriver::OpenGL ? "/OpenGL" : "/Software");
            benchmark::RegisterBenchmark(name.c_str(), [level, driver](benchmark::State& s) {
                BM_DrawBusiestFrame(s, level, driver);
            })->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

namespace {

// The floors themselves: what clearing and showing a frame costs with and
// without the frame texture the renderer draws into, and what one full screen
// of a picture adds, blended and not.
void BM_DrawFloor(benchmark::State& state, engine::RenderDriver wanted, int what) {
    sim::useOffscreenVideo();
    auto renderer = engine::SdlRenderer::createOffscreen(sim::RenderedFrames::kWidth, sim::RenderedFrames::kHeight, wanted);
    if (!renderer || renderer->driver() != wanted) {
        state.SkipWithError("no renderer of this kind here");
        return;
    }
    SDL_Renderer* sdl = SDL_GetRenderer(renderer->window());
    engine::Image img;
    img.width = sim::RenderedFrames::kWidth;
    img.height = sim::RenderedFrames::kHeight;
    img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 200);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = what == 3 ? 255 : 254;
    engine::RefPtr<engine::Texture> tex(new engine::Texture("full screen", img));
    tex->release();
    engine::DrawList list;
    engine::DrawVertex c[4] = {{{0, 0}, {0, 1}, {255, 255, 255, 255}},
                               {{768, 0}, {1, 1}, {255, 255, 255, 255}},
                               {{768, 1024}, {1, 0}, {255, 255, 255, 255}},
                               {{0, 1024}, {0, 0}, {255, 255, 255, 255}}};
    if (what >= 2) list.addQuad(tex.get(), engine::BlendFunc::alpha(), c);
    std::vector<double> times;
    for (auto _ : state) {
        double ms = timeDraw(*renderer, [&] {
            if (what == 0) {
                SDL_SetRenderTarget(sdl, nullptr);
                SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
                SDL_RenderClear(sdl);
                SDL_RenderPresent(sdl);
            } else {
                renderer->forgetLastFrame();  // the whole frame, not what changed since the last
                renderer->drawList(list);
            }
        });
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = medianMs(times);
}

[[maybe_unused]] const bool floorsRegistered = [] {
    const char* names[] = {"ClearPresent", "EmptyFrame", "BlendedScreen", "OpaqueScreen"};
    for (auto driver : {engine::RenderDriver::OpenGL, engine::RenderDriver::Software})
        for (int what = 0; what < 4; ++what) {
            std::string name = std::string("DrawFloor/") + names[what] + (driver == engine::RenderDriver::OpenGL ? "/OpenGL" : "/Software");
            benchmark::RegisterBenchmark(name.c_str(), [driver, what](benchmark::State& s) { BM_DrawFloor(s, driver, what); })
                ->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    return true;
}();

}  // namespace

// ---- the window's memory ----
// The peak resident memory of the game's window (build/apps/surgery) playing
// each level's whole-level script fast-forwarded but drawing every frame, as
// a play in real time does (each picture that shows is uploaded, each render
// texture change too; about 20 s a level), next to a bare SDL window on OpenGL that clears and
// shows 60 frames; both children of this process, read from wait4. Needs a
// display (xvfb-run). Goal: under 150 MB.
//   xvfb-run -a -s "-screen 0 1024x1280x24" build/bench/surgery-bench --benchmark_filter=WindowMemory
namespace {

constexpr const char* kBareWindow = "SURGERY_BENCH_BARE_WINDOW";

// Run as the child that is the floor: a bare window, then out.
[[maybe_unused]] const bool bareWindowChild = [] {
    if (!std::getenv(kBareWindow)) return false;
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 768, 1024,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) index = i;
    }
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    for (int f = 0; r && f < 60; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    std::_Exit(r ? 0 : 1);
}();

std::string selfPath() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Peak resident megabytes of a child running argv, or -1.
double peakMegabytes(std::vector<std::string> args, bool bare) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (bare) ::setenv(kBareWindow, "1", 1);
        // Every frame drawn at 60 a second would take a play's whole length: the
        // frames need not wait for the screen's refresh to be counted.
        else ::setenv("SDL_RENDER_VSYNC", "0", 1);
        ::unsetenv("SDL_VIDEODRIVER");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss / 1024.0;
}

void BM_WindowMemory(benchmark::State& state, const std::string& level) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    fs::path self = selfPath();
    fs::path game = self.parent_path().parent_path() / "apps" / "surgery";
    fs::path data = fs::temp_directory_path() / ("surgery-bench-memory-" + std::to_string(::getpid()));
    for (auto _ : state) {
        double floor = peakMegabytes({self.string()}, true);
        fs::remove_all(data);
        double peak = peakMegabytes({game.string(), "--script", levelScript(level), "--exit-at-end", "--speed", "64",
                                     "--draw-every-frame", "--data", data.string(), "--assets", sim::findAssetsDir()},
                                    false);
        fs::remove_all(data);
        if (floor < 0 || peak < 0) {
            state.SkipWithError("the bare window or the game's window did not run");
            return;
        }
        state.SetIterationTime(1);
        state.counters["peak_MB"] = peak;
        state.counters["bare_window_MB"] = floor;
        state.counters["over_bare_MB"] = peak - floor;
        state.counters["goal_MB"] = 150;
        state.SetLabel(peak < 150 ? "meets" : "over");
    }
}

[[maybe_unused]] const bool memoryRegistered = [] {
    for (const std::string& level : levelsWithScripts()) {
        benchmark::RegisterBenchmark(("WindowMemory/" + level).c_str(),
                                     [level](benchmark::State& s) { BM_WindowMemory(s, level); })
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
