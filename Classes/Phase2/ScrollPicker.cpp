/*
 * Passes building on to the wrapped picker and sets the level's open flag just before each slide
 * in or out starts.
 */
#include "Phase2/ScrollPicker.h"

void ScrollPicker::build(engine::Node* level, const VariantPickerDef& def, engine::MenuItem::Callback onItem,
                         engine::MenuItem::Callback onButton) {
    picker_.build(level, def, std::move(onItem), std::move(onButton));
}

void ScrollPicker::show(bool& openFlag) {
    openFlag = true;
    picker_.slideIn();
}

void ScrollPicker::hide(bool& openFlag) {
    openFlag = false;
    picker_.slideOut();
}
