// Engine costs of a busy screen: one frame of 2,000 sprites, each running an
// endless sequence of moves, fades and a repeat, with 50 touch listeners among
// them; and one touch (began and ended) dispatched through that scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

#include "engine/actions/Actions.h"
namespace acts = engine;

namespace {

namespace fs = std::filesystem;

constexpr int kSprites = 2000;
// Must divide kSprites evenly for this to be the real count: 2000 / 50 puts a listener on each
// 40th sprite, while 300 would give a step of 6 and 334 listeners. Above kSprites the step becomes
// 0 and the modulo in the constructor divides by zero.
constexpr int kListeners = 50;

// An engine on a temporary folder with one running scene full of busy sprites.
class BusyScene {
public:
    BusyScene() {
        std::string pattern = (fs::temp_directory_path() / "surgery-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder
        // afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        fs::create_directories(dir_ / "assets");
        engine::EngineOptions options;
        options.assetsDir = (dir_ / "assets").string();
        options.writableDir = (dir_ / "data").string();
        // The engine has to exist before the first node is created below.
        engine_ = std::make_unique<engine::Engine>(options);

        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < kSprites; ++i) {
            engine::Sprite* s = engine::Sprite::create(i % 2 ? "Tool 1.png" : "Tool 2.png");
            // A grid of 40 columns and 50 rows, 19 by 20 units apart: sprite 85 is in column 5,
            // row 2, at (95, 40).
            s->setPosition(static_cast<float>(i % 40) * 19.0f, static_cast<float>(i / 40) * 20.0f);
            s->setScale(0.2f);
            layer->addChild(s, i % 7);
            // One cycle lasts 2.1 s (0.5 + 0.25 + 3 x 0.2 + 0.25 + 0.5) and its moves cancel out,
            // so sprites don't drift however many frames are run.
            s->runAction(acts::RepeatForever::create(acts::Sequence::create(std::vector<engine::FiniteAction*>{
                acts::MoveBy::create(0.5f, {12, 0}),
                acts::FadeTo::create(0.25f, 128),
                acts::Repeat::create(acts::Sequence::create(std::vector<engine::FiniteAction*>{
                                         acts::MoveBy::create(0.1f, {0, 4}), acts::MoveBy::create(0.1f, {0, -4})}),
                                     3),
                acts::FadeTo::create(0.25f, 255),
                acts::MoveBy::create(0.5f, {-12, 0}),
            })));
            if (i % (kSprites / kListeners) == 0) listenOn(s);
        }
        engine_->sceneManager().runWithScene(scene);
        // Runs the scene's first frame here, outside the timed loops.
        engine_->step();
    }
    ~BusyScene() {
        // The engine goes before the folder it was given for its data.
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    engine::Engine& engine() { return *engine_; }
    int hits = 0;

private:
    // Hit tests the sprite's box like the game's listeners do.
    void listenOn(engine::Sprite* s) {
        auto* l = engine::TouchListener::create();
        l->onTouchBegan = [this, s](engine::Touch* t, engine::Event*) {
            // The bounding box is in the parent's space, so the touch is converted there and not
            // into the sprite's own space.
            engine::Vec2 p = s->getParent()->convertTouchToNodeSpace(t);
            bool hit = s->getBoundingBox().containsPoint(p);
            hits += hit;
            return hit;
        };
        l->onTouchEnded = [](engine::Touch*, engine::Event*) {};
        engine_->eventDispatcher().addEventListenerWithSceneGraphPriority(l, s);
    }

    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_FrameOfBusySprites(benchmark::State& state) {
    BusyScene busy;
    for (auto _ : state) busy.engine().step();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_FrameOfBusySprites)->Unit(benchmark::kMicrosecond);

void BM_TouchThroughBusyScene(benchmark::State& state) {
    BusyScene busy;
    auto& dispatcher = busy.engine().eventDispatcher();
    for (auto _ : state) {
        // Aimed at column 0, where all the listeners are: sprite 600 was placed at (0, 300). No
        // frame is stepped in the loop, so each pass meets the sprites in the same positions.
        dispatcher.dispatchTouch(engine::TouchPhase::Began, 1, {2, 300});
        dispatcher.dispatchTouch(engine::TouchPhase::Ended, 1, {2, 300});
    }
    benchmark::DoNotOptimize(busy.hits);
}
BENCHMARK(BM_TouchThroughBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
