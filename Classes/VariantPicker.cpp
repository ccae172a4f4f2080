/*
 * Builds and runs a paged panel of picture buttons from a definition, keeping the nodes and the
 * page, choice and kind in the holder's own members. build must come first, since the layer it
 * makes is what refill, press and the slides test before they act. Taps reach the holder's
 * callbacks, and press then decides whether a tap counts, plays the sound and returns what
 * happened. A page turn goes through turnTo, which either moves the items at once or hands them to
 * swap for a staggered change.
 */
#include "VariantPicker.h"

#include <algorithm>
#include <string>

#include "GameGlobals.h"
#include "LevelKit.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

namespace {

engine::FiniteAction* eased(engine::FiniteAction* action, PickerEase ease) {
    switch (ease) {
    case PickerEase::BackIn: return engine::EaseBackIn::create(action);
    case PickerEase::BackOut: return engine::EaseBackOut::create(action);
    case PickerEase::None: break;
    }
    return action;
}

engine::MenuItemImage* makeButton(const std::string& file, int tag, const VariantPicker::Callback& callback) {
    engine::MenuItemImage* b = engine::MenuItemImage::create(file, file, callback);
    if (!b) b = engine::MenuItemImage::create("", "", callback);
    b->setTag(tag);
    return b;
}

}  // namespace

// The parts are references into the holder, so the holder must outlive the picker.
VariantPicker::VariantPicker(Parts parts) : p_(parts) {}

// Numbers run from 1; one outside 1 to built() gives null instead of reading past the holder's
// storage.
engine::MenuItemImage* VariantPicker::item(int n) const {
    return n >= 1 && n <= built() ? p_.items[static_cast<std::size_t>(n - 1)] : nullptr;
}

// The smaller of the variants defined and the room the holder gave: 6 variants with room for 4
// make 4 items. This counts the items made, while variants_ counts those the family shown uses.
int VariantPicker::built() const { return std::min(def_.variants, static_cast<int>(p_.items.size())); }

// On a 600 by 200 plate, {{0.5, 0.5}, {-200, 0}} gives (300 - 200, 100 + 0) = (100, 100).
engine::Vec2 VariantPicker::placeOnPlate(PickerPlace place) const {
    const engine::Size size = p_.plate ? p_.plate->getContentSize() : engine::Size{};
    return {size.width * place.ofPlate.x + place.offset.x, size.height * place.ofPlate.y + place.offset.y};
}

engine::Vec2 VariantPicker::placeOf(int n) const {
    if (n < 1 || def_.perPage < 1) return {};
    // With 3 per page, item 5 gives (5 - 1) % 3 = 1, the second slot. The holder's stored slot
    // wins; the definition serves where the holder has no room for it.
    const int slot = (n - 1) % def_.perPage;
    return slot < static_cast<int>(p_.slots.size()) ? p_.slots[static_cast<std::size_t>(slot)]
                                                    : placeOnPlate(def_.slots[slot]);
}

engine::Vec2 VariantPicker::awayOf(int n) const {
    return def_.awayBesideSlot ? placeOf(n) + def_.away.offset : placeOnPlate(def_.away);
}

int VariantPicker::pages() const {
    if (row_ || def_.perPage < 1) return 1;
    // Rounds up, so 7 variants at 3 per page give (7 + 2) / 3 = 3 pages, and a pageLimit of 2 cuts
    // that to 2. No variants still count as one page.
    const int filled = std::max(1, (variants_ + def_.perPage - 1) / def_.perPage);
    return def_.pageLimit > 0 ? std::min(filled, def_.pageLimit) : filled;
}

engine::Vec2 VariantPicker::factors() const {
    return def_.buttonsByScreen ? engine::Vec2{screenFactorX(), screenFactorY()} : engine::Vec2{1, 1};
}

engine::Vec2 VariantPicker::scaleOf(const PickerButton& b) const {
    const engine::Vec2 s = b.scaleOnlyOnIphone5 && !isIphone5 ? engine::Vec2{1, 1} : b.scale;
    return {s.x * factors().x, s.y * factors().y};
}

engine::Vec2 VariantPicker::itemScale() const { return factors() * def_.itemScale; }

// The parts are references, so a const picker still names the holder's members.
engine::MenuItemImage*& VariantPicker::buttonFor(PickerRole role) const {
    // Returns the holder's pointer itself by reference, which lets makeButtons store a new button
    // through it.
    return role == PickerRole::Previous ? p_.previous : role == PickerRole::Next ? p_.next : p_.ok;
}

engine::Vec2 VariantPicker::restOf(const engine::MenuItemImage* button) const {
    // Buttons are matched by pointer; whatever is none of the three is taken for a variant item
    // and gets the items' scale.
    for (const PickerButton& b : def_.buttons)
        if (button == buttonFor(b.role)) return scaleOf(b);
    return itemScale();
}

// ---- building ----

void VariantPicker::build(engine::Node* level, const VariantPickerDef& def, Callback onItem, Callback onButton) {
    if (p_.layer) p_.layer->removeFromParent();
    def_ = def;
    // built() reads def_, so the definition must be copied first.
    variants_ = built();
    row_ = false;
    open_ = false;

    p_.layer = engine::Layer::create();
    level->addChild(p_.layer, def_.z);
    p_.layer->setPosition(def_.waiting);

    p_.plate = level_kit::makeSprite(def_.plate);
    if (def_.plateByScreen) p_.plate->setScale(screenFactorX(), screenFactorY());
    p_.plate->setAnchorPoint(def_.plateAnchor);
    p_.plate->setPosition(def_.plateAt);
    p_.layer->addChild(p_.plate, def_.plateZ);

    // The slots are worked out only now because placeOnPlate needs the plate's content size. The
    // loop stops at the shortest of the holder's room, perPage and kMaxSlots.
    for (std::size_t i = 0; i < p_.slots.size() && static_cast<int>(i) < std::min(def_.perPage, def_.kMaxSlots); ++i)
        p_.slots[i] = placeOnPlate(def_.slots[i]);

    // The knee makes its items' menu first, under the buttons'.
    if (def_.ownItemMenu && p_.itemMenu) {
        *p_.itemMenu = addMenu(engine::Menu::create());
        makeItems(*p_.itemMenu, onItem);
        makeButtons(onButton);
    } else {
        // The order matters here: makeButtons creates p_.menu, which makeItems then fills.
        makeButtons(onButton);
        makeItems(p_.menu, onItem);
    }
    p_.page = 1;
    p_.choice = 1;
}

engine::Menu* VariantPicker::addMenu(engine::Menu* menu) {
    // A menu at the origin lets its children use the plate's or layer's coordinates unchanged.
    menu->setPosition(0, 0);
    (def_.menuOnPlate ? static_cast<engine::Node*>(p_.plate) : p_.layer)->addChild(menu, def_.menuZ);
    return menu;
}

// The buttons' menu with the buttons in the order made; the items join it
// unless they have their own.
void VariantPicker::makeButtons(const Callback& onButton) {
    p_.menu = addMenu(engine::Menu::create());
    for (const PickerButton& b : def_.buttons) {
        engine::MenuItemImage* made = makeButton(b.picture, b.tag, onButton);
        made->setAnchorPoint(b.anchor);
        made->setPosition(placeOnPlate(b.at));
        const engine::Vec2 scale = scaleOf(b);
        made->setScale(scale.x, scale.y);
        made->setOpacity(b.opacity);
        p_.menu->addChild(made);
        buttonFor(b.role) = made;
    }
}

void VariantPicker::makeItems(engine::Menu* menu, const Callback& onItem) {
    for (int n = 1; n <= built(); ++n) {
        engine::MenuItemImage* made =
            makeButton(level_kit::numbered(def_.firstPictures, n), def_.firstTag + n - 1, onItem);
        made->setScale(itemScale().x, itemScale().y);
        made->setAnchorPoint(def_.itemAnchor);
        // Stored before placeFirstPage runs, as that finds the items through item().
        p_.items[static_cast<std::size_t>(n - 1)] = made;
        menu->addChild(made);
    }
    placeFirstPage(false);
}

// Page 1 in the slots; the others wait away (or parked, after a refill that asks).
void VariantPicker::placeFirstPage(bool refill) {
    for (int n = 1; n <= built(); ++n) {
        engine::MenuItemImage* b = item(n);
        if (n <= def_.perPage) {
            b->setPosition(placeOf(n));
            continue;
        }
        // At scale 0 an item cannot be seen wherever it stands, so it may even wait on its own
        // slot.
        if (def_.hiddenAtScaleZero) {
            b->setScale(0);
            b->setPosition(def_.hiddenKeepPlace ? placeOf(n) : awayOf(n));
            continue;
        }
        b->setPosition(refill && def_.refillParks ? level_kit::kParked : awayOf(n));
    }
}

void VariantPicker::refill(int kind, const VariantFamily& family) {
    if (!p_.layer) return;
    if (def_.refillLog) engine::logLine(engine::kDefaultLogTag, level_kit::numbered(def_.refillLog, kind));
    // Kind 0 is kept as 1.
    p_.kind = kind + 1;
    // A family larger than the items built is cut: 9 pictures on 6 items show the first 6.
    variants_ = std::min(family.count, built());
    row_ = !family.row.empty();
    p_.previous->setOpacity(def_.dimmed);
    // Next is lit even when the family fills a single page; press then refuses the turn because
    // page 2 is beyond pages().
    p_.next->setOpacity(def_.lit);
    p_.page = 1;
    p_.choice = 1;
    placeFirstPage(true);
    for (int n = 1; n <= variants_; ++n) {
        const std::string file = level_kit::numbered(family.pictures, n);
        item(n)->setNormalImage(file);
        item(n)->setSelectedImage(file);
    }
    // A row has no pages; a paged family brings the arrows back.
    for (const PickerButton& b : def_.buttons)
        if (b.role != PickerRole::Ok) buttonFor(b.role)->setPosition(row_ ? level_kit::kParked : placeOnPlate(b.at));
    if (!row_) return;
    const int n = std::min(static_cast<int>(family.row.size()), variants_);
    // A row overrides the slots placeFirstPage has just given, so it has to come after that call.
    for (int i = 0; i < n; ++i) item(i + 1)->setPosition(placeOnPlate(family.row[static_cast<std::size_t>(i)]));
}

// ---- pressing ----

VariantPicker::Press VariantPicker::press(engine::Ref* sender, bool busy) {
    // A null sender or one of another type ends as null here and is ignored.
    auto* pressed = dynamic_cast<engine::MenuItemImage*>(sender);
    if (!pressed || !p_.layer || busy) return Press::Ignored;
    // The wait that turnTo puts on the pressed arrow counts as an action, so this also holds back
    // OK and the items until it ends.
    if (def_.restWhileArrowsMove &&
        (p_.previous->getNumberOfRunningActions() > 0 || p_.next->getNumberOfRunningActions() > 0))
        return Press::Ignored;

    // OK is handled before the restWhileMoving test, so that rest does not apply to it.
    if (pressed == p_.ok) {
        level_kit::playEffect(def_.sound);
        squeeze(pressed, def_.okSqueeze);
        return Press::Ok;
    }
    if (def_.restWhileMoving && (pressed->getOpacity() != def_.lit || pressed->getNumberOfRunningActions() > 0))
        return Press::Ignored;
    if (pressed == p_.next || pressed == p_.previous) {
        // On page 2 of 2, next gives 3 and is ignored; on page 1, previous gives 0 and is ignored
        // too.
        const int to = p_.page + (pressed == p_.next ? 1 : -1);
        if (pressed->getOpacity() != def_.lit || to < 1 || to > pages()) return Press::Ignored;
        if (def_.pageLog) engine::logLine(engine::kDefaultLogTag, level_kit::numbered(def_.pageLog, to));
        level_kit::playEffect(def_.sound);
        turnTo(to);
        return Press::Page;
    }
    for (int n = 1; n <= built(); ++n) {
        if (item(n) != pressed) continue;
        level_kit::playEffect(def_.sound);
        p_.choice = n;
        squeeze(pressed, def_.itemSqueeze);
        return Press::Variant;
    }
    return Press::Ignored;
}

void VariantPicker::squeeze(engine::MenuItemImage* button, const PickerSqueeze& how) {
    if (how.seconds <= 0) return;
    const engine::Vec2 f = factors();
    // The resting scale comes from the definition, not from the button's present scale, so a
    // second press in mid-squeeze cannot leave the button smaller. It already holds the screen
    // factors, while how.to still needs them: 0.8 at a factor of 1.5 becomes 1.2.
    const engine::Vec2 rest = restOf(button);
    // It adds to whatever the button runs and always lands on its own scale.
    button->runAction(engine::Sequence::create(
        eased(engine::ScaleTo::create(how.seconds, how.to.x * f.x, how.to.y * f.y), how.ease),
        eased(engine::ScaleTo::create(how.backSeconds, rest.x, rest.y), how.backEase)));
}

void VariantPicker::turnTo(int page) {
    const bool forward = page > p_.page;
    engine::MenuItemImage* pressed = forward ? p_.next : p_.previous;
    engine::MenuItemImage* other = forward ? p_.previous : p_.next;

    // Nothing in this method turns the items' menu on again; the holder calls itemsOn for that.
    if (def_.itemLockSeconds > 0 && p_.itemMenu && *p_.itemMenu) (*p_.itemMenu)->setEnabled(false);
    squeeze(pressed, def_.arrowSqueeze);
    // The wait is what rests the buttons until the page has changed.
    if (def_.pageRestSeconds > 0) pressed->runAction(engine::DelayTime::create(def_.pageRestSeconds));
    // The pressed arrow dims at the end of its direction: the last page going forward, page 1
    // going back.
    if (page == (forward ? pages() : 1)) pressed->setOpacity(def_.dimmed);
    if (def_.otherArrowAfter > 0)
        other->runAction(
            engine::Sequence::create(engine::DelayTime::create(def_.otherArrowAfter), engine::FadeIn::create(0)));
    else
        other->setOpacity(def_.lit);

    if (def_.hiddenAtScaleZero) {
        swap(p_.page, page);
    } else {
        for (int n = 1; n <= built(); ++n) item(n)->setPosition(level_kit::kParked);
        // Page 2 at 3 per page starts at (2 - 1) * 3 + 1 = 4 and shows items 4 to 6; a short last
        // page stops at built().
        const int first = (page - 1) * def_.perPage + 1;
        for (int n = first; n < first + def_.perPage && n <= built(); ++n) item(n)->setPosition(placeOf(n));
    }
    // Set last, because the direction and the page swap shrinks are both read from the old value.
    p_.page = page;
}

// The old page's items shrink away one after the other, then the new page's grow.
void VariantPicker::swap(int from, int to) {
    const auto pageItems = [&](int page, float delay, auto each) {
        for (int n = (page - 1) * def_.perPage + 1; n <= std::min(page * def_.perPage, built()); ++n) {
            // Ends a shrink or grow still running, which would otherwise pull the scale against
            // the new one.
            item(n)->stopAllActions();
            each(n, item(n), delay);
            delay += def_.swapStagger;
        }
    };
    pageItems(from, 0.0f, [&](int, engine::MenuItemImage* b, float delay) {
        if (!def_.hiddenKeepPlace) b->setPosition(level_kit::kParked);
        engine::FiniteAction* shrink = engine::EaseBackIn::create(engine::ScaleTo::create(def_.swapSeconds, 0));
        b->runAction(engine::Sequence::create(engine::DelayTime::create(delay), shrink));
    });
    // With the default times and 3 per page, old items start at 0, 0.1 and 0.2 s and new ones at
    // 0.5, 0.6 and 0.7 s. The last ends at 1.2 s, within the default 1.5 s page rest.
    pageItems(to, def_.swapGrowAfter, [&](int n, engine::MenuItemImage* b, float delay) {
        if (!def_.hiddenKeepPlace) b->setPosition(placeOf(n));
        b->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::EaseBackOut::create(engine::ScaleTo::create(def_.swapSeconds, itemScale().x, itemScale().y))));
    });
}

// ---- showing ----

void VariantPicker::slide(const PickerSlide& how, std::optional<float> soundSeconds) {
    // Drops an unfinished slide and its sound, so the new move starts from wherever the layer is
    // now.
    p_.layer->stopAllActions();
    if (how.seconds > 0)
        p_.layer->runAction(eased(engine::MoveTo::create(how.seconds, how.to), how.ease));
    else
        p_.layer->setPosition(how.to);
    // The sound is an action on the layer too, so closesAt with closeOnlyAtRest waits for it as
    // well as for the move.
    if (how.sound) p_.layer->runAction(SoundAction::create(how.sound, soundSeconds.value_or(how.soundSeconds), 0));
}

void VariantPicker::slideIn(std::optional<float> soundSeconds) {
    if (!p_.layer) return;
    open_ = true;
    if (def_.menusOffWhileOut) {
        if (p_.itemMenu && *p_.itemMenu) (*p_.itemMenu)->setEnabled(true);
        p_.menu->setEnabled(true);
    }
    slide(def_.in, soundSeconds);
}

void VariantPicker::slideOut(std::optional<float> soundSeconds) {
    if (!p_.layer) return;
    // Cleared as the slide starts, not when it ends, so closesAt answers false at once and a
    // second touch cannot close the picker again.
    open_ = false;
    if (def_.menusOffWhileOut) {
        if (p_.itemMenu && *p_.itemMenu) (*p_.itemMenu)->setEnabled(false);
        p_.menu->setEnabled(false);
    }
    slide(def_.out, soundSeconds);
}

bool VariantPicker::closesAt(engine::Vec2 levelPoint) const {
    return open_ && p_.layer && (!def_.closeOnlyAtRest || p_.layer->getNumberOfRunningActions() == 0) &&
           levelPoint.y > def_.closeAboveY * screenFactorY();
}

void VariantPicker::itemsOn() {
    if (p_.itemMenu && *p_.itemMenu) (*p_.itemMenu)->setEnabled(true);
}

void VariantPicker::remove() {
    if (p_.layer) p_.layer->removeFromParent();
    // The nodes go with the layer, so each pointer to them is cleared; a null layer then makes
    // refill, press and the slides do nothing until the next build. Page, choice and kind keep
    // their last values.
    p_.layer = nullptr;
    p_.plate = nullptr;
    p_.menu = nullptr;
    if (p_.itemMenu) *p_.itemMenu = nullptr;
    p_.previous = p_.next = p_.ok = nullptr;
    std::fill(p_.items.begin(), p_.items.end(), nullptr);
    open_ = false;
}
