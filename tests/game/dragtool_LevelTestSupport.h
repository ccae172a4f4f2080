// Shared by the drag-the-tool levels' tests: the level run as the first scene
// on the clock and finger of drag_test::LevelTest, and what the tray shows
// through the level's shared tray. Each level's own support adds its steps'
// gestures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dragtool_LevelTest.h"
#include "engine/nodes/Sprite.h"

namespace dragtool_test {

using engine::Vec2;

template <class Level>
class DragLevelTest : public drag_test::LevelTest {
protected:
    void startLevel() {
        level = startLayer<Level>(Level::scene());
        ASSERT_NE(level, nullptr);
        started();
    }

    // ---- what the level shows ----
    engine::Sprite* tool(int n) const { return level->tray.tool(n); }
    int state(int n) const { return level->tray.state(n); }
    bool pickable(int n) const { return tool(n)->getOpacity() == 255 && !level->isTouch; }
    // Steps until tool n is offered and input is free; false after `limit` seconds.
    bool waitForOffer(int n, double limit = 12) {
        const double until = engine().seconds() + limit;
        while (!pickable(n) && engine().seconds() < until) frames(1);
        return pickable(n);
    }
    bool waitForFreeInput(double limit = 8) {
        const double until = engine().seconds() + limit;
        while (level->isTouch && engine().seconds() < until) frames(1);
        return !level->isTouch;
    }
    int sounds(const std::string& file) const { return plays(file); }
    int particles(const std::string& file) const {
        int n = 0;
        for (const auto& e : game.events("particle"))
            if (e["file"] == file) ++n;
        return n;
    }
    // The world point of a node's position.
    static Vec2 world(const engine::Node* node) { return onScreen(node); }

    Level* level = nullptr;
};

}  // namespace dragtool_test
