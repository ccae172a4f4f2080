// Shared by the level tests: time counted from the frame the level went on
// stage, and touches as a finger makes them (a drag moves once a frame, a
// rub circles), for the fixtures of each level to build their steps on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "screens_TestSupport.h"

namespace kit_test {

class LevelTest : public screens_test::ScreenTest {
protected:
    // Call once the level is on stage: its time starts here.
    void startClock() { startedAt = engine().seconds(); }

    // ---- time ----
    double since() const { return const_cast<LevelTest*>(this)->engine().seconds() - startedAt; }
    void stepTo(double t) { game.stepUntil(startedAt + t); }
    void wait(double seconds) { game.stepSeconds(seconds); }
    void frames(int n) { game.step(n); }

    // ---- touches ----
    void down(engine::Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, p); }
    void move(engine::Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, p); }
    void up(engine::Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, p); }
    // Down, one frame, up.
    void tap(engine::Vec2 p) {
        down(p);
        frames(1);
        up(p);
    }
    // Down at a, a move every frame along the line to b, then up (as the driver does).
    void drag(engine::Vec2 a, engine::Vec2 b, double seconds, bool lift = true) {
        const long n = std::max(1L, std::lround(seconds * 60));
        down(a);
        for (long i = 1; i <= n; ++i) {
            frames(1);
            move(i == n ? b : a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
        }
        if (lift) up(b);
    }
    // A held finger moving a frame at a time along the points, about `step` apart.
    void moveAlong(const std::vector<engine::Vec2>& points, float step) {
        for (std::size_t k = 1; k < points.size(); ++k) {
            const engine::Vec2 a = points[k - 1], b = points[k];
            const int n = std::max(1, static_cast<int>((b - a).length() / step));
            for (int i = 1; i <= n; ++i) {
                frames(1);
                move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
            }
        }
    }
    // Down at (c.x + r, c.y), then circles round c, one turn every 0.5 s, then up.
    void rub(engine::Vec2 c, float r, double seconds) {
        const long n = std::max(1L, std::lround(seconds * 60));
        down(c + engine::Vec2{r, 0});
        engine::Vec2 p;
        for (long i = 1; i <= n; ++i) {
            frames(1);
            const double a = 2 * M_PI * static_cast<double>(i) / 30.0;
            p = c + engine::Vec2{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
            move(p);
        }
        up(p);
    }

    int particles(const std::string& file) const {
        int n = 0;
        for (const auto& e : game.events("particle"))
            if (e["file"] == file) ++n;
        return n;
    }

    double startedAt = 0;
};

}  // namespace kit_test
