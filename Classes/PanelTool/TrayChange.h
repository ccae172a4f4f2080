// The panel-tool tray change and step sequencer, as data the levels configure.
// A tray change closes the gate, slides the tray out to the right, waits, runs
// the level's sequencer while the tray is away and slides it back, opening
// the gate at the end. The sequencer parks every tool of the level's table
// out of reach, then lays out one row of its step table: the row's tools at
// their offers, the level's own extras, the voice-over (never cutting one
// still playing) and the hint.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "PanelTool/ToolTable.h"
#include "engine/audio/AudioPlayer.h"

class ParticleSetup;
class SettingPanel;

namespace engine {
class Node;
class FiniteAction;
}  // namespace engine

namespace panel_tool {

class InputGate;

inline constexpr const char* kTraySound = "panel Entry & Exit.mp3";

// What differs between the levels around their steps.
struct LevelRules {
    float traySlideOut = 0.5f;
    bool keyListener = true;  // EnabledKeyBack, 1.0 s after init
    bool keypad = true;       // Set_Keypad_On, 1.5 s after init
    // From 1.5 s on, as the entry zoom ends, the hand shows the first drag.
    Hint firstHint = dragHint(450, 112, 568, 674);
    const char* closingVoiceOver = nullptr;
};

// The entry: the body zooms from 1.4 to 1.0 in 1.5 s (ease-out), then the
// gate opens (input is on from the start: the gate matters only if a step
// has shut it by then); the first hint comes with the zoom's end.
void enterLevel(const Stage& stage, const LevelRules& rules);

// The tray's slide: out in `slideOutSeconds` (back-in) with the tray sound,
// 0.5 s away, `replace`, back in 0.5 s with the sound again after 0.3 s, `open`.
engine::FiniteAction* trayChange(float slideOutSeconds, std::function<void()> replace, std::function<void()> open);
// The gate shut, then the level's tray change with `replace` while the tray is away.
void changeTray(const Stage& stage, const LevelRules& rules, std::function<void()> replace);

// One row of a level's step table: the tool numbers it offers.
struct StepRules {
    int number = 0;
    std::array<int, 2> offers{};
    const char* voiceOver = nullptr;
    Hint hint{};
};

// A step's own extras, by step number.
template <class Level>
struct StepExtra {
    int number = 0;
    void (Level::*extra)() = nullptr;
};

// Parks every tool, then lays out the row for `number`; false when the
// table has none (only the park then).
template <class Level>
bool replaceTool(Level& level, const ToolTable<Level>& tools, std::span<const StepRules> steps,
                 std::span<const StepExtra<Level>> extras, int number) {
    tools.park(level);
    for (const StepRules& step : steps) {
        if (step.number != number) continue;
        for (int tool : step.offers)
            if (tool != 0) tools.offer(level, tool);
        for (const StepExtra<Level>& e : extras)
            if (e.number == number) (level.*(e.extra))();
        if (step.voiceOver) engine::AudioPlayer::getInstance().playEffect(step.voiceOver);
        runHint(level.stage.hint, step.hint);
        return true;
    }
    return false;
}

// The last step: the closing voice-over, the tray leaves for good (its
// running change is cut, so that change's own gate opening never comes), the
// home button pulses, the completion burst fires at the centre at once, and
// the gate opens.
void endLevel(const Stage& stage, const LevelRules& rules, SettingPanel* homeButton);

}  // namespace panel_tool
