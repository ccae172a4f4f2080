// The baby delivery level's numbers: its ten tray tools, the step zones, the
// completion bursts, the scene's fixed places and the tables the steps walk
// (marker segments, staple pins, the cut path, the retractor's opening).
// All places are design units in the space of the node's parent.
#pragma once

#include "DragTool/ToolTable.h"
#include "engine/core/Geometry.h"

namespace baby {

using drag_tool::followIn;
using drag_tool::Offset;
using engine::Vec2;

inline constexpr int kTrayTools = 10;
inline constexpr int kFinale = 11;  // setPanelTool's number for the baby's last step

enum Tool {
    kSyringe = 1,
    kIodine = 2,
    kRedCotton = 3,
    kMarker = 4,
    kScalpel = 5,
    kRetractor = 6,
    kScissors = 7,
    kStapler = 8,
    kGel = 9,
    kGreenCotton = 10,
};

// By tool number; row 0 is no tool.
inline constexpr drag_tool::ToolDef kTools[] = {
    {},
    {.image = "Panel_Injuction.png",
     .shadow = "Panrl_Injuction_Shadow.png",
     .shadowOffset = {40, 0},
     .grip = {{150, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{140, -1, 0}, {70, 0, -1}},
     .hintEnd = {572.73f, 413.23f}},
    drag_tool::bottleRow("Panel_Red_Bottal.png", "Panel_Red_Bottal_1.png", {385, 187.53f}, {403.07f, 526.05f}),
    drag_tool::cottonRow("RedCottonLiquid.png", {{0, 0, 0}, {-20, 0, 1}}, {403.07f, 526.05f}),
    {.image = "Panel_Marker.png",
     .shadow = "Panel_Marker_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{140, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{140, -1, 0}, {0, 0, -1}},
     .hintEnd = {250.27f, 356.17f}},
    {.image = "Panel_Cutter.png",
     .shadow = "Panel_Cutter_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{200, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0, 1}),
     .tip = {{200, -1, 0}, {0, 0, -1}},
     .hintEnd = {236.33f, 350.34f}},
    {.image = "P1_connector_1.png",
     .anchor = {0.5f, 0.3f},
     .shadow = "P1_connector_Shadow.png",
     .shadowAnchor = {0.5f, 0.09f},
     .follows = followIn({0}),
     .hintEnd = {400.05f, 261.39f}},
    {.image = "P1_Scissor_close.png",
     .shadow = "Panel_Scissor_Shadow.png",
     .shadowOffset = {30, 22},
     .shadowScale = 0.8f,
     .follows = followIn({0}),
     .hintEnd = {345.15f, 348.18f}},
    {.image = "Stepler_Close.png",
     .shadow = "Panel_Stepler_Shadow.png",
     .shadowOffset = {0, 20},
     .shadowScale = 0.8f,
     .grip = {{0, 0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{-70, 1, 0}, {0, 0, -1}},
     .hintEnd = {252.33f, 335.21f}},
    drag_tool::bottleRow("Panel_Green_Bottal.png", "Panel_Green_Bottal_1.png", {380, 150.53f}, {403.07f, 526.05f},
                         {0.5f, 0.2f}),
    drag_tool::cottonRow("GreenCottonLiquid.png", {{0, 0, 0}, {-20, 0, 1}}, {403.07f, 526.05f}),
};
static_assert(sizeof kTools / sizeof kTools[0] == kTrayTools + 1);

// The step zone setPanelTool sets for each number (0 to 11).
struct Zone {
    float scale;
    Vec2 at;
};
inline constexpr Vec2 kFirstMarkAt{233.31f, 310.36f};
inline constexpr Zone kZones[] = {
    {1, {0, 0}},                 // 0: a re-arm sets no zone
    {5, {468.73f, 420.15f}},     // syringe
    {20, {397.99f, 510.92f}},    // iodine
    {40, {397.99f, 510.92f}},    // red cotton
    {1, {0, 0}},                 // marker: the segments are the targets
    {10, kFirstMarkAt},          // scalpel: the cut starts at the first mark
    {20, {639.62f, 225.42f}},    // retractor
    {20, {394, 105.69f}},        // scissors
    {1, {0, 0}},                 // stapler: the pins are the targets
    {20, {405.02f, 523.89f}},    // gel
    {40, {405.02f, 523.89f}},    // green cotton
    {20, {394.1f, 865.36f}},     // the baby to its mother
};
static_assert(sizeof kZones / sizeof kZones[0] == kFinale + 1);

// Where each tool's completion burst fires, and whether the view zooms out 1.5 s later.
struct Completion {
    Vec2 burst;
    bool zoomOut;
};
inline constexpr Vec2 kScreenCentre{384, 512};
inline constexpr Vec2 kCutBurst{401.02f, 315.33f};
inline constexpr Vec2 kWoundBurst{405.99f, 303.44f};
inline constexpr Completion kCompletions[] = {
    {kScreenCentre, false},
    {{615.63f, 508.11f}, true},  // syringe
    {kScreenCentre, false},      // iodine
    {kScreenCentre, false},      // red cotton
    {kCutBurst, false},          // marker
    {kCutBurst, true},           // scalpel
    {kWoundBurst, false},        // retractor
    {kWoundBurst, false},        // scissors
    {kWoundBurst, true},         // stapler
    {kScreenCentre, false},      // gel
    {kScreenCentre, false},      // green cotton
};
static_assert(sizeof kCompletions / sizeof kCompletions[0] == kTrayTools + 1);

// The drag hint starts at the tray.
inline constexpr Vec2 kHintStart{401.02f, 96.61f};

// Marker segments, anchored at their left ends.
struct Segment {
    Vec2 at;
    float rotation;
};
inline constexpr int kSegments = 5;
inline constexpr Segment kMarkLines[kSegments] = {
    {kFirstMarkAt, 15}, {{303.22f, 291.34f}, 8}, {{375.08f, 283.34f}, 0}, {{442.95f, 285.28f}, -8},
    {{506.81f, 300.41f}, -15}};

inline constexpr int kPins = 6;
inline constexpr Vec2 kStaplePins[kPins] = {{263.24f, 303.44f}, {310.14f, 289.39f}, {361.04f, 286.37f},
                                            {410.96f, 285.28f}, {460.89f, 291.34f}, {507.79f, 301.28f}};

// The cut: the zone hops two path points at a time; entry k is the point of
// step counter 2k (entry 0 is where the cut starts).
inline constexpr Vec2 kCutPath[] = {kFirstMarkAt,         {268.21f, 300.41f}, {292.2f, 289.39f},  {320.19f, 283.34f},
                                    {350.12f, 278.37f},   {394.0f, 278.37f},  {425.98f, 278.37f}, {449.97f, 282.48f},
                                    {489.85f, 285.28f},   {513.84f, 296.31f}, {543.77f, 302.36f}, {561.71f, 315.33f}};
inline constexpr int kCutHopCounter = 2;   // the step counter grows by this a hop
inline constexpr int kCutDoneAbove = 21;   // the cut ends once the counter passes this
inline constexpr float kCutPercentPerHop = 9;

// The retractor's opening, by the step counter a tap applies.
struct OpeningRow {
    bool hand;  // a blinking hand at the retractor + (140, -100)
    float woundScaleY;
    Vec2 connectorAt;
    int image;  // P1_connector_%d.png and P1_connector_up_%d.png
};
inline constexpr int kOpeningTaps = 6;
inline constexpr OpeningRow kOpening[kOpeningTaps] = {
    {true, 0.1f, {560.61f, 353.24f}, 1},  {true, 0.35f, {540.61f, 343.24f}, 2}, {true, 0.6f, {530.61f, 330.24f}, 3},
    {true, 0.62f, {525.61f, 328.24f}, 4}, {true, 0.92f, {515.61f, 308.24f}, 5}, {false, 1.15f, {515.61f, 293.24f}, 6}};
inline constexpr Vec2 kOpeningHandFromRetractor{140, -100};
inline constexpr float kProgressPerTap = 16;

// The scene.
inline constexpr Vec2 kProgressShown{384, 944};
inline constexpr Vec2 kProgressAway{384, 1104};
inline constexpr Vec2 kBabyStart{409.99f, 790.05f};
inline constexpr Vec2 kBabyHeadOut{409.99f, 578.05f};
inline constexpr Vec2 kBabyPulledOut{409.99f, 518.05f};
inline constexpr Vec2 kBabyAtCut{409.99f, 293.05f};
inline constexpr Vec2 kBabyOffScreen{1409.99f, 518.05f};
inline constexpr Vec2 kBabyWaiting{629.68f, 350.67f};
inline constexpr float kBabyHangs = 180;  // the carried baby hangs this far below the finger
inline constexpr Vec2 kMotherArrow{388.05f, 860.39f};
inline constexpr Vec2 kCordStart{345.15f, 628.17f};
inline constexpr Vec2 kCordHeadOut{345.15f, 416.17f};
inline constexpr Vec2 kCordPulledOut{392.98f, 338.29f};
inline constexpr Vec2 kConnectorAt{580.61f, 363.24f};
inline constexpr Vec2 kScissorsOpenAt{505.02f, 273.4f};
inline constexpr Vec2 kStainAt{397.02f, 497.09f};
inline constexpr Vec2 kPouredBottleAt{630.71f, 650.13f};
inline constexpr Vec2 kRearmZone{531.78f, 80.83f};
inline constexpr Vec2 kFinaleHintStart{640, 379.14f};
inline constexpr Vec2 kFinaleHintEnd{463.91f, 721.64f};
inline constexpr Vec2 kHeadOutHintStart{465.86f, 245.52f};
inline constexpr Vec2 kHeadOutHintEnd{465.86f, 180.52f};
inline constexpr Vec2 kFinaleAt{364, 0};

}  // namespace baby
