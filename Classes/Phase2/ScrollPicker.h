// A strip of tool variants that slides in from the right edge: the knee
// level's variant picker (VariantPicker) bound to the members its Part names.
// Variant buttons show a page at a time; next and previous act only at
// opacity 255, and a page turn switches the item menu off, which the level
// switches on again. The level keeps the choices and what a choice does to
// the tool in hand.
#pragma once

#include "VariantPicker.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/Menu.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class ScrollPicker {
public:
    static constexpr int kMaxItems = 15;
    using Press = VariantPicker::Press;

    ScrollPicker() = default;
    ScrollPicker(const ScrollPicker&) = delete;
    ScrollPicker& operator=(const ScrollPicker&) = delete;

    // Builds the picker waiting beyond the right edge, as a child of `level`.
    void build(engine::Node* level, const VariantPickerDef& def, engine::MenuItem::Callback onItem,
               engine::MenuItem::Callback onButton);
    // An item: sound, bounce, the choice. Next or previous at 255: sound and a
    // page turn. The tick: sound and its bounce.
    Press press(engine::Ref* sender) { return picker_.press(sender); }
    // The variant last chosen as an item index.
    int choice() const { return choice_ - 1; }
    // Where item `index` stands when its page shows.
    engine::Vec2 placeOf(int index) const { return picker_.placeOf(index + 1); }
    float itemLockSeconds() const { return picker_.def().itemLockSeconds; }
    void show(bool& openFlag);
    void hide(bool& openFlag);
    void itemMenuOn() { picker_.itemsOn(); }

    // The layer and its strip.
    engine::Layer* layer = nullptr;
    engine::Sprite* strip = nullptr;
    // The variant buttons, by index, and their menu.
    engine::MenuItemImage* items[kMaxItems] = {};
    engine::Menu* itemMenu = nullptr;
    // The page buttons and the tick, and theirs.
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* previousButton = nullptr;
    engine::MenuItemImage* tickButton = nullptr;
    engine::Menu* buttonMenu = nullptr;

private:
    engine::Vec2 slots_[VariantPickerDef::kMaxSlots];
    int page_ = 1;
    int choice_ = 1;
    int kind_ = 0;
    VariantPicker picker_{{layer, strip, buttonMenu, previousButton, nextButton, tickButton, items, slots_, page_,
                           choice_, kind_, &itemMenu}};
};
