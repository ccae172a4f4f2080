// Shared by the lung level's tests: the panel-tool level fixture on the lung,
// a rub that keeps the finger down, and a way to put the level straight at a
// step once its entry zoom is over.
#pragma once

#include "HintAnimation.h"
#include "Phase8_LungSurgery.h"
#include "SettingPanel.h"
#include "engine/nodes/ProgressTimer.h"
#include "paneltool_LevelTest.h"

namespace level8_test {

class LungTest : public paneltool_test::LevelTest<Phase8_LungSurgery> {
protected:
    // Past the entry zoom, the first hint's start and the back key's 1.5 s.
    void settle() { seconds(1.6); }
    void atStep(int step) { LevelTest::atStep(step, 1.6); }
    // Moves back and forth about a point, a frame apart, without lifting.
    void rubAbout(engine::Vec2 at, int moves) {
        for (int i = 0; i < moves; ++i) move(at + engine::Vec2{i % 2 ? 30.0f : -30.0f, (i / 2) % 2 ? 14.0f : -14.0f});
    }
    int inputEvents(bool enabled) const {
        int n = 0;
        for (const auto& e : game.events("input"))
            if (e["enabled"] == enabled) ++n;
        return n;
    }
    // The hand where a hint put it (a drag hint's hand is drawn 50 right of its points).
    engine::Vec2 hand() const { return level->hintAnimation->hand->getPosition(); }
};

}  // namespace level8_test
