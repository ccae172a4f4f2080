// Menus of image buttons. A menu is a window-sized layer placed by its corner
// at the window's centre, so an item at (0, 0) sits in the middle of the
// screen; set its position to (0, 0) to lay items out in window coordinates.
//
// Touches: the menu listens one-by-one at scene-graph priority and swallows
// what it takes. It takes a touch only when the touch begins on an item that
// is enabled, visible and covers some area (the item's bounding box, in the
// menu's space), while the menu is enabled and it and its ancestors are
// visible; that item shows its selected picture. Moves hand the selection to
// the item under the finger, or to none. The release fires the callback of the
// item under the finger if it is still the selected one (and the menu still
// enabled), then unselects it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Scene.h"

namespace engine {

class Event;
class Sprite;
class Touch;
class TouchListener;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Fires the callback with this item as the sender, when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    MenuItem();

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows its normal picture, the selected one while a finger holds it (the
// normal one when it has none), and the disabled one while disabled (if any).
// Its content size is the normal picture's; its opacity and colour pass to
// its pictures.
class MenuItemImage : public MenuItem {
public:
    // An empty name means no such picture.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Callback callback);

    // A picture that already has a parent is refused.
    void setNormalImage(Sprite* image);
    void setSelectedImage(Sprite* image);
    void setDisabledImage(Sprite* image);
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImage_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Sprite*& slot, Sprite* image);
    void showImages();

    Sprite* normal_ = nullptr;  // children of the item
    Sprite* selectedImage_ = nullptr;
    Sprite* disabled_ = nullptr;
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item a finger holds now, if any.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void onExit() override;

    Menu();
    ~Menu() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    bool isShown() const;
    MenuItem* itemForTouch(const Touch* touch);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
    RefPtr<TouchListener> listener_;
};

}  // namespace engine
