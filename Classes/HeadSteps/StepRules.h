// The numbers of the head operation's steps that the two head levels (3 and
// 9) give differently: where the laid tools stand, the paths of the cuts and
// the drill, the hints, a few times and the voice-overs. The defaults are the
// first head level's; the second keeps its set in its own folder and names
// what it does otherwise. Tools keep one numbering in both levels (1 the
// injection to 21 the gel cotton); the tools of one level alone (level 3's
// sucker, level 9's trimmer, spray and laser) are the level's own steps.
#pragma once

#include <span>

#include "engine/core/Geometry.h"

namespace head_steps {

using engine::Vec2;

enum Tool {
    kInjection = 1,
    kIodine = 2,
    kIodineCotton = 3,
    kMarker = 4,
    kFirstCutter = 5,
    kFirstScissors = 6,
    kSecondCutter = 7,
    kSecondScissors = 8,
    kDrill = 9,
    kPlate = 11,
    kFirstBolt = 12,
    kLastBolt = 17,
    kScrewMachine = 18,
    kNeedle = 19,
    kGel = 20,
    kGelCotton = 21,
};

inline constexpr int kArrows = 50;
inline constexpr int kMarks = 15;
inline constexpr int kCutLines = 4;
inline constexpr int kDrillLines = 3;
inline constexpr int kHoles = 6;
inline constexpr int kStitches = 23;
inline constexpr int kPlateColours = 4;

// The cut and drill lines are bar timers filling from a midpoint along a
// rate, the same in both head levels.
struct Bar {
    Vec2 midpoint, rate;
};
inline constexpr Bar kCutLineBars[kCutLines] = {
    {{0.05f, 0.88f}, {1, 0}}, {{0.7f, 1}, {0, 1}}, {{0.98f, 0.05f}, {1, 0}}, {{0.2f, 0.2f}, {0, 1}}};
inline constexpr Bar kDrillLineBars[kDrillLines] = {{{0, 1}, {1, 0}}, {{0, 1}, {0, 1}}, {{1, 0}, {1, 0}}};

// The drag hint starts at the tray.
inline constexpr Vec2 kHintStart{401.02f, 96.61f};

// Voice-over numbers besides the tools' own.
inline constexpr int kColourVoice = 101;
inline constexpr int kStitchVoice = 102;

// checkVocalOnce's number and the line it lets through once.
struct Voice {
    int id;
    const char* file;
};

// A drag hint: from, to, after a delay, 100000 passes of 1 s.
struct HintPath {
    Vec2 from, to;
    float delay = 1.0f;
};

// One tap of a cutter: the hint for the next stroke (none after the fourth),
// and the two points the cutter slides through.
struct Stroke {
    HintPath next;
    Vec2 a, b;
};

struct CutterRules {
    Vec2 laidAt;      // the laid cutter stands here plus (w / 2, -h / 2)
    bool turns;       // it turns to 10 degrees as it is laid
    float lineLift;   // each cut line moves up this much before its stroke fills it
    Stroke strokes[4];
};

struct StepRules {
    std::span<const Voice> voices{};

    // The injection lies beside its zone: the zone's world point plus half its width and this.
    float injectionShift = -40;
    // The bottles tip over the head here; the stain waits this long before it shows.
    Vec2 iodinePouredAt{486.95f, 820.78f};
    Vec2 gelPouredAt{486.95f, 796.78f};
    float stainWait = 1.2f;
    Vec2 gelStainShift{10, 25};
    bool rubHidesRing = false;           // every rub hides the rub ring too
    bool markerRestoredWhenDone = false;  // the finished marker takes its tray picture back

    // The first cutter and the second; the second's hint as it is laid.
    CutterRules cutters[2] = {
        {{-14.71f, 820.85f},
         true,
         0,
         {{{{434.92f, 767.74f}, {401.97f, 646.94f}}, {163.12f, 782.56f}, {245.98f, 764.59f}},
          {{{384, 632.97f}, {189.32f, 652.93f}}, {264.95f, 695.7f}, {220.02f, 644.78f}},
          {{{171.35f, 686.88f}, {180.33f, 801.69f}}, {108.21f, 657.76f}, {55.29f, 696.7f}},
          {{}, {33.33f, 749.61f}, {90.24f, 808.51f}}}},
        {{-14.71f, 770.85f},
         false,
         0,
         {{{{434.92f, 767.74f}, {401.97f, 646.94f}}, {163.12f, 782.56f}, {245.98f, 764.59f}},
          {{{384, 632.97f}, {189.32f, 652.93f}}, {264.95f, 695.7f}, {220.02f, 644.78f}},
          {{{171.35f, 686.88f}, {180.33f, 801.69f}}, {108.21f, 657.76f}, {55.29f, 696.7f}},
          {{}, {33.33f, 749.61f}, {90.24f, 808.51f}}}},
    };
    HintPath secondCutterHint{{339.1f, 801.43f}, {717.43f, 736.55f}};
    bool secondCutterSoundFirst = false;  // its tap sound before its voice-over
    float lastLineWait = 0;               // the fourth stroke's line waits this long

    // The sub-panel's confirmation of a cutter look: by the tick, or by a touch above the strip.
    HintPath cutterTickHint{{214.28f, 831.64f}, {392.98f, 793.7f}};
    HintPath cutterTouchHint{{339.1f, 801.43f}, {717.43f, 736.55f}};
    bool cutterReturnZoomsOut = false;  // a first cutter let go unlaid zooms the view out

    // The drill: laid, then three taps along its paths.
    HintPath drillLaidHint{{189.43f, 670.64f}, {676.58f, 695.71f}};
    HintPath drillHints[2] = {{{434.92f, 767.74f}, {401.97f, 646.94f}}, {{384, 632.97f}, {189.32f, 652.93f}}};
    std::span<const Vec2> drillPaths[kDrillLines]{};
    float drillLineLift = 0;
    bool drillSoundEveryPick = false;  // else only its first pick clicks

    // The plate: the opened part moves this much as the plate goes on it.
    Vec2 plateShift{40, -10};
    float plateSlideSound = 0.16f;
};

}  // namespace head_steps
