// The anaesthesia every panel-tool level opens with: the syringe dropped on
// the injection site opens the level's injection choice, the choice loads
// it, and a tap on the site gives the injection, which ends the red alarm
// and its siren and brings the next step. What differs between the levels
// (how the syringe leaves and comes back, the alarm's fade) is in the rules.
#pragma once

#include <functional>
#include <optional>

#include "PanelTool/Stage.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace panel_tool {

class ChoiceLayer;

struct InjectionRules {
    // The drop: the syringe jumps up out of sight and the site shows.
    float jumpSeconds = 0.5f;
    float siteShowsAfter = 0.5f;
    // Loaded, the syringe waits hidden above the site with the chosen look.
    engine::Vec2 loadedAt{576, 834};
    const char* usedLook = "InjectionOnBody%d_1.png";
    // The tap: the site shows the used syringe for a second, or goes at once.
    bool siteShowsUsed = true;
    // Where the syringe shows again to fly home; none: it shows at home a second later.
    std::optional<engine::Vec2> comesBackFrom{};
    float alarmFadeSeconds = 0.5f;
    float shadowAfter = 1.0f;
    bool hidesAfterChange = false;  // a syringe of the level layer does not ride out with the tray
    int nextStep = 2;
};

struct InjectionParts {
    engine::Sprite* syringe = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* site = nullptr;
    engine::Sprite* alarm = nullptr;
    unsigned* siren = nullptr;
    engine::Vec2 home{};
};

// The red alarm over the whole level (z 50), blinking 0.6 s a blink, 2000
// times, until the injection ends it.
engine::Sprite* raiseAlarm(engine::Node* level);
// The drop test after each move: the tip meets the site or the blinking hand.
// On a hit the hand empties and `openChoice` opens the level's choice layer.
bool dropSyringe(const Stage& stage, const InjectionParts& parts, const InjectionRules& rules,
                 const std::function<void()>& openChoice);
// The choice made: the syringe is loaded (tap mode 2) with the chosen look.
void loadSyringe(const Stage& stage, const InjectionParts& parts, const InjectionRules& rules, int choice);
// OK or the close tap on the injection's choice layer: the layer closed and
// parked, the hand shown from `hintFrom` to `hintTo` at once, the syringe loaded.
void confirmInjection(const Stage& stage, ChoiceLayer& layer, int& selectionMode, const InjectionParts& parts,
                      const InjectionRules& rules, int choice, engine::Vec2 hintFrom, engine::Vec2 hintTo);
// The tap on the site, once the caller has found it there in tap mode 2.
void giveInjection(const Stage& stage, const InjectionParts& parts, const InjectionRules& rules, int choice);

}  // namespace panel_tool
