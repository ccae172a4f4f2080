#include "DragTool/SubPanel.h"

#include <string>
#include <vector>

#include "DragTool/LevelServices.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

namespace DragTool {

namespace {

constexpr std::uint8_t kLit = 255;
constexpr std::uint8_t kDimmed = 150;
constexpr int kPerPage = 3;
constexpr float kPageRestSeconds = 1.5f;
constexpr float kClickSeconds = 0.16f;

engine::MenuItemImage* button(const std::string& file, int tag, const std::function<void(engine::Ref*)>& onPress) {
    engine::MenuItemImage* b = engine::MenuItemImage::create(file, file, onPress);
    if (!b) b = engine::MenuItemImage::create("", "", onPress);
    b->setTag(tag);
    return b;
}

float parkedX() { return 2 * engine::SceneManager::getInstance().getWinSize().width; }

}  // namespace

SubPanel::SubPanel(SubPanelMembers members, SubPanelLayout layout) : m_(members), layout_(layout) {}

engine::MenuItemImage* SubPanel::item(int tag) const {
    return tag >= 1 && static_cast<std::size_t>(tag) < m_.subPanelItems.size()
               ? m_.subPanelItems[static_cast<std::size_t>(tag)]
               : nullptr;
}

void SubPanel::build(engine::Node* level, int z, std::function<void(engine::Ref*)> onPress) {
    m_.subPanel = engine::Layer::create();
    level->addChild(m_.subPanel, z);
    m_.subPanel->setPositionX(parkedX());

    m_.subPanelPlate = LevelKit::makeSprite(layout_.plate);
    m_.subPanelPlate->setPosition(layout_.plateAt);
    m_.subPanel->addChild(m_.subPanelPlate);
    const engine::Size plate = m_.subPanelPlate->getContentSize();

    m_.subPanelPrev = button(layout_.previous, kPreviousTag, onPress);
    m_.subPanelPrev->setPosition(layout_.arrowInset, plate.height / 2);
    m_.subPanelPrev->setOpacity(kDimmed);
    m_.subPanelNext = button(layout_.next, kNextTag, onPress);
    m_.subPanelNext->setPosition(plate.width - layout_.arrowInset, plate.height / 2);
    m_.subPanelOk = button(layout_.ok, kOkTag, onPress);
    m_.subPanelOk->setPosition(plate.width + layout_.okFromCorner.x, plate.height + layout_.okFromCorner.y);

    for (int i = 0; i < kPerPage && static_cast<std::size_t>(i) < m_.subPanelSlots.size(); ++i)
        m_.subPanelSlots[static_cast<std::size_t>(i)] = {plate.width / 2 + (i - 1) * layout_.slotGap,
                                                         plate.height / 2};

    m_.subPanelMenu = engine::Menu::createWithArray({m_.subPanelPrev, m_.subPanelNext, m_.subPanelOk});
    m_.subPanelMenu->setPosition(0, 0);
    m_.subPanelPlate->addChild(m_.subPanelMenu);

    for (int tag = 1; tag <= layout_.variants; ++tag) {
        if (static_cast<std::size_t>(tag) >= m_.subPanelItems.size()) break;
        engine::MenuItemImage* b = button(LevelKit::numbered(layout_.firstPictures, tag), tag, onPress);
        m_.subPanelMenu->addChild(b);
        m_.subPanelItems[static_cast<std::size_t>(tag)] = b;
    }
    showFirstPage();
    m_.subPanelPage = 1;
    m_.subPanelChoice = 1;
}

void SubPanel::parkItems() {
    for (int tag = 1; tag <= layout_.variants; ++tag)
        if (engine::MenuItemImage* b = item(tag)) b->setPosition(LevelKit::kParked);
}

void SubPanel::showPage(int page) {
    for (int tag = 1; tag <= layout_.variants; ++tag) {
        engine::MenuItemImage* b = item(tag);
        const int slot = tag - 1 - (page - 1) * kPerPage;
        if (b && slot >= 0 && slot < kPerPage && static_cast<std::size_t>(slot) < m_.subPanelSlots.size())
            b->setPosition(m_.subPanelSlots[static_cast<std::size_t>(slot)]);
    }
}

void SubPanel::showFirstPage() {
    for (int tag = 1; tag <= layout_.variants; ++tag)
        if (engine::MenuItemImage* b = item(tag)) b->setPosition(layout_.awayX, 0);
    showPage(1);
}

void SubPanel::refill(int kind, Family family) {
    m_.subPanelKind = kind + 1;
    m_.subPanelPrev->setOpacity(kDimmed);
    m_.subPanelNext->setOpacity(kLit);
    m_.subPanelPage = 1;
    m_.subPanelChoice = 1;
    showFirstPage();
    for (int tag = 1; tag <= family.count; ++tag) {
        engine::MenuItemImage* b = item(tag);
        if (!b) break;
        const std::string file = LevelKit::numbered(family.pictures, tag);
        b->setNormalImage(file);
        b->setSelectedImage(file);
    }
}

void SubPanel::pulse(engine::MenuItemImage* arrow) {
    arrow->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.8f), engine::ScaleTo::create(0.2f, 1.0f)));
    // The wait is what rests every button until the page has changed.
    arrow->runAction(engine::DelayTime::create(kPageRestSeconds));
}

SubPanel::Press SubPanel::press(engine::Ref* sender, bool busy) {
    auto* pressed = dynamic_cast<engine::MenuItemImage*>(sender);
    if (!pressed || busy || m_.subPanelPrev->getNumberOfRunningActions() > 0 ||
        m_.subPanelNext->getNumberOfRunningActions() > 0)
        return Press::Ignored;

    const int tag = pressed->getTag();
    const int pages = (layout_.variants + kPerPage - 1) / kPerPage;
    if (tag >= 1 && tag <= layout_.variants && item(tag) == pressed) {
        LevelKit::playEffect(kButtonSound);
        m_.subPanelChoice = tag;
        return Press::Variant;
    }
    if (tag == kNextTag) {
        if (m_.subPanelNext->getOpacity() != kLit) return Press::Ignored;
        LevelKit::playEffect(kButtonSound);
        m_.subPanelPrev->setOpacity(kLit);
        pulse(m_.subPanelNext);
        parkItems();
        if (m_.subPanelPage < pages) ++m_.subPanelPage;
        showPage(m_.subPanelPage);
        if (m_.subPanelPage == pages) m_.subPanelNext->setOpacity(kDimmed);
        return Press::PageChanged;
    }
    if (tag == kPreviousTag) {
        if (m_.subPanelPrev->getOpacity() != kLit) return Press::Ignored;
        LevelKit::playEffect(kButtonSound);
        m_.subPanelNext->setOpacity(kLit);
        pulse(m_.subPanelPrev);
        parkItems();
        if (m_.subPanelPage > 1) --m_.subPanelPage;
        showPage(m_.subPanelPage);
        if (m_.subPanelPage == 1) m_.subPanelPrev->setOpacity(kDimmed);
        return Press::PageChanged;
    }
    if (tag == kOkTag) {
        LevelKit::playEffect(kButtonSound);
        return Press::Ok;
    }
    return Press::Ignored;
}

bool SubPanel::confirmsTouch(engine::Vec2 levelPoint) const {
    return m_.subPanel && m_.subPanel->getBoundingBox().containsPoint(levelPoint) &&
           m_.subPanel->getNumberOfRunningActions() == 0 && levelPoint.y > layout_.aboveStrip;
}

void SubPanel::slideIn() {
    m_.subPanel->runAction(engine::EaseBackOut::create(engine::MoveTo::create(layout_.slideInSeconds, {0, 0})));
    m_.subPanel->runAction(SoundAction::create(kPanelSound, kClickSeconds, 0));
}

void SubPanel::slideOut() {
    m_.subPanel->runAction(SoundAction::create(kPanelSound, kClickSeconds, 0));
    m_.subPanel->runAction(
        engine::EaseBackIn::create(engine::MoveTo::create(layout_.slideOutSeconds, {parkedX(), 0})));
}

}  // namespace DragTool
