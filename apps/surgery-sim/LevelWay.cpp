/*
 * Finds the way to a chosen level by looking at the running screen and answering with the few
 * commands that get one screen further. It keeps nothing between calls, so it is to be asked again
 * after each stretch until the answer is empty. A screen it cannot act on yet gives a short wait,
 * and the next call looks afresh.
 */
#include "LevelWay.h"

#include "Classes/Level_Screen.h"
#include "Classes/TRV_Mainscreen.h"
#include "LevelReach.h"
#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/SceneManager.h"

namespace sim {

namespace {

Command wait(double seconds, int line) { return {CommandKind::Wait, line, {seconds}, {}, {}, false, {}}; }

Command tapOn(const engine::Node* node, int line) {
    // The box goes through the node's world transform, so the tap lands on the centre wherever the
    // page has moved the node.
    const engine::Rect box = node->getNodeToWorldTransform().apply(engine::Rect{{0, 0}, node->getContentSize()});
    return {CommandKind::Tap, line, {std::round(box.getMidX()), std::round(box.getMidY())}, {}, {}, false, {}};
}

Command keyBack(int line) { return {CommandKind::KeyBack, line, {}, {}, {}, false, {}}; }

}  // namespace

std::vector<Command> wayIntoLevel(engine::Engine& engine, int level, int line) {
    const LevelInfo* info = levelByNumber(level);
    engine::Scene* scene = engine.sceneManager().getRunningScene();
    engine::Node* layer = scene ? scene->gameLayer() : nullptr;
    if (!info || !layer) return {wait(0.5, line)};
    // Has to come before the test for other levels below, which would press back in the wanted
    // level too.
    if (scene->describe() == info->layer) return {};

    if (auto* main = dynamic_cast<TRV_Mainscreen*>(layer)) {
        if (!main->playButton) return {wait(0.5, line)};
        return {tapOn(main->playButton, line), wait(1.0, line)};
    }
    if (auto* screen = dynamic_cast<Level_Screen*>(layer)) {
        engine::Sprite* button = screen->levelButtons[level - 1];
        // A button short of full size is left alone, and the page arrow is tried instead.
        if (button && button->getScaleX() > 0.99f) {
            // The story's back key is live 1.0 s after it opens, 0.5 s after the tap.
            return {tapOn(button, line), wait(2.05, line), keyBack(line), wait(0.3, line)};
        }
        engine::Sprite* arrow = level > Level_Screen::kPerPage ? screen->nextButton : screen->previousButton;
        if (arrow && arrow->getOpacity() == 255) return {tapOn(arrow, line), wait(0.6, line)};
        return {wait(0.3, line)};
    }
    const std::string name = scene->describe();
    if (name == "StoryView") return {keyBack(line), wait(0.3, line)};
    if (levelByLayer(name)) return {keyBack(line), wait(1.0, line)};
    // The splash, a transition or a screen still arriving.
    return {wait(0.5, line)};
}

}  // namespace sim
