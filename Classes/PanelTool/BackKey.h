// The panel-tool back key. Two routes lead to the level's key handler (the
// key listener that one timer adds and the layer's keypad handling that
// another switches on); both are one shared listener, so a release is
// answered once whichever routes are open. Leaving stops every effect,
// cancels the level's timers, pauses the level and fades to the level screen.
#pragma once

#include <functional>

#include "engine/input/Touch.h"

namespace engine {
class Event;
class KeyboardListener;
class Node;
}  // namespace engine

namespace panel_tool {

class InputGate;
struct LevelRules;

class KeyRoutes {
public:
    using Handler = std::function<void(engine::KeyCode, engine::Event*)>;

    // The key listener route.
    void enableKeyBack(engine::Node* level, Handler handler);
    // The keypad route.
    void setKeypadOn(engine::Node* level, Handler handler);
    void setKeypadOff() { keypadOn_ = false; }

private:
    void listen(engine::Node* level, Handler handler);
    engine::KeyboardListener* listener_ = nullptr;
    Handler handler_;
    bool keyBackOn_ = false;
    bool keypadOn_ = false;
};

// Schedules the level's key routes as its rules have them: the key listener
// 1.0 s and the keypad 1.5 s after now; before the first the back key is dead.
void openKeyRoutes(engine::Node* level, const LevelRules& rules, std::function<void()> enableKeyBack,
                   std::function<void()> setKeypadOn);

// Leaves for the level screen through the 1.5 s round fade. The music goes
// on; the dispatcher is left as it is.
void leaveForLevelScreen(engine::Node* level, KeyRoutes& keys, InputGate& gate);

}  // namespace panel_tool
