#include "PanelTool/ChoiceLayer.h"

#include "LevelKit.h"
#include <cstdio>
#include <string>

#include "PanelTool/Motions.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

namespace {

constexpr int kPerPage = 3;
constexpr float kRestY = -430;


bool isLive(const engine::Node* item) { return item->getOpacity() == ChoiceLayer::kLive && item->getNumberOfRunningActions() == 0; }

}  // namespace

void ChoiceLayer::open(engine::Node* level, const char* pictureFormat, int count,
                       std::function<void(engine::Ref*)> callback) {
    if (layer) layer->removeFromParent();
    pictures.clear();
    page = 1;

    layer = engine::Layer::create();
    level->addChild(layer, 10);

    plate = LevelKit::makeSprite("Panel_panel.png");
    plate->setPosition(384, 512);
    layer->addChild(plate);
    const engine::Size size = plate->getContentSize();
    const float w = size.width, h = size.height;

    menu = engine::Menu::create();
    menu->setPosition(0, 0);
    plate->addChild(menu);

    auto button = [&](const char* file, int tag, engine::Vec2 at) {
        engine::MenuItemImage* item = engine::MenuItemImage::create(file, file, callback);
        item->setTag(tag);
        item->setPosition(at);
        menu->addChild(item);
        return item;
    };
    previousButton = button("Panel_previous.png", kPreviousTag, {40, h / 2});
    previousButton->setOpacity(kDimmed);
    nextButton = button("Panel_next.png", kNextTag, {w - 40, h / 2});
    nextButton->setOpacity(kLive);
    okButton = button("Panel_right.png", kOkTag, {w - 40, h + 10});

    slots[0] = {w / 2 - 200, h / 2};
    slots[1] = {w / 2, h / 2};
    slots[2] = {w / 2 + 200, h / 2};
    for (int n = 1; n <= count; ++n) {
        const std::string file = LevelKit::numbered(pictureFormat, n);
        const engine::Vec2 slot = slots[(n - 1) % kPerPage];
        engine::MenuItemImage* picture = button(file.c_str(), n, n <= kPerPage ? slot : slot + engine::Vec2{1000, 0});
        pictures.push_back(picture);
    }

    layer->stopAllActions();
    layer->setPosition(768, kRestY);
    layer->runAction(engine::MoveTo::create(0.5f, {0, kRestY}));
}

void ChoiceLayer::showPage(int newPage) {
    page = newPage;
    engine::MenuItemImage* turned = page == 2 ? nextButton : previousButton;
    engine::MenuItemImage* other = page == 2 ? previousButton : nextButton;
    other->setOpacity(kLive);
    turned->runAction(bounce());
    turned->setOpacity(kDimmed);
    for (engine::MenuItemImage* p : pictures) p->setPosition(100000, 100000);
    const int first = (page - 1) * kPerPage;
    for (int i = 0; i < kPerPage && first + i < static_cast<int>(pictures.size()); ++i)
        pictures[first + i]->setPosition(slots[i]);
}

ChoiceLayer::Press ChoiceLayer::press(engine::Ref* sender, int& tag) {
    auto* item = dynamic_cast<engine::MenuItemImage*>(sender);
    if (!item) return Press::Refused;
    tag = item->getTag();
    if (tag == kOkTag) return Press::Ok;
    if (!isLive(item)) return Press::Refused;
    if (tag == kNextTag || tag == kPreviousTag) {
        LevelKit::playEffect("tap button.mp3");
        showPage(tag == kNextTag ? 2 : 1);
        return Press::Page;
    }
    if (tag >= 1 && tag <= static_cast<int>(pictures.size())) {
        LevelKit::playEffect("tap button.mp3");
        item->runAction(bounce());
        return Press::Picture;
    }
    return Press::Refused;
}

void ChoiceLayer::park() {
    if (!layer) return;
    layer->stopAllActions();
    layer->setPosition(1000, 10000);
}

void ChoiceLayer::remove() {
    if (layer) layer->removeFromParent();
    layer = nullptr;
    plate = nullptr;
    menu = nullptr;
    previousButton = nextButton = okButton = nullptr;
    pictures.clear();
}

}  // namespace panel_tool
