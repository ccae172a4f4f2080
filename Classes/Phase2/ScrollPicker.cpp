#include "Phase2/ScrollPicker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "GameGlobals.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace {
using engine::Vec2;

constexpr Vec2 kWaiting{1024, 0};
constexpr Vec2 kShown{0, 0};
constexpr Vec2 kParked{100000, 100000};
constexpr float kSlideSeconds = 0.5f;

std::string itemName(const char* pattern, int number) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

engine::MenuItemImage* makeButton(const char* file, engine::MenuItem::Callback callback, int tag, Vec2 anchor,
                                  Vec2 place) {
    engine::MenuItemImage* button = engine::MenuItemImage::create(file, file, std::move(callback));
    button->setScale(screenFactorX(), screenFactorY());
    button->setAnchorPoint(anchor);
    button->setPosition(place);
    button->setTag(tag);
    return button;
}
}  // namespace

void ScrollPicker::build(engine::Node* level, const ScrollPickerSpec& spec, const engine::Vec2* itemPlaces,
                         engine::MenuItem::Callback onItem, engine::MenuItem::Callback onButton) {
    spec_ = spec;
    spec_.itemCount = std::clamp(spec.itemCount, 0, kMaxItems);

    layer = engine::Layer::create();
    level->addChild(layer, 20);
    layer->setPosition(kWaiting);

    strip = engine::Sprite::create("Panel_panel.png");
    strip->setScale(screenFactorX(), screenFactorY());
    strip->setAnchorPoint({0.5f, 0});
    strip->setPosition(384, 15);
    layer->addChild(strip, 10);

    itemMenu = engine::Menu::create();
    itemMenu->setPosition(0, 0);
    layer->addChild(itemMenu, 11);

    for (int i = 0; i < spec_.itemCount; ++i) {
        places_[i] = itemPlaces[i];
        const std::string file = itemName(spec_.itemFile, i + 1);
        engine::MenuItemImage* item = engine::MenuItemImage::create(file, file, onItem);
        item->setScale(itemScaleX(), itemScaleY());
        item->setAnchorPoint({0, 0});
        item->setTag(spec_.tagBase + i);
        item->setPosition(places_[i]);
        if (i >= spec_.firstPageCount) {
            item->setScale(0);
            if (spec_.parkHiddenItems) item->setPosition(kParked);
        }
        items[i] = item;
        itemMenu->addChild(item);
    }

    nextButton = makeButton("Panel_next.png", onButton, kNextTag, {0, 0.5f}, {695, 108});
    nextButton->setOpacity(spec_.nextOpacity);
    previousButton = makeButton("Panel_previous.png", onButton, kPreviousTag, {1, 0.5f}, {67, 108});
    previousButton->setOpacity(kDimmed);
    tickButton = makeButton("Panel_right.png", onButton, kTickTag, {0.5f, 0.5f}, {713, 209});

    buttonMenu = engine::Menu::createWithArray({nextButton, previousButton, tickButton});
    buttonMenu->setPosition(0, 0);
    layer->addChild(buttonMenu, 11);
}

int ScrollPicker::tagOf(const engine::Ref* sender) {
    const auto* node = dynamic_cast<const engine::Node*>(sender);
    return node ? node->getTag() : engine::Node::kInvalidTag;
}

int ScrollPicker::choose(engine::Ref* sender) {
    const int choice = tagOf(sender) - spec_.tagBase;
    if (auto* item = dynamic_cast<engine::Node*>(sender)) {
        // The bounce adds to whatever the item runs; it always lands on the item scale.
        item->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(
                engine::ScaleTo::create(0.2f, 0.5f * screenFactorX(), 0.5f * screenFactorY())),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, itemScaleX(), itemScaleY()))));
    }
    return choice;
}

bool ScrollPicker::canTurn(const engine::Ref* sender) const {
    switch (tagOf(sender)) {
    case kNextTag: return nextButton->getOpacity() == kLit;
    case kPreviousTag: return previousButton->getOpacity() == kLit;
    default: return false;
    }
}

void ScrollPicker::turnPage(const engine::Ref* sender) {
    const bool forward = tagOf(sender) == kNextTag;
    engine::MenuItemImage* self = forward ? nextButton : previousButton;
    engine::MenuItemImage* other = forward ? previousButton : nextButton;

    itemMenu->setEnabled(false);

    self->setOpacity(kDimmed);
    self->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.1f * screenFactorX(), screenFactorY()),
        engine::ScaleTo::create(0.2f, screenFactorX(), screenFactorY())));
    other->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeIn::create(0)));

    const int split = std::min(spec_.firstPageCount, spec_.itemCount);
    if (forward) {
        pageOut(0, split);
        pageIn(split, spec_.itemCount);
    } else {
        pageOut(split, spec_.itemCount);
        pageIn(0, split);
    }
}

void ScrollPicker::pageOut(int first, int last) {
    float delay = 0;
    for (int i = first; i < last; ++i, delay += 0.1f) {
        engine::MenuItemImage* item = items[i];
        item->stopAllActions();
        if (spec_.parkHiddenItems) item->setPosition(kParked);
        item->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                 engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0))));
    }
}

void ScrollPicker::pageIn(int first, int last) {
    float delay = 0.5f;
    for (int i = first; i < last; ++i, delay += 0.1f) {
        engine::MenuItemImage* item = items[i];
        item->stopAllActions();
        if (spec_.parkHiddenItems) item->setPosition(places_[i]);
        item->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, itemScaleX(), itemScaleY()))));
    }
}

void ScrollPicker::bounceTick() {
    tickButton->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 0.9f * screenFactorX(), 0.9f * screenFactorY()),
        engine::ScaleTo::create(0.2f, screenFactorX(), screenFactorY())));
}

void ScrollPicker::show(bool& openFlag) {
    openFlag = true;
    itemMenu->setEnabled(true);
    buttonMenu->setEnabled(true);
    layer->stopAllActions();
    layer->runAction(engine::MoveTo::create(kSlideSeconds, kShown));
}

void ScrollPicker::hide(bool& openFlag) {
    openFlag = false;
    itemMenu->setEnabled(false);
    buttonMenu->setEnabled(false);
    layer->stopAllActions();
    layer->runAction(engine::MoveTo::create(kSlideSeconds, kWaiting));
}

void ScrollPicker::itemMenuOn() { itemMenu->setEnabled(true); }

float ScrollPicker::itemScaleX() const { return spec_.itemScale * screenFactorX(); }
float ScrollPicker::itemScaleY() const { return spec_.itemScale * screenFactorY(); }
