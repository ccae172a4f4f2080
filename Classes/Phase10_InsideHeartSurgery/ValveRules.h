// The valve level's numbers on the panel-tool design, for the level to bind
// to its members: its tools in the order the tray is built (and the chain
// tries them), its step table, and the rules of the chest-opening steps it
// shares with the heart and lung levels. What the valve does otherwise: the
// knife comes twice (step 5 before and after the chest is open, which its
// step extra tells apart), the forceps' tray picture is a sprite of its own
// that the pick-up test uses and the held forceps replace, and the heart's
// cut after the knife's tap walks by itself. Tray places are in the tray's
// space, body places in the body's.
#pragma once

#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/Stains.h"
#include "PanelTool/ToolRules.h"
#include "PanelTool/TrayChange.h"

#include <iterator>

namespace valve {

using namespace panel_tool;
using engine::Vec2;

inline constexpr LevelRules kLevel{.closingVoiceOver =
                                       "THE VALVE REPLACEMENT SURGERY IS DONE YOU DID A FANTASTIC JOB .mp3"};

inline constexpr Hint kToChest = dragHint(428, 112, 389, 507);
inline constexpr Hint kToLine = dragHint(428, 112, 389, 707);
inline constexpr Hint kSideToChest = dragHint(350, 112, 389, 507);
inline constexpr Hint kToValve = dragHint(350, 112, 389, 475);
inline constexpr Hint kToClip = dragHint(350, 112, 400, 300);

inline constexpr std::uint8_t kDark = 150;  // a tool's own picture tinted black marks its place

// clang-format off
inline constexpr ToolRules kTools[] = {
    {.number = 1,
     .look = {.file = "InjectionOnBody1.png", .anchor = {1, 1}},
     .shadow = {.file = "InjectionOnBody1.png", .anchor = {1, 1}, .dark = kDark},
     .tray = {.offer = {504, 120}, .shadowOffer = {504, 110}, .park = Vec2{504000, 243}, .shadowPark = Vec2{468000, 25}},
     .pickAt = Space::Level,
     // The blink stands 100 below the unzoomed hints' end, where the zoomed site shows.
     .up = {.peak = 1.25f, .rest = 1.18f, .tipX = 30, .tipY = 40, .hint = blinkAt(568, 574),
            .zoom = zoomTo(0.6f, 0.58f, 1.18f, -45)},
     .drag = {.tipLessHalfHeld = true},
     .back = {.zoom = zoomBackAbout(0.6f, 0.58f, true), .hint = replay(dragHint(450, 112, 568, 674))}},
    {.number = 3,
     .look = {.file = "Panel_Red_Bottal.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Bottal_Shadow.png"},
     .cap = {.file = "Panel_Bottal_Cap.png"},
     .liquid = {"RedLiquid.plist", "Panel_Red_Bottal_1.png"},
     .tray = {.offer = {403, 41}, .shadowOffer = {448, 35}, .capOffer = Vec2{402, 180}, .capPark = Vec2{398000, 255}},
     .up = {.toFinger = true, .trayZ = 1, .hint = blinkAt(444, 496, true), .cap = capTo(235, 0, 100)},
     .back = {.raisesHint = true, .capHeight = 250, .hint = replay(kToChest)}},
    {.number = 4,
     .look = {.file = "Cotton_scissor.png", .anchor = {0.5f, 0}},
     .shadow = {.file = "Panel_Cotton_Scissor_Shadow.png"},
     .soak = {"RedCottonLiquid.png", {70, 240}},
     .tray = {.offer = {350, 44}, .shadowOffer = {380, 8}, .shadowPark = Vec2{455000, 3}},
     .up = {.hint = ringOnTarget(), .zoom = zoomTo(0.5f, 0.5f, 1.15f)},
     .drag = {.tip = fromBody(0, 170)},
     .back = {.zoom = zoomBackAbout(0.5f, 0.5f), .hint = replay(kToChest)}},
    {.number = 5,
     .look = {.file = "Panel_Marker.png", .anchor = {1, 1}},
     .shadow = {.file = "Panel_Marker.png", .anchor = {1, 1}, .dark = kDark},
     .cap = {.file = "Panel_Marker_Cap.png", .z = -4},
     .tray = {.offer = {490, 120}, .shadowOffer = {490, 110}, .park = Vec2{480000, 305}, .shadowPark = Vec2{453000, 11},
              .capPark = Vec2{373000, 97}},
     .pickAt = Space::Level,
     .up = {.tipX = 0.2f, .tipY = 0.2f, .hint = hideHint()},
     .drag = {.tip = fromBody(-325, -80), .tipScale = 6},
     .back = {.arrows = Arrows::All, .hint = replay(kToChest)}},
    // Its tip follows the level's point, not the body's.
    {.number = 6,
     .look = {.file = "Panel_Cutter_1.png", .anchor = {0.85f, 0.95f}},
     .shadow = {.file = "Panel_Cutter_1.png", .anchor = {0.85f, 0.95f}, .dark = kDark},
     .tray = {.offer = {485, 150}, .shadowOffer = {484, 140}, .park = Vec2{485000, 268}, .shadowPark = Vec2{484000, 12}},
     .pickAt = Space::Level,
     // Its hint is the knife's own: the line, the heart, or none once the look is chosen.
     .up = {.tipX = 0.5f, .tipY = 0.5f, .hint = hideHint()},
     .drag = {.held = fromTouch(0, 90), .tip = fromTouch(-100, 90)}},
    {.number = 7,
     .look = {.file = "P4_connector.png", .anchor = {0.5f, 0.1f}},
     .tray = {.offer = {381, 44}},
     .pickAt = Space::Level,
     .up = {.tipX = 1, .tipY = 1, .hint = blinkAt(445, 453)},
     .drag = {.tip = fromBody(0, 200)},
     .back = {.hint = replay(kSideToChest)}},
    // The clip does not pulse; a released clip rests left of and above its offer.
    {.number = 8,
     .look = {.file = "P10Chipiyo1.png", .anchor = {0.7f, 0.1f}},
     .shadow = {.file = "p10Chipyoshadow.png"},
     .tray = {.offer = {384, 56}, .shadowOffer = {409, 2}},
     .pickAt = Space::Level,
     .up = {.pulses = false, .tipX = 15, .tipY = 15, .hint = blinkAt(445, 453, true)},
     .drag = {.tip = fromBody(0, 200)},
     .back = {.home = Vec2{358, 77}, .raisesHint = true, .tipX = 1, .tipY = 1, .hint = replay(kToClip)}},
    // The held forceps; the level's own tray picture of them is the pick-up's box,
    // and the placement phase moves the tip to (-140, 180) itself.
    {.number = 9,
     .look = {.file = "P10Scissoropen.png", .anchor = {0.5f, 0}, .hidden = true},
     .shadow = {.file = "p10scissorshadow.png"},
     .tray = {.offer = {397, 51}, .shadowOffer = {391, 120}},
     .up = {.hint = hideHint(), .arrow = Vec2{381, 549}},
     .drag = {.tip = fromBody(60, 210)}},
    {.number = 10,
     .look = {.file = "P10Swissopen.png", .anchor = {0.3f, 0}},
     .shadow = {.file = "P10Swissopen.png", .anchor = {0.3f, 0}, .dark = kDark},
     .tray = {.offer = {384, 48}, .shadowOffer = {384, 48}, .park = Vec2{409000, 48}, .shadowPark = Vec2{453000, 338}},
     .up = {.hint = hideHint(), .arrow = Vec2{381, 530}},
     .drag = {.tip = fromBody(65, 150)},
     .back = {.unturns = true, .arrows = Arrows::Newest, .hint = replay(kToValve)}},
    // Mended: the finished stapler flies home with the gate open, and is not picked again on its way.
    {.number = 11,
     .look = {.file = "Stepler_Close.png", .anchor = {0, 0.9f}},
     .shadow = {.file = "Stepler_Close.png", .anchor = {0, 0.9f}, .dark = kDark},
     .tray = {.offer = {241, 120}, .shadowOffer = {241, 110}, .park = Vec2{241000, 238}, .shadowPark = Vec2{380000, 78}},
     .pickAt = Space::Level,
     .refusedWhileBusy = true,
     .up = {.tipX = 8, .hint = hideHint()},
     .drag = {.tip = fromBody(190, -130)},
     .back = {.arrows = Arrows::All, .hint = replay(kToChest)}},
    // Tried after the clip's opening taps.
    {.number = 17,
     .look = {.file = "Ph2_Move_needle.png", .anchor = {0.5f, 0.1f}},
     .tray = {.offer = {384, 10}},
     .pick = Pick::AfterTaps,
     .pickAt = Space::Level,
     .up = {.tipX = 1, .tipY = 0.1f, .hint = hideHint()},
     .drag = {.tip = fromBody(115, 0)},
     .back = {.arrows = Arrows::All, .tipX = 0.5f, .tipY = 0.5f, .hint = replay(kToChest)}},
};

// Step 1 is laid out by init. The player meets them in the order 2, 3, 4,
// 5, 6, 5, 7, 9, 10, 14, 15, 16, 11, 12, 13. The level's extras: step 5's
// voice-over and hint (by whether the chest is open); step 9 shows the
// forceps' tray picture; step 10 shows the forceps holding the new valve at
// (460, 70) instead; step 11 sets tap mode 205, opens the gate at once and
// brings the bar in; step 15 sets tap mode 215; step 16 empties the hand;
// step 13 ends the level.
inline constexpr StepRules kSteps[] = {
    {2, {3}, "apply the iodine.mp3", kToChest},
    {3, {4}, "rub the iodine now.mp3", kToChest},
    {4, {5}, "MAKE A MARK .mp3", kToChest},
    {5, {6}, nullptr, {}},
    {6, {7}, nullptr, kSideToChest},
    {7, {8}, "OPEN THE GAPS VERY CAREFULLY.mp3", kToClip},
    {9, {9}, "REMOVE THE UNWANTED PART.mp3", replay(kToValve)},
    {10, {9}, "PLACE THE NEW PART .mp3", replay(kToValve)},
    {11, {}, "close them up properly  and you are done.mp3", blinkHint(601, 393)},
    {12, {11}, nullptr, kToChest},
    {13, {}, nullptr, {}},  // the closing voice-over comes with the level's end
    {14, {10}, nullptr, replay(kToValve)},
    {15, {}, "NOW CLOSE THE AREA .mp3", blinkHint(500, 250)},
    {16, {17}, "STITCH IT UP .mp3", replay(kToChest)},
};
// clang-format on

// The body's targets: the six dotted segments (their bottom centres), the
// eight staples and the eleven stitches (the last two on the first two).
inline constexpr Vec2 kMarkSegments[] = {{378, 743}, {378, 659}, {378, 574}, {378, 492}, {378, 407}, {378, 323}};
inline constexpr Vec2 kStaplePins[] = {{384, 743}, {388, 680}, {385, 622}, {384, 570},
                                       {378, 525}, {377, 482}, {376, 439}, {376, 393}};
inline constexpr Vec2 kStitchPins[] = {{344, 544}, {348, 527}, {352, 508}, {352, 549}, {356, 490}, {357, 472},
                                       {360, 457}, {365, 441}, {368, 427}, {344, 544}, {348, 527}};
static_assert(std::size(kMarkSegments) == 6 && std::size(kStaplePins) == 8 && std::size(kStitchPins) == 11);

// The forceps' tray picture, whose box the pick-up tests even while it is
// hidden behind the held forceps.
inline constexpr Look kTrayForceps{.file = "p10toolscissor.png", .anchor = {0.3f, 0.4f}};
inline constexpr Vec2 kTrayForcepsOffer{342, 85};
inline constexpr Vec2 kTrayForcepsPark{342000, 85};
// Where the held forceps rest: emptied while the old valve is in, holding the new one after.
inline constexpr Vec2 kForcepsEmptyRest{396, 54};
inline constexpr Vec2 kForcepsFullRest{460, 70};

// Where the knife waits beside the heart crack, from the cut point's x, and
// how far it stands from the blade on the cut.
inline constexpr Vec2 kCrackCutPoint{368, 618};
inline constexpr Vec2 kKnifeBesideCut{120, 214};

inline constexpr InjectionRules kInjection{.jumpSeconds = 0,
                                           .siteShowsAfter = 0,
                                           .siteShowsUsed = false,
                                           .comesBackFrom = Vec2{776, 700},
                                           .alarmFadeSeconds = 0.3f,
                                           .shadowAfter = 1.5f};
inline constexpr PourRules kIodinePour{};
inline constexpr RubRules kIodineRub{};
inline constexpr MarkingRules kMarking{.capBack = capTo(373, 97, 150)};
inline constexpr IncisionRules kIncision{.openBlink = Vec2{445, 453},
                                         .waitsBeside = {120, 10},
                                         .restsLower = 214,
                                         .trayHint = replay(kToLine),
                                         .openHint = kToChest};
inline constexpr RetractorRules kRetractor{.setAt = {457, 228}, .clearsBarFirst = true, .openedStep = 5, .barIn = {377, 950}};
inline constexpr PinRules kStapling{};
inline constexpr PinRules kStitching{.nextStep = 11,
                                     .pinZ = std::nullopt,
                                     .reaction = PinRules::Reaction::Wiggle,
                                     .sound = "stitches.mp3",
                                     .closesGate = true};

}  // namespace valve
