// The head level's drag-the-tool rules: where they differ from the design's.
// The first offer rises in 1.2 s; idle bolts vanish without riding out; the
// pick goes on past a tap step; the sub-panel's touch confirm waits behind
// the busy gate; the home button hides while a tool moves; the injection
// zooms further; the drill offers nothing (the problem parts follow). The
// back key also switches input off, so a tap on the home button in the same
// moment starts no second way out.
#pragma once

#include "DragTool/Rules.h"
#include "LevelKit.h"

namespace head {

using drag_tool::ToolWays;
using drag_tool::NextOffer;
using drag_tool::Rules;
using drag_tool::ReleaseLog;
using drag_tool::kReturnsTo;
using drag_tool::kLeavesAtOnce;
using drag_tool::kNoOffer;

inline constexpr ToolWays kToolWays[] = {
    {.first = 12, .last = 17, .ways = kLeavesAtOnce},              // the bolts
    {.first = 19, .last = 19, .spot = {384, 40}, .ways = kReturnsTo},  // the needle, let go
};

inline constexpr NextOffer kNextOffers[] = {
    {.after = 9, .offer = kNoOffer},  // the drill: the tray leaves for the problem parts
};

inline constexpr Rules kDragRules{
    .tray = {.trayBuilt = {384, 60},
             .toolBuilt = {384, 90},
             .capBuilt = level_kit::kParked,  // until its bottle first rides in
             .leaveClickAt = -1,             // the level's end stops the dip and its clicks
             .firstOffer = {.n = 1},
             .ways = kToolWays},
    .pickStopsAtFirst = false,
    .confirmBeforeGate = false,
    .dragShift = {-100, -50},
    .movesRefreshTouchPoint = false,
    .hidesSettingWhileMoving = true,
    .release = {.log = ReleaseLog::Plain, .logFirst = true, .showsSetting = true},
    .hint = {.returnEndShift = {-100, 0}, .returnHidesRing = false},
    .completeLogs = true,
    .returnRelights = true,
    .next = kNextOffers,
    .entryVoice = "LET'S PERFORM A BRAIN SURGERY.mp3",
    .entryLogs = false,
    .zoom = {.tool = 1},
    .leaveSwitchesInputOff = true,
};

}  // namespace head
