/*
 * Switches the engine's event dispatcher for one level. Opening is conditional on the level not
 * leaving, while closing always goes through once a level is attached; before attach, both do
 * nothing.
 */
#include "PanelTool/InputGate.h"

#include "SettingPanel.h"
#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Node.h"

namespace panel_tool {

void InputGate::attach(engine::Node* level, SettingPanel* homeButton) {
    level_ = level;
    homeButton_ = homeButton;
}

bool InputGate::isLeaving() const {
    // The scheduled callback is asked afresh on each call, so a press of the home button shuts the
    // gate without anyone calling markLeaving.
    return leaving_ || (homeButton_ && homeButton_->isScheduled(&SettingPanel::gotoLevelScreen));
}

void InputGate::on() {
    if (!level_ || isLeaving()) return;
    level_->engine().eventDispatcher().setEnabled(true);
}

void InputGate::off() {
    if (level_) level_->engine().eventDispatcher().setEnabled(false);
}

void InputGate::markLeaving() { leaving_ = true; }

}  // namespace panel_tool
