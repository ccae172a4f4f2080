// The heart level's numbers on the panel-tool design: its tools in the order
// the tray is built (and the touch-down chain tries them), its step table,
// and the rules of the chest-opening steps it shares with the lung and valve
// levels. Tray places are in the tray's space, body places in the body's.
#pragma once

#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/Stains.h"
#include "PanelTool/ToolRules.h"
#include "PanelTool/Transplant.h"
#include "PanelTool/TrayChange.h"

namespace heart {

using namespace panel_tool;
using engine::Vec2;

inline constexpr LevelRules kLevel{.closingVoiceOver = "THE HEART SURGERY IS DONE YOU DONE A FANTASTIC JOB .mp3"};

inline constexpr Hint kToChest = dragHint(428, 112, 389, 507);
inline constexpr Hint kToLine = dragHint(428, 112, 389, 730);
inline constexpr Hint kToPlate = dragHint(472, 523, 442, 74);
inline constexpr Hint kFromPlate = dragHint(442, 74, 472, 523);

// The two bottles and the two cottons share their places in the tray.
inline constexpr Tray kBottleTray{.offer = {403, 41}, .shadowOffer = {448, 35}, .capOffer = Vec2{398, 255}};
inline constexpr PickUp kBottleUp{.toFinger = true, .trayZ = 1, .hint = blinkAt(444, 496, true), .cap = capTo(235, 75, 100)};
inline constexpr Release kBottleBack{.raisesHint = true, .capHeight = 250, .hint = replay(kToChest)};
inline constexpr PickUp kCottonUp{.hint = ringOnTarget(), .zoom = zoomTo(0.5f, 0.5f, 1.15f)};
inline constexpr Vec2 kCottonOffer{350, 70};
inline constexpr Vec2 kSoakAt{95, 220};  // the soaked tip on the cotton
inline constexpr Vec2 kLiftedAt{403, 619};  // where the old heart is lifted from, and falls back to

// clang-format off
inline constexpr ToolRules kTools[] = {
    {.number = 1,
     .look = {.file = "InjectionOnBody1.png", .anchor = {1, 1}},
     .shadow = {.file = "Panrl_Injuction_Shadow.png"},
     .tray = {.offer = {504, 100}, .shadowOffer = {468, 25}},
     .pickAt = Space::Level,
     .up = {.peak = 1.25f, .rest = 1.18f, .tipX = 30, .tipY = 40, .hint = blinkAt(568, 674),
            .zoom = zoomTo(0.6f, 0.58f, 1.18f, -45)},
     .drag = {.tipLessHalfHeld = true},
     .back = {.zoom = zoomBackAbout(0.6f, 0.58f, true), .tipX = 1, .tipY = 1, .hint = replay(dragHint(450, 112, 568, 674))}},
    {.number = 3,
     .look = {.file = "Panel_Red_Bottal.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Bottal_Shadow.png"},
     .cap = {.file = "Panel_Bottal_Cap1.png"},
     .liquid = {"RedLiquid.plist", "Panel_Red_Bottal_1.png"},
     .tray = kBottleTray,
     .up = kBottleUp,
     .drag = {.tip = fromTouch()},
     .back = kBottleBack},
    {.number = 4,
     .look = {.file = "Cotton_scissor.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Cotton_Scissor_Shadow.png"},
     .soak = {"RedCottonLiquid1.png", kSoakAt},
     .tray = {.offer = kCottonOffer, .shadowOffer = {385, 0}},
     .up = kCottonUp,
     .drag = {.tip = fromTouch(-35, 200)},
     .back = {.zoom = zoomBackAbout(0.5f, 0.5f), .hint = replay(kToChest)}},
    {.number = 5,
     .look = {.file = "Panel_Marker.png", .anchor = {1, 1}},
     .shadow = {.file = "Panel_Marker.png", .anchor = {1, 1}, .dark = 100},
     .tray = {.offer = {480, 105}, .shadowOffer = {480, 95}},
     .pickAt = Space::Level,
     .up = {.tipX = 0.2f, .tipY = 0.2f, .hint = hideHint()},
     .drag = {.tip = fromTouch(-330, -50)},
     .back = {.arrows = Arrows::All, .hint = replay(kToLine)}},
    {.number = 6,
     .look = {.file = "Use_Cutter_10.png", .anchor = {0.85f, 0.95f}},
     .shadow = {.file = "Panel_Cutter_Shadow.png"},
     .tray = {.offer = {485, 268}, .shadowOffer = {484, 12}},
     .up = {.tipX = 0.5f, .tipY = 0.5f},
     .drag = {.tip = fromBody(-110, -200)}},
    {.number = 7,
     .look = {.file = "P6_conector.png", .anchor = {0.5f, 0.1f}},
     .tray = {.offer = {381, 44}},
     .up = {.tipX = 1, .tipY = 1, .hint = blinkAt(445, 453)},
     .drag = {.tip = fromBody(0, 200)},
     .back = {.hint = replay(kToChest)}},
    {.number = 8,
     .look = {.file = "Panel_Scissor.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Scissor_Shadow.png"},
     .tray = {.offer = {384, 46}, .shadowOffer = {409, 2}},
     .up = {.hint = blinkAt(400, 674, true)},
     .drag = {.tip = fromBody(-50, 230)},
     .back = {.raisesHint = true, .hint = replay(kToChest)}},
    // The old heart carried to the plate (tap mode 202 hands it over).
    {.number = 203,
     .look = {.file = "Heart2.png", .z = 5, .hidden = true},
     .tray = {.offer = kLiftedAt, .park = kLiftedAt, .start = Vec2{384, 512}},
     .pick = Pick::Never,
     .back = {.hidesAtHome = true, .arrows = Arrows::NewestInTray, .modeAfter = 202, .hint = replay(kToPlate)}},
    {.number = 9,
     .look = {.file = "Heart1.png", .anchor = {0.5f, 0}, .scale = 0.5f},
     .tray = {.offer = {390, -241}},
     .up = {.arrowFirst = Vec2{389, 596}, .toFinger = true, .peak = 1.2f, .rest = 1.18f, .hint = hideHint(),
            .zoom = zoomTo(0.5f, 0.6f, 1.18f)},
     .drag = {.held = fromTouch(0, -500)},
     .back = {.home = Vec2{403, -241}, .scale = 0.5f, .arrows = Arrows::Newest, .zoom = zoomBackAbout(0.5f, 0.6f),
              .hint = replay(kFromPlate)}},
    // The paddles stay low on the chest; the test follows the finger.
    {.number = 10,
     .look = {.file = "P5_Electric_Tool_L.png"},
     .partner = {.file = "P5_Electric_Tool_R.png", .anchor = {0.3f, 0.5f}},
     .tray = {.offer = {464, 59}},
     .up = {.hint = blinkAt(445, 453)},
     .drag = {.heldMaxY = 340.0f},
     .back = {.hint = replay(kToChest)}},
    {.number = 11,
     .look = {.file = "Stepler_Close.png", .anchor = {0, 0.9f}},
     .shadow = {.file = "Panel_Stepler_Shadow.png", .anchor = {0, 0.9f}, .dark = 100},
     .tray = {.offer = {241, 138}, .shadowOffer = {241, 138}},
     .pickAt = Space::Level,
     .refusedWhileBusy = true,
     .up = {.tipX = 8, .hint = hideHint()},
     .drag = {.tip = fromBody(150, -100)},
     .back = {.arrows = Arrows::All, .hint = replay(kToChest)}},
    {.number = 12,
     .look = {.file = "Panel_Green_Bottal.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Bottal_Shadow.png"},
     .cap = {.file = "Panel_Bottal_Cap1.png"},
     .liquid = {"GreenLiquid.plist", "Panel_Green_Bottal_1.png"},
     .tray = kBottleTray,
     .up = kBottleUp,
     .back = kBottleBack},
    // Tried after the tap modes.
    {.number = 13,
     .look = {.file = "Cotton_scissor.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Cotton_Scissor_Shadow.png"},
     .soak = {"GreenCottonLiquid1.png", kSoakAt},
     .tray = {.offer = kCottonOffer, .shadowOffer = {455, 3}},
     .pick = Pick::AfterTaps,
     .up = kCottonUp,
     .drag = {.tip = fromBody(-35, 80)},
     .back = {.hidesRingFirst = true, .zoom = zoomBackAbout(0.5f, 0.5f), .hint = replay(kToChest)}},
};

// Step 1 is laid out by init; steps 8, 11 and 15 bring no tool.
inline constexpr StepRules kSteps[] = {
    {2, {3}, "apply the iodine.mp3", kToChest},
    {3, {4}, "rub the iodine now.mp3", replay(kToChest)},
    {4, {5}, "MAKE A MARK .mp3", kToLine},
    {5, {6}, "lets make an incision.mp3", kToLine},
    {6, {7}, nullptr, kToChest},
    {7, {8}, "MAKE A CUT CAREFULLY TO PULL THE HEART OUT .mp3", kToChest},
    {8, {}, nullptr, kToPlate},
    {9, {9}, "PLACE THE NEW HEART .mp3", kFromPlate},
    {10, {10}, "NOW LET'S CHECK IF THE HEART FUNCTIONING WELL.mp3", kToChest},
    {11, {}, "close them up properly  and you are done.mp3", blinkHint(601, 393)},
    {12, {11}, nullptr, kToChest},
    {13, {12}, "APPLY SOME GEL .mp3", kToChest},
    {14, {13}, "USE SOME COTTON .mp3", kToChest},
    {15, {}, nullptr, {}},  // the closing voice-over comes with the level's end
};
// clang-format on

inline constexpr InjectionRules kInjection{};
inline constexpr PourRules kIodinePour{};
inline constexpr PourRules kGelPour{.nextStep = 14, .stainSize = 0.6f, .trayWait = 0};
inline constexpr RubRules kIodineRub{};
inline constexpr RubRules kGelRub{.nextStep = 15, .burstAfter = 0.5f};
inline constexpr MarkingRules kMarking{};
inline constexpr IncisionRules kIncision{.trayHint = replay(kToLine)};
inline constexpr RetractorRules kRetractor{};
inline constexpr PinRules kStapling{};
// The open pair shows turned above the heart and the tray's flies to the snip.
inline constexpr ScissorRules kScissors{.snipAt = {409, 685}, .openAt = Vec2{370, 840}, .openTurn = -120, .flyTo = Vec2{409, 685}};

}  // namespace heart
