// The elbow level's drag-the-tool rules: where they differ from the design's.
// The clicks come at 0.8 s; a finished tool flies home after 0.5 s, so the
// next offer follows 1.6 s after ToolComplete; the second cutter and the
// tweezers stand 50 lower; both clamps and then all four bolts rise at once,
// each to its own spot; the pick goes on past a tap step.
#pragma once

#include "DragTool/Rules.h"

namespace elbow {

using drag_tool::ToolWays;
using drag_tool::NextOffer;
using drag_tool::RiseGroup;
using drag_tool::Rules;
using drag_tool::kRisesTo;
using drag_tool::kReturnsTo;
using drag_tool::kFliesTo;

inline constexpr ToolWays kToolWays[] = {
    {.first = 7, .last = 8, .spot = {384, 10}, .ways = kRisesTo | kReturnsTo | kFliesTo},
    {.first = 12, .last = 12, .spot = {314, 60}, .ways = kRisesTo | kReturnsTo},  // the clamps
    {.first = 13, .last = 13, .spot = {454, 60}, .ways = kRisesTo | kReturnsTo},
    {.first = 14, .last = 14, .spot = {234, 60}, .ways = kRisesTo | kReturnsTo},  // the bolts
    {.first = 15, .last = 15, .spot = {334, 60}, .ways = kRisesTo | kReturnsTo},
    {.first = 16, .last = 16, .spot = {434, 60}, .ways = kRisesTo | kReturnsTo},
    {.first = 17, .last = 17, .spot = {534, 60}, .ways = kRisesTo | kReturnsTo},
};

inline constexpr RiseGroup kRiseGroups[] = {
    {.offer = 12, .first = 12, .last = 13},
    {.offer = 14, .first = 14, .last = 17},
};

inline constexpr NextOffer kNextOffers[] = {
    {.after = 6, .offer = 19},  // the claw's closing brings the needle
};

inline constexpr Rules kDragRules{
    .tray = {.toolBuilt = {384, -600},
             .clickAt = 0.8f,
             .leaveClickAt = 0.8f,
             .flightWait = 0.5f,
             .ways = kToolWays,
             .groups = kRiseGroups},
    .pickStopsAtFirst = false,
    .hint = {.offerHidesFirst = true, .returnRepeats = 10000000, .returnHidesFirst = true},
    .next = kNextOffers,
    .entryVoice = "LET'S PERFORM AN ELBOW SURGERY .mp3",
    .entryLogs = false,
};

}  // namespace elbow
