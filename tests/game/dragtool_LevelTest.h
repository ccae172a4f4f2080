// Shared by the drag levels' tests: time counted from the frame a level went
// on stage, and touches as a finger makes them (a drag moves once a frame,
// as the play scripts' driver does).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "screens_TestSupport.h"

namespace drag_test {

using engine::Vec2;

class LevelTest : public screens_test::ScreenTest {
protected:
    // The level's first frame on stage: `since` counts from here.
    void started() { startedAt = engine().seconds(); }

    // ---- time ----
    double since() const { return const_cast<LevelTest*>(this)->engine().seconds() - startedAt; }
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
    // A held finger moving along the points, about `step` apart, a move every framesPerMove frames.
    void moveAlong(const std::vector<Vec2>& points, float step, int framesPerMove = 1) {
        for (std::size_t k = 1; k < points.size(); ++k) {
            const Vec2 a = points[k - 1], b = points[k];
            const int n = std::max(1, static_cast<int>((b - a).length() / step));
            for (int i = 1; i <= n; ++i) {
                frames(framesPerMove);
                move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
            }
        }
    }
    // Down at (c.x + r, c.y), then circles round c, one turn every 0.5 s, then up.
    void rub(Vec2 c, float r, double seconds) {
        const long n = std::max(1L, std::lround(seconds * 60));
        down(c + Vec2{r, 0});
        Vec2 p;
        for (long i = 1; i <= n; ++i) {
            frames(1);
            const double a = 2 * M_PI * static_cast<double>(i) / 30.0;
            p = c + Vec2{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
            move(p);
        }
        up(p);
    }

    double startedAt = 0;
};

}  // namespace drag_test
