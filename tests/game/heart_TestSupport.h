// Shared by the heart level's tests: the panel-tool level test on the heart,
// with its two choice layers opened.
#pragma once

#include <string>

#include "HintAnimation.h"
#include "Phase5_HeartSurgery.h"
#include "SettingPanel.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "paneltool_LevelTest.h"

namespace heart_test {

class HeartTest : public paneltool_test::LevelTest<Phase5_HeartSurgery> {
protected:
    // The entry zoom and the entry voices are over.
    void settle() { seconds(2.0); }
    void atStep(int step) { LevelTest::atStep(step, 2.0); }
    // The syringe dropped on the site: the injection's choice layer slides in.
    void openInjectionChoice() {
        settle();
        drag({480, 60}, {600, 700});
        seconds(0.6);
        game.clearEvents();
    }
    // The cutter met the marked line: the cutter's choice layer slides in.
    void openCutterChoice() {
        atStep(5);
        drag({470, 150}, {385, 700});
        seconds(0.6);
        game.clearEvents();
    }
};

}  // namespace heart_test
