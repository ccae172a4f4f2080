// Shared by the drag-the-tool levels' tests: the level run as the first scene,
// time counted from the frame it went on stage, touches as a finger makes
// them (a drag moves once a frame), and what the tray shows through the
// level's shared tray. Each level's own support adds its steps' gestures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "screens_TestSupport.h"

namespace dragtool_test {

using engine::Vec2;

template <class Level>
class DragLevelTest : public screens_test::ScreenTest {
protected:
    void startLevel() {
        level = startLayer<Level>(Level::scene());
        ASSERT_NE(level, nullptr);
        startedAt = engine().seconds();
    }

    // ---- time ----
    double since() const { return const_cast<DragLevelTest*>(this)->engine().seconds() - startedAt; }
    void stepTo(double t) { game.stepUntil(startedAt + t); }
    void wait(double seconds) { game.stepSeconds(seconds); }
    void frames(int n) { game.step(n); }

    // ---- touches ----
    void down(Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, p); }
    void move(Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, p); }
    void up(Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, p); }
    // Down, one frame, up.
    void tap(Vec2 p) {
        down(p);
        frames(1);
        up(p);
    }
    // Down at a, a move every frame along the line to b, then up (as the driver does).
    void drag(Vec2 a, Vec2 b, double seconds, bool lift = true) {
        const long n = std::max(1L, std::lround(seconds * 60));
        down(a);
        for (long i = 1; i <= n; ++i) {
            frames(1);
            move(i == n ? b : a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
        }
        if (lift) up(b);
    }
    // A held finger moving a frame at a time along the points, about `step` apart.
    void moveAlong(const std::vector<Vec2>& points, float step) {
        for (std::size_t k = 1; k < points.size(); ++k) {
            const Vec2 a = points[k - 1], b = points[k];
            const int n = std::max(1, static_cast<int>((b - a).length() / step));
            for (int i = 1; i <= n; ++i) {
                frames(1);
                move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
            }
        }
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
    double startedAt = 0;
};

}  // namespace dragtool_test
