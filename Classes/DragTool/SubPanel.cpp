/*
 * Puts one VariantPicker behind the level's own sub-panel names: it hands over the level's members
 * and layout, and turns the picker's answers into the level's terms.
 */
#include "DragTool/SubPanel.h"

namespace drag_tool {

namespace {

// Tags count from 1, so entry 0 is left out and the picker's first item is tag 1. The empty test
// must stay: subspan(1) of an empty span is undefined.
std::span<engine::MenuItemImage*> fromTagOne(std::span<engine::MenuItemImage*> byTag) {
    return byTag.empty() ? byTag : byTag.subspan(1);
}

}  // namespace

SubPanel::SubPanel(SubPanelMembers m, SubPanelLayout layout)
    : picker_({m.subPanel, m.subPanelPlate, m.subPanelMenu, m.subPanelPrev, m.subPanelNext, m.subPanelOk,
               fromTagOne(m.subPanelItems), m.subPanelSlots, m.subPanelPage, m.subPanelChoice, m.subPanelKind}),
      layout_(layout) {}

// The z goes into a copy, so layout_ stays as constructed.
void SubPanel::build(engine::Node* level, int z, std::function<void(engine::Ref*)> onPress) {
    VariantPickerDef def = layout_;
    def.z = z;
    picker_.build(level, def, onPress, onPress);
}

void SubPanel::refill(int kind, const Family& family) { picker_.refill(kind, family); }

SubPanel::Press SubPanel::press(engine::Ref* sender, bool busy) {
    switch (picker_.press(sender, busy)) {
    case VariantPicker::Press::Variant: return Press::Variant;
    case VariantPicker::Press::Page: return Press::PageChanged;
    case VariantPicker::Press::Ok: return Press::Ok;
    case VariantPicker::Press::Ignored: break;
    }
    return Press::Ignored;
}

// A page turn or a refused press calls nothing back. The choice is read after press() returns, so
// onVariant gets the variant just pressed.
void SubPanel::select(engine::Ref* sender, bool busy, const std::function<void(int)>& onVariant,
                      const std::function<void()>& onOk) {
    switch (press(sender, busy)) {
    case Press::Variant:
        if (onVariant) onVariant(picker_.choice());
        break;
    case Press::Ok:
        if (onOk) onOk();
        break;
    default:
        break;
    }
}

bool SubPanel::confirmsTouch(engine::Vec2 levelPoint) const { return picker_.closesAt(levelPoint); }

void SubPanel::slideIn(std::optional<float> soundSeconds) { picker_.slideIn(soundSeconds); }

void SubPanel::slideOut(std::optional<float> soundSeconds) { picker_.slideOut(soundSeconds); }

}  // namespace drag_tool
