// The rules of a drag-the-tool level as constexpr data: where its tray and
// tools stand and when they move (TrayRules), and the order, gates, hints and
// logs of its touch protocol (Rules). The defaults are the baby level's, for
// which the design was first written; every level keeps its own set in its
// folder (<Level>/DragRules.h) and names only what it does otherwise.
// Tables of tools (ways, groups, next offers) are spans over the level's own
// constexpr arrays.
#pragma once

#include <span>

#include "DragTool/ToolTable.h"
#include "engine/core/Geometry.h"

namespace drag_tool {

// A tool's own ways in the tray, where they differ from the level's.
enum Way : unsigned {
    kRisesTo = 1u << 0,       // setPanelTool brings it to `spot`, not to toolHome
    kReturnsTo = 1u << 1,     // a release sends it back to `spot`
    kFliesTo = 1u << 2,       // ToolComplete flies it to `spot`
    kRisesBackIn = 1u << 3,   // its rise eases back in, not out
    kLeavesAtOnce = 1u << 4,  // idle, it is put below the screen without riding out
};
// The ways of tools first to last (one tool: first == last).
struct ToolWays {
    int first = 0;
    int last = 0;
    engine::Vec2 spot{};
    unsigned ways = 0;
};

// setPanelTool(offer) brings tools first to last at once, each to its own
// spot (kRisesTo); the drag hint runs to the offered number's target.
struct RiseGroup {
    int offer = 0;
    int first = 0;
    int last = 0;
};

// ToolComplete of tool `after` offers `offer` instead of after + 1
// (kNoOffer: it offers nothing, the level goes on by its own steps).
inline constexpr int kNoOffer = -1;
struct NextOffer {
    int after = 0;
    int offer = 0;
};

// A finished tool's flight home: it rests `wait` seconds where it is, flies
// in 0.5 s and lands with the put-back sound or without.
struct Flight {
    float wait = 1.0f;
    bool sound = true;
};
// A tool whose flight differs from the level's (TrayRules::flightWait, with the sound).
struct ToolFlight {
    int tool = 0;
    Flight flight{};
};

// The visit's first offer, where a level gives it its own rise: the plate
// comes up from below the screen in one move, the idle tools are put away
// at once and the bottle caps stay where they are.
struct FirstOffer {
    int n = -1;  // the number of that offer; -1: the first offer dips like any other
    float riseSeconds = 1.2f;
    float clickAt = 1.0f;
};

struct TrayRules {
    const char* plate = "Panel_plate.png";
    engine::Vec2 trayBuilt{384, -600};
    engine::Vec2 trayIn{384, 90};
    engine::Vec2 trayOut{384, -600};
    engine::Vec2 toolHome{384, 60};
    engine::Vec2 toolOut{384, -600};
    engine::Vec2 toolBuilt{384, -650};
    engine::Vec2 capBuilt{384, -600};
    float capDrop = 540;                          // a cap out of the tray lies this far below its rest point
    Offset tipAt{{35, 1 / 2.9f, 0}, {5, 0, 1}};  // a cotton tip's place on its tool
    float shadowBaseY = 15;
    int heldZ = 5;
    int firstTool = 1;           // the lowest tool number (0 or 1)
    float clickAt = 0.7f;        // the dip's two clicks, the second as the first ends (0.16 s)
    float leaveClickAt = 0.7f;   // the plate's click when it leaves for good; < 0: none
    float flightWait = 1.0f;     // a finished tool rests this long before it flies home
    float shadowBackAt = 1.49f;  // after ToolComplete, the shadow fades back in
    FirstOffer firstOffer{};
    std::span<const ToolWays> ways{};
    std::span<const RiseGroup> groups{};
};

// The release's debug line: "[count] ccp(x*POSX,y*POSY)", or the same
// without the count.
enum class ReleaseLog { Counted, Plain };

struct ReleaseRules {
    ReleaseLog log = ReleaseLog::Counted;
    bool logFirst = false;      // written before the release is handled, not after
    float rest = 0.6f;          // no pick for this long after a handled release
    bool showsSetting = false;  // every release shows the home button again
};

// The hint hand's drag hint, from the tray to a tool's target.
struct HintRules {
    engine::Vec2 start{401.02f, 96.61f};
    float offerDelay = 1.99f;
    int offerRepeats = 100000;
    bool offerHidesFirst = false;  // HideHint before the offer's hint
    float returnDelay = 0.49f;
    int returnRepeats = 100000;
    engine::Vec2 returnEndShift{};  // a release's hint ends this far from the target
    bool returnHidesFirst = false;
    bool returnHidesRing = true;    // a release hides the rub ring (HideRoundHint1)
};

struct ZoomRules {
    float step = 0.08f;  // ViewZoomIn: the resting scale plus this
    int tool = -1;       // while this tool is in hand, plus toolStep instead
    float toolStep = 0.15f;
    engine::Vec2 heldShift{25, 25};  // zoomed in, the tool's end lies this much further up and right
};

struct Rules {
    TrayRules tray{};

    // onTouchesBegan
    bool pickStopsAtFirst = true;   // otherwise a tap step's cleared tool lets a later one be picked too
    bool confirmBeforeGate = true;  // the sub-panel's touch confirm comes before the busy gate
    int toolZeroHeldAs = 0;         // a tool numbered 0 is held under this number (currentTool 0 is none)

    // onTouchesMoved
    engine::Vec2 dragShift{};           // movePanelTools gets the tray point moved by this
    bool movesRefreshTouchPoint = true;  // a move refreshes the level-space point too
    bool hidesSettingWhileMoving = false;  // touchMoveAction hides the home button; returns show it

    ReleaseRules release{};
    HintRules hint{};

    // setPanelTool, ToolComplete, touchEndAction
    float offerHold = 2.5f;
    float completeHold = 2.5f;
    bool completeLogs = false;    // ToolComplete writes " toolNo = n "
    bool returnRelights = false;  // a returned tool is lit (255) at once
    std::span<const NextOffer> next{};
    std::span<const ToolFlight> flights{};

    // Services
    float sfxWindow = 0.5f;             // playSfx: one gated sound at a time, cut after this
    const char* entryVoice = nullptr;   // startVocal plays it once the story has closed
    bool entryLogs = true;              // startVocal's "ABC : yes" lines
    float layerInputAfterEntry = 3.0f;  // TouchEnable and KeyPadEnable, where the level has them
    ZoomRules zoom{};
    float leaveSeconds = 1.5f;           // the back key's fade to the level screen
    bool leaveSwitchesInputOff = false;  // the back key also switches the event dispatcher off
};

}  // namespace drag_tool
