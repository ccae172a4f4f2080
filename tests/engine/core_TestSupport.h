// Shared by the engine core tests: one engine per test on a temporary folder
// (with a few listed picture sizes), a recorded trace, a running scene, and a
// probe action that records what the action manager does to it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/trace/Trace.h"

namespace core_test {

namespace fs = std::filesystem;

// Names parameterised cases after their table row.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& row) const {
        return row.param.name;
    }
};

// What a probe went through; outlives the probe itself.
struct ProbeRecord {
    int starts = 0;
    int steps = 0;
    int stops = 0;
    std::vector<double> updates;  // every t handed to update
    std::vector<std::uint64_t> stepFrames;
};

// A timed action of a given duration that records its life; onStep runs
// after each step, inside the action manager's walk.
class Probe : public engine::TimedAction {
public:
    static Probe* create(float duration, std::shared_ptr<ProbeRecord> record = nullptr) {
        auto* p = new Probe();
        p->initWithDuration(duration);
        p->record_ = record ? std::move(record) : std::make_shared<ProbeRecord>();
        p->autorelease();
        return p;
    }
    engine::Action* clone() const override { return create(duration_, record_); }
    void startWithTarget(engine::Node* target) override {
        engine::TimedAction::startWithTarget(target);
        ++record_->starts;
    }
    void step(float dt) override {
        ++record_->steps;
        record_->stepFrames.push_back(engine::Engine::current().frame());
        engine::TimedAction::step(dt);
        if (onStep) onStep(*this);
    }
    void update(double t) override { record_->updates.push_back(t); }
    void stop() override {
        ++record_->stops;
        engine::TimedAction::stop();
    }

    const std::shared_ptr<ProbeRecord>& record() const { return record_; }
    std::function<void(Probe&)> onStep;

private:
    Probe() = default;
    std::shared_ptr<ProbeRecord> record_;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "surgery-core-XXXXXX").string();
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

// Picture sizes the node tests rely on (no picture files: placeholders).
inline constexpr const char* kPlaceholderTable =
    "small.png\t40\t30\n"
    "wide.png\t200\t100\n"
    "red.png\t10\t10\n"
    "green.png\t10\t10\n"
    "blue.png\t10\t10\n"
    "white.png\t10\t10\n";

// Helpers are public so that table rows (lambdas) can use them.
class CoreTest : public ::testing::Test {
public:
    CoreTest() {
        fs::create_directories(dir_.path() / "assets");
        std::ofstream(dir_.path() / "assets" / "placeholders.tsv") << kPlaceholderTable;
        engine::EngineOptions options;
        options.assetsDir = (dir_.path() / "assets").string();
        options.writableDir = (dir_.path() / "data").string();
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->trace().addSink([this](const engine::TraceFields& e) { events_.push_back(e); });
    }

    engine::Engine& eng() { return *engine_; }
    engine::Scheduler& scheduler() { return engine_->scheduler(); }
    engine::ActionManager& actions() { return engine_->actionManager(); }
    engine::EventDispatcher& dispatcher() { return engine_->eventDispatcher(); }
    engine::SceneManager& scenes() { return engine_->sceneManager(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }

    // A scene made running (entered) by one frame.
    engine::Scene* runNewScene() {
        engine::Scene* scene = engine::Scene::create();
        scenes().runWithScene(scene);
        frames(1);
        return scene;
    }

    // A plain node of the given size added to the parent.
    engine::Node* addNode(engine::Node* parent, engine::Size size = {100, 100}, int z = 0) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(size);
        parent->addChild(n, z);
        return n;
    }

    std::vector<engine::TraceFields> events(const std::string& kind) const {
        std::vector<engine::TraceFields> out;
        for (const auto& e : events_)
            if (e["event"] == kind) out.push_back(e);
        return out;
    }

private:
    TempDir dir_;  // outlives the engine
    std::vector<engine::TraceFields> events_;

protected:
    std::unique_ptr<engine::Engine> engine_;  // declared last: goes first
};

}  // namespace core_test
