// The variant sub-panel of a drag-the-tool level: a strip at the bottom with
// the variants of a tool three a page, previous and next arrows and an OK
// tick. It is a full-screen layer parked to the right of the window and slid
// in by a step. Buttons are lit at opacity 255 and dimmed at 150; a dimmed
// arrow does not answer, and every button rests while an arrow runs its 1.5 s
// page change. The panel writes the level's own members (SubPanelMembers);
// what a variant or the OK does to the level's tools is the level's.
#pragma once

#include <functional>
#include <span>

#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace engine

namespace DragTool {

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

struct SubPanelLayout {
    const char* plate = "Panel_panel.png";
    engine::Vec2 plateAt{384, 100};
    const char* previous = "Panel_previous.png";
    const char* next = "Panel_next.png";
    const char* ok = "Panel_right.png";
    const char* firstPictures = "Injection%d.png";  // what the items show before the first refill
    int variants = 6;           // items made, tags 1 to variants
    float slotGap = 200;
    float arrowInset = 40;
    engine::Vec2 okFromCorner{-50, 10};  // from the plate's top right corner
    float awayX = 1000;         // items off the page wait this far right of the menu's origin
    float aboveStrip = 215;     // a touch higher than this confirms
    float slideInSeconds = 0.7f;
    float slideOutSeconds = 0.5f;
};

inline constexpr int kPreviousTag = 20;
inline constexpr int kNextTag = 30;
inline constexpr int kOkTag = 40;

// A family of variants: the picture pattern (%d from 1) and how many.
struct Family {
    const char* pictures;
    int count;
};

class SubPanel {
public:
    enum class Press { Ignored, Variant, PageChanged, Ok };

    SubPanel(SubPanelMembers members, SubPanelLayout layout = {});

    // CreateSubPanel: parked at twice the window's width, page 1, choice 1.
    // Every button calls onPress with itself.
    void build(engine::Node* level, int z, std::function<void(engine::Ref*)> onPress);
    // setSubPanelTexture: the family's pictures on the items; page 1, choice 1.
    void refill(int kind, Family family);
    // MenuSelector's common part: refuses presses while busy or paging and on
    // dimmed arrows, plays the button sound, turns pages and keeps a variant
    // as the choice. What the level does next follows the answer.
    Press press(engine::Ref* sender, bool busy);

    // Open, at rest and touched above the strip: the touch confirms.
    bool confirmsTouch(engine::Vec2 levelPoint) const;
    void slideIn();
    void slideOut();

private:
    engine::MenuItemImage* item(int tag) const;
    void parkItems();
    // The page's items go to the slots; the others stay where they are.
    void showPage(int page);
    // Page 1 in the slots, the other items off the plate.
    void showFirstPage();
    static void pulse(engine::MenuItemImage* arrow);

    SubPanelMembers m_;
    SubPanelLayout layout_;
};

}  // namespace DragTool
