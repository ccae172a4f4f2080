/*
 * Wraps a VariantPicker for panel-tool levels. The picker is bound to this object's public fields
 * when it is constructed, while the span of usable pictures is set and emptied here. Opening
 * builds the picker before sliding it in, and presses come back through the level's callback into
 * press or confirms, which turn the picker's answers into this class's own.
 */
#include "PanelTool/ChoiceLayer.h"

#include <algorithm>

#include "LevelKit.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

void ChoiceLayer::open(engine::Node* level, const VariantPickerDef& def, std::function<void(engine::Ref*)> callback) {
    picker_.build(level, def, callback, callback);
    // The span covers just the pictures in use and can't outrun the array: 6 variants give 6
    // entries, 12 give 10, and a negative count gives none.
    pictures = std::span(pictureButtons_).first(static_cast<std::size_t>(std::clamp(def.variants, 0, kMaxPictures)));
    picker_.slideIn();
}

void ChoiceLayer::open(engine::Node* level, const char* pictureFormat, int count,
                       std::function<void(engine::Ref*)> callback) {
    open(level, pickers::withFamily(pickers::kChoiceLayer, {pictureFormat, count}), std::move(callback));
}

// The tag is written even when the picker then ignores the press, but is left untouched when the
// sender is no image item.
ChoiceLayer::Press ChoiceLayer::press(engine::Ref* sender, int& tag) {
    auto* item = dynamic_cast<engine::MenuItemImage*>(sender);
    if (!item) return Press::Refused;
    tag = item->getTag();
    switch (picker_.press(sender)) {
    case VariantPicker::Press::Variant: return Press::Picture;
    case VariantPicker::Press::Page: return Press::Page;
    case VariantPicker::Press::Ok: return Press::Ok;
    case VariantPicker::Press::Ignored: break;
    }
    return Press::Refused;
}

bool ChoiceLayer::confirms(engine::Ref* sender, engine::Sprite* tool, const char* look, int& choice) {
    int tag = 0;
    const Press pressed = press(sender, tag);
    if (pressed == Press::Picture) {
        tool->setTexture(level_kit::numbered(look, tag));
        choice = tag;
    }
    return pressed == Press::Ok;
}

void ChoiceLayer::park() { picker_.slideOut(); }

void ChoiceLayer::remove() {
    picker_.remove();
    // The span would otherwise still lead to buttons of the layer just removed.
    pictures = {};
}

}  // namespace panel_tool
