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

#if __has_include("engine/actions/Actions.h")
#include "engine/actions/Actions.h"
namespace acts = engine;
#else
// Stand-ins with the action library's names, for a tree that does not have it yet.
#include <algorithm>
#include <cmath>

namespace acts {

using engine::FiniteAction;
using engine::Node;
using engine::RefPtr;
using engine::TimedAction;
using engine::Vec2;

class MoveBy : public TimedAction {
public:
    static MoveBy* create(float d, Vec2 delta) {
        auto* a = new MoveBy();
        a->initWithDuration(d);
        a->delta_ = delta;
        a->autorelease();
        return a;
    }
    MoveBy* clone() const override { return create(duration_, delta_); }
    void startWithTarget(Node* t) override {
        TimedAction::startWithTarget(t);
        start_ = t->getPosition();
    }
    void update(double t) override { target_->setPosition(start_ + delta_ * static_cast<float>(t)); }

private:
    Vec2 delta_, start_;
};

class FadeTo : public TimedAction {
public:
    static FadeTo* create(float d, std::uint8_t to) {
        auto* a = new FadeTo();
        a->initWithDuration(d);
        a->to_ = to;
        a->autorelease();
        return a;
    }
    FadeTo* clone() const override { return create(duration_, to_); }
    void startWithTarget(Node* t) override {
        TimedAction::startWithTarget(t);
        from_ = t->getOpacity();
    }
    void update(double t) override {
        target_->setOpacity(static_cast<std::uint8_t>(std::lround(from_ + (to_ - from_) * t)));
    }

private:
    std::uint8_t from_ = 255, to_ = 255;
};

class Sequence : public TimedAction {
public:
    static Sequence* create(const std::vector<FiniteAction*>& list) {
        auto* a = new Sequence();
        float total = 0;
        for (FiniteAction* f : list) {
            a->actions_.emplace_back(f);
            total += f->getDuration();
        }
        a->initWithDuration(total);
        a->autorelease();
        return a;
    }
    Sequence* clone() const override {
        std::vector<FiniteAction*> list;
        for (const auto& f : actions_) list.push_back(static_cast<FiniteAction*>(f->clone()));
        return create(list);
    }
    void startWithTarget(Node* t) override {
        TimedAction::startWithTarget(t);
        current_ = 0;
        offset_ = 0;
        innerStarted_ = false;
    }
    void update(double t) override {
        const double time = t * duration_;
        while (current_ < actions_.size()) {
            FiniteAction* a = actions_[current_].get();
            if (!innerStarted_) {
                a->startWithTarget(target_);
                innerStarted_ = true;
            }
            double d = a->getDuration();
            double local = d > 0 ? (time - offset_) / d : 1.0;
            if (local < 1.0 - 1e-9) {
                a->update(std::max(0.0, local));
                return;
            }
            a->update(1.0);
            a->stop();
            offset_ += d;
            ++current_;
            innerStarted_ = false;
        }
    }

private:
    std::vector<RefPtr<FiniteAction>> actions_;
    std::size_t current_ = 0;
    double offset_ = 0;
    bool innerStarted_ = false;
};

class Repeat : public TimedAction {
public:
    static Repeat* create(FiniteAction* inner, int times) {
        auto* a = new Repeat();
        a->inner_ = inner;
        a->times_ = times;
        a->initWithDuration(inner->getDuration() * static_cast<float>(times));
        a->autorelease();
        return a;
    }
    Repeat* clone() const override { return create(static_cast<FiniteAction*>(inner_->clone()), times_); }
    void startWithTarget(Node* t) override {
        TimedAction::startWithTarget(t);
        passes_ = 0;
        inner_->startWithTarget(t);
    }
    void update(double t) override {
        const double pass = inner_->getDuration();
        const double time = t * duration_;
        while (passes_ < times_ && (time + 1e-9 >= (passes_ + 1) * pass)) {
            inner_->update(1.0);
            inner_->stop();
            if (++passes_ < times_) inner_->startWithTarget(target_);
        }
        if (passes_ < times_ && pass > 0) inner_->update((time - passes_ * pass) / pass);
    }

private:
    RefPtr<FiniteAction> inner_;
    int times_ = 1;
    int passes_ = 0;
};

class RepeatForever : public engine::ActionEndless {
public:
    static RepeatForever* create(FiniteAction* inner) {
        auto* a = new RepeatForever();
        a->inner_ = inner;
        a->autorelease();
        return a;
    }
    RepeatForever* clone() const override { return create(static_cast<FiniteAction*>(inner_->clone())); }
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        elapsed_ = 0;
        inner_->startWithTarget(t);
    }
    void step(float dt) override {
        const double pass = inner_->getDuration();
        elapsed_ += dt;
        while (elapsed_ >= pass) {
            inner_->update(1.0);
            elapsed_ -= pass;
            inner_->startWithTarget(target_);
        }
        inner_->update(elapsed_ / pass);
    }
    bool isDone() const override { return false; }

private:
    RefPtr<FiniteAction> inner_;
    double elapsed_ = 0;
};

}  // namespace acts
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kSprites = 2000;
constexpr int kListeners = 50;

// An engine on a temporary folder with one running scene full of busy sprites.
class BusyScene {
public:
    BusyScene() {
        std::string pattern = (fs::temp_directory_path() / "surgery-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        fs::create_directories(dir_ / "assets");
        engine::EngineOptions options;
        options.assetsDir = (dir_ / "assets").string();
        options.writableDir = (dir_ / "data").string();
        engine_ = std::make_unique<engine::Engine>(options);

        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < kSprites; ++i) {
            engine::Sprite* s = engine::Sprite::create(i % 2 ? "Tool 1.png" : "Tool 2.png");
            s->setPosition(static_cast<float>(i % 40) * 19.0f, static_cast<float>(i / 40) * 20.0f);
            s->setScale(0.2f);
            layer->addChild(s, i % 7);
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
        engine_->step();
    }
    ~BusyScene() {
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
        dispatcher.dispatchTouch(engine::TouchPhase::Began, 1, {2, 300});
        dispatcher.dispatchTouch(engine::TouchPhase::Ended, 1, {2, 300});
    }
    benchmark::DoNotOptimize(busy.hits);
}
BENCHMARK(BM_TouchThroughBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
