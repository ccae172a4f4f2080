// Shared by the tests of the panel-tool levels: the level run as the first
// scene over the project's assets, a finger that goes down, moves and lifts
// with a frame between, and a way to put the level straight at a step once
// its entry is over.
#pragma once

#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "screens_TestSupport.h"

namespace paneltool_test {

template <class Level>
class LevelTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        level = startLayer<Level>(Level::scene());
        ASSERT_NE(level, nullptr);
    }

    void down(engine::Vec2 p) { touch(engine::TouchPhase::Began, p); }
    void move(engine::Vec2 p) { touch(engine::TouchPhase::Moved, p); }
    void up(engine::Vec2 p) { touch(engine::TouchPhase::Ended, p); }
    // A touch phase, then one frame.
    void touch(engine::TouchPhase phase, engine::Vec2 p) {
        engine().eventDispatcher().dispatchTouch(phase, 1, p);
        game.step();
    }
    // Down at `from`, moves in `steps` equal steps to `to` a frame apart, up.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 30) {
        down(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
        up(to);
    }
    void seconds(double s) { game.stepSeconds(s); }
    bool inputOn() { return engine().eventDispatcher().isEnabled(); }
    // The level as the sequencer leaves it at a step, `settleSeconds` after it began.
    void atStep(int step, double settleSeconds) {
        seconds(settleSeconds);
        level->nextStep = step;
        level->ReplaceTool();
        game.step();
    }
    int particles(const std::string& file) const {
        int n = 0;
        for (const auto& e : game.events("particle"))
            if (e["file"] == file) ++n;
        return n;
    }
    static std::string picture(const engine::Sprite* s) { return s->getTexture() ? s->getTexture()->getName() : ""; }
    static bool parked(const engine::Node* n) { return n->getPositionX() >= 1000 * 200; }

    Level* level = nullptr;
};

}  // namespace paneltool_test
