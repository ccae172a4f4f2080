/*
 * Handles the choice layers without touching a selection mode: a picture press restyles the tool
 * straight away, and a confirm function then parks the layer and sets up the next touch.
 */
#include "PanelTool/Choices.h"

#include "HintAnimation.h"
#include "LevelKit.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

bool pressChoice(ChoiceLayer& layer, engine::Ref* item, engine::Sprite* tool, const char* look, int& choice) {
    int tag = 0;
    const ChoiceLayer::Press press = layer.press(item, tag);
    // The tag counts only for a picture; page and OK buttons carry tags too, and those must not
    // become the choice.
    if (press == ChoiceLayer::Press::Picture) {
        tool->setTexture(level_kit::numbered(look, tag));
        choice = tag;
    }
    return press == ChoiceLayer::Press::Ok;
}

void confirmInjection(const Stage& stage, ChoiceLayer& layer, const InjectionParts& parts, const InjectionRules& rules,
                      int choice, engine::Vec2 hintFrom, engine::Vec2 hintTo) {
    layer.park();
    stage.hint->HideHint();
    stage.hint->OneWayHintAnimation(0, hintFrom.x, hintFrom.y, hintTo.x, hintTo.y, 10000, 1);
    loadSyringe(stage, parts, rules, choice);
}

void confirmKnife(const Stage& stage, ChoiceLayer& layer, engine::Sprite* knife, const char* look, int choice) {
    layer.park();
    stage.hint->HideHint();
    stage.hint->OneWayHintAnimation(0, 377, 750, 378, 249, 10000, 1);
    // Input is opened here, whereas confirmInjection leaves the gate as it finds it and sets the
    // tap mode instead.
    stage.touchOn();
    knife->setTexture(level_kit::numbered(look, choice));
}

}  // namespace panel_tool
