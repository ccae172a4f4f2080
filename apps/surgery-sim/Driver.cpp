#include "Driver.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <ostream>
#include <system_error>

#include "Monkey.h"
#include "engine/scenes/Application.h"
#include "host/DesktopHost.h"
#include "host/LibraryLoad.h"
#include "host/NativeCallbacks.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

constexpr int kTouchId = 0;
constexpr double kRubTurnSeconds = 0.5;

long framesFor(double seconds) { return std::lround(seconds * 60.0); }

// Texts from the game may hold broken UTF-8; the trace must still be written.
std::string jsonLine(const engine::TraceFields& event) {
    return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::optional<std::string> findAssetsUpward(const std::string& start) {
    std::error_code ec;
    fs::path dir = fs::absolute(start, ec);
    if (ec) return std::nullopt;
    while (!dir.empty()) {
        if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
        fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return std::nullopt;
}

std::string findAssetsDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (auto found = findAssetsUpward(exe.parent_path().string())) return *found;
    }
    fs::path cwd = fs::current_path(ec);
    if (!ec) {
        if (auto found = findAssetsUpward(cwd.string())) return *found;
    }
    return "assets";
}

Driver::Driver(DriverOptions options, std::ostream& messages) : options_(std::move(options)), messages_(messages) {}

Driver::~Driver() {
    // The engine's last events (scenes exiting) still reach the trace file.
    engine_.reset();
    if (trace_.is_open()) trace_.close();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

int Driver::launch() {
    if (engine_) return kExitOk;
    if (!options_.tracePath.empty()) {
        std::error_code made;
        fs::path parent = fs::path(options_.tracePath).parent_path();
        if (!parent.empty()) fs::create_directories(parent, made);
        trace_.open(options_.tracePath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!trace_) {
            messages_ << "surgery-sim: cannot write the trace file " << options_.tracePath << "\n";
            return kExitUsage;
        }
    }
    std::error_code ec;
    if (options_.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "surgery-sim-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            messages_ << "surgery-sim: cannot make a temporary data folder\n";
            return kExitUsage;
        }
        dataDir_ = pattern;
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        fs::create_directories(dataDir_, ec);
        if (!fs::is_directory(dataDir_, ec)) {
            messages_ << "surgery-sim: cannot use the data folder " << dataDir_ << "\n";
            return kExitUsage;
        }
    }
    if (!options_.framesDir.empty()) {
        fs::create_directories(options_.framesDir, ec);
        if (!fs::is_directory(options_.framesDir, ec)) {
            messages_ << "surgery-sim: cannot use the frames folder " << options_.framesDir << "\n";
            return kExitUsage;
        }
    }

    engine::EngineOptions eo;
    eo.assetsDir = options_.assetsDir.empty() ? findAssetsDir() : options_.assetsDir;
    eo.writableDir = dataDir_;
    eo.seed = options_.seed;
    eo.echoLog = options_.echoLog;
    eo.traceSink = [this](const engine::TraceFields& event) {
        if (trace_.is_open()) {
            trace_ << jsonLine(event) << '\n';
            trace_.flush();
        }
        expects_.record(event);
    };
    engine_ = std::make_unique<engine::Engine>(eo);

    // The host declares its methods, then loads the game; the game's entry
    // point makes the application object.
    host::declareDesktopHost();
    host::loadGameLibrary();
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        messages_ << "launch: the game's entry point made no application\n";
        return kExitFailed;
    }
    app->initContextAttributes();
    if (!app->launch()) {
        messages_ << "launch: the application's launch step failed\n";
        return kExitFailed;
    }
    return kExitOk;
}

int Driver::play(const std::vector<Command>& commands, const std::string& origin) {
    if (!engine_) {
        int status = launch();
        if (status != kExitOk) return status;
    }
    for (const Command& c : commands) {
        int status = run(c, origin);
        if (status != kExitOk) return status;
    }
    return kExitOk;
}

int Driver::playMonkey(long events, std::ostream* replay) {
    if (!engine_) {
        int status = launch();
        if (status != kExitOk) return status;
    }
    // A finger the script left down lifts first.
    if (touchDown_) touch(engine::TouchPhase::Ended, finger_);
    // No expect follows the monkey: keeping its events would only grow.
    expects_.setKeeping(false);
    Monkey monkey(options_.seed);
    for (long i = 0; i < events; ++i) {
        for (const Command& c : monkey.next()) {
            if (replay) *replay << formatCommand(c) << '\n';
            int status = run(c, "monkey");
            if (status != kExitOk) return status;
        }
    }
    if (replay) replay->flush();
    return kExitOk;
}

int Driver::run(const Command& c, const std::string& origin) {
    using engine::TouchPhase;
    using engine::Vec2;
    auto at = [&](std::size_t i) {
        return Vec2(static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1]));
    };
    engine::Application* app = engine::Application::getInstance();
    switch (c.kind) {
    case CommandKind::Wait:
        stepFrames(framesFor(c.numbers[0]));
        break;
    case CommandKind::Tap:
        gesture(at(0), 0, nullptr);
        break;
    case CommandKind::Down:
        touch(TouchPhase::Began, at(0));
        break;
    case CommandKind::Move:
        touch(TouchPhase::Moved, at(0));
        break;
    case CommandKind::Up:
        touch(TouchPhase::Ended, at(0));
        break;
    case CommandKind::Drag: {
        const Vec2 from = at(0), to = at(2);
        gesture(from, c.numbers[4], [from, to](long i, long n) {
            // The last move lands on the end point exactly.
            return i == n ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        });
        break;
    }
    case CommandKind::Rub: {
        const double cx = c.numbers[0], cy = c.numbers[1], r = c.numbers[2];
        gesture(Vec2(static_cast<float>(cx + r), static_cast<float>(cy)), c.numbers[3], [cx, cy, r](long i, long) {
            const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / (kRubTurnSeconds * 60.0);
            return Vec2(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)));
        });
        break;
    }
    case CommandKind::Hold:
        gesture(at(0), c.numbers[2], nullptr);
        break;
    case CommandKind::KeyBack:
        // The game acts on the release; both reach it in the same gap between frames.
        engine_->eventDispatcher().dispatchKey(engine::KeyCode::BACK, true);
        engine_->eventDispatcher().dispatchKey(engine::KeyCode::BACK, false);
        break;
    case CommandKind::Background:
        if (app) app->enterBackground();
        break;
    case CommandKind::Foreground:
        if (app) app->enterForeground();
        break;
    case CommandKind::Host:
        // An unknown name gets the host's own log line; play goes on.
        host::deliverNativeCallback(c.text, c.hasArgument ? c.argument.c_str() : nullptr);
        break;
    case CommandKind::Shot:
        shot(c.text);
        break;
    case CommandKind::Expect:
        if (auto failure = expects_.check(c)) {
            messages_ << origin << ": " << *failure << std::flush;
            return kExitFailed;
        }
        break;
    }
    return kExitOk;
}

void Driver::stepFrames(long n) {
    for (long i = 0; i < n; ++i) {
        engine_->step();
        writeFramePicture();
    }
}

void Driver::touch(engine::TouchPhase phase, engine::Vec2 at) {
    engine_->eventDispatcher().dispatchTouch(phase, kTouchId, at);
    finger_ = at;
    touchDown_ = phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved;
}

void Driver::gesture(engine::Vec2 start, double seconds, const std::function<engine::Vec2(long, long)>& along) {
    const long n = std::max(1L, framesFor(seconds));
    touch(engine::TouchPhase::Began, start);
    for (long i = 1; i <= n; ++i) {
        stepFrames(1);
        if (along) touch(engine::TouchPhase::Moved, along(i, n));
    }
    touch(engine::TouchPhase::Ended, finger_);
}

void Driver::shot(const std::string& file) {
    if (!frames_) {
        messages_ << "shot: no renderer in this build\n";
        return;
    }
    std::optional<engine::Image> image = frames_->capture();
    if (!image) {
        messages_ << "shot: no frame to capture yet (" << file << ")\n";
    } else if (!image->savePng(file)) {
        messages_ << "shot: cannot write " << file << "\n";
    }
}

void Driver::writeFramePicture() {
    if (options_.framesDir.empty()) return;
    if (!frames_) {
        if (!noFramesNoted_) messages_ << "frames: no renderer in this build; --frames writes nothing\n";
        noFramesNoted_ = true;
        return;
    }
    const std::uint64_t frame = engine_->frame();
    if (frame % static_cast<std::uint64_t>(std::max(1, options_.every)) != 0) return;
    std::optional<engine::Image> image = frames_->capture();
    if (!image) return;
    char name[64];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    if (!image->savePng((fs::path(options_.framesDir) / name).string()) && !noFramesNoted_) {
        messages_ << "frames: cannot write into " << options_.framesDir << "\n";
        noFramesNoted_ = true;
    }
}

}  // namespace sim
