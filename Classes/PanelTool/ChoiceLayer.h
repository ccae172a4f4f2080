// A panel-tool choice layer: a plate slid in at the bottom of the screen with
// two pages of three variant pictures, previous and next buttons and an OK
// button, all on one menu whose callback the level gives. The layer does the
// shared part of a press (paging, the bounce, refusing dimmed or bouncing
// buttons); what a chosen picture or OK changes is the level's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace engine

namespace panel_tool {

class ChoiceLayer {
public:
    static constexpr int kPreviousTag = 20;
    static constexpr int kNextTag = 30;
    static constexpr int kOkTag = 40;
    static constexpr std::uint8_t kLive = 255;
    static constexpr std::uint8_t kDimmed = 150;
    // While a layer is open, a touch above this height (the plate's top) closes it.
    static constexpr float kCloseAboveY = 177;

    enum class Press { Refused, Page, Picture, Ok };

    // Removes a layer this one still holds, then builds a new one at z 10 of
    // the level with `pictures` pictures named by the format (tag n shows
    // the format with n) and slides it in from the right in 0.5 s.
    void open(engine::Node* level, const char* pictureFormat, int pictures,
              std::function<void(engine::Ref*)> callback);
    // The shared part of a press; `tag` is the sender's tag.
    Press press(engine::Ref* sender, int& tag);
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
    std::vector<engine::MenuItemImage*> pictures;
    engine::Vec2 slots[3];
    int page = 1;

private:
    void showPage(int newPage);
};

}  // namespace panel_tool
