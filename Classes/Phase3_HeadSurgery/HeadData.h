// The head level's numbers: its twenty-one tray tools, the step zones, the
// completion bursts, the places of the scene (marks, holes, pools, stitch
// points) and the numbers of the shared head steps that are this level's.
// All places are design units in the space of the node's parent.
#pragma once

#include <iterator>

#include "DragTool/ToolTable.h"
#include "HeadSteps/StepRules.h"
#include "HeadSteps/Steps.h"
#include "engine/core/Geometry.h"

namespace head {

using drag_tool::Cap;
using drag_tool::followIn;
using drag_tool::Offset;
using engine::Vec2;
using head_steps::Voice;
using head_steps::Zone;

// The highest tool number. Numbers start at 1, so kTools needs one row more than this, its row 0
// standing for no tool.
inline constexpr int kTrayTools = 21;
// Must stay the index of the blood_Paneltool.png row in kTools. Inserting a row before that one
// shifts the tool but not this constant.
inline constexpr int kSucker = 10;  // this level's own tool, between the drill and the plate
// The number after the last tool: when tool 21 is done, 22 has no row in kTools and means the end.
// It is written out, not derived, so it has to change together with kTrayTools.
inline constexpr int kLevelEnd = 22;

namespace detail {
// Rows that several tools share.
constexpr drag_tool::ToolDef cutter(Vec2 hintEnd) {
    // Shared by tools 5 and 7. It leaves follows unset, because that is where the two differ; each
    // row fills it in on its own copy.
    return {.image = "Panel_Cutter.png",
            .shadow = "Panel_Cutter_Shadow.png",
            .shadowOffset = {50, 0},
            .mirroredWhileHeld = true,
            .grip = {{0, 0, 0}, {0, 0, -0.5f}},
            .tip = {{405, -1, 0}, {0, 0, -0.5f}},
            .hintEnd = hintEnd};
}
constexpr drag_tool::ToolDef bolt() {
    // Tools 12 to 17 use this row unchanged, so all six hints end at (486.39, 712.56) although the
    // holes in kHolesAt lie apart. The 100 and 50 in the grip cancel the (-100, -50) by which a
    // held tool is shifted from the finger, leaving only the last term to move the bolt.
    return {.image = "V3_bolt.png",
            .shadow = "Bolt_Shadow.png",
            .grip = {{100, 0, 0}, {50, 0, 1 / 1.5f}},
            .follows = followIn({0}),
            .tip = {{0, 0, 0}, {0, 0, 1.1f}},
            .hintEnd = {486.39f, 712.56f}};
}
constexpr drag_tool::ToolDef cotton(const char* tip, Vec2 hintEnd) {
    // Tools 3 and 21 differ only in the tip picture and the hint's end. The cap here is the soaked
    // tip and not a bottle's, so the row gives no capRest and no label.
    return {.image = "Cotton_scissor.png",
            .shadow = "Panel_Cotton_Scissor_Shadow.png",
            .shadowOffset = {90, 15},
            .cap = Cap::Tip,
            .capImage = tip,
            .follows = followIn({0}),
            .tip = {{0, 0, 0}, {-100, 0, 1}},
            .hintEnd = hintEnd};
}
}  // namespace detail

// By tool number; row 0 is no tool. A held tool stands at the finger less
// (100, 50) plus its grip; its working end (the tip) is measured from the finger.
inline constexpr drag_tool::ToolDef kTools[] = {
    {},
    {.image = "Panel_Injuction.png",
     .shadow = "Panrl_Injuction_Shadow.png",
     .shadowOffset = {40, 0},
     .grip = {{200, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{170, -1, 0}, {0, 0, -1}},
     .tipScale = 5,
     .hintEnd = {581.7f, 551.98f}},
    {.image = "Panel_Red_Bottal.png",
     .shadow = "Panel_Bottal_Shadow.png",
     .shadowOffset = {50, 0},
     .cap = Cap::Bottle,
     .capImage = "Panel_Bottal_Cap.png",
     .capRest = {385, 187.53f},
     .label = "Panel_Red_Bottal_1.png",
     .follows = followIn({0}),
     .tip = {{-100, 0, 0}, {-100, 0, 0}},
     .hintEnd = {475.91f, 559.86f}},
    detail::cotton("RedCottonLiquid.png", {450.94f, 572.95f}),
    {.image = "Panel_Marker.png",
     .grip = {{150, 0, 0}, {-100, 0, 0}},
     .follows = followIn({0}),
     .tip = {{-100, 1, 0}, {-260, 0, 0.5f}},
     .hintEnd = {339.1f, 748.66f}},
    [] {
        // The lambda is called on the spot, which lets a copy of the shared row be changed while
        // the table stays a compile-time constant. This is the one tool that follows in {0, 1};
        // the others use {0}.
        drag_tool::ToolDef d = detail::cutter({339.1f, 748.66f});
        d.follows = followIn({0, 1});
        return d;
    }(),
    {.image = "V3_Scissor_open.png",
     .shadow = "Panel_Scissor_Shadow.png",
     .shadowOffset = {70, 22},
     .follows = followIn({0}),
     .tip = {{-220, 0.5f, 0}, {-90, 0, 1}},
     .hintEnd = {487.9f, 624.82f}},
    [] {
        // Tool 7 starts at the same first mark as tool 5 (atFirstMark in kZones), and its hint
        // ends at the same place; only follows differs.
        drag_tool::ToolDef d = detail::cutter({339.1f, 748.66f});
        d.follows = followIn({0});
        return d;
    }(),
    {.image = "V3_Scissor_open.png",
     .shadow = "Panel_Scissor_Shadow.png",
     .shadowOffset = {70, 22},
     .follows = followIn({0}),
     .tip = {{-50, 0.5f, 0}, {-20, 0, 1}},
     .hintEnd = {487.9f, 654.82f}},
    {.image = "drillMachine.png",
     .shadow = "P4_metal_bone_shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, -0.25f, 0}, {0, 0, 0}},
     .follows = followIn({0}),
     .tip = {{0, -1 / 1.4f, 0}, {0, 0, 1 / 1.2f}},
     .tipScale = 1.5f,
     .hintEnd = {188.46f, 660.69f}},
    {.image = "blood_Paneltool.png",
     .anchor = {0.4f, 0.7f},
     .shadow = "Panel_Cotton_Scissor_Shadow.png",
     .shadowOffset = {90, 15},
     .grip = {{250, 0, 0}, {-320, 0, 0}},
     .follows = followIn({0}),
     .tip = {{-350, 1 / 1.8f, 0}, {-350, 0, 1 / 3.5f}},
     .tipScale = 2,
     .hintEnd = {403.07f, 526.05f}},
    {.image = "Panel_Whiteplate.png",
     .shadow = "Panel_Whiteplate_Shadow.png",
     .follows = followIn({0}),
     .tip = {{100, -0.5f, 0}, {0, 0, 0.5f}},
     .tipScale = 10,
     .hintEnd = {486.39f, 712.56f}},
    detail::bolt(),
    detail::bolt(),
    detail::bolt(),
    detail::bolt(),
    detail::bolt(),
    detail::bolt(),
    {.image = "P4_Drill_1.png",
     .shadow = "P4_metal_bone_shadow.png",
     .scale = {-1, 1},
     .mirroredWhileHeld = true,
     .grip = {{100, -1 / 7.0f, 0}, {0, 0, 0}},
     .follows = followIn({0}),
     .tip = {{40, 0.25f, 0}, {-100, 0, 1}},
     .tipScale = 3.5f,
     .hintEnd = {486.39f, 712.56f}},
    {.image = "needle.png",
     .grip = {{130, -1 / 7.0f, 0}, {0, 0, 0.5f}},
     .follows = followIn({0}),
     .tip = {{-20, 0.5f, 0}, {-160, 0, 1.5f}},
     .hintEnd = {341.15f, 804.42f}},
    {.image = "Panel_Green_Bottal.png",
     .shadow = "Panel_Bottal_Shadow.png",
     .shadowOffset = {50, 0},
     .cap = Cap::Bottle,
     .capImage = "Panel_Bottal_Cap.png",
     .capRest = {380, 187.53f},
     .label = "Panel_Green_Bottal_1.png",
     .follows = followIn({0}),
     .hintEnd = {475.91f, 559.86f}},
    detail::cotton("GreenCottonLiquid.png", {475.91f, 559.86f}),
};
// Catches a missing or extra row, 22 being expected, but not two rows that have changed places.
// The tool numbers in kZones, kVoices, kToolWays and kNextOffers would then silently mean other
// tools.
static_assert(std::size(kTools) == kTrayTools + 1);

// The zone setPanelTool sets for each offer (zoomLayer space); other
// numbers leave it at scale 1 where it is.
inline constexpr Vec2 kWound{300.14f, 744.62f};
// Each row names its tool, so the list may have gaps: 10 and 12 to 19 are absent. Tool 4 has a row
// in spite of its plain scale of 1 because it also moves the zone to (0, 0). Rows with atFirstMark
// give no place of their own, as it comes from the first mark.
inline constexpr Zone kZones[] = {
    {.tool = 1, .scale = {5, 5}, .at = {440.91f, 667.7f}},
    {.tool = 2, .scale = {20, 20}, .at = {343.07f, 702.69f}},
    {.tool = 3, .scale = {80, 50}, .at = {293.15f, 724.65f}},
    {.tool = 4, .scale = {1, 1}, .at = {0, 0}},
    {.tool = 5, .scale = {5, 5}, .atFirstMark = true},
    {.tool = 6, .scale = {10, 10}, .at = kWound},
    {.tool = 7, .scale = {5, 5}, .atFirstMark = true},
    {.tool = 8, .scale = {10, 10}, .at = kWound},
    {.tool = 9, .scale = {10, 10}, .at = {188.46f, 660.69f}},
    {.tool = 11, .scale = {50, 50}, .at = kWound},
    {.tool = 20, .scale = {40, 40}, .at = kWound},
    {.tool = 21, .scale = {30, 30}, .at = kWound},
};

// ToolComplete's step burst: beside the injection for tool 1, on the wound for the others.
inline constexpr Vec2 kInjectionBurst{435.96f, 677.73f};
// Lies 5.99 left of kWound and 27.96 below it, and is written out separately, so moving the wound
// does not carry the burst along.
inline constexpr Vec2 kStepBurst{294.15f, 716.66f};

// Half of a 768 by 1024 design area. By that measure kProgressAway, at y 1104, waits 80 units
// above the top edge.
inline constexpr Vec2 kScreenCentre{384, 512};
inline constexpr Vec2 kTrayIn{384, 90};
// Has the same x as kTrayIn, so the way out is straight down: from 90 to -600 is 690 units, ending
// far below the bottom edge.
inline constexpr Vec2 kTrayAway{384, -600};

// ---- the scene ----

inline constexpr Vec2 kProgressAway{384, 1104};
// The pictures around the wound each have a place a few units from the next, for example (270.19,
// 730.64) here and (272.18, 720.63) for the skin. None is derived from kWound, so shifting the
// wound means changing every one of them, and the mark, hole, stitch and drill tables too.
inline constexpr Vec2 kLinesAt{270.19f, 730.64f};
inline constexpr Vec2 kSkinAt{272.18f, 720.63f};
inline constexpr Vec2 kStainAt{302.13f, 708.68f};
inline constexpr Vec2 kStitchesAt{275.18f, 734.63f};
inline constexpr Vec2 kPlateStitchAt{272.18f, 730.63f};

using head_steps::Bar;
using head_steps::kCutLineBars;
using head_steps::kDrillLineBars;

// The level's poolZones and bloodPools are declared with a plain 3, so a change here has to be
// made there as well.
inline constexpr int kPools = 3;
inline constexpr Vec2 kPoolsAt[kPools] = {{351, 736.58f}, {184.38f, 786.5f}, {269.19f, 689.71f}};

// A clockwise ring: along the top from (248, 788), down the right side, back along the bottom and
// up the left to (214, 784), 34 units short of the start. The first entry matters most, since the
// zones of both cutters are set at the first mark. A list shorter than kMarks still compiles and
// leaves the remaining marks at the default place.
inline constexpr Vec2 kMarksAt[head_steps::kMarks] = {
    {248, 788}, {291, 783}, {329, 783}, {372, 784}, {410, 767}, {414, 715}, {397, 674}, {366, 653},
    {320, 647}, {284, 650}, {241, 665}, {205, 684}, {188, 719}, {188, 760}, {214, 784}};

// Two holes at the upper left, two at the right and two at the bottom, six in all for the six
// bolts, tools 12 to 17.
inline constexpr Vec2 kHolesAt[head_steps::kHoles] = {{215.28f, 779.56f}, {232.25f, 785.55f}, {408.96f, 738.63f},
                                                      {412.95f, 719.66f}, {277.18f, 655.76f}, {250.22f, 662.75f}};

// In the order they follow the wound's edge.
inline constexpr Vec2 kStitchPoints[head_steps::kStitches] = {
    {408.96f, 780.56f}, {418.94f, 750.61f}, {422.94f, 722.65f}, {420.94f, 700.69f}, {411.95f, 683.72f},
    {389.99f, 658.76f}, {366.03f, 645.78f}, {340.07f, 645.78f}, {316.11f, 640.79f}, {290.15f, 647.78f},
    {258.21f, 657.76f}, {232.25f, 669.74f}, {210.28f, 683.72f}, {190.32f, 713.67f}, {191.32f, 739.63f},
    {193.31f, 765.58f}, {220.27f, 783.55f}, {245.23f, 789.54f}, {270.19f, 788.55f}, {296.14f, 785.55f},
    {320.1f, 788.55f},  {345.06f, 787.55f}, {376.01f, 783.55f}};

// ---- the shared steps' numbers ----

inline constexpr Voice kVoices[] = {
    {1, "USE AN INJECTION .mp3"},
    {2, "apply the iodine.mp3"},
    {3, "rub the iodine now.mp3"},
    {4, "LET'S MAKE A MARK .mp3"},
    {5, "MAKE A CUT .mp3"},
    {6, "USE THE SCISSORS TO REMOVE THE PART .mp3"},
    {7, "LET'S MAKE ANOTHER CUT .mp3"},
    {8, "REMOVE ANOTHER LAYOR OF SKIN .mp3"},
    {9, "alright opening the skull now.mp3"},
    {kSucker, "LET'S SUCK THE BLOOD OUT .mp3"},
    {11, "place the plate.mp3"},
    {12, "SCREW THE PLATE PROPERLY .mp3"},
    {19, "STITCHING TIME .mp3"},
    {20, "APPLY SOME GEL .mp3"},
    {21, "SPREAD THE GEL PROPERLY .mp3"},
    {head_steps::kColourVoice, "LET'S CHOOSE YOUR FAVORITE COLOR .mp3"},
    {head_steps::kStitchVoice, "STITCH IT PROPERLY.mp3"},
};

// The three paths together go once round the skull, clockwise. This one climbs the left side and
// crosses the top to (416.95, 747.61), about two units from where the second begins, so the line
// shows no break there.
inline constexpr Vec2 kDrillPath1[] = {{196.31f, 679.72f}, {188.32f, 708.68f}, {190.32f, 735.63f}, {202.3f, 758.6f},
                                       {216.28f, 771.57f}, {244.23f, 775.57f}, {269.19f, 771.57f}, {294.15f, 769.58f},
                                       {325.1f, 768.58f},  {358.04f, 771.57f}, {382.0f, 769.58f},  {406.96f, 760.59f},
                                       {416.95f, 747.61f}};
// Runs down the right side and ends at the bottom, at (351.05, 630.8).
inline constexpr Vec2 kDrillPath2[] = {{417.94f, 745.62f}, {422.94f, 721.66f}, {419.94f, 696.7f}, {406.96f, 665.75f},
                                       {388.99f, 647.78f}, {372.02f, 635.8f},  {351.05f, 630.8f}};
// Begins 28 units to the right of the second path's end, so the two overlap, then runs left along
// the bottom. It stops at (197.31, 674.73), some five units from the first path's start, which
// closes the ring.
inline constexpr Vec2 kDrillPath3[] = {{379.01f, 644.78f}, {354.05f, 634.8f},  {329.09f, 633.8f}, {312.12f, 629.81f},
                                       {290.15f, 636.8f},  {259.2f, 643.78f},  {244.23f, 647.78f}, {225.26f, 656.76f},
                                       {218.27f, 662.75f}, {197.31f, 674.73f}};

// Starts from the defaults of StepRules and replaces only the voices and the drill paths, so every
// other number of the shared steps is the default one.
inline constexpr head_steps::StepRules kStepRules = [] {
    head_steps::StepRules r;
    // The rows carry their own numbers because the list has gaps: 12 is followed by 19, so the
    // later bolts and the screw machine have no line here.
    r.voices = kVoices;
    // The index is the path's place in the ring, so swapping two entries would break the joins
    // between their ends.
    r.drillPaths[0] = kDrillPath1;
    r.drillPaths[1] = kDrillPath2;
    r.drillPaths[2] = kDrillPath3;
    return r;
}();

// ---- the problem part and the sucker ----

inline constexpr const char* kProblemFrames[] = {"ProblemPart1.png", "ProblemPart5.png", "ProblemPart2.png",
                                                 "ProblemPart3.png", "ProblemPart4.png"};
// Same x as kTrayIn but 30 units lower, at y 60, the height at which kDragRules builds the tray.
inline constexpr Vec2 kSuckerHome{384, 60};

}  // namespace head
