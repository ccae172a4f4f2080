// The shoulder level's drag-the-tool rules: where they differ from the
// design's. The clicks come at 0.8 s; a finished tool flies home after 0.5 s;
// the five screws rise at once, each to its own slot; the claw's second use
// brings the needle; the release log has no count; the back key also
// switches input off; the pick goes on past a tap step.
#pragma once

#include "DragTool/Rules.h"

namespace shoulder {

using drag_tool::ToolWays;
using drag_tool::NextOffer;
using drag_tool::RiseGroup;
using drag_tool::Rules;
using drag_tool::ReleaseLog;
using drag_tool::kRisesTo;
using drag_tool::kReturnsTo;

inline constexpr ToolWays kToolWays[] = {
    {.first = 9, .last = 9, .spot = {384, 60}, .ways = kRisesTo | kReturnsTo},  // the screws
    {.first = 10, .last = 10, .spot = {284, 60}, .ways = kRisesTo | kReturnsTo},
    {.first = 11, .last = 11, .spot = {184, 60}, .ways = kRisesTo | kReturnsTo},
    {.first = 12, .last = 12, .spot = {484, 60}, .ways = kRisesTo | kReturnsTo},
    {.first = 13, .last = 13, .spot = {584, 60}, .ways = kRisesTo | kReturnsTo},
};

inline constexpr RiseGroup kRiseGroups[] = {
    {.offer = 9, .first = 9, .last = 13},
};

inline constexpr NextOffer kNextOffers[] = {
    {.after = 6, .offer = 15},  // the claw's closing brings the needle
};

inline constexpr Rules kDragRules{
    .tray = {.toolBuilt = {384, -600},
             .capBuilt = {384, -700},  // the bottle's; the marker's cap starts at (384, -600)
             .tipAt = {{0, 1 / 2.9f, 0}, {-3, 0, 1}},
             .clickAt = 0.8f,
             .leaveClickAt = 0.8f,
             .flightWait = 0.5f,
             .ways = kToolWays,
             .groups = kRiseGroups},
    .pickStopsAtFirst = false,
    .release = {.log = ReleaseLog::Plain},
    .hint = {.offerHidesFirst = true, .returnRepeats = 10000000, .returnHidesFirst = true},
    .next = kNextOffers,
    .entryVoice = "LET'S PERFORM A SHOULDER SURGERY.mp3",
    .entryLogs = false,
    .leaveSwitchesInputOff = true,
};

}  // namespace shoulder
