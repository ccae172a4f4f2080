/*
 * Fills a level's layer with a number label, a settings panel and a back-key handler, and wraps
 * such a layer in a scene. setUp needs a layer that is already initialised, since it adds children
 * to it and registers a listener on it; a label or panel that cannot be created is skipped, and
 * the result is true either way. sceneHolding takes the finished layer and passes a null straight
 * on.
 */
#include "LevelStandIn.h"

#include <string>

#include "Level_Screen.h"
#include "SettingPanel.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"

namespace {
constexpr int kNumberZ = 10;
// Far above the label's 10, so the panel is drawn over it.
constexpr int kPanelZ = 1000;
constexpr float kLeaveSeconds = 1.5f;
}  // namespace

bool LevelStandIn::setUp(engine::Layer* level, int number, const char* className) {
    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);

    engine::Label* label = engine::Label::create("Level " + std::to_string(number), "font.fnt",
                                                 engine::TextHAlignment::Center);
    if (label) {
        label->setPosition(384, 512);
        level->addChild(label, kNumberZ);
    }
    if (SettingPanel* panel = SettingPanel::create()) level->addChild(panel, kPanelZ);

    engine::log("%s is not built yet", className);

    // The back key leaves once; a second press before the scene changes does nothing.
    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    // The flag lives inside the mutable lambda, so each level's listener has its own and starts
    // with it false.
    keys->onKeyReleased = [level, leaving = false](engine::KeyCode code, engine::Event*) mutable {
        if (code != engine::KeyCode::BACK || leaving) return;
        leaving = true;
        engine::SceneManager::getInstance().replaceScene(
            TransitionRoundFade::create(kLeaveSeconds, Level_Screen::createScene()));
        level->engine().eventDispatcher().setEnabled(false);
    };
    level->engine().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, level);

    level->engine().eventDispatcher().setEnabled(true);
    return true;
}

engine::Scene* LevelStandIn::sceneHolding(engine::Layer* level) {
    if (!level) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(level);
    return scene;
}
