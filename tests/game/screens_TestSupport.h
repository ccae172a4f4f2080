// Shared by the screen tests: one engine per test over the project's assets,
// the globals as the launch leaves them, a screen run as the first scene, and
// taps aimed at a node's place on screen (the main and level screens are drawn
// at 0.8 of their height, so a layer position is not a screen point).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameGlobals.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/TransitionScene.h"
#include "services_TestSupport.h"

namespace screens_test {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the launch leaves them.
        whichLevel = 1;
        music = 1;
        effects = 1;
        isStory = false;
        isIphone5 = true;
        I5_Width = 44;
    }

    engine::Engine& engine() { return game.engine(); }
    engine::SceneManager& scenes() { return engine().sceneManager(); }
    engine::AudioPlayer& audio() { return engine().audio(); }

    // Runs the scene as the first one and steps the frame that puts it on stage.
    void start(engine::Scene* scene) {
        scenes().runWithScene(scene);
        game.step();
    }
    template <class L>
    L* startLayer(engine::Scene* scene) {
        start(scene);
        return layerOf<L>(scenes().getRunningScene());
    }
    template <class L>
    static L* layerOf(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* l = dynamic_cast<L*>(child)) return l;
        return nullptr;
    }

    // The running scene's layer class, or of the scene a transition brings in.
    std::string running() const { return describe(game_engine().sceneManager().getRunningScene()); }
    std::string incoming() const {
        auto* t = dynamic_cast<engine::TransitionScene*>(game_engine().sceneManager().getRunningScene());
        return t ? describe(t->getInScene()) : "";
    }
    // The scene the manager puts in place on the next frame.
    std::string pending() const { return describe(game_engine().sceneManager().getNextScene()); }

    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    // A touch down and up at the node's position, one frame apart.
    void tap(const engine::Node* node, engine::Vec2 offset = {}) { tapAt(onScreen(node) + offset); }
    void tapAt(engine::Vec2 p) { game.tap(p.x, p.y); }

    // One finger, as the driver plays it: each phase between frames.
    void down(engine::Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, p); }
    void move(engine::Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, p); }
    void up(engine::Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, p); }
    // Down at a, a move every frame along the line to b (the last on b), then
    // up unless the finger is to stay down.
    void drag(engine::Vec2 a, engine::Vec2 b, double seconds, bool lift = true) {
        const long n = std::max(1L, std::lround(seconds * 60));
        down(a);
        for (long i = 1; i <= n; ++i) {
            game.step();
            move(i == n ? b : a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
        }
        if (lift) up(b);
    }
    void back() {
        engine().eventDispatcher().dispatchKey(engine::KeyCode::BACK, true);
        engine().eventDispatcher().dispatchKey(engine::KeyCode::BACK, false);
    }

    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == file) ++n;
        return n;
    }
    int particlesOf(const std::string& file) const {
        int n = 0;
        for (const auto& e : game.events("particle"))
            if (e["file"] == file) ++n;
        return n;
    }
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& e : game.events("host.call"))
            if (e["method"] == method) ++n;
        return n;
    }
    int sceneEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : game.events("scene"))
            if (e["name"] == name) ++n;
        return n;
    }

    services_test::TempDir dir;
    services_test::GameEngine game{dir.path()};

private:
    static std::string describe(engine::Scene* s) { return s ? s->describe() : ""; }
    engine::Engine& game_engine() const { return const_cast<services_test::GameEngine&>(game).engine(); }
};

}  // namespace screens_test
