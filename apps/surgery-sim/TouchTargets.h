// What the aimed monkey can aim at on the running scene, read fresh before
// each of its events: the menu items that would take a tap, the sprites a
// finger can see, the unseen nodes a level hit-tests (hidden or transparent
// zones and tips) and what the hint hand shows. Only nodes whose box centre
// lies on the 768 x 1024 screen count; boxes are in design space.
#pragma once

#include <optional>
#include <string>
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
    std::optional<Hint> hint;
    std::optional<engine::Vec2> rub;    // where the rub arrow circles

    static TouchTargets survey(engine::Engine& engine);
};

}  // namespace sim
