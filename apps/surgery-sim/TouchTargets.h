// What the aimed monkey can aim at on the running scene, read fresh before
// each of its events: the menu items that would take a tap, the sprites a
// finger can see, the unseen nodes a level hit-tests (hidden or transparent
// zones and tips) and what the hint hand shows. Only the part of a box on the
// 768 x 1024 screen counts; boxes are in design space. Nodes are
// read in drawing order, and an opaque picture over the whole screen (a
// popup's backdrop) hides all drawn before it: a child sees only the popup.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Engine;
}

namespace sim {

struct TouchTargets {
    struct Hint {
        bool drag = false;  // false: a tap on start
        engine::Vec2 start, end;
    };

    std::string scene;                  // the running scene's game layer, e.g. "Level_Screen"
    std::vector<engine::Rect> items;    // enabled menu items in enabled menus, but the way home
    std::vector<engine::Rect> home;     // the level's home button (its SettingPanel's items)
    std::vector<engine::Rect> sprites;  // seen: visible all the way up, not transparent
    std::vector<engine::Rect> offered;  // seen sprites at the tray's "offered" opacity, 255, smaller than a tool tray
    std::vector<engine::Rect> unseen;   // hidden or transparent nodes with an area
    // Where a tool's working end may have to go: the unseen nodes and the
    // small seen sprites (dots, arrows, stitches shown).
    std::vector<engine::Rect> marks;
    // Spots a drag joins that only their colours tell apart, which the
    // monkey cannot see (the heart's tubes): from, to.
    std::vector<std::pair<engine::Vec2, engine::Vec2>> pairs;
    std::optional<Hint> hint;
    std::optional<engine::Vec2> rub;    // where the rub arrow circles

    static TouchTargets survey(engine::Engine& engine);
};

}  // namespace sim
