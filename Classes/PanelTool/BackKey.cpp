/*
 * Routes released keys to a level's handler and carries out the exit to the level screen.
 * openKeyRoutes schedules the callbacks it is given, KeyRoutes opens its routes through one
 * listener, and leaveForLevelScreen shuts the level down before it replaces the scene.
 */
#include "PanelTool/BackKey.h"

#include "Level_Screen.h"
#include "PanelTool/InputGate.h"
#include "PanelTool/TrayChange.h"
#include "TransitionRoundFade.h"
#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"
#include "engine/scenes/SceneManager.h"

namespace panel_tool {

// The newest handler replaces the old one even when the listener already exists. The lambda
// captures this, so the KeyRoutes object must outlive the listener. The flags are read at each
// release, so switching a route needs no new registration.
void KeyRoutes::listen(engine::Node* level, Handler handler) {
    handler_ = std::move(handler);
    if (listener_) return;
    listener_ = engine::KeyboardListener::create();
    listener_->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) {
        if ((keyBackOn_ || keypadOn_) && handler_) handler_(code, event);
    };
    level->engine().eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, level);
}

void KeyRoutes::enableKeyBack(engine::Node* level, Handler handler) {
    keyBackOn_ = true;
    listen(level, std::move(handler));
}

void KeyRoutes::setKeypadOn(engine::Node* level, Handler handler) {
    keypadOn_ = true;
    listen(level, std::move(handler));
}

void openKeyRoutes(engine::Node* level, const LevelRules& rules, std::function<void()> enableKeyBack,
                   std::function<void()> setKeypadOn) {
    if (rules.keyListener) level->scheduleOnce([fn = std::move(enableKeyBack)](float) { fn(); }, 1.0f, "EnabledKeyBack");
    if (rules.keypad) level->scheduleOnce([fn = std::move(setKeypadOn)](float) { fn(); }, 1.5f, "Set_Keypad_On");
}

void leaveForLevelScreen(engine::Node* level, KeyRoutes& keys, InputGate& gate) {
    keys.setKeypadOff();
    gate.markLeaving();
    engine::AudioPlayer::getInstance().stopAllEffects();
    // This also cancels key-route timers that have not fired yet.
    level->unscheduleAllCallbacks();
    level->pause();
    engine::SceneManager::getInstance().replaceScene(
        TransitionRoundFade::create(1.5f, Level_Screen::createScene()));
}

}  // namespace panel_tool
