// A panel-tool choice layer: the level's variant picker (VariantPicker) built
// afresh at each opening, a plate slid up at the bottom of the screen with two
// pages of three variant pictures, previous and next buttons and an OK
// button, all on one menu whose callback the level gives. A button answers
// only lit and still (OK always); what a chosen picture or OK changes is the
// level's.
#pragma once

#include <functional>
#include <span>

#include "VariantPicker.h"
#include "VariantPickerDefs.h"
#include "engine/core/Geometry.h"

namespace panel_tool {

class ChoiceLayer {
public:
    // While a layer is open, a touch above this height (the plate's top) closes it.
    static constexpr float kCloseAboveY = pickers::kChoiceLayer.closeAboveY;
    static constexpr int kMaxPictures = 10;

    enum class Press { Refused, Page, Picture, Ok };

    ChoiceLayer() = default;
    ChoiceLayer(const ChoiceLayer&) = delete;
    ChoiceLayer& operator=(const ChoiceLayer&) = delete;

    // Removes a layer this one still holds, then builds a new one at z 10 of
    // the level as the definition says and slides it in from the right.
    void open(engine::Node* level, const VariantPickerDef& def, std::function<void(engine::Ref*)> callback);
    // The design's layer with `pictures` pictures named by the format.
    void open(engine::Node* level, const char* pictureFormat, int pictures,
              std::function<void(engine::Ref*)> callback);
    // The shared part of a press (the sound, the bounce, a page turn); `tag`
    // is the sender's tag.
    Press press(engine::Ref* sender, int& tag);
    // A press that dresses `tool` in the chosen picture's look at once and
    // keeps it as the choice; true for OK.
    bool confirms(engine::Ref* sender, engine::Sprite* tool, const char* look, int& choice);
    // Stops the layer and moves it out of sight, where it stays a child.
    void park();
    // Takes the layer off the level and forgets it.
    void remove();

    bool isOpen() const { return layer != nullptr; }
    int shownPage() const { return page; }

    engine::Layer* layer = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItemImage* previousButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* okButton = nullptr;
    std::span<engine::MenuItemImage*> pictures;  // tag n at [n - 1]
    engine::Vec2 slots[3];
    int page = 1;

private:
    engine::MenuItemImage* pictureButtons_[kMaxPictures] = {};
    int choice_ = 1;
    int kind_ = 0;
    VariantPicker picker_{
        {layer, plate, menu, previousButton, nextButton, okButton, pictureButtons_, slots, page, choice_, kind_}};
};

}  // namespace panel_tool
