// Shared by the shared-services tests: an engine per test over the project's
// assets with a temporary writable folder, its trace recorded, and helpers
// to launch the game through its entry point and to step frames.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/Application.h"
#include "engine/trace/Trace.h"
#include "host/DesktopHost.h"
#include "jni/LibraryLoad.h"
#include "host/MethodCallBridge.h"

namespace services_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "surgery-services-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (!made) std::abort();
        path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One engine over the project's assets; the writable folder may be shared
// with a later engine to play a relaunch.
class GameEngine {
public:
    explicit GameEngine(const fs::path& writable) {
        engine::EngineOptions options;
        options.assetsDir = std::string(SURGERY_SOURCE_DIR) + "/assets";
        options.generatedDir = SURGERY_GENERATED_DIR;
        options.writableDir = writable.string();
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->trace().addSink([this](const engine::TraceFields& e) { events_.push_back(e); });
        host::MethodCallBridge::instance().clear();
        host::declareDesktopHost();
    }

    engine::Engine& engine() { return *engine_; }

    // Loads the library and launches, as the host and the engine do.
    void launch() {
        host::loadGameLibrary();
        engine::Application* app = engine_->application();
        app->initContextAttributes();
        app->launch();
    }

    // An empty running scene to put nodes on, without launching the game.
    engine::Scene* stage() {
        engine::Scene* scene = engine::Scene::create();
        engine_->sceneManager().runWithScene(scene);
        engine_->step();
        return scene;
    }

    // Events of a kind with the frame each happened on.
    std::vector<std::uint64_t> framesOf(const std::string& kind) const {
        std::vector<std::uint64_t> out;
        for (const auto& e : events(kind)) out.push_back(e["frame"].get<std::uint64_t>());
        return out;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step();
    }
    // Frames until at least `seconds` more of game time have passed.
    void stepSeconds(double seconds) {
        double until = engine_->seconds() + seconds - 1e-7;
        while (engine_->seconds() < until) engine_->step();
    }
    void stepUntil(double gameSeconds) {
        while (engine_->seconds() < gameSeconds - 1e-7) engine_->step();
    }

    void tap(float x, float y) {
        engine_->eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, {x, y});
        engine_->step();
        engine_->eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, {x, y});
    }

    std::vector<engine::TraceFields> events(const std::string& kind = "") const {
        std::vector<engine::TraceFields> out;
        for (const auto& e : events_)
            if (kind.empty() || e["event"] == kind) out.push_back(e);
        return out;
    }
    std::size_t count(const std::string& kind) const { return events(kind).size(); }
    bool logged(const std::string& text) const {
        for (const auto& e : events("log"))
            if (e["text"] == text) return true;
        return false;
    }
    void clearEvents() { events_.clear(); }

private:
    std::vector<engine::TraceFields> events_;
    std::unique_ptr<engine::Engine> engine_;
};

// The usual case: one engine, its own writable folder.
struct GameFixture {
    TempDir dir;
    GameEngine game{dir.path()};
};

}  // namespace services_test
