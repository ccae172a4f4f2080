// The lung level's numbers on the panel-tool design, for the level to bind
// to its members: its tools in the order the tray is built (and the chain
// tries them), its step table, and the rules of the chest-opening steps it
// shares with the heart and valve levels. What the lung does otherwise: its
// syringe and marker are children of the level layer (they do not ride with
// the tray, so they hide once their step's tray change starts), its slide-out
// takes 0.2 s, and only the keypad route answers the back key, from 1.5 s.
// Tray places are in the tray's space, body places in the body's.
#pragma once

#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/Stains.h"
#include "PanelTool/ToolRules.h"
#include "PanelTool/Transplant.h"
#include "PanelTool/TrayChange.h"

namespace lung {

using namespace panel_tool;
using engine::Vec2;

inline constexpr LevelRules kLevel{.traySlideOut = 0.2f,
                                   .keyListener = false,
                                   .closingVoiceOver = "THE LUNG TRANSPLANT IS DONE YOU DID A MARVELOUS JOB .mp3"};

inline constexpr Hint kToChest = dragHint(428, 112, 389, 507);
inline constexpr Hint kToLine = dragHint(428, 112, 389, 707);
inline constexpr Hint kToPlate = dragHint(472, 523, 442, 74);
inline constexpr Hint kFromPlate = dragHint(442, 74, 472, 523);

inline constexpr std::uint8_t kDark = 150;  // a tool's own picture tinted black marks its place
inline constexpr Vec2 kBottleOffer{403, 41};
inline constexpr Vec2 kBottleShadowOffer{448, 35};
inline constexpr Vec2 kCottonOffer{350, 44};
inline constexpr Vec2 kCottonShadowPark{455000, 3};
inline constexpr Vec2 kRemovedLungAt{479, 580};
inline constexpr PickUp kCottonUp{.hint = ringOnTarget(), .zoom = zoomTo(0.5f, 0.5f, 1.15f)};

// clang-format off
inline constexpr ToolRules kTools[] = {
    {.number = 1,
     .look = {.file = "InjectionOnBody1.png", .anchor = {1, 1}, .z = 10, .onLevel = true},
     .shadow = {.file = "InjectionOnBody1.png", .anchor = {1, 1}, .dark = kDark},
     .tray = {.offer = {504, 120}, .shadowOffer = {504, 110}, .park = Vec2{504000, 243}, .shadowPark = Vec2{468000, 25}},
     .pickAt = Space::Level,
     .up = {.peak = 1.25f, .rest = 1.18f, .tipX = 30, .tipY = 40, .hint = blinkAt(568, 674),
            .zoom = zoomTo(0.6f, 0.58f, 1.18f, -45)},
     .drag = {.tipLessHalfHeld = true},
     .back = {.zoom = zoomBackAbout(0.6f, 0.58f, true), .hint = replay(dragHint(450, 112, 568, 674))}},
    {.number = 3,
     .look = {.file = "Panel_Red_Bottal.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Bottal_Shadow.png"},
     .cap = {.file = "Panel_Bottal_Cap.png"},
     .liquid = {"RedLiquid.plist", "Panel_Red_Bottal_1.png"},
     .tray = {.offer = kBottleOffer, .shadowOffer = kBottleShadowOffer, .capOffer = Vec2{402, 180},
              .capPark = Vec2{398000, 230}},
     .up = {.toFinger = true, .trayZ = 1, .hint = blinkAt(444, 496, true), .cap = capTo(235, 0, 100)},
     .drag = {.tip = fromBody(0, 50)},
     .back = {.raisesHint = true, .capHeight = 250, .hint = replay(kToChest)}},
    {.number = 4,
     .look = {.file = "Cotton_scissor.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Cotton_Scissor_Shadow.png"},
     .soak = {"RedCottonLiquid.png", {70, 240}},
     .tray = {.offer = kCottonOffer, .shadowOffer = {380, 8}, .shadowPark = kCottonShadowPark},
     .up = kCottonUp,
     .drag = {.tip = fromBody(-35, 180)},
     .back = {.zoom = zoomBackAbout(0.5f, 0.5f), .hint = replay(kToChest)}},
    {.number = 5,
     .look = {.file = "Panel_Marker.png", .anchor = {1, 1}, .z = 10, .onLevel = true},
     .shadow = {.file = "Panel_Marker.png", .anchor = {1, 1}, .dark = kDark},
     .cap = {.file = "Panel_Marker_Cap.png", .z = -1},
     .tray = {.offer = {490, 120}, .shadowOffer = {490, 110}, .park = Vec2{480000, 305}, .shadowPark = Vec2{453000, 11},
              .capPark = Vec2{373000, 97}},
     .pickAt = Space::Level,
     .up = {.tipX = 0.2f, .tipY = 0.2f, .hint = hideHint()},
     .drag = {.tip = fromBody(-325, -80), .tipScale = 6},
     .back = {.arrows = Arrows::All, .hint = replay(kToChest)}},
    {.number = 6,
     .look = {.file = "Panel_Cutter_1.png", .anchor = {0.85f, 0.95f}},
     .shadow = {.file = "Panel_Cutter_1.png", .anchor = {0.85f, 0.95f}, .dark = kDark},
     .tray = {.offer = {485, 150}, .shadowOffer = {484, 140}, .park = Vec2{485000, 268}, .shadowPark = Vec2{484000, 12}},
     .pickAt = Space::Level,
     .drag = {.held = fromTouch(0, 90), .tip = fromBody(-100, 90)}},
    {.number = 7,
     .look = {.file = "P4_connector.png", .anchor = {0.5f, 0.1f}},
     .tray = {.offer = {381, 44}},
     .pickAt = Space::Level,
     .up = {.tipX = 1, .tipY = 1, .hint = blinkAt(445, 453)},
     .drag = {.tip = fromBody(0, 200)},
     .back = {.hint = replay(kToChest)}},
    {.number = 8,
     .look = {.file = "P8_Scissor.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "P8_Scissor.png", .anchor = {0.5f, 0}, .dark = kDark},
     .tray = {.offer = {384, 0}, .shadowOffer = {384, -10}, .park = Vec2{384000, 56}, .shadowPark = Vec2{409000, 2}},
     .pickAt = Space::Level,
     .up = {.hint = blinkAt(500, 580, true)},
     .drag = {.tip = fromBody(0, 230)},
     .back = {.raisesHint = true, .hint = replay(kToChest)}},
    // The diseased lung carried to the plate (tap mode 202 hands it over).
    {.number = 203,
     .look = {.file = "P8Panel_Tool1.png", .z = 5, .hidden = true},
     .tray = {.offer = kRemovedLungAt, .park = kRemovedLungAt},
     .pick = Pick::Never,
     .back = {.hidesAtHome = true, .arrows = Arrows::NewestInTray, .modeAfter = 202, .hint = replay(kToPlate)}},
    {.number = 9,
     .look = {.file = "P8Lung_R2.png", .anchor = {0.5f, 0}, .scale = 0.5f},
     .tray = {.offer = {390, 41}},
     .up = {.arrowFirst = Vec2{450, 635}, .peak = 1.2f, .rest = 1.18f, .hint = hideHint(),
            .zoom = zoomTo(0.5f, 0.6f, 1.18f)},
     .back = {.home = Vec2{403, 41}, .scale = 0.5f, .arrows = Arrows::Newest, .zoom = zoomBackAbout(0.5f, 0.6f),
              .hint = replay(kFromPlate)}},
    {.number = 10,
     .look = {.file = "P8Air_Pump1.png", .anchor = {0.2f, 0.2f}},
     .shadow = {.file = "P8Air_Pump1.png", .anchor = {0.2f, 0.2f}, .scale = 1.02f, .dark = kDark},
     .tray = {.offer = {300, 100}, .shadowOffer = {300, 100}, .park = Vec2{464000, 59}, .shadowPark = Vec2{464000, 59},
              .start = Vec2{228000, 114}},
     .pickAt = Space::Level,
     .up = {.hint = blinkAt(445, 453)},
     .back = {.unturns = true, .hint = replay(kToChest)}},
    {.number = 11,
     .look = {.file = "Stepler_Close.png", .anchor = {0, 0.9f}},
     .shadow = {.file = "Stepler_Close.png", .anchor = {0, 0.9f}, .dark = kDark},
     .tray = {.offer = {241, 130}, .shadowOffer = {241, 120}, .park = Vec2{241000, 238}, .shadowPark = Vec2{380000, 78}},
     .pickAt = Space::Level,
     .up = {.tipX = 8, .tipY = 0.1f, .hint = hideHint()},
     .drag = {.tip = fromBody(190, -130)},
     .back = {.arrows = Arrows::All, .hint = replay(kToChest)}},
    {.number = 12,
     .look = {.file = "Panel_Green_Bottal.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Bottal_Shadow.png"},
     .cap = {.file = "Panel_Bottal_Cap.png"},
     .liquid = {"GreenLiquid.plist", "Panel_Green_Bottal_1.png"},
     .tray = {.offer = kBottleOffer, .shadowOffer = kBottleShadowOffer, .capOffer = Vec2{400, 160},
              .capPark = Vec2{398000, 255}},
     .up = {.toFinger = true, .trayZ = 1, .hint = hideHint(), .cap = capTo(235, 75, 100)},
     .back = {.capHeight = 250, .hint = hideOnly()}},
    // Tried after the first three tap modes.
    {.number = 13,
     .look = {.file = "Cotton_scissor.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Cotton_Scissor_Shadow.png"},
     .soak = {"GreenCottonLiquid.png", {70, 250}},
     .tray = {.offer = kCottonOffer, .shadowOffer = {370, 7}, .shadowPark = kCottonShadowPark},
     .pick = Pick::AfterTaps,
     .up = kCottonUp,
     .drag = {.tip = fromBody(-25, 180)},
     .back = {.hidesRingFirst = true, .zoom = zoomBackAbout(0.5f, 0.5f), .hint = hideOnly()}},
};

// Step 1 is laid out by init; steps 8, 11 and 15 bring no tool. The level's
// extras: step 8 sets tap mode 202; step 9 hides the lifted lung; step 11 sets
// tap mode 205, opens the gate at once and brings the bar in; step 15 ends the level.
inline constexpr StepRules kSteps[] = {
    {2, {3}, "apply the iodine.mp3", kToChest},
    {3, {4}, "rub the iodine now.mp3", replay(kToChest)},
    {4, {5}, "MAKE A MARK .mp3", kToChest},
    {5, {6}, "lets make an incision.mp3", kToLine},
    {6, {7}, nullptr, kToChest},
    {7, {8}, "MAKE A CUT CAREFULLY .mp3", kToChest},
    {8, {}, "LET'S REMOVE THE DISCFUNCTION LUNG .mp3", kToPlate},
    {9, {9}, "PLACE THE NEW LUNG PROPERLY .mp3", kFromPlate},
    {10, {10}, "LET'S FILL THE AIR .mp3", kToChest},
    {11, {}, "close them up properly  and you are done.mp3", blinkHint(636, 313)},
    {12, {11}, "STITCH IT PROPERLY .mp3", kToChest},
    {13, {12}, "APPLY SOME GEL .mp3", kToChest},
    {14, {13}, "USE SOME COTTON .mp3", kToChest},
    {15, {}, nullptr, {}},  // the closing voice-over comes with the level's end
};
// clang-format on

inline constexpr InjectionRules kInjection{.jumpSeconds = 0,
                                           .siteShowsAfter = 0,
                                           .siteShowsUsed = false,
                                           .comesBackFrom = Vec2{776, 700},
                                           .shadowAfter = 1.5f,
                                           .hidesAfterChange = true};
inline constexpr PourRules kIodinePour{.byTip = true};
inline constexpr PourRules kGelPour{.nextStep = 14, .stainSize = 0.6f, .trayWait = 0, .raisesHint = false};
inline constexpr RubRules kIodineRub{};
inline constexpr RubRules kGelRub{.nextStep = 15, .burstAfter = 0.5f};
inline constexpr MarkingRules kMarking{.hidesAfterChange = true, .capBack = capTo(373, 97, 150)};
inline constexpr IncisionRules kIncision{.waitsBeside = {120, 10}, .restsLower = 214, .trayHint = replay(kToLine)};
inline constexpr RetractorRules kRetractor{.tapHere = {496, 305},
                                           .coverLook = "P8chest_hole%d.png",
                                           .bodyLook = "P8_Connecter%d.png",
                                           .movesHint = true,
                                           .nextTaps = {{{512, 305}, {558, 308}, {636, 313}}},
                                           .barIn = {377, 950}};
inline constexpr PinRules kStapling{.closesGate = true};
// The open pair shows where it stands; the tray's flies 120 below it, turning.
inline constexpr ScissorRules kScissors{.snipAt = {500, 500}, .flyBelow = 120, .flyTurn = 35};

}  // namespace lung
