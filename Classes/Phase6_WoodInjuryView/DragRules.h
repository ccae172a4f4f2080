// The stomach level's drag-the-tool rules: where they differ from the
// design's. The clicks come at 0.8 s; the cotton of step 3 stands lower in
// the tray; the retractor, the forceps and the stapler land without the
// put-back sound (the last two leave the belly at once) and bring their own
// next steps; the pick goes on past a tap step.
#pragma once

#include "DragTool/Rules.h"

namespace stomach {

using drag_tool::ToolWays;
using drag_tool::NextOffer;
using drag_tool::ToolFlight;
using drag_tool::Rules;
using drag_tool::kRisesTo;
using drag_tool::kReturnsTo;

inline constexpr ToolWays kToolWays[] = {
    {.first = 3, .last = 3, .spot = {384, -60}, .ways = kRisesTo | kReturnsTo},
};

inline constexpr NextOffer kNextOffers[] = {
    {.after = 5, .offer = 10},  // the retractor's closing brings the needle
    {.after = 9, .offer = 0},   // the stapler: the progress bar, and the retractor again
};

inline constexpr ToolFlight kFlights[] = {
    {.tool = 5, .flight = {.wait = 1.0f, .sound = false}},
    {.tool = 7, .flight = {.wait = 0, .sound = false}},
    {.tool = 9, .flight = {.wait = 0, .sound = false}},
};

inline constexpr Rules kDragRules{
    .tray = {.toolBuilt = {384, -600},
             .tipAt = {{32, 1 / 2.9f, 0}, {3, 0, 1}},
             .clickAt = 0.8f,
             .leaveClickAt = 0.8f,
             .ways = kToolWays},
    .pickStopsAtFirst = false,
    .hint = {.returnRepeats = 10000000},
    .next = kNextOffers,
    .flights = kFlights,
    .entryVoice = "LET'S PERFORM A STOMACH SURGERY.mp3",
    .entryLogs = false,
};

}  // namespace stomach
