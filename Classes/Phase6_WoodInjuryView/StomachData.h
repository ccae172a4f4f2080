// The stomach level's numbers: its ten tray tools, the step zones, the
// scene's fixed places and the tables the steps walk (the retractor's gap,
// the blood spots, the staples and the stitches). Places are design units in
// the space of the node's parent: tools in the tray layer's, the rest in the
// zoomed patient layer's.
#pragma once

#include "DragTool/ToolTable.h"
#include "engine/core/Geometry.h"

namespace stomach {

using drag_tool::Cap;
using drag_tool::followIn;
using engine::Vec2;

inline constexpr int kTrayTools = 10;
inline constexpr int kProgressOnly = 0;  // setPanelTool's number that brings the bar and no tool
inline constexpr int kLevelEnd = 11;

enum Tool {
    kInjection = 1,
    kIodine = 2,
    kCotton = 3,
    kScalpel = 4,
    kRetractor = 5,
    kCarefulScalpel = 6,
    kForceps = 7,
    kBloodCotton = 8,
    kStapler = 9,
    kNeedle = 10,
};

// The retractor's step states besides the design's 0, 1 and 100.
inline constexpr int kClosing = 2;  // offered again on the belly to close the gap

// By tool number; row 0 is no tool. Offsets are written as the level gives
// them: a constant plus shares of the tool picture's width and height.
inline constexpr drag_tool::ToolDef kTools[] = {
    {},
    {.image = "InjectionOnBody1.png",
     .shadow = "Panrl_Injuction_Shadow.png",
     .shadowOffset = {40, 0},
     .grip = {{0, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{0, -1, 0}, {60, 0, -1}},
     .heldZoneScale = 10,
     .hintEnd = {491.9f, 360.28f}},
    {.image = "Panel_Red_Bottal.png",
     .shadow = "Panel_Bottal_Shadow.png",
     .shadowOffset = {60, 10},
     .cap = Cap::Bottle,
     .capImage = "Panel_Bottal_Cap.png",
     .capRest = {385, 187.53f},
     .label = "Panel_Red_Bottal_1.png",
     .follows = followIn({0}),
     .hintEnd = {403.07f, 421.23f}},
    {.image = "Cotton_scissor.png",
     .shadow = "Panel_Cotton_Scissor_Shadow.png",
     .shadowOffset = {30, 105},
     .cap = Cap::Tip,
     .capImage = "RedCottonLiquid1.png",
     .follows = followIn({0}),
     .tip = {{-50, 0, 0}, {-110, 0, 1}},
     .hintEnd = {403.07f, 400.23f}},
    {.image = "Use_Cutter_1.png",
     .grip = {{0, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0, 1}),  // it traces the cut once armed
     .tip = {{10, -1, 0}, {22, 0, -1}},
     .hintEnd = {403.07f, 510.05f}},
    {.image = "P6_conector.png",
     .anchor = {0.5f, 0.3f},
     .follows = followIn({0}),
     .hintEnd = {403.07f, 428.14f}},
    {.image = "Use_Cutter_1.png",
     .shadow = "Panel_Cutter_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, -0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{0, -1, 0}, {0, 0, -1}},
     .hintEnd = {403.07f, 400.23f}},
    {.image = "P6_Panel.png",
     .shadow = "P6_Panel_Shadow.png",
     .shadowOffset = {63, 8},
     .follows = followIn({0}),
     .hintEnd = {307.22f, 439.17f}},
    {.image = "Cotton_scissor.png",
     .shadow = "Panel_Cotton_Scissor_Shadow.png",
     .shadowOffset = {90, 15},
     .cap = Cap::Tip,
     .capImage = "P6_blood_0.png",
     .follows = followIn({0}),
     .tip = {{0, 0, 0}, {-50, 0, 1}},
     .hintEnd = {423.07f, 400.23f}},
    {.image = "Stepler_Close.png",
     .shadow = "Panel_Stepler_Shadow.png",
     .shadowOffset = {0, 15},
     .shadowScale = 0.8f,
     .grip = {{0, 0.5f, 0}, {0, 0, -1}},
     .follows = followIn({0}),
     .tip = {{-50, 1, 0}, {0, 0, -1}},
     .hintEnd = {403.07f, 400.23f}},
    {.image = "Ph2_Move_needle.png",
     .anchor = {0.5f, 0.5f},
     .grip = {{0, 0, 0}, {0, 0, 0.5f}},
     .follows = followIn({0}),
     .tip = {{0, 0.5f, 0}, {-150, 0, 1}},
     .hintEnd = {403.07f, 460}},
};
static_assert(sizeof kTools / sizeof kTools[0] == kTrayTools + 1);

// The step zone setPanelTool sets for each number (0 to 11); scale 1 and no
// place: the zone stays where it is (the step has targets of its own).
struct Zone {
    float scale = 1;
    bool placed = false;
    Vec2 at{};
};
inline constexpr Vec2 kBellyZone{400.05f, 389.24f};
inline constexpr Zone kZones[] = {
    {},                                         // 0: the progress bar alone
    {5, true, {461.86f, 361.36f}},              // injection
    {20, true, kBellyZone},                     // iodine
    {20, true, kBellyZone},                     // cotton
    {5, false, {}},                             // scalpel: placed from the cut guide
    {40, true, kBellyZone},                     // retractor
    {5, true, {387.08f, 467.05f}},              // careful cut
    {20, true, {307.22f, 302.36f}},             // forceps
    {}, {}, {},                                 // blood, staples, stitches
    {},                                         // the end
};
static_assert(sizeof kZones / sizeof kZones[0] == kLevelEnd + 1);
inline constexpr float kScalpelZoneBelowTop = 50;  // the cut starts this far below the guide's top

// Every step burst goes off here.
inline constexpr Vec2 kBurstAt{384, 412};

// The progress bar's frame: shown under the top edge, away above it.
inline constexpr Vec2 kProgressShown{384, 944};
inline constexpr Vec2 kProgressAway{384, 1104};

// The scene.
inline constexpr Vec2 kScreenCentre{384, 512};
inline constexpr Vec2 kWoundAt{378.11f, 408.26f};
inline constexpr Vec2 kCutGuideFromWound{5, 0};
inline constexpr Vec2 kStainAt{382, 378.22f};
inline constexpr Vec2 kBranchAt{317, 490};
inline constexpr Vec2 kBranchWoundAt{382, 378.22f};

// The retractor's pieces stand about the gap's centre, apart by the gap's offset.
inline constexpr Vec2 kGapCentre{414.96f, 284.42f};
inline constexpr int kGapIndices = 5;  // gap index 1 to 5
inline constexpr float kGapOffsets[kGapIndices] = {0, 31, 81, 131, 181};
inline constexpr int kGapOpen = 4;  // the third opening tap
inline constexpr int kGapHidesStaples = 2;
inline constexpr int kGapClosed = 1;

inline constexpr int kBloodSpots = 3;
inline constexpr Vec2 kBloodSpotsAt[kBloodSpots] = {{449.97f, 380}, {313.15f, 348.18f}, {430.05f, 480}};

inline constexpr int kStaples = 7;
inline constexpr Vec2 kStaplesAt[kStaples] = {{383.08f, 457.06f}, {391.08f, 427.06f}, {394, 398.1f},
                                              {388.05f, 369.14f}, {380.06f, 343.21f}, {374.11f, 319.43f},
                                              {370.11f, 296.31f}};

inline constexpr int kStitches = 19;
inline constexpr Vec2 kStitchesAt[kStitches] = {
    {386.11f, 565.82f}, {387.08f, 548.96f}, {387.08f, 532.96f}, {386, 515.89f},     {386, 497.95f},
    {386, 479.15f},     {386, 464.02f},     {386, 447.16f},     {385.03f, 430.09f}, {385.03f, 414.1f},
    {385.03f, 397.24f}, {384.05f, 379.3f},  {383.08f, 361.36f}, {382, 344.29f},     {381.03f, 324.4f},
    {381.03f, 306.25f}, {380.06f, 288.31f}, {381.03f, 269.51f}, {381.03f, 251.35f}};

inline constexpr int kArrows = 19;  // one per open spot, staple or stitch

// Step places.
inline constexpr Vec2 kInjectionArrowAt{499.01f, 310.42f};
inline constexpr Vec2 kPouringBottleAt{630.71f, 570.13f};
inline constexpr Vec2 kRubRingAt{388.05f, 391.19f};
inline constexpr Vec2 kCarefulCutAt{374.11f, 375.19f};
inline constexpr Vec2 kCarefulHintStart{390, 440.18f};
inline constexpr Vec2 kCarefulHintEnd{375.09f, 245.28f};
inline constexpr Vec2 kForcepsArrowAt{267.24f, 521.94f};
inline constexpr Vec2 kForcepsOverBranch{414.81f, 681.81f};
inline constexpr Vec2 kBranchInForceps{183.99f, 257.78f};  // in the forceps' own space
inline constexpr Vec2 kForcepsLiftedAt{372.06f, 502.06f};

// Hints that run until the step is done.
inline constexpr int kLongHint = 10000000;
inline constexpr int kCutHint = 1000000000;

}  // namespace stomach
