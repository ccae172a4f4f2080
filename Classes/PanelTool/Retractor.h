// The rib retractor: dropped in the cut it becomes the body's retractor, and
// taps on it open the chest in four steps (tap mode 200) and, later, close it
// again in four (tap mode 205), the progress bar showing each quarter. The
// chest's and the retractor's pictures follow the count; what a level adds
// (the heart beat, the lungs shown) comes in through the hooks.
#pragma once

#include <array>
#include <functional>

#include "PanelTool/Stage.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace panel_tool {

inline constexpr int kOpeningTaps = 200;
inline constexpr int kClosingTaps = 205;

struct RetractorRules {
    engine::Vec2 setAt{457, 428};    // where the tray retractor goes into the cut
    engine::Vec2 tapHere{513, 406};  // the blink once it is set
    const char* coverLook = "Chest_UpperScreen%d.png";
    const char* bodyLook = "P5_Connecter%d.png";
    // The hand moves on after taps 1 to 3 (the lung); else it stays.
    bool movesHint = false;
    std::array<engine::Vec2, 3> nextTaps{};
    bool clearsBarFirst = false;  // a closing tap empties the bar before its new value
    int openedStep = 7;
    int closedStep = 12;
    // The progress bar in view (the frame, the bar) and above the screen.
    engine::Vec2 frameIn{384, 950}, barIn{385, 950};
    engine::Vec2 frameOut{384, 1150}, barOut{377, 1165};
};

struct RetractorParts {
    engine::Sprite* tool = nullptr;   // the tray's
    engine::Sprite* body = nullptr;   // the one set in the chest
    engine::Sprite* cover = nullptr;  // the chest, pictured by the count
    engine::Node* line = nullptr;     // the incision, hidden while the chest is open
    engine::Sprite* frame = nullptr;
    engine::ProgressTimer* bar = nullptr;
    int* count = nullptr;
};

struct RetractorHooks {
    std::function<void()> firstOpening{};  // after the first opening tap
    std::function<void()> opened{};        // after the fourth
    std::function<void()> closingTap{};    // after every closing tap's pictures
    std::function<void()> closed{};        // when the count is back at 0
};

// The drop test after each move: the tip meets the body's retractor.
bool setRetractor(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules);
// The tap modes: each acts only in its mode, on the body's retractor, within the count.
bool openingTap(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules, const RetractorHooks& hooks);
bool closingTap(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules, const RetractorHooks& hooks);
// A step that brings no tool: the closing taps come at once (the gate opens
// before the tray is back), after `opened` (what the level adds as the gate
// opens) the bar starts empty and slides into view.
void awaitClosingTaps(const Stage& stage, const RetractorParts& parts, const RetractorRules& rules,
                      const std::function<void()>& opened = {});
// The bar slides into view, or leaves a second later.
void bringBarIn(const RetractorParts& parts, const RetractorRules& rules);
void sendBarAway(const RetractorParts& parts, const RetractorRules& rules);

}  // namespace panel_tool
