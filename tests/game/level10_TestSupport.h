// Shared by the valve level's tests: the panel-tool level test on the valve,
// with the open chest, the log lines and the hint hand at hand.
#pragma once

#include <string>

#include "HintAnimation.h"
#include "Phase10_InsideHeartSurgery.h"
#include "SettingPanel.h"
#include "paneltool_LevelTest.h"

namespace level10_test {

class ValveTest : public paneltool_test::LevelTest<Phase10_InsideHeartSurgery> {
protected:
    // The entry zoom and the entry voices are over.
    void settle() { seconds(2.0); }
    void atStep(int step) { LevelTest::atStep(step, 2.0); }
    // The chest opened by the incision, as the second showing of step 5 finds it.
    void chestOpen() {
        level->chestOpened = true;
        level->knifeHome = {485, 150};
    }
    int logs(const std::string& text) const {
        int n = 0;
        for (const auto& e : game.events("log"))
            if (e["text"] == text) ++n;
        return n;
    }
    engine::Vec2 hand() const { return level->hintAnimation->hand->getPosition(); }
    bool handParked() const { return hand().y >= 10000; }
};

}  // namespace level10_test
