// The knife's chest incision. Its first meeting with one of the three upper
// dotted segments opens the level's cutter choice and sends the knife to
// wait beside the cut point; from then on each stroke whose tip meets the
// cut point moves the point down and fills the cut line by 4 %. A zero-time
// step lands on the next frame: a second move in the same frame finds the
// point still busy, and the percentage read after a stroke is the one from
// before it, so the stroke that finds 96 % is the 25th and the last.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "PanelTool/Stage.h"
#include "PanelTool/ToolRules.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace panel_tool {

class ChoiceLayer;

struct IncisionRules {
    engine::Vec2 firstBlink{430, 744};          // the first pick-up, before any choice
    std::optional<engine::Vec2> openBlink{};    // a pick-up once the chest is open
    engine::Vec2 waitsBeside{120, 214};         // from the cut point, once the choice has opened
    engine::Vec2 cutsBeside{120, 214};          // from the cut point, while cutting
    float restsLower = 0;                       // a knife let go mid-cut rests this far below that
    float strokeDown = 19.76f;
    float strokePercent = 4;
    float lastStrokeFrom = 96;
    int nextStep = 6;
    Hint trayHint{};                            // let go before it met the line
    std::optional<Hint> openHint{};             // let go once the chest is open
    engine::Vec2 cutEnd{378, 249};              // the hint down the rest of the cut
};

struct IncisionParts {
    engine::Sprite* knife = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* cutPoint = nullptr;
    engine::ProgressTimer* line = nullptr;
    engine::ParticleSystem* fountain = nullptr;
    std::span<engine::Sprite* const> marks{};  // the dotted segments, top first
    bool* placed = nullptr;                  // the choice has opened; the knife now cuts
    engine::Vec2* home = nullptr;            // where a released knife goes
    engine::Vec2 trayHome{};
};

// The knife's pick-up hint: the line to meet before a choice, the heart once the chest is open.
void knifePickUpHint(const Stage& stage, const IncisionRules& rules, bool chosen, bool chestOpen);

// OK or the close tap on the cutter's choice layer: the layer closed and
// parked, the hand down the line at once, the gate open, the knife in the look
// chosen; the player picks it again to cut.
void confirmKnife(const Stage& stage, ChoiceLayer& layer, int& selectionMode, engine::Sprite* knife, const char* look,
                  int choice);

enum class Cut { None, ChoiceOpened, Stroke, Done };
// After each move: the fountain follows the tip, then the choice or a stroke.
Cut cut(const Stage& stage, const IncisionParts& parts, const IncisionRules& rules,
        const std::function<void()>& openChoice);
// A knife let go before the incision is done.
void releaseKnife(const Stage& stage, const IncisionParts& parts, const IncisionRules& rules, bool chestOpen);

}  // namespace panel_tool
