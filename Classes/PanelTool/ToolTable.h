// A level's tool rules bound to its members: row i of the bindings names the
// sprites and the level's own operations for row i of the rules, so the rules
// stay plain data the level's tests can read without the level. The table
// builds and parks the tray, runs the pick-up chain, and walks the pick-up,
// the drag and the release of the tool in hand; a row's step test and a
// release of its own are the level's.
//
// The level is any class with a `stage` member (Stage.h) and the members
// its bindings name.
#pragma once

#include <cassert>
#include <span>

#include "PanelTool/Stage.h"
#include "PanelTool/ToolRules.h"
#include "engine/nodes/Sprite.h"

class HintAnimation;

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace panel_tool {

template <class Level>
struct ToolBinding {
    int number = 0;
    engine::Sprite* Level::*tool = nullptr;
    engine::Sprite* Level::*shadow = nullptr;
    engine::Sprite* Level::*cap = nullptr;
    engine::Sprite* Level::*partner = nullptr;  // moves and goes home with the tool
    engine::ParticleSystem* Level::*pour = nullptr;
    engine::Sprite* Level::*soak = nullptr;
    engine::Sprite* Level::*touchBox = nullptr;  // the box the chain tests, when not the tool's
    engine::Sprite* Level::*target = nullptr;    // the rub ring's stain
    engine::Sprite* Level::*reveal = nullptr;    // shown again 0.5 s after the release
    bool (Level::*allowed)() const = nullptr;    // a further condition of the pick-up
    void (Level::*pickUp)() = nullptr;           // the level's named pick-up, else the rule's
    void (Level::*test)() = nullptr;             // the step's test after each move
    void (Level::*release)() = nullptr;          // the level's own release, in place of the rule's
    void (Level::*built)() = nullptr;            // the level's own tray sprites, made right after this row's
};

// The sprites of one row, as they stand.
struct ToolParts {
    engine::Sprite* tool = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* cap = nullptr;
    engine::Sprite* partner = nullptr;
    engine::Sprite* touchBox = nullptr;
    engine::Sprite* target = nullptr;
    engine::Sprite* reveal = nullptr;
};

// The shared moves on one row's sprites.
void pickUpParts(const Stage& stage, const ToolParts& parts, const ToolRules& rules);
void placeHeld(const Stage& stage, const ToolParts& parts, const Drag& drag);
void sendHome(const Stage& stage, const ToolParts& parts, const ToolRules& rules);
void parkParts(const ToolParts& parts, const Tray& tray);
void offerParts(const ToolParts& parts, const Tray& tray);
engine::Vec2 parkOf(engine::Vec2 offer, const std::optional<engine::Vec2>& park);
engine::Vec2 capParkOf(const Tray& tray);
// Makes one tray sprite at `at` (null for a look without a file).
engine::Sprite* makeTraySprite(const Stage& stage, const Look& look, engine::Vec2 at);
engine::ParticleSystem* fillBottle(engine::Sprite* bottle, const Liquid& liquid);
engine::Sprite* soakTip(engine::Sprite* cotton, const Soak& soak);
void tapSound();
void runHint(HintAnimation* hint, const Hint& h);

template <class Level>
consteval bool sameNumbers(std::span<const ToolRules> rules, std::span<const ToolBinding<Level>> bindings) {
    if (rules.size() != bindings.size()) return false;
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].number != bindings[i].number) return false;
    return true;
}

template <class Level>
class ToolTable {
public:
    constexpr ToolTable(std::span<const ToolRules> rules, std::span<const ToolBinding<Level>> bindings)
        : rules_(rules), bindings_(bindings) {}

    // The row of a tool number, or null.
    const ToolRules* rules(int number) const {
        const int i = indexOf(number);
        return i < 0 ? nullptr : &rules_[i];
    }
    // Where a released tool goes: its home, else where the tray offers it.
    engine::Vec2 home(int number) const {
        const ToolRules& r = *rules(number);
        return r.back.home.value_or(r.tray.offer);
    }

    ToolParts parts(Level& level, int number) const { return partsAt(level, indexOf(number)); }

    // Makes every row's sprites, in row order (shadow, tool, its children,
    // cap, partner), where the tray is built.
    void build(Level& level) const {
        const Stage& stage = level.stage;
        for (std::size_t i = 0; i < rules_.size(); ++i) {
            const ToolRules& r = rules_[i];
            const ToolBinding<Level>& b = bindings_[i];
            const engine::Vec2 park = parkOf(r.tray.offer, r.tray.park);
            if (b.shadow) level.*b.shadow = makeTraySprite(stage, r.shadow, parkOf(r.tray.shadowOffer, r.tray.shadowPark));
            level.*b.tool = makeTraySprite(stage, r.look, r.tray.start.value_or(park));
            if (b.pour) level.*b.pour = fillBottle(level.*b.tool, r.liquid);
            if (b.soak) level.*b.soak = soakTip(level.*b.tool, r.soak);
            if (b.cap) level.*b.cap = makeTraySprite(stage, r.cap, capParkOf(r.tray));
            if (b.partner) level.*b.partner = makeTraySprite(stage, r.partner, r.tray.start.value_or(park));
            if (b.built) (level.*b.built)();
        }
    }
    // Every row's sprites out of reach.
    void park(Level& level) const {
        for (std::size_t i = 0; i < rules_.size(); ++i) parkParts(partsAt(level, static_cast<int>(i)), rules_[i].tray);
    }
    // A tool's sprites where the tray offers them.
    void offer(Level& level, int number) const {
        if (const int i = indexOf(number); i >= 0) offerParts(partsAt(level, i), rules_[i].tray);
    }

    // The touch-down chain: the first tool of this pick whose box holds the
    // touch is taken, if the hand is empty. Its pick-up runs, then the tap sound.
    bool pickUp(Level& level, Pick which) const {
        const Stage& stage = level.stage;
        if (*stage.currentTool != 0) return false;
        const TouchPoints p = stage.points();
        for (std::size_t i = 0; i < rules_.size(); ++i) {
            const ToolRules& r = rules_[i];
            const ToolBinding<Level>& b = bindings_[i];
            if (r.pick != which) continue;
            engine::Sprite* box = level.*(b.touchBox ? b.touchBox : b.tool);
            const engine::Vec2 at = r.pickAt == Space::Level ? p.level : r.pickAt == Space::Panel ? p.panel : p.zoom;
            if (!holds(box, at)) continue;
            if (b.allowed && !(level.*b.allowed)()) continue;
            if (r.refusedWhileBusy && !idle(level.*b.tool)) continue;
            *stage.currentTool = r.number;
            if (b.pickUp)
                (level.*b.pickUp)();
            else
                pickUpTool(level, r.number);
            tapSound();
            return true;
        }
        return false;
    }
    // A row's own pick-up, as its rule gives it.
    void pickUpTool(Level& level, int number) const {
        const int i = indexOf(number);
        pickUpParts(level.stage, partsAt(level, i), rules_[i]);
    }
    // The tool in hand follows the finger and its tip with it; then its step's test.
    bool drag(Level& level) const {
        const int i = indexOf(*level.stage.currentTool);
        if (i < 0) return false;
        placeHeld(level.stage, partsAt(level, i), rules_[i].drag);
        if (bindings_[i].test) (level.*bindings_[i].test)();
        return true;
    }
    // The tool in hand goes home.
    bool release(Level& level) const {
        const int i = indexOf(*level.stage.currentTool);
        if (i < 0) return false;
        if (bindings_[i].release)
            (level.*bindings_[i].release)();
        else
            sendHome(level.stage, partsAt(level, i), rules_[i]);
        return true;
    }

private:
    int indexOf(int number) const {
        for (std::size_t i = 0; i < rules_.size(); ++i)
            if (rules_[i].number == number) return static_cast<int>(i);
        return -1;
    }
    ToolParts partsAt(Level& level, int i) const {
        assert(i >= 0);
        const ToolBinding<Level>& b = bindings_[i];
        auto at = [&](engine::Sprite* Level::*m) { return m ? level.*m : nullptr; };
        return {at(b.tool), at(b.shadow), at(b.cap), at(b.partner), at(b.touchBox), at(b.target), at(b.reveal)};
    }

    std::span<const ToolRules> rules_;
    std::span<const ToolBinding<Level>> bindings_;
};

}  // namespace panel_tool
