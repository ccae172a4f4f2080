// The home button of every level, in the upper left corner. A tap clicks,
// pulses the button, switches all input off and 0.5 s later leaves for the
// level screen through a 1.5 s round fade. The panel claims every touch but
// does not swallow, so the level hears the same touch after it.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Sprite;
class Touch;
class Event;
class TouchListener;
}  // namespace engine

class SettingPanel : public engine::Layer {
public:
    static SettingPanel* create();
    ~SettingPanel() override;
    bool init() override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    // Sets the button pulsing for good; each call adds one more pulse.
    void OpenSettingPanel();
    // Scheduled by a tap on the button.
    void gotoLevelScreen(float dt);

    engine::Sprite* settingButton = nullptr;
    engine::TouchListener* listener = nullptr;
    engine::Vec2 touchPoint;
};
