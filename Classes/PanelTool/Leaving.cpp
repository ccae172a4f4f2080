/*
 * Ties a level's looping sounds and home button to its input gate, so that one leaving test
 * governs both new loops and input.
 */
#include "PanelTool/Leaving.h"

#include "LevelKit.h"
#include "PanelTool/InputGate.h"
#include "SettingPanel.h"
#include "engine/audio/AudioPlayer.h"

namespace panel_tool {

unsigned playLoop(const InputGate& gate, const char* file) {
    if (gate.isLeaving()) return 0;
    return level_kit::playEffect(file, true);
}

void stopLoops(std::initializer_list<unsigned*> ids) {
    engine::AudioPlayer& audio = engine::AudioPlayer::getInstance();
    // The ids come as pointers so that the zero reaches the caller's own variables, and a later
    // stop no longer names the old sound.
    for (unsigned* id : ids) {
        audio.stopEffect(*id);
        *id = 0;
    }
}

SettingPanel* addHomeButton(engine::Node* level, InputGate& gate) {
    SettingPanel* panel = SettingPanel::create();
    if (!panel) return nullptr;
    level->addChild(panel, 500);
    panel->setPosition(0, 0);
    // From here on the gate can see this button's pending scene change.
    gate.attach(level, panel);
    return panel;
}

}  // namespace panel_tool
