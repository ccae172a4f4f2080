// Shared by the node tests: an engine with its own temporary assets and
// writable folders, a running scene, a recorded trace and frame stepping.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Image.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/scenes/SceneManager.h"
#include "engine/trace/Trace.h"

namespace nodes_test {

namespace fs = std::filesystem;

// Each instance runs an engine over a fresh temporary folder, so tests never share files.
// Construction builds the engine on that folder, routes its trace into a list, then starts an
// empty scene and steps once. A test then adds files or nodes, steps frames or sends touches, and
// reads back the recorded events or a fresh draw list. That list can go to quadsOf, which turns
// its triangles back into four-cornered quads. The engine goes before the folder and the event
// list.
class Stage {
public:
    explicit Stage(std::uint32_t seed = 1) {
        std::string pattern = (fs::temp_directory_path() / "surgery-nodes-XXXXXX").string();
        // mkdtemp writes the unique suffix over the X's in place, so the string must be writable,
        // and it holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        fs::create_directories(dir_ / "assets");
        engine::EngineOptions options;
        options.assetsDir = (dir_ / "assets").string();
        options.writableDir = (dir_ / "data").string();
        options.seed = seed;
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->trace().addSink([this](const engine::TraceFields& e) { events_.push_back(e); });
        scene_ = engine::Scene::create();
        engine_->sceneManager().runWithScene(scene_);
        engine_->step();  // the scene enters
        // Drops what start-up and the first step traced, so a test counts only events it caused
        // itself.
        events_.clear();
    }
    ~Stage() {
        // The engine must go while its folder still exists, and while events_ can still take
        // whatever it traces on the way out.
        engine_.reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec; the throwing one could end
        // the process from a destructor.
        fs::remove_all(dir_, ec);
    }
    // The trace sink holds this object's address, so a copy would leave events going to the first
    // one.
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Scene* scene() { return scene_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }

    std::string assetPath(const std::string& name) const { return (dir_ / "assets" / name).string(); }
    std::string writablePath(const std::string& name) const { return (dir_ / "data" / name).string(); }
    void writeAsset(const std::string& name, const std::string& text) const {
        std::ofstream out(assetPath(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A picture whose pixels come from f(x, y) with rows top first.
    template <class F>
    void writePicture(const std::string& name, int w, int h, F f) const {
        engine::Image img;
        img.width = w;
        img.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                engine::Color4B c = f(x, y);
                // Appending in row order puts texel (x, y) at byte (y * w + x) * 4.
                img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
            }
        if (!img.savePng(assetPath(name))) std::abort();
    }
    void writeSolidPicture(const std::string& name, int w, int h, engine::Color4B c = {255, 255, 255, 255}) const {
        writePicture(name, w, h, [c](int, int) { return c; });
    }

    std::vector<engine::TraceFields> events(const std::string& kind) const {
        std::vector<engine::TraceFields> out;
        for (const auto& e : events_)
            if (e["event"] == kind) out.push_back(e);
        // These are copies, so a later clearEvents leaves them intact.
        return out;
    }
    std::vector<std::string> logTexts() const {
        std::vector<std::string> out;
        for (const auto& e : events("log")) out.push_back(e["text"].get<std::string>());
        return out;
    }
    void clearEvents() { events_.clear(); }

    void touch(engine::TouchPhase phase, float x, float y, int id = 1) {
        engine_->eventDispatcher().dispatchTouch(phase, id, {x, y});
    }

    // What the running scene draws now.
    engine::DrawList drawScene() {
        // Visits the scene directly, without a step, so no time passes between a change and the
        // list that shows it.
        engine::DrawList list;
        scene_->visit(list, engine::AffineTransform::identity());
        return list;
    }

private:
    fs::path dir_;
    std::vector<engine::TraceFields> events_;  // declared before the engine: outlives it
    std::unique_ptr<engine::Engine> engine_;
    engine::Scene* scene_ = nullptr;  // held by the scene manager
};

// The corners (bottom left, bottom right, top right, top left) of the quads of a draw list.
struct Quad {
    engine::DrawVertex corner[4];
    engine::Texture* texture;
    engine::BlendFunc blend;
};

inline std::vector<Quad> quadsOf(const engine::DrawList& list) {
    std::vector<Quad> out;
    for (const auto& cmd : list.commands()) {
        // Six vertices make one quad: 12 vertices from 6 give quads at 6 and 12, and a remainder
        // shorter than six is skipped.
        for (std::uint32_t i = cmd.firstVertex; i + 6 <= cmd.firstVertex + cmd.vertexCount; i += 6) {
            const auto* v = &list.vertices()[i];
            // addQuad writes (0, 1, 2), (0, 2, 3).
            out.push_back({{v[0], v[1], v[2], v[5]}, cmd.texture.get(), cmd.blend});
        }
    }
    return out;
}

}  // namespace nodes_test
