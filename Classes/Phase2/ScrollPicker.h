// A strip of tool variants that slides in from the right edge: variant
// buttons shown a page at a time, next and previous buttons that light only
// while their page can be turned, and a tick. The knee level holds three,
// configured by a spec; the level keeps the sounds, the choices and what a
// choice does to the tool in hand. Page buttons act only at opacity 255; a
// page turn switches the item menu off, and the level switches it on again.
#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/nodes/Menu.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

struct ScrollPickerSpec {
    int tagBase;
    const char* itemFile;     // printf pattern taking the item number (index + 1)
    int itemCount;            // at most ScrollPicker::kMaxItems
    int firstPageCount;       // items 0 .. firstPageCount - 1 make the first page
    float itemScale;          // times the screen factors
    bool parkHiddenItems;     // items of the page not shown also leave their place
    std::uint8_t nextOpacity; // the next button as built
};

class ScrollPicker {
public:
    static constexpr int kMaxItems = 15;
    static constexpr int kNextTag = 2001;
    static constexpr int kPreviousTag = 2002;
    static constexpr int kTickTag = 2003;
    static constexpr std::uint8_t kDimmed = 150;
    static constexpr std::uint8_t kLit = 255;

    // Builds the picker waiting beyond the right edge, as a child of `level`.
    void build(engine::Node* level, const ScrollPickerSpec& spec, const engine::Vec2* itemPlaces,
               engine::MenuItem::Callback onItem, engine::MenuItem::Callback onButton);

    // The variant a tapped item stands for (its tag less the base); bounces the item.
    int choose(engine::Ref* sender);
    // Whether a tap on this page button turns the page (next or previous at 255).
    bool canTurn(const engine::Ref* sender) const;
    // Turns the page for a page button that can turn; the item menu goes off.
    void turnPage(const engine::Ref* sender);
    // The tick's own bounce.
    void bounceTick();
    void show(bool& openFlag);
    void hide(bool& openFlag);
    void itemMenuOn();

    static int tagOf(const engine::Ref* sender);

    engine::Layer* layer = nullptr;
    engine::Sprite* strip = nullptr;
    engine::MenuItemImage* items[kMaxItems] = {};
    engine::Menu* itemMenu = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* previousButton = nullptr;
    engine::MenuItemImage* tickButton = nullptr;
    engine::Menu* buttonMenu = nullptr;

private:
    void pageOut(int first, int last);
    void pageIn(int first, int last);
    float itemScaleX() const;
    float itemScaleY() const;

    ScrollPickerSpec spec_{};
    engine::Vec2 places_[kMaxItems];
};
