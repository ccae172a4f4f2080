// What a panel-tool level keeps from outliving it: its looping effects, which
// do not start once it is leaving and stop with it, and the home button,
// whose pending scene change counts as leaving for the level's gate.
#pragma once

#include <initializer_list>

class SettingPanel;

namespace engine {
class Node;
}

namespace panel_tool {

class InputGate;

// A looping effect of the level; 0 (none) once the level is leaving.
unsigned playLoop(const InputGate& gate, const char* file);
// Stops each loop by its id and forgets the id.
void stopLoops(std::initializer_list<unsigned*> ids);
// The home button over the level (z 500, at the origin), attached to the gate;
// null when it cannot be made.
SettingPanel* addHomeButton(engine::Node* level, InputGate& gate);

}  // namespace panel_tool
