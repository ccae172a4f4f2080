/*
 * Drives a menu by touch: a swallowing listener finds the item under the finger, selects it, moves
 * the selection as the finger slides, and activates the item if the finger lifts over it. One
 * press is tracked at a time, and it stays tracked while the finger is off the items, so
 * selectedItem_ may be null during a press. Image items answer a change of state by showing one of
 * up to three child sprites. Each way out of a press must clear both the tracking flag and the
 * selection.
 */
#include "engine/nodes/Menu.h"

#include <cassert>

#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

namespace engine {

// ---- MenuItem ----

MenuItem::MenuItem() { anchor_ = {0.5f, 0.5f}; }

// Does nothing for a disabled item or one without a callback; the selected state plays no part.
void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item, or replace its own callback.
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    auto* item = new MenuItemImage();
    if (item->initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback))) {
        item->autorelease();
        return item;
    }
    // Not yet autoreleased at this point, so a failed item has to be deleted directly.
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    if (!init()) return false;
    callback_ = std::move(callback);
    setNormalImage(normalFile);
    setSelectedImage(selectedFile);
    setDisabledImage(disabledFile);
    return true;
}

// The slot is a reference to one of the three sprite members, so one routine serves them all. The
// slots are bare pointers; the sprites live as children of the item.
void MenuItemImage::replaceImage(Sprite*& slot, Sprite* image) {
    if (image == slot) return;
    assert((!image || !image->getParent()) && "a menu picture must not have a parent");
    // Repeats the assert for builds without asserts: the old picture stays in its slot. This also
    // refuses one sprite for two slots.
    if (image && image->getParent()) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        // A picture set later must take over the item's present opacity and colour, as the setters
        // reach only the sprites there at the time.
        image->setOpacity(opacity_);
        image->setColor(color_);
        addChild(image);
    }
    showImages();
}

void MenuItemImage::setNormalImage(Sprite* image) {
    replaceImage(normal_, image);
    // Only the normal picture sets the size, so the touch area does not change when a larger
    // selected or disabled picture shows.
    setContentSize(normal_ ? normal_->getContentSize() : Size{});
}

void MenuItemImage::setSelectedImage(Sprite* image) { replaceImage(selectedImage_, image); }
void MenuItemImage::setDisabledImage(Sprite* image) { replaceImage(disabled_, image); }

void MenuItemImage::setNormalImage(const std::string& file) {
    setNormalImage(file.empty() ? nullptr : Sprite::create(file));
}
void MenuItemImage::setSelectedImage(const std::string& file) {
    setSelectedImage(file.empty() ? nullptr : Sprite::create(file));
}
void MenuItemImage::setDisabledImage(const std::string& file) {
    setDisabledImage(file.empty() ? nullptr : Sprite::create(file));
}

// Picks the picture from the enabled and selected flags and falls back to the normal one when the
// fitting slot is empty. A disabled item never shows its selected picture.
void MenuItemImage::showImages() {
    Sprite* shown = normal_;
    if (!enabled_ && disabled_) {
        shown = disabled_;
    } else if (enabled_ && selected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Sprite* s : {normal_, selectedImage_, disabled_})
        if (s) s->setVisible(s == shown);
}

void MenuItemImage::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Sprite* s : {normal_, selectedImage_, disabled_})
        if (s) s->setOpacity(opacity);
}

void MenuItemImage::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Sprite* s : {normal_, selectedImage_, disabled_})
        if (s) s->setColor(color);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

// ---- Menu ----

Menu::Menu() = default;
Menu::~Menu() = default;

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = engine_->sceneManager().getWinSize();
    // Half the window each way: 768 x 1024 gives (384, 512).
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items)
        if (item) addChild(item);

    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // The callbacks capture this without a reference, so they must not run once the menu is
    // destroyed.
    listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    listener_ = listener;
    engine_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Walks up to the root, so a menu inside a hidden parent takes no touches even if its own flag
// says visible.
bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) {
    if (!enabled_ || !isShown()) return nullptr;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    // The walk below relies on children_ being in drawing order, so it is sorted first.
    sortAllChildren();
    // The item drawn on top first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // A hidden or disabled item does not block the touch; an item beneath it can still be
        // found.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Rect box = item->getBoundingBox();
        // A scale-0 item covers no area, not even its own point.
        if (box.size.width > 0 && box.size.height > 0 && box.containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second finger is refused while one is tracked, and false leaves that touch to the
    // listeners behind.
    if (tracking_) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(touch);
    // Covers sliding within one item and staying off all items, so selected() is not called again
    // on every move.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) return;
    RefPtr<Menu> keep(this);  // the callback may remove the menu
    // Cleared before the callback runs, so if that removes the menu, the cancel in onExit() finds
    // nothing to do.
    tracking_ = false;
    MenuItem* under = itemForTouch(touch);
    // Takes over the reference, which keeps the item alive through its own callback.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    selectedItem_.reset();
    if (!item) return;
    item->unselected();
    // unselected() came first, so the callback finds the item already back in its normal state.
    if (item.get() == under) item->activate();
}

void Menu::touchCancelled() {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
}

void Menu::onExit() {
    // A press left open here would leave its item selected and make touchBegan() refuse each touch
    // after the menu returns.
    touchCancelled();
    Layer::onExit();
}

}  // namespace engine
