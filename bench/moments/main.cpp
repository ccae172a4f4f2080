// The game's busiest moments, frame by frame: each play script below runs
// headless through the driver (no renderer: logic only) and every frame's
// logic is timed, the input it gets included. While a picture is being
// saved or drawn ahead into a render texture, or the store's file written,
// frames keep the window's pace (the worker works in real time, not in the
// driver's fast-forward). A frame's figure is its
// fastest of a few runs (a run is the same frames each time), so the machine's
// other work shows less; the table gives the slowest frame of each moment
// and a level's first frame (the one that enters its scene) against the
// frame's 16.7 ms and the goal of 10 % of it.
//
// usage: surgery-moments [--check] [--runs N] [--over MS] [--assets DIR] [--scripts DIR]
// --check only says whether the assets folder holds the game's assets;
// --over also lists every frame over MS, with the scenes it enters.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/Script.h"
#include "apps/surgery-sim/ScriptPlayer.h"
#include "bench/moments/GameAssets.h"
#include "engine/nodes/PictureSaver.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kGoalMs = kFrameMs * 0.10;

struct Moment {
    const char* name;
    const char* script;  // under tests/e2e
};

// Each script holds its moment: a level's start, its steps and celebration,
// the wire popup, the share, the level screen's burst.
constexpr Moment kMoments[] = {
    {"the share", "shell/share.script"},
    {"the level-screen burst", "shell/play-to-levels.script"},
    {"the heart's wire popup", "heart/wire-popup.script"},
    {"baby: start to celebration", "level1/whole-level.script"},
    {"knee: start to celebration", "level2/whole-level.script"},
    {"heart: start to celebration", "heart/whole-level.script"},
    {"head: start to celebration", "level3/whole-level.script"},
    {"elbow: start to celebration", "level4/whole-level.script"},
    {"stomach: start to celebration", "level6/whole-level.script"},
    {"shoulder: start to celebration", "level7/whole-level.script"},
    {"lung: start to celebration", "level8/whole-level.script"},
    {"second head: start to end", "level9/whole-level.script"},
    {"valve: start to celebration", "level10/whole-level.script"},
};

// Per frame (index 0 is frame 1): the fastest run's logic and the scenes it enters.
struct FrameTimes {
    std::vector<double> ms;
    std::vector<std::string> scenes;

    void enter(std::size_t frame, const std::string& scene) {
        if (frame == 0) return;
        if (scenes.size() < frame) scenes.resize(frame);
        std::string& names = scenes[frame - 1];
        if (names.find(scene) == std::string::npos) names += (names.empty() ? "" : " ") + scene;
    }
    // The first frame that enters a level's scene, or -1.
    long levelStart() const {
        for (std::size_t i = 0; i < scenes.size() && i < ms.size(); ++i)
            if (scenes[i].rfind("Phase", 0) == 0) return static_cast<long>(i);
        return -1;
    }
};

// One run of a script: each frame's input and step timed together.
bool playTimed(const std::string& assets, const std::vector<sim::Command>& commands, FrameTimes& times) {
    std::ostringstream messages;
    sim::DriverOptions options;
    options.assetsDir = assets;
    sim::Driver driver(options, messages);
    if (driver.launch() != sim::kExitOk) return false;
    engine::Engine& engine = driver.engine();
    engine.trace().addSink([&times](const engine::TraceFields& event) {
        if (event.value("event", "") == "scene")
            times.enter(event.value("frame", std::size_t{0}), event.value("name", ""));
    });
    std::vector<double>& ms = times.ms;
    sim::ScriptPlayer player(commands, "bench");
    sim::PlayContext context = driver.context();
    using Clock = std::chrono::steady_clock;
    for (std::size_t frame = 0;; ++frame) {
        const auto start = Clock::now();
        const sim::ScriptPlayer::Next next = player.advance(context);
        if (next != sim::ScriptPlayer::Next::Frame) {
            if (next == sim::ScriptPlayer::Next::Failed) std::cerr << messages.str();
            return next == sim::ScriptPlayer::Next::End;
        }
        engine.step();
        const auto end = Clock::now();
        const double took = std::chrono::duration<double, std::milli>(end - start).count();
        if (engine.pictureSaver().pending() > 0 || engine::RenderTexture::drawingAhead() > 0 ||
            engine.store().writePending())
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        if (frame < ms.size()) ms[frame] = std::min(ms[frame], took);
        else ms.push_back(took);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    double over = -1;
    bool checkOnly = false;
    std::string assets, scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool valued = i + 1 < argc;
        if (flag == "--check") checkOnly = true;
        else if (flag == "--runs" && valued) runs = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--over" && valued) over = std::atof(argv[++i]);
        else if (flag == "--assets" && valued) assets = argv[++i];
        else if (flag == "--scripts" && valued) scripts = argv[++i];
        else {
            std::cerr << "usage: surgery-moments [--check] [--runs N] [--over MS] [--assets DIR] [--scripts DIR]\n";
            return 2;
        }
    }
    if (assets.empty()) assets = sim::findAssetsDir();
    if (scripts.empty()) scripts = (fs::path(assets).parent_path() / "tests" / "e2e").string();
    if (std::string why = bench::missingGameAssets(assets, sim::findGeneratedDir()); !why.empty()) {
        std::cerr << "surgery-moments: " << why << "; no figures of an empty game\n";
        return 2;
    }
    if (checkOnly) return 0;

    std::printf("Frame logic at the busiest moments (headless, no drawing; the fastest of %d runs a frame)\n", runs);
    std::printf("%-32s %7s %10s %10s %9s %10s %9s %8s %s\n", "moment", "frames", "median ms", "slowest ms",
                "at frame", "level 1st", "at frame", "x goal", "goal: under 10 % of the 16.7 ms frame");
    bool allMet = true, allRan = true;
    for (const Moment& m : kMoments) {
        std::ifstream in(fs::path(scripts) / m.script);
        std::stringstream text;
        text << in.rdbuf();
        sim::ParseResult parsed = sim::parseScript(text.str());
        FrameTimes times;
        const std::vector<double>& ms = times.ms;
        bool ok = in.good() || !text.str().empty();
        ok = ok && parsed.errors.empty();
        for (int r = 0; ok && r < runs; ++r) ok = playTimed(assets, parsed.commands, times);
        if (!ok || ms.empty()) {
            std::printf("%-32s %s did not play\n", m.name, m.script);
            allRan = false;
            continue;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto slowest = std::max_element(ms.begin(), ms.end());
        const double ratio = *slowest / kGoalMs;
        allMet = allMet && ratio <= 1.0;
        char first[2][24] = {"-", "-"};
        if (const long at = times.levelStart(); at >= 0) {
            std::snprintf(first[0], sizeof first[0], "%.3f", ms[static_cast<std::size_t>(at)]);
            std::snprintf(first[1], sizeof first[1], "%ld", at + 1);
        }
        std::printf("%-32s %7zu %10.3f %10.3f %9zu %10s %9s %8.2f %s\n", m.name, ms.size(),
                    sorted[sorted.size() / 2], *slowest, static_cast<std::size_t>(slowest - ms.begin()) + 1,
                    first[0], first[1], ratio, ratio <= 1.0 ? "met" : "NOT MET");
        for (std::size_t i = 0; over >= 0 && i < ms.size(); ++i)
            if (ms[i] > over)
                std::printf("    frame %6zu %8.3f ms %s\n", i + 1, ms[i], i < times.scenes.size() ? times.scenes[i].c_str() : "");
    }
    std::printf("floor: the frame's %.1f ms; goal %.2f ms a frame: %s\n", kFrameMs, kGoalMs,
                allMet && allRan ? "met everywhere" : "not met everywhere");
    return allRan ? 0 : 1;
}
