// One variant picker for every level: a plate of variant buttons shown a page
// at a time (or one row), previous and next arrows that answer only when lit,
// and an OK button, on a layer that waits out of sight until a step slides it
// in. A definition holds all that differs between the levels' pickers; its
// defaults are the drag-tool sub-panel's. The picker keeps what it builds in
// storage its holder hands it (the level's own members), so each level keeps
// its names; what a variant or OK does to the level's tools is the level's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "engine/core/Geometry.h"

namespace engine {
class FiniteAction;
class Layer;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace engine

enum class PickerEase { None, BackIn, BackOut };

// A share of the plate's size plus an offset: {{0.5, 0.5}, {-200, 0}} is 200
// left of the plate's middle. Places on the layer use no share.
struct PickerPlace {
    engine::Vec2 ofPlate;
    engine::Vec2 offset;
};

// A move of the picker's layer, with the sound that runs beside it.
struct PickerSlide {
    engine::Vec2 to;
    float seconds = 0.5f;  // 0: there at once
    PickerEase ease = PickerEase::None;
    const char* sound = nullptr;
    float soundSeconds = 0.16f;
};

// A press's squeeze: a scale to `to`, then back to the button's own scale.
struct PickerSqueeze {
    engine::Vec2 to{1, 1};
    float seconds = 0;  // 0: none
    float backSeconds = 0;
    PickerEase ease = PickerEase::None;
    PickerEase backEase = PickerEase::None;
};

enum class PickerRole { Previous, Next, Ok };

struct PickerButton {
    PickerRole role;
    const char* picture;  // normal and selected
    int tag;
    PickerPlace at;
    std::uint8_t opacity = 255;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 scale{1, 1};
    bool scaleOnlyOnIphone5 = false;  // otherwise the button keeps scale 1
};

// The variants a refill puts on the items, and the tool's looks for them.
struct VariantFamily {
    const char* pictures;  // item n shows the pattern with n
    int count;
    const char* look = nullptr;        // the tool's picture for variant n (the level applies it)
    const char* secondLook = nullptr;  // the tool's second part, where it has one
    std::span<const PickerPlace> row = {};  // one row, no pages: the arrows leave
};

struct VariantPickerDef {
    static constexpr int kMaxSlots = 5;

    // The layer, a child of the level: it waits, slides in to `in.to` and out to `out.to`.
    int z = 100;
    engine::Vec2 waiting{1536, 0};  // twice the window's width
    PickerSlide in{{0, 0}, 0.7f, PickerEase::BackOut, "panel Entry & Exit.mp3", 0.16f};
    PickerSlide out{{1536, 0}, 0.5f, PickerEase::BackIn, "panel Entry & Exit.mp3", 0.16f};
    bool menusOffWhileOut = false;  // the menus answer only from slide-in to slide-out
    // While shown, a touch higher than this (times the height factor) closes
    // the picker as OK does; the level decides what that does.
    float closeAboveY = 215;
    bool closeOnlyAtRest = true;  // not while the layer moves

    // The plate.
    const char* plate = "Panel_panel.png";
    engine::Vec2 plateAt{384, 100};
    engine::Vec2 plateAnchor{0.5f, 0.5f};
    int plateZ = 0;
    bool plateByScreen = false;  // scaled by the screen factors
    // The menus on the plate (places in its space) or on the layer at menuZ.
    bool menuOnPlate = true;
    int menuZ = 0;
    bool ownItemMenu = false;  // the items on a menu of their own, made before the buttons

    // The buttons, in the order they are made.
    PickerButton buttons[3] = {
        {PickerRole::Previous, "Panel_previous.png", 20, {{0, 0.5f}, {40, 0}}, 150},
        {PickerRole::Next, "Panel_next.png", 30, {{1, 0.5f}, {-40, 0}}},
        {PickerRole::Ok, "Panel_right.png", 40, {{1, 1}, {-50, 10}}},
    };
    bool buttonsByScreen = false;  // buttons, items and squeezes times the screen factors
    std::uint8_t lit = 255;
    std::uint8_t dimmed = 150;
    const char* sound = "Other button.mp3";  // every press that acts

    // The variants: item n (from 1) has tag firstTag + n - 1.
    int variants = 6;
    int firstTag = 1;
    const char* firstPictures = "Injection%d.png";  // until the first refill
    float itemScale = 1;
    engine::Vec2 itemAnchor{0.5f, 0.5f};
    int perPage = 3;
    PickerPlace slots[kMaxSlots] = {{{0.5f, 0.5f}, {-200, 0}}, {{0.5f, 0.5f}, {0, 0}}, {{0.5f, 0.5f}, {200, 0}}};
    int pageLimit = 0;  // 0: as many pages as the variants fill
    // Items off the first page wait here when built and refilled.
    PickerPlace away{{0, 0}, {1000, 0}};
    bool awayBesideSlot = false;  // away is an offset from the item's slot
    bool refillParks = false;     // a refill parks them far off instead
    // Items off the shown page wait at scale 0 and a page turn shrinks and
    // grows them one after the other; otherwise every item is parked far off
    // and the new page's items stand in the slots at once.
    bool hiddenAtScaleZero = false;
    bool hiddenKeepPlace = false;  // shrunk items stay on their slots
    float swapSeconds = 0.5f;
    float swapStagger = 0.1f;
    float swapGrowAfter = 0.5f;

    // Pressing.
    bool restWhileArrowsMove = true;  // no button answers while an arrow runs an action
    bool restWhileMoving = false;     // a button answers only lit and still; OK always
    PickerSqueeze itemSqueeze{};
    PickerSqueeze arrowSqueeze{{0.8f, 0.8f}, 0.2f, 0.2f};
    PickerSqueeze okSqueeze{};
    float pageRestSeconds = 1.5f;  // a wait the pressed arrow runs after a turn
    float otherArrowAfter = 0;     // the opposite arrow lights this long after a turn
    float itemLockSeconds = 0;     // the item menu is off after a turn; its holder turns it on

    const char* refillLog = "SubPanel No : %d";  // with the family's kind
    const char* pageLog = nullptr;               // with the new page
};

// The definition's buttons by role, for definitions made from another.
constexpr PickerButton& buttonOf(VariantPickerDef& def, PickerRole role) {
    for (PickerButton& b : def.buttons)
        if (b.role == role) return b;
    return def.buttons[0];
}

class VariantPicker {
public:
    using Callback = std::function<void(engine::Ref*)>;
    enum class Press { Ignored, Variant, Page, Ok };

    // Where the picker keeps what it builds: the holder's own members.
    struct Parts {
        engine::Layer*& layer;
        engine::Sprite*& plate;
        engine::Menu*& menu;  // the buttons', and the items' unless they have their own
        engine::MenuItemImage*& previous;
        engine::MenuItemImage*& next;
        engine::MenuItemImage*& ok;
        std::span<engine::MenuItemImage*> items;  // item n at [n - 1]
        std::span<engine::Vec2> slots;
        int& page;
        int& choice;  // the variant chosen, from 1
        int& kind;    // the family shown, its kind + 1
        engine::Menu** itemMenu = nullptr;
    };

    explicit VariantPicker(Parts parts);
    VariantPicker(const VariantPicker&) = delete;
    VariantPicker& operator=(const VariantPicker&) = delete;

    // Makes the layer (replacing one built before) waiting out of sight, page
    // 1 in the slots, choice 1. Items call onItem, the buttons onButton.
    void build(engine::Node* level, const VariantPickerDef& def, Callback onItem, Callback onButton);
    // The family's pictures on the items; page 1, choice 1, the arrows reset.
    void refill(int kind, const VariantFamily& family);
    // Refuses what the definition's rests refuse; otherwise sounds, squeezes,
    // turns a page or keeps a variant as the choice.
    Press press(engine::Ref* sender, bool busy = false);

    void slideIn(std::optional<float> soundSeconds = {});
    void slideOut(std::optional<float> soundSeconds = {});
    // Shown and, where the definition asks, at rest, and touched above the strip.
    bool closesAt(engine::Vec2 levelPoint) const;
    // Takes the layer off the level and forgets what was built.
    void remove();
    void itemsOn();

    bool isOpen() const { return open_; }
    int choice() const { return p_.choice; }
    int pages() const;
    // The slot item n stands on when its page shows.
    engine::Vec2 placeOf(int n) const;
    const VariantPickerDef& def() const { return def_; }

private:
    engine::MenuItemImage* item(int n) const;
    int built() const;
    engine::Vec2 placeOnPlate(PickerPlace place) const;
    engine::Vec2 awayOf(int n) const;
    engine::Vec2 factors() const;
    engine::Vec2 scaleOf(const PickerButton& b) const;
    engine::Vec2 itemScale() const;
    engine::Vec2 restOf(const engine::MenuItemImage* button) const;
    engine::MenuItemImage*& buttonFor(PickerRole role) const;
    engine::Menu* addMenu(engine::Menu* menu);
    void makeButtons(const Callback& onButton);
    void makeItems(engine::Menu* menu, const Callback& onItem);
    void placeFirstPage(bool refill);
    void turnTo(int page);
    void swap(int from, int to);
    void squeeze(engine::MenuItemImage* button, const PickerSqueeze& how);
    void slide(const PickerSlide& how, std::optional<float> soundSeconds);

    Parts p_;
    VariantPickerDef def_;
    int variants_ = 0;  // of the family shown
    bool row_ = false;
    bool open_ = false;
};
