// The two stain steps every panel-tool level has twice (iodine, then gel):
// the bottle poured over the chest, which grows its stain, and the cotton
// rubbed on it until the stain has faded to 80. A rub keeps what it did when
// the finger lifts; the stain's own 0.2 s growth paces the rub sound.
#pragma once

#include <functional>

#include "PanelTool/Stage.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace panel_tool {

struct PourRules {
    int nextStep = 3;
    float stainSize = 0.5f;
    float trayWait = 0.5f;   // between the bottle's return and the tray change
    bool byTip = false;      // the tip pours, not the bottle's own box
    bool raisesHint = true;  // the hint overlay back over the tray
    engine::Vec2 tilt{619, 788}, drip{619, 850};
};

struct PourParts {
    engine::Sprite* bottle = nullptr;
    engine::Sprite* stain = nullptr;
    engine::Sprite* cap = nullptr;
    engine::Vec2 home{}, capHome{};
    std::function<void()> start{}, stop{};  // the pour's particles on and off
};

// The pour's particles: on with the drip's sound; off and gone (each bottle pours once).
void startPour(engine::ParticleSystem* pour);
void stopPour(engine::ParticleSystem* pour);

// The pour test after each move; true when the pour has started.
bool pour(const Stage& stage, const PourParts& parts, const PourRules& rules);

struct RubRules {
    int nextStep = 4;
    float burstAfter = 0;
};

struct RubParts {
    engine::Sprite* cotton = nullptr;
    engine::Sprite* soak = nullptr;  // the cotton's tip, soaking up what it rubs
    engine::Sprite* shadow = nullptr;
    engine::Sprite* stain = nullptr;
    engine::Vec2 home{};
};

// One rub for each move whose tip meets the stain; true when the rub is done.
bool rub(const Stage& stage, const RubParts& parts, const RubRules& rules);

}  // namespace panel_tool
