// The second head level's drag-the-tool rules: where they differ from the
// design's. Its tools count from 0, the hair trimmer, held as 25; the first
// offer rises in 1.2 s; the trimmer, the laser and the needle have their own
// tray spots and idle bolts vanish without riding out; the spray brings the
// laser and the laser the plate; the gel cotton sends the tray away (300).
// As in the head level, the sub-panel's touch confirm waits behind the busy
// gate, the home button hides while a tool moves and the injection zooms
// further.
#pragma once

#include "DragTool/Rules.h"
#include "LevelKit.h"

namespace head2 {

using drag_tool::ToolWays;
using drag_tool::NextOffer;
using drag_tool::Rules;
using drag_tool::ReleaseLog;
using drag_tool::kRisesTo;
using drag_tool::kReturnsTo;
using drag_tool::kRisesBackIn;
using drag_tool::kLeavesAtOnce;

inline constexpr int kTrimmerHeld = 25;
inline constexpr int kTrayAway = 300;

inline constexpr ToolWays kToolWays[] = {
    {.first = 0, .last = 0, .spot = {384, -10}, .ways = kRisesTo | kRisesBackIn | kReturnsTo},  // the trimmer
    {.first = 12, .last = 17, .ways = kLeavesAtOnce},                                             // the bolts
    {.first = 19, .last = 19, .spot = {384, 80}, .ways = kReturnsTo},                             // the needle
    {.first = 22, .last = 22, .spot = {384, 10}, .ways = kRisesTo | kReturnsTo},                  // the laser
};

inline constexpr NextOffer kNextOffers[] = {
    {.after = 10, .offer = 22},
    {.after = 22, .offer = 11},
    {.after = 21, .offer = kTrayAway},
};

inline constexpr Rules kDragRules{
    .tray = {.trayBuilt = {384, 60},
             .toolBuilt = {384, 90},
             .capBuilt = level_kit::kParked,
             .firstTool = 0,
             .firstOffer = {.n = 0},
             .ways = kToolWays},
    .pickStopsAtFirst = false,
    .confirmBeforeGate = false,
    .toolZeroHeldAs = kTrimmerHeld,
    .hidesSettingWhileMoving = true,
    .release = {.log = ReleaseLog::Plain, .logFirst = true},
    .hint = {.returnHidesRing = false},
    .completeLogs = true,
    .returnRelights = true,
    .next = kNextOffers,
    .entryVoice = "LET'S PERFORM A HEAD SURGERY.mp3",
    .entryLogs = false,
    .zoom = {.tool = 1},
};

}  // namespace head2
