// The variant sub-panel of a drag-the-tool level: the level's variant picker
// (VariantPicker) bound to the level's own sub-panel members. A strip at the
// bottom with the variants three a page, previous and next arrows and an OK
// tick, parked right of the window until a step slides it in. Buttons rest
// while the level is busy and while an arrow runs its 1.5 s page change;
// what a variant or the OK does to the level's tools is the level's.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "VariantPicker.h"
#include "engine/core/Geometry.h"

namespace drag_tool {

struct SubPanelMembers {
    engine::Layer*& subPanel;
    engine::Sprite*& subPanelPlate;
    engine::Menu*& subPanelMenu;
    engine::MenuItemImage*& subPanelPrev;
    engine::MenuItemImage*& subPanelNext;
    engine::MenuItemImage*& subPanelOk;
    std::span<engine::MenuItemImage*> subPanelItems;  // by tag; entry 0 unused
    std::span<engine::Vec2> subPanelSlots;            // the three places of a page
    int& subPanelKind;
    int& subPanelPage;
    int& subPanelChoice;
};

// The definition's defaults are this design's sub-panel.
using SubPanelLayout = VariantPickerDef;
using Family = VariantFamily;

class SubPanel {
public:
    enum class Press { Ignored, Variant, PageChanged, Ok };

    SubPanel(SubPanelMembers members, SubPanelLayout layout = {});

    // CreateSubPanel: parked at twice the window's width, page 1, choice 1.
    // Every button calls onPress with itself.
    void build(engine::Node* level, int z, std::function<void(engine::Ref*)> onPress);
    // setSubPanelTexture: logs the kind, the family's pictures on the items; page 1, choice 1.
    void refill(int kind, const Family& family);
    // MenuSelector's common part: refuses presses while busy or paging and on
    // dimmed arrows, plays the button sound, turns pages and keeps a variant
    // as the choice. What the level does next follows the answer.
    Press press(engine::Ref* sender, bool busy);
    // MenuSelector whole: a variant's press hands the choice to onVariant, OK's calls onOk.
    void select(engine::Ref* sender, bool busy, const std::function<void(int)>& onVariant,
                const std::function<void()>& onOk);

    // Open, at rest and touched above the strip: the touch confirms.
    bool confirmsTouch(engine::Vec2 levelPoint) const;
    // The sound beside a slide lasts the definition's time unless a step says.
    void slideIn(std::optional<float> soundSeconds = {});
    void slideOut(std::optional<float> soundSeconds = {});

private:
    VariantPicker picker_;
    SubPanelLayout layout_;
};

}  // namespace drag_tool
