// The panel-tool tray change and step sequencer, as data the levels configure.
// A tray change closes the gate, slides the tray out to the right, waits, runs
// the level's sequencer while the tray is away and slides it back, opening
// the gate at the end. The sequencer parks every tray sprite out of reach,
// then lays out one row of the level's step table: tools to their places,
// the level's own extras, the voice-over (never cutting one still playing)
// and the hint.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "HintAnimation.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/Sprite.h"

class ParticleSetup;
class SettingPanel;

namespace engine {
class Node;
class FiniteAction;
}  // namespace engine

namespace panel_tool {

class InputGate;

inline constexpr const char* kTraySound = "panel Entry & Exit.mp3";

// The tray's slide: out in `slideOutSeconds` (back-in) with the tray sound,
// 0.5 s away, `replace`, back in 0.5 s with the sound again after 0.3 s, `open`.
engine::FiniteAction* trayChange(float slideOutSeconds, std::function<void()> replace, std::function<void()> open);

// A tray sprite of the level, by member, and a point for it.
template <class Level>
struct Placement {
    engine::Sprite* Level::*sprite = nullptr;
    float x = 0, y = 0;
};

// A sprite's park point: its home's x times 1000, far right of every touch.
template <class Level>
constexpr Placement<Level> parkedFrom(Placement<Level> home) {
    return {home.sprite, home.x * 1000, home.y};
}

struct StepHint {
    enum class Kind { Keep, Drag, Blink };
    Kind kind = Kind::Keep;
    bool hideFirst = false;
    float ax = 0, ay = 0;  // drag start, or the blink's spot
    float bx = 0, by = 0;  // drag end
};

inline constexpr StepHint dragHint(float ax, float ay, float bx, float by, bool hideFirst = false) {
    return {StepHint::Kind::Drag, hideFirst, ax, ay, bx, by};
}
inline constexpr StepHint blinkHint(float x, float y) { return {StepHint::Kind::Blink, true, x, y, 0, 0}; }

// One row of a level's step table. Unused tool slots have no sprite.
template <class Level>
struct PanelStep {
    int number = 0;
    std::array<Placement<Level>, 4> tools{};
    const char* voiceOver = nullptr;
    StepHint hint{};
    void (Level::*extra)() = nullptr;
};

// The drag hint of a step: after 0.5 s, again and again, 1 s a slide.
inline void runHint(HintAnimation* hint, const StepHint& h) {
    if (h.kind == StepHint::Kind::Keep) return;
    if (h.hideFirst) hint->HideHint();
    if (h.kind == StepHint::Kind::Drag)
        hint->OneWayHintAnimation(0.5f, h.ax, h.ay, h.bx, h.by, 25555, 1);
    else
        hint->BlinkHint({h.ax, h.ay});
}

template <class Level>
void parkAll(Level& level, std::span<const Placement<Level>> parks) {
    for (const auto& p : parks)
        if (engine::Sprite* s = level.*(p.sprite)) s->setPosition(p.x, p.y);
}

// Lays out the row for `number`; false when the table has none.
template <class Level>
bool showStep(Level& level, std::span<const PanelStep<Level>> steps, int number, HintAnimation* hint) {
    for (const auto& step : steps) {
        if (step.number != number) continue;
        for (const auto& t : step.tools)
            if (t.sprite && level.*(t.sprite)) (level.*(t.sprite))->setPosition(t.x, t.y);
        if (step.extra) (level.*(step.extra))();
        if (step.voiceOver) engine::AudioPlayer::getInstance().playEffect(step.voiceOver);
        runHint(hint, step.hint);
        return true;
    }
    return false;
}

// The last step: the tray leaves for good (its running change is cut, so that
// change's own gate opening never comes), the home button pulses, the
// completion burst fires at the centre at once, and the gate opens.
void endLevel(engine::Node* panelLayer, SettingPanel* homeButton, ParticleSetup* particles, InputGate& gate);

}  // namespace panel_tool
