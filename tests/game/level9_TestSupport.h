// Shared by the second head level's tests: the level run as the first scene,
// time from the frame it went on stage, touches as a finger makes them, and
// the haircut and the first steps as the play script makes them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Phase9_HeadSurgery2.h"
#include "Phase9_HeadSurgery2/DragRules.h"
#include "Phase9_HeadSurgery2/Head2Data.h"
#include "SettingPanel.h"
#include "engine/core/Image.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "screens_TestSupport.h"

namespace level9_test {

using engine::Vec2;
using namespace head_steps;

namespace at {
inline constexpr Vec2 kTray{384, 100};
// The trimmer's brush erases this far from the finger.
inline constexpr Vec2 kBrush{120, 120};
}  // namespace at

class Head2Level : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        whichLevel = 9;
        level = startLayer<Phase9_HeadSurgery2>(Phase9_HeadSurgery2::scene());
        ASSERT_NE(level, nullptr);
        startedAt = engine().seconds();
    }

    double since() const { return const_cast<Head2Level*>(this)->engine().seconds() - startedAt; }
    void stepTo(double t) { game.stepUntil(startedAt + t); }
    void wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
    void frames(int n) { game.step(n); }

    engine::Sprite* tool(int n) const { return level->toolSprites[n]; }
    bool pickable(int n) const { return tool(n)->getOpacity() == 255 && !level->isTouch; }
    bool waitFor(const std::function<bool()>& done, double limit = 12) {
        const double until = engine().seconds() + limit;
        while (!done() && engine().seconds() < until) frames(1);
        return done();
    }
    bool waitForOffer(int n, double limit = 12) { return waitFor([&] { return pickable(n); }, limit); }
    int hiddenLeft() const {
        int left = 0;
        for (std::size_t i = 0; i < level->hiddenPoints.size(); ++i)
            if (level->hiddenPointSprites[i]->isVisible()) ++left;
        return left;
    }
    // The hair's alpha at a point of the zoom layer (the texture lies over it, unscaled at rest).
    int hairAlpha(Vec2 p) const {
        if (!level->hairLayer) return 0;  // gone with the last of the hair
        const engine::Image& img = level->hairLayer->getTexture()->image();
        const int x = static_cast<int>(p.x), y = img.height - 1 - static_cast<int>(p.y);
        return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3];
    }
    // The trimmer picked in the tray, then moved through the points, a frame apart.
    void trim(const std::vector<Vec2>& points, bool lift = true) {
        down(at::kTray);
        for (const Vec2& p : points) {
            frames(1);
            move(p);
        }
        frames(1);
        if (lift) up(points.back());
    }
    // Every hidden point passes under the brush: the finger 120 left of and below each.
    void trimAll() {
        std::vector<Vec2> points;
        for (const Vec2& p : head2::kHiddenPointsAt) points.push_back(p - at::kBrush);
        points.push_back(points.back() + Vec2{3, 0});
        trim(points);
    }

    Phase9_HeadSurgery2* level = nullptr;
    double startedAt = 0;
};

}  // namespace level9_test
