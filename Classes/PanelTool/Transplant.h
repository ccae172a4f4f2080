// The organ exchange of the two transplant levels: the scissors dropped on
// the blinking hand at the organ stay on the body for the snip (tap mode
// 201); a tap on the cut organ (202) lifts it into the tray layer, an arrow
// pointing at the plate; carried (203) below y 130 it goes onto the plate and
// the next step comes; the new organ is placed by the finger's body point in
// a fixed square of the chest.
#pragma once

#include <functional>
#include <optional>

#include "PanelTool/Stage.h"

namespace engine {
class Sprite;
}

namespace panel_tool {

inline constexpr int kSnipping = 201;
inline constexpr int kWaitsForLift = 202;
inline constexpr int kCarried = 203;

struct ScissorRules {
    engine::Vec2 snipAt{};  // the hand blinks here 0.8 s later
    // The body's open pair shows here, turned; none: where it stands.
    std::optional<engine::Vec2> openAt{};
    float openTurn = 0;
    // The tray's pair flies here; none: this far below the body's pair.
    std::optional<engine::Vec2> flyTo{};
    float flyBelow = 0;
    std::optional<float> flyTurn{};  // turning as it flies
};

struct ScissorParts {
    engine::Sprite* tool = nullptr;  // the tray's
    engine::Sprite* body = nullptr;  // the pair that snips on the body
};

// The drop test after each move: the tip meets the blinking hand (after any
// HideHint the hand lies far off, so only while it blinks at the organ).
bool setScissors(const Stage& stage, const ScissorParts& parts, const ScissorRules& rules);

// The tap that lifts the organ: it is in hand, an arrow points at the plate,
// `takeOut` (the level's own lift) runs, then the tap sound.
void liftOut(const Stage& stage, const std::function<void()>& takeOut);
// The lifted organ shows in the tray layer at z where it lay, pulsing once;
// the chest's own hides.
void showLifted(const Stage& stage, engine::Sprite* lifted, engine::Sprite* inChest, int z);
// After each move of the carried organ: true once it is below y 130, when it
// goes onto the plate and the tray change follows.
bool carryToPlate(const Stage& stage, engine::Sprite* lifted);

// The new organ's place: a square of the chest in the body's space.
bool inNewOrganPlace(engine::Vec2 zoomPoint);

}  // namespace panel_tool
