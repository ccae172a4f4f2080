// The shoulder level's numbers: its fifteen tray tools, the step zones, the
// scene's fixed places and the tables the steps walk (cut pins, marker dots,
// the claw's hooks, the plate's holes and the screw drill's stands). All
// places are design units in the space of the node's parent.
#pragma once

#include "DragTool/ToolTable.h"
#include "engine/core/Geometry.h"

namespace shoulder {

using drag_tool::Cap;
using drag_tool::followIn;
using engine::Vec2;

enum Tool {
    kInjection = 1,
    kBottle = 2,
    kCotton = 3,
    kMarker = 4,
    kCutter = 5,
    kClaw = 6,
    kCuttingDrill = 7,
    kPlate = 8,
    kFirstScrew = 9,  // the five screws are 9 to 13
    kLastScrew = 13,
    kScrewDrill = 14,
    kNeedle = 15,
};
inline constexpr int kTrayTools = 15;
inline constexpr int kNoTool = 0;     // setPanelTool: the tray dips and brings nothing
inline constexpr int kLevelEnd = 16;  // setPanelTool: the operation is over
inline constexpr int kScrews = 5;

// Every drag hint ends on the shoulder.
inline constexpr Vec2 kHintEnd{349.15f, 598.88f};

// By tool number; row 0 is no tool. Grips and tips are the offsets of the
// drag followers, in the tool picture's width and height.
inline constexpr drag_tool::ToolDef kScrewRow{.image = "P7_scru.png",
                                              .anchor = {0.5f, 0.2f},
                                              .shadow = "P7_scru_Shadow.png",
                                              .shadowAnchor = {0.5f, 0.4f},
                                              .grip = {{0, 0, 0}, {0, 0, 0.5f}},
                                              .follows = followIn({0}),
                                              .tip = {{0, 0, 0}, {60, 0, 0}},
                                              .hintEnd = kHintEnd};
inline constexpr drag_tool::ToolDef kTools[] = {
    {},
    {.image = "InjectionOnBody1.png",
     .shadow = "Panrl_Injuction_Shadow.png",
     .shadowOffset = {40, 0},
     .grip = {{0, -0.5f, 0}, {100, 0, -1}},
     .follows = followIn({0}),
     .tip = {{0, -1, 0}, {90, 0, -1}},
     .hintEnd = kHintEnd},
    {.image = "Panel_Red_Bottal.png",
     .shadow = "Panel_Bottal_Shadow.png",
     .shadowOffset = {45, 30},
     .cap = Cap::Bottle,
     .capImage = "Panel_Bottal_Cap.png",
     .capRest = {385.08f, 175.4f},
     .label = "Panel_Red_Bottal_1.png",
     .follows = followIn({0}),
     .hintEnd = kHintEnd},
    {.image = "Cotton_scissor.png",
     .shadow = "Panel_Cotton_Scissor_Shadow.png",
     .shadowOffset = {30, 30},
     .cap = Cap::Tip,
     .capImage = "P7_Blood.png",
     .follows = followIn({0}),
     .tip = {{-50, 0, 0}, {-50, 0, 1}},
     .hintEnd = kHintEnd},
    // The marker's shadow is its own picture, tinted black by CreatePanel.
    {.image = "Panel_Marker.png",
     .shadow = "Panel_Marker.png",
     .shadowOffset = {10, 80},
     .cap = Cap::Bottle,
     .capImage = "Panel_Marker_Cap.png",
     .capRest = {270.07f, -85.77f},
     .capThrow = {-150, 0},
     .capThrowTurn = 40,
     .capJumpHeight = 100,
     .grip = {{0, 0, 0}, {0, 0, -0.5f}},
     .follows = followIn({0}),
     .tip = {{0, -0.5f, 0}, {30, 0, -0.5f}},
     .hintEnd = kHintEnd},
    {.image = "Panel_Cutter_1.png",
     .shadow = "Panel_Cutter_Shadow.png",
     .shadowOffset = {50, 0},
     .grip = {{0, 0, 0}, {0, 0, -0.5f}},
     .follows = followIn({0, 1}),
     .tip = {{0, -0.5f, 0}, {100, 0, -0.5f}},
     .hintEnd = kHintEnd},
    {.image = "P4_connector.png",
     .shadow = "P4_connector_Shadow.png",
     .shadowAnchor = {0.5f, 0.03f},
     .grip = {{120, -0.5f, 0}, {-80, 0, 0}},
     .follows = followIn({0}),
     .hintEnd = kHintEnd},
    {.image = "P7_Drill_1.png",
     .anchor = {0.5f, 0.2f},
     .shadow = "P4_metal_bone_shadow.png",
     .shadowOffset = {50, 0},
     .shadowAnchor = {0.5f, 0.4f},
     .shadowScale = 2,
     .scale = {-1, 1},
     .grip = {{0, 1 / 3.0f, 0}, {0, 0, 0}},
     .follows = followIn({0}),
     .tip = {{0, 1 / 1.5f, 0}, {150, 0, -0.5f}},
     .hintEnd = kHintEnd},
    // The plate shows no shadow.
    {.image = "P7_plate.png",
     .shadow = "Panel_Plucker_Shadow.png",
     .shadowScale = 0,
     .grip = {{0, 0, 0}, {0, 0, 0.5f}},
     .follows = followIn({0}),
     .tip = {{0, 0, 0}, {20, 0, 0.5f}},
     .hintEnd = kHintEnd},
    kScrewRow,
    kScrewRow,
    kScrewRow,
    kScrewRow,
    kScrewRow,
    {.image = "P7_Drill1.png",
     .anchor = {0.5f, 0.2f},
     .shadow = "P4_metal_bone_shadow.png",
     .shadowAnchor = {0.5f, 0.4f},
     .shadowScale = 2,
     .scale = {-1, 1},
     .follows = followIn({0}),
     .tip = {{144, 0, 0}, {160, 0, 0}},
     .hintEnd = kHintEnd},
    {.image = "P7_Neddle.png",
     .anchor = {0.5f, 0.5f},
     .shadow = "needle_Shadow.png",
     .shadowAnchor = {0.5f, 0.12f},
     .grip = {{0, 0, 0}, {0, 0, 0.5f}},
     .follows = followIn({0}),
     .tip = {{-25, 0.5f, 0}, {-150, 0, 1}},
     .hintEnd = kHintEnd},
};
static_assert(sizeof kTools / sizeof kTools[0] == kTrayTools + 1);

// What a pick says, by tool number: its once-only voice-over and the tap
// sound, the screws' and the screw drill's with the tap first.
struct PickCue {
    int voice = 0;
    const char* file = nullptr;
    bool tapFirst = false;
};
inline constexpr PickCue kScrewCue{9, "PLACE THE SCREW.mp3", true};
inline constexpr PickCue kPickCues[] = {
    {},
    {1, "USE AN INJECTION .mp3"},
    {2, "apply the iodine.mp3"},
    {3, "USE THE COTON .mp3"},
    {4, "MAKE A MARK .mp3"},
    {5, "MAKE A CUT .mp3"},
    {6, "WIDEN THE GAP .mp3"},
    {7, "CUT THE INFECTED PART .mp3"},
    {8, "LET'S PUT A PLATE ON .mp3"},
    kScrewCue, kScrewCue, kScrewCue, kScrewCue, kScrewCue,
    {10, "TIGHTEN THEM PROPERLY .mp3", true},
    {11, "IT'S STITCHING TIMIE .mp3"},
};
static_assert(sizeof kPickCues / sizeof kPickCues[0] == kTrayTools + 1);

// The step zone setPanelTool sets for each number (0 to 16); a zone without
// a place keeps where the step before left it.
struct Zone {
    float scale = 1;
    bool placed = false;
    Vec2 at{};
};
inline constexpr Vec2 kStainAt{334.13f, 627.84f};
inline constexpr Vec2 kFirstDotAt{168.47f, 669.77f};
inline constexpr Vec2 kBoneZone{403.07f, 650.75f};
inline constexpr Zone kZones[] = {
    {},                                 // 0: nothing comes
    {5, true, {437.98f, 630.87f}},      // injection
    {20, true, kStainAt},               // red bottle
    {20, true, kStainAt},               // cotton
    {},                                 // marker: the dots are the targets
    {10, true, kFirstDotAt},            // cutter: the cut starts at the first dot
    {10, true, {504.87f, 358.34f}},     // claw
    {10, true, kBoneZone},              // cutting drill
    {10, true, kBoneZone},              // plate
    {10}, {10}, {10}, {10}, {10},       // screws: the arrows over the holes show where
    {},                                 // screw drill: the screws are the targets
    {},                                 // needle: the pins are the targets
    {},                                 // the end
};
static_assert(sizeof kZones / sizeof kZones[0] == kLevelEnd + 1);

// Every step burst of ToolComplete fires here, and the wound's when it is open.
inline constexpr Vec2 kBurstAt{437, 631.73f};

// The scene.
inline constexpr Vec2 kScreenCentre{384, 512};
inline constexpr Vec2 kProgressAway{384, 1104};  // 80 above the top edge
inline constexpr Vec2 kProgressShown{384, 944};
inline constexpr Vec2 kWoundAt{345.15f, 629.79f};
inline constexpr Vec2 kCrackedBoneAt{401.99f, 662.64f};
inline constexpr Vec2 kClawPartsAt[3] = {{403, 495}, {416, 533}, {416, 629}};
inline constexpr Vec2 kClawArrow{331.1f, 651.83f};   // where the claw's first pick points
inline constexpr Vec2 kClawTapAt{367.09f, 180.49f};  // the claw's unseen tap area on the body
inline constexpr Vec2 kClawTapHand{594.67f, 348.18f};
inline constexpr Vec2 kClawClosedAt{343.1f, 489.96f};
inline constexpr Vec2 kPouredBottleAt{620.71f, 800.13f};
inline constexpr Vec2 kCuttingDrillAt{100, 730.66f};
inline constexpr Vec2 kCuttingDrillStroke[2] = {{280.47f, 750}, {250.48f, 750}};
inline constexpr Vec2 kPlateAt{392.05f, 615.74f};
inline constexpr Vec2 kBoneInTray{180, -20};  // from the tray point
inline constexpr Vec2 kTraySunk{384, -600};

// The cut: entry k is the percentage towards which hit k + 1 runs the line.
inline constexpr int kPins = 14;
inline constexpr float kCutPercents[kPins] = {27, 31, 34, 37, 40, 44, 47, 50, 53, 57, 60, 63, 66, 70};
inline constexpr Vec2 kStitchPins[kPins] = {
    {181.44f, 665.66f}, {203.37f, 665.66f}, {228.34f, 664.8f},  {251.35f, 663.72f}, {274.26f, 663.72f},
    {298.25f, 662.64f}, {322.13f, 661.77f}, {346.12f, 660.69f}, {373.03f, 659.83f}, {397.02f, 660.69f},
    {421.01f, 659.83f}, {442.95f, 658.75f}, {466.94f, 661.77f}, {488.87f, 662.64f}};

inline constexpr int kDots = 5;
inline constexpr Vec2 kMarkDots[kDots] = {
    kFirstDotAt, {233.31f, 664.8f}, {299.22f, 661.77f}, {363.09f, 660.69f}, {430.95f, 662.64f}};

// The claw's two moving hooks, by claw count 1 to 5 (entry count - 1).
inline constexpr int kClawCounts = 5;
inline constexpr Vec2 kClawPointsA[kClawCounts] = {
    {430.95f, 526.05f}, {430.95f, 539.02f}, {431.93f, 560.84f}, {431.93f, 584.83f}, {431.93f, 602.77f}};
inline constexpr Vec2 kClawPointsB[kClawCounts] = {
    {431.93f, 629}, {431.93f, 619}, {430.95f, 590}, {431.93f, 560}, {429.98f, 530}};

// Per plate hole k: the screw head's start, the hole, where the screw arrows
// stand, where the zone seats a screw, the screw drill's stand (in the tray
// layer) and the tightened head.
struct Hole {
    Vec2 headStart;
    Vec2 hole;
    Vec2 hint;
    Vec2 seat;
    Vec2 drillStand;
    Vec2 head;
};
inline constexpr Hole kHoles[kScrews] = {
    {{326, 651}, {356, 666}, {324.19f, 647.73f}, {314.19f, 647.73f}, {144.48f, 853.55f}, {318, 640}},
    {{384, 511}, {392, 674}, {360.06f, 656.8f}, {350.06f, 656.8f}, {180.46f, 863.49f}, {352, 648}},
    {{394, 622}, {427, 682}, {393.02f, 663.72f}, {383.02f, 663.72f}, {213.42f, 869.55f}, {386, 656}},
    {{424, 673}, {461, 692}, {425.98f, 674.74f}, {415.98f, 674.74f}, {245.3f, 881.43f}, {419, 666}},
    {{461, 683}, {494, 700}, {457.97f, 681.66f}, {447.97f, 681.66f}, {278.26f, 888.35f}, {452, 672}},
};
inline constexpr Vec2 kScrewFromHole{-30, -30};      // a seated screw stands this far from its hole
inline constexpr Vec2 kScrewArrowFromHint{-10, -5};  // the screws' arrows
inline constexpr Vec2 kDrillArrowFromHint{-16, 20};  // the screw drill's arrows
inline constexpr Vec2 kDrillFromStand{7, -20};

}  // namespace shoulder
