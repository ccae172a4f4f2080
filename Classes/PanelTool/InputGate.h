// The panel-tool levels' input gate: the engine's whole event dispatcher on or
// off, the last call winning. Once the level has started leaving (its back
// key, its home button, its scene going) the gate stays shut for it, so a
// sequence that ends during the way out cannot switch input back on.
#pragma once

class SettingPanel;

namespace engine {
class Node;
}

namespace panel_tool {

class InputGate {
public:
    // The level whose engine is gated, and its home button, whose pending
    // scene change counts as leaving.
    void attach(engine::Node* level, SettingPanel* homeButton);

    void on();
    void off();
    // From now on on() does nothing; the dispatcher is left as it is.
    void markLeaving();
    bool isLeaving() const;

private:
    engine::Node* level_ = nullptr;
    SettingPanel* homeButton_ = nullptr;
    bool leaving_ = false;
};

}  // namespace panel_tool
