// The elbow level's numbers: its 21 tray tools, the step zones, the
// completion bursts, the scene's fixed places and the tables the steps walk
// (claw hooks, stitches, marker dots, screw holes, the tweezer's pieces).
// All places are design units in the space of the node's parent.
#pragma once

#include "DragTool/ToolTable.h"
#include "engine/core/Geometry.h"

namespace elbow {

using drag_tool::followIn;
using engine::Vec2;

inline constexpr int kTrayTools = 21;
inline constexpr int kToolSlots = 50;  // per-tool arrays, by tool number
inline constexpr int kTheEnd = 22;     // setPanelTool's number for the level's end

enum Tool {
    kInjection = 1,
    kRedBottle = 2,
    kCotton = 3,
    kMarker = 4,
    kCutter = 5,
    kClaw = 6,
    kSecondCutter = 7,
    kTweezer = 8,
    kChisel = 9,
    kHammer = 10,
    kMetalBone = 11,
    kFirstClamp = 12,
    kSecondClamp = 13,
    kFirstBolt = 14,
    kLastBolt = 17,
    kDrill = 18,
    kNeedle = 19,
    kGreenBottle = 20,
    kSecondCotton = 21,
};

inline constexpr Vec2 kHintEnd{417.99f, 609.9f};  // most tools' drag hint ends on the elbow

// The two clamps and the four bolts: alike but for their tray spots (DragRules.h).
inline constexpr drag_tool::ToolDef kClampRow{.image = "P4_clamp.png",
                                              .anchor = {0.5f, 0.2f},
                                              .grip = {{}, {80, 0, 0}},
                                              .follows = followIn({0}),
                                              .tip = {{}, {90, 0, 0}},
                                              .hintEnd = kHintEnd};
inline constexpr drag_tool::ToolDef kBoltRow{.image = "P4_bolt.png",
                                             .anchor = {0.5f, 0.2f},
                                             .shadow = "P4_bolt_Shadow.png",
                                             .shadowAnchor = {0.5f, 0.4f},
                                             .shadowScale = 0.5f,
                                             .grip = {{}, {80, 0, 0}},
                                             .follows = followIn({0}),
                                             .tip = {{}, {90, 0, 0}},
                                             .hintEnd = kHintEnd};

// By tool number; row 0 is no tool.
inline constexpr drag_tool::ToolDef kTools[] = {
    {},
    {.image = "Panel_Injuction.png",
     .shadow = "Panrl_Injuction_Shadow.png",
     .shadowOffset = {40, 0},
     .grip = {{0, -0.5f, 0}, {50, 0, -1}},
     .follows = followIn({0}),
     .tip = {{0, -1, 0}, {60, 0, -1}},
     .hintEnd = {278.26f, 527.99f}},
    drag_tool::bottleRow("Panel_Red_Bottal.png", "Panel_Red_Bottal_1.png", {385, 187.53f}, {390, 523.02f}),
    drag_tool::cottonRow("RedCottonLiquid.png", {{-10, 0, 0}, {-70, 0, 1}}, {466.94f, 523.02f}),
    {.image = "Panel_Marker.png",
     .shadow = "Panel_Marker_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, 0, 0}, {70, 0, -0.5f}},
     .follows = followIn({0, 1}),
     .tip = {{0, -0.5f, 0}, {70, 0, -0.5f}},
     .hintEnd = {569.71f, 700.68f}},
    {.image = "Panel_Cutter.png",
     .shadow = "Panel_Cutter_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, 0, 0}, {0, 0, -0.5f}},
     .follows = followIn({0, 1}),
     .tip = {{40, -0.5f, 0}, {20, 0, -0.5f}},
     .tipScale = 10,
     .heldZoneScale = 15,
     .hintEnd = {613.69f, 769.62f}},
    {.image = "P4_connector.png",
     .shadow = "P4_connector_Shadow.png",
     .shadowAnchor = {0.5f, 0.03f},
     .grip = {{120, -0.5f, 0}, {-80, 0, 0}},
     .follows = followIn({0}),
     .hintEnd = {486.82f, 566.9f}},
    {.image = "Panel_Cutter.png",
     .shadow = "Panel_Cutter_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, 0, 0}, {0, 0, -0.5f}},
     .follows = followIn({0, 2}),
     .tip = {{0, -0.5f, 0}, {0, 0, -0.5f}},
     .hintEnd = kHintEnd},
    {.image = "Plucker_Use_1_2.png",
     .scale = {-1, 1},
     .grip = {{0, -0.5f, 0}, {150, 0, -1}},
     .follows = {.always = true},
     .tip = {{0, -1, 0}, {350, 0, -1}},
     .hintEnd = kHintEnd},
    {.image = "P4_Skrewdriver.png",
     .anchor = {0.5f, 0.4f},
     .scale = {1, 0.8f},
     .follows = followIn({0}),
     .tip = {{0, 0, 0.5f}, {50, -0.5f, 0}},
     .hintEnd = kHintEnd},
    {.image = "P4_hammer.png",
     .anchor = {0.5f, 0.2f},
     .rotation = -60,
     .grip = {{0, 0, 0.5f}, {0, 0.5f, 0}},
     .follows = followIn({0}),
     .tip = {{-10, 0, 0.5f}, {0, 1, 0}},
     .hintEnd = {386.11f, 912.26f}},
    {.image = "P4_metal_bone.png",
     .anchor = {0.5f, 0.2f},
     .shadow = "P4_metal_bone_shadow.png",
     .shadowAnchor = {0.5f, 0.2f},
     .grip = {{}, {80, 0, 0}},
     .follows = followIn({0}),
     .tip = {{}, {0, 0, 0.5f}},
     .hintEnd = kHintEnd},
    kClampRow,
    kClampRow,
    kBoltRow,
    kBoltRow,
    kBoltRow,
    kBoltRow,
    {.image = "P4_Drill_1.png",
     .anchor = {0.5f, 0.2f},
     .shadow = "P4_metal_bone_shadow.png",
     .shadowAnchor = {0.5f, 0.4f},
     .scale = {-1, 1},
     .follows = followIn({0}),
     .tip = {{164, 0, 0}, {160, 0, 0}},
     .hintEnd = kHintEnd},
    {.image = "needle.png",
     .anchor = {0.5f, 0.5f},
     .grip = {{}, {0, 0, 0.5f}},
     .follows = followIn({0}),
     .tip = {{-25, 0.5f, 0}, {-150, 0, 1}},
     .hintEnd = kHintEnd},
    drag_tool::bottleRow("Panel_Green_Bottal.png", "Panel_Green_Bottal_1.png", {381, 187.53f}, {390, 523.02f}),
    drag_tool::cottonRow("GreenCottonLiquid.png", {{-50, 0, 0}, {-110, 0, 1}}, {466.94f, 523.02f}),
};
static_assert(sizeof kTools / sizeof kTools[0] == kTrayTools + 1);

// The step zone setPanelTool sets for each number: its scale and where it goes.
enum class ZoneAt { Kept, Point, Stain, FirstDot };
struct Zone {
    float scale;
    ZoneAt at;
    Vec2 point{};
};
inline constexpr Zone kZones[] = {
    {1, ZoneAt::Kept},                         // 0: the empty dip before the claw closes
    {5, ZoneAt::Point, {425.93f, 598.86f}},    // injection
    {40, ZoneAt::Stain},                       // iodine
    {20, ZoneAt::Stain},                       // cotton
    {1, ZoneAt::Kept},                         // marker: the dots are the targets
    {5, ZoneAt::FirstDot},                     // cutter: the cut starts at the first dot
    {10, ZoneAt::Point, {588.72f, 306.25f}},   // claw
    {10, ZoneAt::Point, {288.2f, 612.93f}},    // second cutter: cut 1
    {1, ZoneAt::Kept},                         // tweezer: the pieces' areas are the targets
    {10, ZoneAt::Point, {424.04f, 697.65f}},   // chisel
    {25, ZoneAt::Point, {333.16f, 959.16f}},   // hammer
    {10, ZoneAt::Point, {414.96f, 651.83f}},   // metal bone
    {10, ZoneAt::Kept},                        // clamps: each pick places it
    {1, ZoneAt::Kept},                         // (13 is offered with 12)
    {10, ZoneAt::Kept},                        // bolts: each hole's arrow places it
    {1, ZoneAt::Kept},                         // (15 to 17 are offered with 14)
    {1, ZoneAt::Kept},
    {1, ZoneAt::Kept},
    {1, ZoneAt::Kept},                         // drill: the bolts are the targets
    {1, ZoneAt::Kept},                         // needle: the stitches are the targets
    {40, ZoneAt::Stain},                       // gel
    {20, ZoneAt::Stain},                       // second cotton
    {1, ZoneAt::Kept},                         // the end
};
static_assert(sizeof kZones / sizeof kZones[0] == kTheEnd + 1);

// Where a finished tool's step burst fires.
inline constexpr Vec2 kElbowBurst{403.07f, 590.89f};
constexpr Vec2 completionBurst(int tool) {
    if (tool == kInjection) return {222.39f, 595.86f};
    if (tool == kRedBottle || tool == kCotton) return {262.27f, 449.11f};
    return kElbowBurst;
}

// The drag hint starts at the tray.
inline constexpr Vec2 kHintStart{401.02f, 96.61f};
inline constexpr int kHintRepeats = 10000000;
inline constexpr int kEndlessHint = 1000000000;

// The scene.
inline constexpr Vec2 kScreenCentre{384, 512};
inline constexpr Vec2 kProgressShown{384, 944};
inline constexpr Vec2 kProgressAway{384, 1104};
inline constexpr Vec2 kTrayAway{384, -600};
inline constexpr Vec2 kTrayIn{384, 90};
inline constexpr Vec2 kLowSpot{384, 10};  // the second cutter and the tweezers stand lower
inline constexpr Vec2 kElbowCentre{455.88f, 612.83f};  // the skin, bone and wound pictures
inline constexpr Vec2 kStainStart{297.17f, 441.11f};
inline constexpr Vec2 kGelAt{388.05f, 565.82f};
inline constexpr Vec2 kConnectorsAt{319.22f, 481.96f};
inline constexpr Vec2 kStartStepTimerAt{418.96f, 617.9f};
inline constexpr Vec2 kCrackAt{425.01f, 694.63f};
inline constexpr Vec2 kClawTapHand{528.75f, 156.69f};
inline constexpr Vec2 kClawOnTray{367.09f, 180.49f};
inline constexpr Vec2 kClawClosedAt{343.1f, 489.96f};
inline constexpr Vec2 kClawArrow{429.98f, 632.81f};
inline constexpr float kClawProgressPerTap = 14;

// Bottles laid down to pour.
inline constexpr Vec2 kRedPourAt{515.84f, 662.8f};
inline constexpr Vec2 kGreenPourAt{606.84f, 786.8f};
inline constexpr float kRubSquareHalf = 100;  // the cotton rubs within 100 of the puddle

// The marker's six dots.
inline constexpr int kDots = 6;
struct Dot {
    Vec2 at;
    float rotation;
};
inline constexpr Dot kLineDots[kDots] = {{{543.77f, 857.37f}, 0},  {{539.77f, 753.63f}, 20},
                                         {{498.82f, 658.75f}, 40}, {{434.95f, 572.95f}, 52},
                                         {{355.09f, 502.06f}, 60}, {{265.29f, 444.14f}, 60}};

// The seventeen stitches, which are also the seventeen points of the first cut.
inline constexpr int kPins = 17;
inline constexpr Vec2 kStitchPins[kPins] = {
    {544.74f + 20, 833.38f}, {541.83f + 20, 807.44f}, {537.83f + 20, 776.54f}, {529.83f + 20, 746.5f},
    {519.78f + 20, 716.67f}, {507.89f + 20, 687.71f}, {493.85f + 20, 659.83f}, {480.88f + 20, 631.73f},
    {463.91f + 20, 605.8f},  {445.97f + 20, 583.97f}, {424.04f + 20, 560.84f}, {400.05f + 20, 536.85f},
    {368.06f + 20, 518.05f}, {341.15f + 20, 499.03f}, {305.17f + 20, 475.04f}, {274.26f + 20, 454.08f},
    {253.3f + 20, 438.09f}};
constexpr float stitchRotation(int i) { return i <= 3 ? 0 : i <= 6 ? 12 : i <= 10 ? 25 : 35; }
inline constexpr int kCutPointsDoneAbove = 16;
inline constexpr float kCutPercentPerPoint = 5;

// The claw's hooks: entry k - 1 for tap (or count) k.
inline constexpr int kHookPoints = 10;
inline constexpr Vec2 kConnector2Open[kHookPoints] = {
    {452.89f + 20, 368.28f - 20}, {435.92f - 30, 381.24f + 30}, {401.99f, 411.07f}, {367.09f - 10, 441.11f + 10},
    {346.12f, 460.13f},           {348.07f, 457.1f},            {346.12f, 458.18f}};
inline constexpr Vec2 kConnector2Close[kHookPoints] = {
    {452.89f + 70, 368.28f - 70}, {435.92f + 30, 381.24f - 30}, {401.99f + 50, 411.07f - 50},
    {367.09f + 30, 441.11f - 30}, {346.12f + 20, 460.13f - 20}, {348.07f, 457.1f},
    {346.12f, 458.18f}};
inline constexpr Vec2 kConnector3Open[kHookPoints] = {
    {271.24f + 30, 521.94f - 30}, {286.26f + 30, 508.97f - 30}, {286.26f + 40, 512 - 40}, {296.2f + 60, 504 - 60},
    {307.22f, 492.98f},           {345.15f, 462.08f},           {364.06f, 445.22f}};
inline constexpr Vec2 kConnector3Close[kHookPoints] = {
    {271.24f, 521.94f}, {286.26f, 508.97f}, {286.26f, 512},   {296.2f, 504},
    {307.22f, 492.98f}, {345.15f, 462.08f}, {364.06f, 445.22f}};
inline constexpr int kOpeningTaps = 3;  // the claw opens from count 1 to 4
inline constexpr int kClosingCount = 7;  // and closes from 7 down to 1

// The second cutter's two cuts.
inline constexpr Vec2 kCut1Start{288.2f, 612.93f};
inline constexpr Vec2 kCut2Start{382.11f, 719.7f};
inline constexpr Vec2 kCut1End{506.81f, 405.08f};
inline constexpr Vec2 kCut2End{563.76f, 651.83f};
inline constexpr Vec2 kCut1HintFrom{288.2f, 572.93f}, kCut1HintTo{506.81f, 465.08f};
inline constexpr Vec2 kCut2HintFrom{382.11f, 679.7f}, kCut2HintTo{563.76f, 611.83f};

// The tweezer: where it takes each piece, lays down and hangs the piece.
inline constexpr int kPieces = 3;
struct Square {
    float x, y, w, h;
};
inline constexpr Square kDropAreas[kPieces] = {
    {465.9f, 719.52f, 60, 60}, {400.95f, 614.7f, 60, 60}, {316.12f, 494.97f, 60, 60}};
inline constexpr Vec2 kGrabPoints[kPieces] = {{574.1f, 799.13f}, {459.33f, 690.42f}, {367.48f, 582.57f}};
// Piece i in the tweezer's own space, by the last drop area the tip met.
inline constexpr Vec2 kPieceInTweezer[kPieces][kPieces] = {
    {{123.18f, 50.28f}, {123.18f, 120.28f}, {133.18f, 90.28f}},
    {{12.31f, 153.16f}, {12.31f, 223.16f}, {22.31f, 193.16f}},
    {{-80.51f, 262.95f}, {-80.51f, 332.95f}, {-70.51f, 302.95f}}};
inline constexpr Vec2 kPieceAnchors[kPieces] = {{0.75f, 0.75f}, {0.5f, 0.5f}, {0.25f, 0.25f}};
inline constexpr int kTweezerBack = 10001;  // the tag of the tweezer's back half

// The chisel, the hammer and the new pieces.
inline constexpr Vec2 kChiselOnBone{354.12f + 50, 760 + 70};
inline constexpr Vec2 kHammerOnChisel{253.3f + 70, 895.41f - 50};
inline constexpr Vec2 kHammerTapHand{281.29f, 727.69f};
inline constexpr Vec2 kMetalBoneAt{453.88f, 616.83f};
inline constexpr Vec2 kFirstClampZone{416.04f, 705.65f};
inline constexpr Vec2 kSecondClampZone{475.91f, 670.64f};
inline constexpr Vec2 kFirstClampAt{414.96f, 679.71f};
inline constexpr Vec2 kSecondClampAt{474.93f, 628.71f};

// The four screw holes: the bolt's place, its arrow and the drill's place.
inline constexpr int kHoles = 4;
inline constexpr Vec2 kBoltPoints[kHoles] = {
    {407.96f, 681.72f}, {423.93f, 713.67f}, {484.83f, 661.75f}, {467.86f, 631.8f}};
inline constexpr Vec2 kBoltArrows[kHoles] = {
    {407.96f, 691.72f}, {423.93f, 723.67f}, {484.83f, 671.75f}, {467.86f, 641.8f}};
inline constexpr Vec2 kDrillArrows[kHoles] = {
    {397.99f, 682.74f}, {446.95f, 722.72f}, {506.81f, 669.77f}, {457.97f, 632.81f}};
inline constexpr Vec2 kDrillPoints[kHoles] = {
    {259.24f - 18, 513.08f + 5}, {309.17f - 45, 553.93f + 5}, {368.06f - 45, 502.06f + 5},
    {318.14f - 18, 462.08f + 5}};

// The needle.
inline constexpr int kTalkAfterStitches = 9;  // "BE VERY CAREFUL" once more than nine are set
inline constexpr float kProgressPerStitch = 6;

}  // namespace elbow
