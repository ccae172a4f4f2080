// The second head level's numbers: its twenty-three tray tools (0 the hair
// trimmer to 22 the laser), the step zones, the completion bursts, the places
// of the scene (marks, holes, stitch points, the hair's hidden points) and the
// numbers of the shared head steps that are this level's. All places are
// design units in the space of the node's parent.
#pragma once

#include <iterator>

#include "DragTool/ToolTable.h"
#include "HeadSteps/StepRules.h"
#include "HeadSteps/Steps.h"
#include "engine/core/Geometry.h"

namespace head2 {

using drag_tool::followIn;
using engine::Vec2;
using head_steps::Voice;
using head_steps::Zone;

// The trimmer's row in kTools and its number in the tray. While held it goes by kTrimmerHeld (25)
// instead, because currentTool also returns to 0 when the trimming is finished; testing
// currentTool against this constant would not tell a held trimmer from an empty hand.
inline constexpr int kTrimmer = 0;
// The spray keeps its place in the step order, but what follows it does not: kNextOffers in
// DragRules.h sends 10 to 22, not to 11.
inline constexpr int kSpray = 10;
// Last in the table yet used in the middle of the level: it is offered after the spray (10), and
// the plate (11) is offered after it.
inline constexpr int kLaser = 22;
// The tools count from 0, so this is kLaser + 1 = 23. A new tool changes this number and kTools
// together.
inline constexpr int kTrayTools = 23;

namespace detail {
// Rows 5 and 7 of kTools, the first and second cutter. They share all their numbers except the
// follow list, {0, 1} for the first and {0} for the second, so a change to the grip or the tip
// here moves both.
constexpr drag_tool::ToolDef cutter(drag_tool::Follow follows) {
    return {.image = "Panel_Cutter.png",
            .shadow = "Panel_Cutter_Shadow.png",
            .shadowOffset = {50, 0},
            .mirroredWhileHeld = true,
            .grip = {{0, 0, 0}, {0, 0, -0.5f}},
            .follows = follows,
            .tip = {{480, -1, 0}, {50, 0, -0.5f}},
            .hintEnd = {339.1f, 748.66f}};
}
constexpr drag_tool::ToolDef scissors(Vec2 hintEnd) {
    return {.image = "V3_Scissor_open.png",
            .shadow = "Panel_Scissor_Shadow.png",
            .shadowOffset = {80, 22},
            .follows = followIn({0}),
            .tip = {{-50, 0.5f, 0}, {-20, 0, 1}},
            .hintEnd = hintEnd};
}
// Rows 12 to 17, six equal bolts. They need separate rows because each is a tool with its own
// number and tray state. Their hint ends at one common point; the separate holes are in kHolesAt.
constexpr drag_tool::ToolDef bolt() {
    return {.image = "V3_bolt.png",
            .shadow = "Bolt_Shadow.png",
            .grip = {{0, 0, 0}, {0, 0, 1 / 1.5f}},
            .follows = followIn({0}),
            .tip = {{0, 0, 0}, {0, 0, 1.1f}},
            .hintEnd = {486.39f, 712.56f}};
}
// Shared by the two cottons, rows 3 (iodine) and 21 (gel), so that both rub with the same working
// end.
constexpr drag_tool::Offset kCottonTip{{0, 0, 0}, {-100, 0, 1}};
}  // namespace detail

// By tool number. A held tool stands at the finger plus its grip; its
// working end (the tip) lies at the finger plus its tip offset. The trimmer
// and the laser follow the finger as their moving copies, not in the tray.
inline constexpr drag_tool::ToolDef kTools[] = {
    {.image = "Panel_Trimmer.png", .shadow = "Panel_Trimmer_shadow.png", .hintEnd = {441, 649.67f}},
    {.image = "Panel_Injuction.png",
     .shadow = "Panrl_Injuction_Shadow.png",
     .shadowOffset = {40, 0},
     .grip = {{150, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{150, -1, 0}, {50, 0, -1}},
     .tipScale = 5,
     .hintEnd = {581.7f, 551.98f}},
    drag_tool::bottleRow("Panel_Red_Bottal.png", "Panel_Red_Bottal_1.png", {385, 187.53f}, {475.91f, 559.86f}),
    drag_tool::cottonRow("RedCottonLiquid.png", detail::kCottonTip, {450.94f, 572.95f}),
    {.image = "Panel_Marker.png",
     .shadow = "Panel_Marker_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, 0, 0}, {-100, 0, 0}},
     .follows = followIn({0}),
     .tip = {{-150, 1, 0}, {-200, 0, 0.5f}},
     .hintEnd = {339.1f, 748.66f}},
    detail::cutter(followIn({0, 1})),
    detail::scissors({487.9f, 624.82f}),
    detail::cutter(followIn({0})),
    detail::scissors({487.9f, 654.82f}),
    {.image = "drillMachine.png",
     .shadow = "P4_metal_bone_shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, -0.25f, 0}, {0, 0, 0}},
     .follows = followIn({0}),
     .tip = {{0, -1 / 1.4f, 0}, {0, 0, 1 / 1.2f}},
     .tipScale = 1.5f,
     .hintEnd = {188.46f, 660.69f}},
    {.image = "Panel_Spary.png",
     .anchor = {0.5f, 0.2f},
     .shadow = "Spary_Shadow.png",
     .shadowOffset = {30, 15},
     .follows = followIn({0}),
     .tip = {{0, -1 / 2.5f, 0}, {-50, 0, 1}},
     .tipScale = 6,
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
     .grip = {{10, -1 / 7.0f, 0}, {0, 0, 0}},
     .follows = followIn({0}),
     .tip = {{40, 0.25f, 0}, {-50, 0, 1}},
     .tipScale = 3.5f,
     .hintEnd = {486.39f, 712.56f}},
    {.image = "needle.png",
     .grip = {{50, -1 / 7.0f, 0}, {-100, 0, 0.5f}},
     .follows = followIn({0}),
     .tip = {{20, 0.5f, 0}, {-220, 0, 1.5f}},
     .hintEnd = {341.15f, 804.42f}},
    drag_tool::bottleRow("Panel_Green_Bottal.png", "Panel_Green_Bottal_1.png", {381, 187.53f}, {475.91f, 559.86f}),
    drag_tool::cottonRow("GreenCottonLiquid.png", detail::kCottonTip, {475.91f, 559.86f}),
    {.image = "Panel_Lazer.png",
     .shadow = "Lazer_Shadow.png",
     .shadowOffset = {120, 0},
     .tip = {{180, -0.5f, 0}, {-50, 0, 1}},
     .tipScale = 4,
     .hintEnd = {403.07f, 526.05f}},
};
// A row's position is its tool number, and this checks the count alone. Two swapped rows would
// still compile, while the zones, voices and DragRules.h would go on using the old numbers.
static_assert(std::size(kTools) == kTrayTools);

// The zone setPanelTool sets for each offer (zoomLayer space); other
// numbers leave it at scale 1 where it is.
inline constexpr Vec2 kWound{275.18f, 640.79f};
// Centre of the spray's zone (tool 10), the same point as kFirstInjuryAt below.
inline constexpr Vec2 kSecondInjury{295.15f, 648.78f};
// Shared by the gel bottle (20) and its cotton (21), which differ in the zone's scale: 40 for
// pouring, 30 for rubbing.
inline constexpr Vec2 kGelZone{333.08f, 665.75f};
// Rows are matched by their tool field, not by position, so gaps are allowed: tools 0, 12 to 19
// and 22 have no row. Offering bolt 12, for example, leaves the zone at scale 1 wherever the step
// before had put it. The two cutters, 5 and 7, give no place of their own but take that of the
// first mark.
inline constexpr Zone kZones[] = {
    {.tool = 1, .scale = {5, 5}, .at = {460.87f, 580.86f}},
    {.tool = 2, .scale = {20, 20}, .at = kWound},
    {.tool = 3, .scale = {80, 50}, .at = kWound},
    {.tool = 4, .scale = {1, 1}, .at = {0, 0}},
    {.tool = 5, .scale = {5, 5}, .atFirstMark = true},
    {.tool = 6, .scale = {10, 10}, .at = kWound},
    {.tool = 7, .scale = {5, 5}, .atFirstMark = true},
    {.tool = 8, .scale = {10, 10}, .at = kWound},
    {.tool = 9, .scale = {10, 10}, .at = {188.46f, 660.69f}},
    {.tool = 10, .scale = {5, 5}, .at = kSecondInjury},
    {.tool = 11, .scale = {50, 50}, .at = {288.16f, 643.78f}},
    {.tool = 20, .scale = {40, 40}, .at = kGelZone},
    {.tool = 21, .scale = {30, 30}, .at = kGelZone},
};

// ToolComplete's step burst: beside the injection for tool 1, on the head for the others.
inline constexpr Vec2 kInjectionBurst{601.69f, 542.91f};
inline constexpr Vec2 kStepBurst{249.22f, 621.82f};

// The middle of a 768 by 1024 design space: 768 / 2 = 384 and 1024 / 2 = 512.
inline constexpr Vec2 kScreenCentre{384, 512};

// ---- the scene ----

inline constexpr Vec2 kProgressAway{384, 1104};
// buildHair draws the hair into its texture from this place and then parks the sprite. The hidden
// points are absolute places as well, so moving the hair means moving kHiddenPointsAt by the same
// amount, or the brush would be judged against bare skin.
inline constexpr Vec2 kHairAt{386.99f, 513};
inline constexpr Vec2 kLinesAt{270.19f, 630.64f};
inline constexpr Vec2 kSkinAt{271.18f, 651.77f};
inline constexpr Vec2 kStainAt{291.15f, 631.8f};
inline constexpr Vec2 kStitchesAt{275.18f, 664.63f};
inline constexpr Vec2 kPlateStitchAt{271.18f, 661.77f};
inline constexpr Vec2 kFirstInjuryAt{295.15f, 648.78f};
// Level with the first injury and 20 to its left: 295.15 - 20 = 275.15.
inline constexpr Vec2 kSecondInjuryAt{275.15f, 648.78f};

using head_steps::Bar;
using head_steps::kCutLineBars;
using head_steps::kDrillLineBars;

// The order runs clockwise round a loop: right along the top from (248, 688), down the right side,
// back along the bottom and up the left. The last mark, (214, 684), ends 34 to the left of the
// first.
inline constexpr Vec2 kMarksAt[head_steps::kMarks] = {
    {248, 688}, {291, 683}, {329, 683}, {372, 684}, {410, 667}, {414, 615}, {397, 574}, {366, 553},
    {320, 547}, {284, 550}, {241, 565}, {205, 584}, {188, 619}, {188, 660}, {214, 684}};

// Six holes for the six bolts, tools 12 to 17, lying in three close pairs: upper left, right and
// bottom.
inline constexpr Vec2 kHolesAt[head_steps::kHoles] = {{212.28f, 706.68f}, {229.25f, 718.66f}, {405.96f, 668.74f},
                                                      {409.96f, 652.77f}, {277.18f, 584.88f}, {251.22f, 593.87f}};

// Clockwise round the wound from its upper right corner: down the right side, left along the
// bottom, up the left side and back along the top, ending about 33 short of the first point. The
// level's constructor hands the steps exactly kStitches points, so the list has to fill that
// count.
inline constexpr Vec2 kStitchPoints[head_steps::kStitches] = {
    {408.96f, 710.56f}, {418.94f, 680.61f}, {422.94f, 652.65f}, {420.94f, 630.69f}, {411.95f, 613.72f},
    {389.99f, 588.76f}, {366.03f, 575.78f}, {340.07f, 575.78f}, {316.11f, 570.79f}, {290.15f, 577.78f},
    {258.21f, 587.76f}, {232.25f, 599.74f}, {210.28f, 613.72f}, {190.32f, 643.67f}, {191.32f, 669.63f},
    {193.31f, 695.58f}, {220.27f, 713.55f}, {245.23f, 719.54f}, {270.19f, 718.55f}, {296.14f, 715.55f},
    {320.1f, 718.55f},  {345.06f, 717.55f}, {376.01f, 713.55f}};

// ---- the hair ----

inline constexpr int kHiddenPoints = 63;
// Spread over the hair; the haircut is done when the brush has touched all of them.
inline constexpr Vec2 kHiddenPointsAt[kHiddenPoints] = {
    {242.23f, 359.25f}, {250.22f, 347.27f}, {221.27f, 395.19f}, {196.31f, 427.14f}, {182.33f, 455.09f},
    {163.36f, 496.03f}, {143.39f, 549.94f}, {130.42f, 598.86f}, {132.41f, 635.8f},  {136.41f, 670.74f},
    {162.36f, 699.69f}, {196.31f, 699.69f}, {227.26f, 696.7f},  {265.19f, 696.7f},  {299.14f, 689.71f},
    {339.07f, 683.72f}, {372.02f, 686.71f}, {409.96f, 680.72f}, {439.91f, 679.72f}, {455.88f, 653.77f},
    {458.88f, 640.79f}, {428.93f, 637.79f}, {411.95f, 620.82f}, {395.98f, 616.83f}, {375.01f, 607.84f},
    {360.04f, 596.86f}, {333.08f, 570.9f},  {324.1f, 547.94f},  {325.1f, 521.98f},  {294.15f, 555.93f},
    {274.18f, 581.89f}, {252.22f, 613.83f}, {317.11f, 640.79f}, {309.12f, 620.82f}, {351.05f, 636.8f},
    {332.08f, 664.75f}, {260.2f, 660.76f},  {194.31f, 657.76f}, {160.37f, 665.75f}, {175.34f, 622.82f},
    {172.35f, 576.89f}, {196.31f, 562.92f}, {167.36f, 538.96f}, {187.32f, 507.01f}, {223.26f, 648.78f},
    {211.28f, 611.84f}, {219.27f, 586.88f}, {265.19f, 582.88f}, {252.22f, 628.81f}, {254.21f, 663.75f},
    {222.27f, 568.91f}, {211.28f, 550.94f}, {200.3f, 525.98f},  {186.32f, 508.01f}, {157.37f, 652.77f},
    {214.28f, 677.73f}, {246.23f, 685.71f}, {299.14f, 685.71f}, {305.13f, 620.82f}, {295.15f, 608.84f},
    {227.26f, 609.84f}, {309.12f, 583.88f}, {323.1f, 558.92f}};

// The hair's own hint: arrow 0 stands here once the trimmer is picked.
inline constexpr Vec2 kHairArrowAt{273.18f, 620.82f};
// The brush erases this far right of and above the finger.
inline constexpr Vec2 kBrushShift{120, 120};
// Two things depend on this size. The stamp spacing in the hair code is reckoned for a mask 360
// across, so a smaller brush could leave strips of hair between stamps on a fast sweep. The hidden
// points are tested against the brush's scaled bounding box, so the scale also decides how soon
// the haircut counts as done.
inline constexpr float kBrushScale = 15;
// The moving trimmer's anchor lies this far from the finger.
inline constexpr Vec2 kTrimmerShift{-300, -50};
// The moving laser hangs this far below the finger, and rises no higher than the cap.
inline constexpr float kLaserBelow = 400;
// With kLaserBelow at 400 the cap takes hold once the finger is above 603.55 + 400 = 1003.55; from
// there up the laser stays at this height.
inline constexpr float kLaserCapY = 603.55f;

// ---- the shared steps' numbers ----

inline constexpr Voice kVoices[] = {
    {0, "LET'S CUT THE HAIR .mp3"},
    {1, "USE AN INJECTION .mp3"},
    {2, "apply the iodine.mp3"},
    {3, "rub the iodine now.mp3"},
    {4, "LET'S MAKE A MARK .mp3"},
    {5, "MAKE A CUT .mp3"},
    {6, "USE THE SCISSORS TO REMOVE THE PART .mp3"},
    {7, "LET'S MAKE ANOTHER CUT .mp3"},
    {8, "REMOVE ANOTHER LAYOR OF SKIN .mp3"},
    {9, "alright opening the skull now.mp3"},
    {kSpray, "USE SOME SPRAY.mp3"},
    {11, "place the plate.mp3"},
    {12, "PLACE THE SCREW.mp3"},
    {19, "TAKE SOME STITCHES .mp3"},
    {20, "APPLY SOME GEL .mp3"},
    {21, "SPREAD THE GEL PROPERLY .mp3"},
    {kLaser, "USE THE LASER .mp3"},
    {head_steps::kColourVoice, "LET'S CHOOSE YOUR FAVORITE COLOR .mp3"},
    {head_steps::kStitchVoice, "STITCH IT PROPERLY.mp3"},
};

// The three paths together go clockwise round the skull. This one climbs the left side from
// (196.31, 609.72) and crosses the top to the right. They differ in length (13, 7 and 10 points),
// so no common count can be assumed.
inline constexpr Vec2 kDrillPath1[] = {{196.31f, 609.72f}, {188.32f, 638.68f}, {190.32f, 665.63f}, {202.3f, 688.6f},
                                       {216.28f, 701.57f}, {244.23f, 705.57f}, {269.19f, 701.57f}, {294.15f, 699.58f},
                                       {325.1f, 698.58f},  {358.04f, 701.57f}, {382, 699.58f},     {406.96f, 690.59f},
                                       {416.95f, 677.61f}};
// Takes up about 2 units from where the first path ends and runs down the right side to the
// bottom.
inline constexpr Vec2 kDrillPath2[] = {{417.94f, 675.62f}, {422.94f, 651.66f}, {419.94f, 626.7f}, {406.96f, 595.75f},
                                       {388.99f, 577.78f}, {372.02f, 565.8f},  {351.05f, 560.8f}};
// Starts 28 to the right of the second path's end, so the two overlap a little, then runs left
// along the bottom and closes the loop about 5 units from the first path's start.
inline constexpr Vec2 kDrillPath3[] = {{379.01f, 574.78f}, {354.05f, 564.8f}, {329.09f, 563.8f}, {312.12f, 559.81f},
                                       {290.15f, 566.8f},  {259.2f, 573.78f}, {244.23f, 577.78f}, {225.26f, 586.76f},
                                       {218.27f, 592.75f}, {197.31f, 604.73f}};

// The hints of the cuts and drillings: the same for both cutters and the drill.
inline constexpr head_steps::HintPath kFirstStrokeHint{{434.92f, 667.74f}, {401.97f, 546.94f}};
inline constexpr head_steps::HintPath kSecondStrokeHint{{384, 532.97f}, {189.32f, 552.93f}};
// Up the left side. Both cutters use it for their third stroke; the drill is given the first two
// hints only.
inline constexpr head_steps::HintPath kThirdStrokeHint{{171.35f, 586.88f}, {180.33f, 701.69f}};
// Serves twice in kStepRules, as secondCutterHint and as cutterTickHint, so a change here shows in
// both.
inline constexpr head_steps::HintPath kLaidCutterHint{{214.28f, 731.64f}, {392.98f, 693.7f}};

// A cutter's strokes; the second cutter cuts 30 higher.
constexpr head_steps::CutterRules cutterRules(float up) {
    // The lift is added to the strokes' points but not to the first position or to the hints,
    // which both cutters share. For the first stroke's first point it gives 682.56 + 0 = 682.56
    // with the first cutter and 682.56 + 30 = 712.56 with the second. The fourth stroke has an
    // empty hint path.
    return {{-14.71f, 720.85f},
            true,
            up,
            {{kFirstStrokeHint, {163.12f, 682.56f + up}, {245.98f, 664.59f + up}},
             {kSecondStrokeHint, {264.95f, 595.7f + up}, {220.02f, 544.78f + up}},
             {kThirdStrokeHint, {108.21f, 557.76f + up}, {55.29f, 596.7f + up}},
             {{}, {33.33f, 649.61f + up}, {90.24f, 708.51f + up}}}};
}

// Built at compile time by a lambda called on the spot: it starts from the defaults of StepRules
// and sets what this level changes, so a field not named here keeps its default. The voices and
// drill paths come from the arrays above, which have to stay at namespace scope to outlive the
// lambda.
inline constexpr head_steps::StepRules kStepRules = [] {
    head_steps::StepRules r;
    r.voices = kVoices;
    r.injectionShift = 0;
    // The iodine and the gel are poured from the same point; the two are separate fields, so one
    // can be moved without the other.
    r.iodinePouredAt = {486.95f, 796.78f};
    r.gelPouredAt = {486.95f, 796.78f};
    r.stainWait = 1.0f;
    r.rubHidesRing = true;
    r.markerRestoredWhenDone = true;
    r.cutters[0] = cutterRules(0);
    // The second cut lies 30 above the first; the second scissors' hint in kTools is raised by the
    // same 30 and should move with it.
    r.cutters[1] = cutterRules(30);
    r.secondCutterHint = kLaidCutterHint;
    r.secondCutterSoundFirst = true;
    r.lastLineWait = 0.2f;
    r.cutterTickHint = kLaidCutterHint;
    r.cutterTouchHint = {{339.1f, 801.43f}, {717.43f, 736.55f}};
    r.cutterReturnZoomsOut = true;
    r.drillLaidHint = {{193.31f, 726.65f}, {410.96f, 730.64f}};
    r.drillHints[0] = kFirstStrokeHint;
    r.drillHints[1] = kSecondStrokeHint;
    // Kept in loop order: each later path begins near the end of the one before it, so swapping
    // two would make the drilling jump across the head.
    r.drillPaths[0] = kDrillPath1;
    r.drillPaths[1] = kDrillPath2;
    r.drillPaths[2] = kDrillPath3;
    r.drillLineLift = 30;
    r.drillSoundEveryPick = true;
    r.plateShift = {40, 15};
    r.plateSlideSound = 0.5f;
    return r;
}();

}  // namespace head2
