// Shared by the knee level's tests: the level run as the first scene, touches
// between frames as the driver sends them, and the strokes that finish each
// step, so a test can play the level up to the step it looks at.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Phase2.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "screens_TestSupport.h"

namespace knee_test {

using engine::Vec2;

// Starts the level as the running scene and plays it from outside, through timed touches and
// stepped frames. A test calls playTo, which for each earlier step waits until its tool is offered
// and at rest and then sends that step's fixed strokes, and which leaves the wanted step waiting
// but unplayed. The strokes do no waiting for the tool themselves, so finishStep needs waitForStep
// before it. The remaining helpers read the game's recorded events, so they see everything logged
// or played up to the current frame.
class KneeTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        level = startLayer<Phase2>(Phase2::scene());
        // A fatal failure in SetUp makes gtest skip the test body, so tests can use level without
        // checking it.
        ASSERT_NE(level, nullptr);
    }

    void frames(int n = 1) { game.step(n); }
    void seconds(double s) { game.stepSeconds(s); }

    // Steps frames until the plate offers `step` and its tool stands.
    void waitForStep(int step) {
        // The wait is capped at 1800 frames, so a step that never comes ends in the assertions
        // below and not in an endless loop.
        for (int i = 0; i < 60 * 30 && !(level->currentTool == step && standing(step)); ++i) frames();
        ASSERT_EQ(level->currentTool, step);
        ASSERT_TRUE(standing(step));
    }
    bool standing(int step) const {
        const engine::Sprite* tool = level->panelTool[step];
        // The tool of step 6 rests at 100, the others at 20. The height alone would also match a
        // tool passing through it, hence the check for running actions.
        const float y = step == 6 ? 100.0f : 20.0f;
        return tool->getPositionY() == y && tool->getNumberOfRunningActions() == 0;
    }

    // Plays every step before `step` with the strokes that finish it.
    void playTo(int step) {
        // A step one past kLastStep plays the whole level, and the wait after the loop is then
        // left out.
        for (int s = 0; s < step && s <= Phase2::kLastStep; ++s) {
            // Step 11 has no strokes in finishStep, so after step 10 the next one waited for is
            // 12.
            if (s == 11) continue;
            waitForStep(s);
            finishStep(s);
        }
        if (step <= Phase2::kLastStep) waitForStep(step);
    }

    void finishStep(int s) {
        switch (s) {
        case 0: drag({384, 90}, {484, 600}, 1.0); seconds(0.7); tapAt({713, 209}); seconds(0.6); tapAt({549, 750}); break;
        case 1: drag({384, 90}, {406, 500}, 1.0); break;
        case 2: drag({384, 90}, {380, 430}, 8.0); break;
        case 3: drag({428, 100}, {393, 756}, 3.0); break;
        case 4:
            drag({384, 90}, {358, 860}, 1.0);
            seconds(0.7);
            tapAt({713, 209});
            seconds(0.5);
            tapAt({431, 850});
            seconds(0.6);
            // With that offset the point runs from (370, 756) down to (395, 220).
            drag({441, 936}, {466, 400}, 5.0);  // the blade's point 71 left, 180 below
            break;
        case 5:
            drag({384, 90}, {384, 420}, 1.0);
            // The pause comes before each tap, so the first tap is also kept apart from the drag.
            for (int i = 0; i < 4; ++i) {
                seconds(0.2);
                tapAt({455, 300});
            }
            break;
        case 6: drag({384, 150}, {404, 480}, 1.0); seconds(0.3); tapAt({600, 600}); break;
        case 7:
            drag({384, 90}, {347, 250}, 1.0);
            seconds(0.7);
            tapAt({713, 209});
            seconds(0.6);
            drag({390, 330}, {399, 40}, 2.0);
            break;
        case 8: drag({384, 60}, {392, 580}, 1.0); seconds(0.3); tapAt({540, 590}); break;
        case 9: drag({384, 70}, {215, 600}, 1.0); seconds(2.6); tapAt({200, 280}); break;
        case 10:
            drag({384, 80}, {378, 900}, 1.0);
            seconds(2.2);
            drag({584, 850}, {231, 500}, 1.0);
            seconds(2.2);
            tapAt({372, 480});
            seconds(2.2);
            tapAt({522, 470});
            break;
        case 12: drag({384, 80}, {365, 420}, 1.0); break;
        case 13:
            // This step opens with a tap, not a drag from the tray.
            tapAt({160, 600});
            seconds(0.8);
            for (int i = 0; i < 4; ++i) {
                tapAt({455, 300});
                seconds(0.2);
            }
            break;
        case 14: drag({265, 60}, {236, 692}, 4.0); break;
        case 15: drag({384, 90}, {406, 500}, 1.0); break;
        case 16: drag({384, 90}, {380, 430}, 8.0); break;
        default: break;
        }
    }

    int logs(const std::string& text) const {
        int n = 0;
        // The whole text must match, surrounding spaces included.
        for (const auto& e : game.events("log"))
            if (e["text"] == text) ++n;
        return n;
    }
    // Frame of the first effect of that file, or -1.
    long long firstPlay(const std::string& file) const {
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == file) return e["frame"].get<long long>();
        // The value sorts before every real frame, so rule it out before comparing two results.
        return -1;
    }
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        // Order and repeats are kept, so a file played twice appears twice.
        for (const auto& e : game.events("effect.play")) out.push_back(e["file"].get<std::string>());
        return out;
    }
    int praises() const {
        static const char* kPraise[] = {"AWESOME .mp3", "BRAVO .mp3",         "FANTASTIC .mp3", "GOOD 1.mp3",
                                        "GOOD JOB .mp3", "GREAT .mp3",        "LOVELY .mp3",    "PERFECT .mp3",
                                        "THAT'S GREAT .mp3", "TOO GOOD.mp3", "VERY GOOD.mp3",  "WELL DONE .mp3"};
        int n = 0;
        // Plays are summed, not distinct files: one praise heard twice gives 2.
        for (const char* f : kPraise) n += plays(f);
        return n;
    }

    Phase2* level = nullptr;
};

}  // namespace knee_test
