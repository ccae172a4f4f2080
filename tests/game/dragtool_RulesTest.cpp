// The shared drag-the-tool protocol and tray under each drag level's rules,
// on a small stand-in level with member names of its own: the clicks and
// flights by the clock, the first offer, own tray spots and tools rising
// together, what a finished tool offers next, and the touch routing that
// differs by level (pick scan, sub-panel confirm, tool 0, home button,
// release log, hints, zoom, entry voice, back key). The expected numbers are
// the levels' own, typed here again rather than read from the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "DragTool/Protocol.h"
#include "Phase1_BabyBornView/DragRules.h"
#include "Phase3_HeadSurgery/DragRules.h"
#include "Phase4_ElbowSurgeryView/DragRules.h"
#include "Phase6_WoodInjuryView/DragRules.h"
#include "Phase7_ShoulderView/DragRules.h"
#include "Phase9_HeadSurgery2/DragRules.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "screens_TestSupport.h"

namespace {

using drag_tool::Rules;
using drag_tool::ToolDef;
using engine::Vec2;

constexpr int kRows = 24;  // tools 0 to 23, every one the same small bottle
constexpr Vec2 kTarget{400, 600};  // every tool's drag-hint end
constexpr ToolDef kRow{.image = "Panel_Red_Bottal.png",
                       .shadow = "Panel_Cutter_Shadow.png",
                       .follows = {.always = true},
                       .hintEnd = kTarget};
// The table is filled at compile time from one row, so whatever differs between two levels in
// these tests comes from their Rules and not from their tools.
constexpr std::array<ToolDef, kRows> kTools = [] {
    std::array<ToolDef, kRows> rows{};
    rows.fill(kRow);
    return rows;
}();
constexpr const char* kClick = "panel Entry & Exit.mp3";
constexpr const char* kPut = "tool put in panel.mp3";

// A drag level of the fewest parts, bound to the shared code as a level is.
class StandIn : public engine::Layer {
public:
    // The members handed over here are still null or zero, and init() makes the nodes later, so
    // nothing may use a node at this point. The lambda plays kPut, the sound the tests count as a
    // tool landing in the tray.
    explicit StandIn(const Rules& rules, drag_tool::ToolTable rows = kTools)
        : tray({trayLayer, plate, tools, caps, shadows, capRests, targets, states, homeSpot}, rows,
               [this] { level_kit::playEffect(kPut); }, rules.tray),
          drag(this,
               {atLevel, atBody, atTray, body, trayLayer, tip, zone, pointers, rest.x, rest.y, holding, handed, busy,
                holds, voice, rubId, rubbing, listener, hand, home, &releases},
               tray, rules,
               {.confirmTouch = &StandIn::confirmTouch,
                .setUpStep = &StandIn::setUpStep,
                .completeStep = &StandIn::completeStep,
                .TouchEnable = &StandIn::TouchEnable,
                .KeyPadEnable = &StandIn::KeyPadEnable}) {}

    // The order matters: the hand, the home button, the body with its markers and the tray layer
    // exist before tray.build() and before the listener can bring the first touch.
    bool init() override {
        if (!engine::Layer::init()) return false;
        home = SettingPanel::create();
        addChild(home, 100001);
        hand = HintAnimation::create();
        addChild(hand, 100000);
        body = engine::Layer::create();
        addChild(body, 0);
        tip = level_kit::makeSprite("MovePoint.png");
        tip->setVisible(false);
        body->addChild(tip, 1000);
        zone = level_kit::makeSprite("MovePoint.png");
        zone->setVisible(false);
        body->addChild(zone, 1000);
        // The loop variable is a reference to the pointer, so each new sprite lands in the member
        // array that the protocol was given.
        for (engine::Sprite*& p : pointers) {
            p = level_kit::makeSprite("Arow.png");
            p->setPosition(level_kit::kParked);
            body->addChild(p, 1000000);
        }
        trayLayer = engine::Layer::create();
        addChild(trayLayer, 10);
        tray.build();
        // Runs every frame rather than once, which lets the entry voice hold back while isStory is
        // set and speak on the first frame after it clears.
        schedule(&StandIn::startVocal);
        // Until this fires the back key does nothing; the back key test presses at 0.5 s to prove
        // it.
        scheduleOnce(&StandIn::EnabledKeyBack, 1.0f);
        listener = listenToTouches(this);
        return true;
    }

    // The operations the protocol calls by their names.
    bool onTouchesBegan(engine::Touch* t, engine::Event*) { return drag.onTouchesBegan(t); }
    void onTouchesMoved(engine::Touch* t, engine::Event*) { drag.onTouchesMoved(t); }
    void onTouchesEnded(engine::Touch* t, engine::Event*) { drag.onTouchesEnded(t); }
    void onKeyReleased(engine::KeyCode code, engine::Event*) { drag.onKeyReleased(code); }
    // Notes the held number before a tap step can clear it, so picks shows every tool the scan
    // took, including those that no longer follow the finger.
    void touchBeganAction() {
        picks.push_back(holding);
        if (tapTools.count(holding)) holding = 0;  // a tap step: nothing follows the finger
    }
    // Counts just the moves on which the protocol lets a step test its target.
    void touchMoveAction() {
        if (drag.stepMayTest()) ++stepTests;
    }
    // The log line marks the moment the release is handled, so a test can see whether the level's
    // own release line came before it. The number is noted first because the protocol's
    // touchEndAction sets handed back to 0.
    void touchEndAction() {
        engine::log("returned %d", handed);
        returned.push_back(handed);
        drag.touchEndAction();
    }
    void movePanelTools(Vec2 p) { drag.movePanelTools(p); }
    void moveLayerDummy(Vec2 p) { drag.moveLayerDummy(p); }
    // Offers made by a test and offers the protocol makes after a finished tool both pass through
    // here, so the list holds both, each with its time.
    void setPanelTool(engine::Node*, int n) {
        offers.push_back({n, engine().seconds()});
        drag.setPanelTool(n);
    }
    void ToolComplete() { drag.ToolComplete(); }
    void setIsTouch() { drag.setIsTouch(); }
    void setIsRub() { drag.setIsRub(); }
    void startVocal(float) { drag.startVocal(); }
    void EnabledKeyBack() { drag.EnabledKeyBack(); }
    void TouchEnable() {
        ++touchEnables;
        drag.TouchEnable();
    }
    void KeyPadEnable() {
        ++keyPadEnables;
        drag.KeyPadEnable();
    }

    // Its own steps.
    void confirmTouch() { confirmsSaw.push_back(holding); }
    void setUpStep(int) {}
    void completeStep(int n) { completed.push_back(n); }

    // Members, under this level's own names.
    Vec2 atLevel, atBody, atTray;
    engine::Layer* body = nullptr;
    engine::Layer* trayLayer = nullptr;
    engine::Sprite* tip = nullptr;
    engine::Sprite* zone = nullptr;
    engine::Sprite* pointers[3] = {};
    Vec2 rest{1, 1};
    int holding = 0;
    int handed = 0;
    bool busy = false;
    bool holds = false;
    unsigned voice = 0, rubId = 0;
    bool rubbing = false;
    engine::TouchListener* listener = nullptr;
    HintAnimation* hand = nullptr;
    SettingPanel* home = nullptr;
    int releases = 0;
    engine::Sprite* plate = nullptr;
    // Indexed by tool number, as are the arrays below; place 0 is a real tool in the second head
    // level.
    engine::Sprite* tools[30] = {};
    engine::Sprite* caps[30] = {};
    engine::Sprite* shadows[30] = {};
    Vec2 capRests[30];
    Vec2 targets[30];
    int states[30] = {};
    Vec2 homeSpot;
    // Has to stay declared before drag and after the members it is bound to: members are set up in
    // the order of declaration, and drag is built from the tray.
    drag_tool::Tray tray;
    drag_tool::Protocol<StandIn> drag;

    // What the protocol did.
    struct Offered {
        int n;
        double at;
    };
    std::vector<int> picks, returned, completed, confirmsSaw;
    std::vector<Offered> offers;
    // Tools whose step is a tap; touchBeganAction lets go of them as soon as they are picked.
    std::set<int> tapTools;
    int stepTests = 0, touchEnables = 0, keyPadEnables = 0;
};

// The drag levels, with their own numbers.
struct Level {
    const char* name;
    const Rules* rules;
    double clickAt;        // the dip's first click after setPanelTool
    double leaveClickAt;   // the plate's click when it leaves for good; < 0 none
    int firstOffer;        // the number init offers
    bool firstRises;       // that offer's plate rises from below in 1.2 s, clicks at 1.0 s
    double flightWait;     // a finished tool rests this long before it flies home
    bool pickStops;        // a tap step's tool ends the pick scan
    bool confirmAfterPick; // the sub-panel's touch confirm waits behind the busy gate
    bool hidesHome;        // the home button hides while a tool moves
    bool releaseShowsHome; // every release shows it again
    const char* firstLog;  // the first release's line, at (100, 200)
    bool logFirst;         // written before the release is handled
    bool releaseHidesRing;
    bool hidesHandFirst;   // an offer and a release park the hand before their hints
    // Added to kTarget.x for the end of the hint after a return: with -100 the hand slides to x =
    // 300 instead of 400.
    float returnShiftX;
    bool relights;         // a returned tool is lit at once
    // The body's scale once zoomed in with tool 1 in hand; tool 2 gives 1.08 in each level.
    float zoomWithTool1;
    // Leaving by the back key also records an input event with enabled false.
    bool leaveSwitchesInputOff;
    const char* entryVoice;
};

// The values are matched to Level's fields by position, so a field added in the middle has to be
// added at the same place in every row. A new row runs through all LevelRules tests by itself.
const Level kLevels[] = {
    {"baby", &baby::kDragRules, 0.7, 0.7, 1, false, 1.0, true, false, false, false,
     "[0] ccp(100.00*POSX,200.00*POSY)", false, true, false, 0, false, 1.08f, false,
     "LET'S PERFORM A SURGERY AND HELP THE BABY OUT.mp3"},
    {"head", &head::kDragRules, 0.7, -1, 1, true, 1.0, false, true, true, true, " ccp(100.00*POSX,200.00*POSY)",
     true, false, false, -100, true, 1.15f, true, "LET'S PERFORM A BRAIN SURGERY.mp3"},
    {"elbow", &elbow::kDragRules, 0.8, 0.8, 1, false, 0.5, false, false, false, false,
     "[0] ccp(100.00*POSX,200.00*POSY)", false, true, true, 0, false, 1.08f, false,
     "LET'S PERFORM AN ELBOW SURGERY .mp3"},
    {"stomach", &stomach::kDragRules, 0.8, 0.8, 1, false, 1.0, false, false, false, false,
     "[0] ccp(100.00*POSX,200.00*POSY)", false, true, false, 0, false, 1.08f, false,
     "LET'S PERFORM A STOMACH SURGERY.mp3"},
    {"shoulder", &shoulder::kDragRules, 0.8, 0.8, 1, false, 0.5, false, false, false, false,
     " ccp(100.00*POSX,200.00*POSY)", false, true, true, 0, false, 1.08f, true,
     "LET'S PERFORM A SHOULDER SURGERY.mp3"},
    {"head2", &head2::kDragRules, 0.7, 0.7, 0, true, 1.0, false, true, true, false, " ccp(100.00*POSX,200.00*POSY)",
     true, false, false, 0, true, 1.15f, false, "LET'S PERFORM A HEAD SURGERY.mp3"},
};

// GoogleTest finds this by argument lookup and prints the level's name in a failure instead of the
// raw bytes of the row.
void PrintTo(const Level& l, std::ostream* os) { *os << l.name; }

// An unknown name gives the first row, baby, without a failure, so the names in kSpots and kNexts
// have to match those in kLevels to the letter.
const Level& levelNamed(const std::string& name) {
    for (const Level& l : kLevels)
        if (name == l.name) return l;
    return kLevels[0];
}

::testing::AssertionResult standsAt(const engine::Node* node, Vec2 at) {
    const Vec2 p = node->getPosition();
    // Moves end on float sums, so a hundredth of a point off still counts as standing there.
    if (std::abs(p.x - at.x) < 0.01f && std::abs(p.y - at.y) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), not (" << at.x << ", " << at.y << ")";
}

// Runs a StandIn as the first scene, with time in engine seconds, so a test takes now() as its
// zero and steps to t0 plus an offset.
class DragStandIn : public screens_test::ScreenTest {
protected:
    // May be called again within a test: the new scene and level take the place of the old in the
    // members, while the clock and the event list run on. A failed ASSERT leaves just this
    // function, not the test that called it.
    void startLevel(const Rules& rules, drag_tool::ToolTable rows = kTools) {
        scene = engine::Scene::create();
        level = new StandIn(rules, rows);
        ASSERT_TRUE(level->init());
        level->autorelease();
        scene->addChild(level);
        start(scene);
    }

    double now() { return engine().seconds(); }
    void stepTo(double t) { game.stepUntil(t); }
    void wait(double s) { game.stepSeconds(s); }
    void down(Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, p); }
    void move(Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, p); }
    void up(Vec2 p) { engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, p); }
    // Takes the tool standing at `at`, moves it a little and lets it go.
    void dragFrom(Vec2 at) {
        // The grip is 90 above the tool's position: a tool at (384, 60) is taken at (384, 150) and
        // let go at (384, 200).
        const Vec2 p = at + Vec2{0, 90};
        down(p);
        game.step();
        move(p + Vec2{0, 50});
        game.step();
        up(p + Vec2{0, 50});
    }
    // Seconds after `from` of each play of the file.
    std::vector<double> playsAfter(const std::string& file, double from) const {
        std::vector<double> at;
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == file) {
                // Events carry a frame number, turned here into seconds on the engine's clock: at
                // 60 frames a second a sound on frame 90 with from = 0.8 gives 1.5 - 0.8 = 0.7.
                const double t = e["frame"].get<std::uint64_t>() * engine::Engine::kFrameSeconds - from;
                // Plays before `from` are dropped, so a start of 0 returns every play since the
                // events were last cleared.
                if (t >= 0) at.push_back(t);
            }
        return at;
    }
    // Offers tool n now and waits until it can be picked.
    void offerAndWait(int n) {
        level->setPanelTool(level, n);
        // A tool is still idle 2.95 s after the offer and offered by 3.05 s, so this is the first
        // checked moment at which a touch can take it.
        wait(3.05);
    }
    engine::Sprite* tool(int n) const { return level->tools[n]; }
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (const auto& e : game.events("log")) out.push_back(e["text"]);
        return out;
    }

    engine::Scene* scene = nullptr;
    StandIn* level = nullptr;
};

// Times are compared within 1.5 frames, 0.025 s: an event one frame early or late passes, one two
// frames off fails.
constexpr double kFrame = 1.0 / 60;

// ---- by level: one table, a test a behaviour ----

class LevelRules : public DragStandIn, public ::testing::WithParamInterface<Level> {
protected:
    // The base has to set up the game first, since startLevel puts the scene on its stage. Every
    // test below begins with the level already started.
    void SetUp() override {
        DragStandIn::SetUp();
        startLevel(*GetParam().rules);
    }
    const Level& L() const { return GetParam(); }
};

TEST_P(LevelRules, AnOfferDipsTheTrayClicksTwiceAndTheToolIsPickableAfterThreeSeconds) {
    const double t0 = now();
    level->setPanelTool(level, 2);
    wait(0.05);
    EXPECT_TRUE(level->busy);
    stepTo(t0 + 1.0);
    EXPECT_TRUE(standsAt(level->plate, {384, -600}));
    stepTo(t0 + 1.5);
    EXPECT_TRUE(standsAt(level->plate, {384, 90}));
    stepTo(t0 + 2.45);
    EXPECT_TRUE(level->busy);
    stepTo(t0 + 2.95);
    EXPECT_FALSE(level->busy);
    // Input is free slightly before the tool lights up, so busy alone does not tell that a tool
    // can be picked.
    EXPECT_EQ(tool(2)->getOpacity(), drag_tool::kIdle) << "risen, not yet offered";
    stepTo(t0 + 3.05);
    EXPECT_EQ(tool(2)->getOpacity(), drag_tool::kOffered);
    EXPECT_TRUE(standsAt(tool(2), {384, 60}));
    const std::vector<double> clicks = playsAfter(kClick, t0);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NEAR(clicks[0], L().clickAt, 1.5 * kFrame);
    // The second click follows the first by 0.16 s at every level: 0.7 and 0.86 s for baby, 0.8
    // and 0.96 s for elbow.
    EXPECT_NEAR(clicks[1], L().clickAt + 0.16, 1.5 * kFrame);
}

TEST_P(LevelRules, TheFirstOfferRisesFromBelowOnlyWhereTheLevelSaysSo) {
    const double t0 = now();
    level->setPanelTool(level, L().firstOffer);
    // A tool that is not on offer: number 6, or 5 where the first offer is 0. Both stay clear of
    // the head level's bolts 12 to 17, which are put away by a rule of their own.
    const int idle = L().firstOffer + 5;
    // One frame is enough to tell the two ways apart: an idle tool is either already at -600 with
    // no action, or has its one ride-out action running.
    game.step();
    if (L().firstRises) {
        EXPECT_TRUE(standsAt(tool(idle), {384, -600})) << "idle tools are put away at once";
        EXPECT_EQ(tool(idle)->getNumberOfRunningActions(), 0u);
        EXPECT_LT(level->plate->getPositionY(), -500);
        stepTo(t0 + 0.6);
        // Halfway through a steady 1.2 s rise from -600 to 90 the plate is near -255, well above
        // this bound.
        EXPECT_GT(level->plate->getPositionY(), -400) << "one steady rise, no dip";
        stepTo(t0 + 1.2 + 2 * kFrame);
        EXPECT_TRUE(standsAt(level->plate, {384, 90}));
    } else {
        EXPECT_EQ(tool(idle)->getNumberOfRunningActions(), 1u) << "idle tools ride out";
        stepTo(t0 + 1.5 + 2 * kFrame);
        EXPECT_TRUE(standsAt(level->plate, {384, 90}));
    }
    stepTo(t0 + 3.05);
    EXPECT_EQ(tool(L().firstOffer)->getOpacity(), drag_tool::kOffered);
    const std::vector<double> clicks = playsAfter(kClick, t0);
    ASSERT_EQ(clicks.size(), 2u);
    // A rise from below has its own first click at 1.0 s; the other levels click as for any later
    // offer.
    EXPECT_NEAR(clicks[0], L().firstRises ? 1.0 : L().clickAt, 1.5 * kFrame);
}

TEST_P(LevelRules, AFinishedToolRestsFliesHomeGreyedAndOffersTheNextAsItLands) {
    offerAndWait(3);
    // Counted beforehand so that exactly one more put-back sound has to come from this landing.
    const int puts = static_cast<int>(playsAfter(kPut, 0).size());
    tool(3)->setPosition({300, 700});  // where its step left it
    // ToolComplete takes the finished tool from handed, which a level's step would have set; the
    // test sets it by hand.
    level->handed = 3;
    const double t0 = now();
    level->ToolComplete();
    EXPECT_EQ(level->handed, 0);
    EXPECT_EQ(level->states[3], drag_tool::kDone);
    // Two frames either side of a change leave room for an action that starts a frame after it is
    // asked for.
    stepTo(t0 + L().flightWait - 2 * kFrame);
    EXPECT_TRUE(standsAt(tool(3), {300, 700})) << "still resting";
    stepTo(t0 + L().flightWait + 0.5 + 2 * kFrame);
    EXPECT_TRUE(standsAt(tool(3), {384, 60}));
    EXPECT_EQ(static_cast<int>(playsAfter(kPut, 0).size()), puts + 1);
    stepTo(t0 + L().flightWait + 0.6 + 2 * kFrame);
    EXPECT_EQ(tool(3)->getOpacity(), drag_tool::kIdle);
    stepTo(t0 + L().flightWait + 1.1 + 2 * kFrame);
    ASSERT_FALSE(level->offers.empty());
    // The offer of tool 3 is already in the list, so the last entry is the one to look at; after 3
    // each of these levels offers 4.
    EXPECT_EQ(level->offers.back().n, 4);
    EXPECT_NEAR(level->offers.back().at - t0, L().flightWait + 1.1, 1.5 * kFrame);
    EXPECT_EQ(level->completed, std::vector<int>{3});
}

TEST_P(LevelRules, ThePlateLeavesForGoodWithTheLevelsClick) {
    const double t0 = now();
    level->tray.leave();
    stepTo(t0 + 1.0 + 2 * kFrame);
    EXPECT_TRUE(standsAt(level->plate, {384, -600}));
    // Another second lets a second, unwanted click show up in the count.
    wait(1);
    const std::vector<double> clicks = playsAfter(kClick, t0);
    if (L().leaveClickAt < 0) {
        EXPECT_TRUE(clicks.empty());
    } else {
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_NEAR(clicks[0], L().leaveClickAt, 1.5 * kFrame);
    }
}

// Two offered tools stand on the same spot and the first is a tap step, which empties the hand
// during the scan. Where the pick ends the scan the hand stays empty; elsewhere the scan goes on
// and takes tool 4 with the same touch.
TEST_P(LevelRules, APickScanGoesOnPastATapStepOnlyWhereTheLevelSaysSo) {
    wait(0.1);
    // Placed and lit by hand, since an offer under these rules would not put both on one spot.
    for (int n : {3, 4}) {
        tool(n)->setPosition({384, 60});
        tool(n)->setOpacity(drag_tool::kOffered);
    }
    level->tapTools = {3};
    down({384, 150});
    if (L().pickStops) {
        EXPECT_EQ(level->picks, std::vector<int>{3});
        EXPECT_EQ(level->holding, 0);
    } else {
        EXPECT_EQ(level->picks, (std::vector<int>{3, 4}));
        EXPECT_EQ(level->holding, 4);
    }
    // Input is held after the touch in either case, even when the tap step left nothing in hand.
    EXPECT_TRUE(level->busy);
}

// Two touches tell the order: one while input is held, which reaches the confirm just where it
// stands before the gate, and one on an offered tool, where the held number shows whether the pick
// came first.
TEST_P(LevelRules, TheSubPanelsTouchConfirmComesBeforeOrBehindTheBusyGate) {
    wait(0.1);
    level->drag.holdTouchOFF(5);
    down({384, 600});
    up({384, 600});
    EXPECT_EQ(level->confirmsSaw.size(), L().confirmAfterPick ? 0u : 1u) << "while busy";
    // Just past the 5 s hold, so the gate is open again and the second touch can pick.
    wait(5.1);
    level->confirmsSaw.clear();
    tool(2)->setPosition({384, 60});
    tool(2)->setOpacity(drag_tool::kOffered);
    down({384, 150});
    ASSERT_EQ(level->confirmsSaw.size(), 1u);
    EXPECT_EQ(level->confirmsSaw[0], L().confirmAfterPick ? 2 : 0) << "after the pick, or before it";
}

TEST_P(LevelRules, TheHomeButtonHidesWhileAToolMovesWhereTheLevelSaysSo) {
    offerAndWait(2);
    down({384, 150});
    move({384, 250});
    EXPECT_EQ(level->home->isVisible(), !L().hidesHome);
    // One move with a tool in hand lets the step test once.
    EXPECT_EQ(level->stepTests, 1);
    up({384, 250});
    EXPECT_TRUE(level->home->isVisible()) << "a returned tool shows it again";
    // Lets the returned tool get home, so that the next release really has nothing in hand.
    wait(1);
    // Hidden by hand, so the release below has something to show again; the button would otherwise
    // be visible whatever the rule says.
    level->home->setVisible(false);
    down({600, 600});
    up({600, 600});
    EXPECT_EQ(level->home->isVisible(), L().releaseShowsHome) << "a release with nothing in hand";
}

// The first release, with nothing in hand, checks the exact text. The second, with tool 2, checks
// the place of the line against the "returned 2" that touchEndAction writes.
TEST_P(LevelRules, AReleaseWritesTheLevelsLineBeforeOrAfterItIsHandled) {
    wait(0.1);
    down({100, 200});
    up({100, 200});
    const std::vector<std::string> first = logs();
    EXPECT_NE(std::find(first.begin(), first.end(), L().firstLog), first.end()) << L().firstLog;

    offerAndWait(2);
    down({384, 150});
    up({384, 150});
    const std::vector<std::string> all = logs();
    const auto returned = std::find(all.begin(), all.end(), "returned 2");
    ASSERT_NE(returned, all.end());
    // The look at the line before is guarded, since the first entry has none. Where the level
    // writes after handling, its line follows "returned 2" and this is false.
    const bool lineBefore = returned != all.begin() && (returned - 1)->find("ccp(384.00") != std::string::npos;
    EXPECT_EQ(lineBefore, L().logFirst);
}

TEST_P(LevelRules, AReturnedToolGoesHomeWithItsHintRingAndLight) {
    offerAndWait(2);
    // Puts the ring at a known place, so that a release which parks it can be told from one which
    // leaves it there.
    level->hand->RoundHint1({300, 300}, 0, 1);
    down({384, 150});
    move({384, 300});
    // A value that is neither idle nor offered: a level that lights the tool at once makes it 255,
    // another leaves the 100.
    tool(2)->setOpacity(100);
    const double t0 = now();
    up({384, 300});
    EXPECT_EQ(level->returned, std::vector<int>{2});
    EXPECT_EQ(level->handed, 0);
    EXPECT_EQ(!standsAt(level->hand->rubRing, {300, 300}), L().releaseHidesRing);
    EXPECT_EQ(tool(2)->getOpacity(), L().relights ? 255 : 100);
    for (engine::Sprite* p : level->pointers) EXPECT_EQ(p->getOpacity(), 0);
    // Halfway along the slide, which starts 0.49 s after the release: the
    // hand, drawn 50 right of the path, shows where the slide ends.
    stepTo(t0 + 0.49 + 0.5 + kFrame);
    const float endX = kTarget.x + L().returnShiftX;
    // The middle of the path from x = 401.02 to endX, plus 50: about 450.5 with no shift and 400.5
    // for the head level's -100. The tolerance of 6 keeps the two well apart.
    EXPECT_NEAR(level->hand->hand->getPositionX(), (401.02f + endX) / 2 + 50, 6);
    stepTo(t0 + 0.6);
    EXPECT_TRUE(standsAt(tool(2), {384, 60}));
    EXPECT_EQ(level->shadows[2]->getOpacity(), 255);
}

TEST_P(LevelRules, TheHintHandIsParkedBeforeAnOfferWhereTheLevelSaysSo) {
    level->hand->OneWayHintAnimation(0, 100, 100, 200, 200, 10, 1);
    wait(0.2);
    // The hand has to be showing before the offer, or its opacity afterwards would prove nothing.
    ASSERT_EQ(level->hand->hand->getOpacity(), 255);
    level->setPanelTool(level, 2);
    wait(0.5);
    EXPECT_EQ(level->hand->hand->getOpacity(), L().hidesHandFirst ? 0 : 255);
}

TEST_P(LevelRules, TheInjectionZoomsFurtherWhereTheLevelSaysSo) {
    wait(2.2);  // no zoom of the stand-in's own runs
    level->holding = 1;
    // The zoom goes by the held number alone, so the test sets it without picking a tool.
    level->drag.ViewZoomIn();
    wait(0.6);
    EXPECT_FLOAT_EQ(level->body->getScaleX(), L().zoomWithTool1);
    level->holding = 2;
    level->drag.ViewZoomIn();
    wait(0.6);
    EXPECT_FLOAT_EQ(level->body->getScaleY(), 1.08f);
    level->drag.ViewZoomOut();
    wait(0.6);
    EXPECT_FLOAT_EQ(level->body->getScaleX(), 1.0f);
}

TEST_P(LevelRules, TheEntryVoiceWaitsForTheStoryAndTheLayersOwnInputFollowsItAfterThreeSeconds) {
    // The stand-in speaks on its first frames; a second visit waits for the story.
    wait(0.05);
    ASSERT_EQ(playsAfter(L().entryVoice, 0).size(), 1u);
    // The first visit's voice is forgotten here, so the counts below belong to the second visit.
    game.clearEvents();
    isStory = true;
    startLevel(*L().rules);
    wait(1);
    EXPECT_TRUE(playsAfter(L().entryVoice, 0).empty());
    isStory = false;
    game.step();
    const double t0 = now();
    EXPECT_EQ(playsAfter(L().entryVoice, 0).size(), 1u);
    // One level alone writes this line with its voice; comparing the rules' addresses picks that
    // level out.
    EXPECT_EQ(game.logged("ABC : yes yes"), L().rules == &baby::kDragRules);
    stepTo(t0 + 2.95);
    EXPECT_EQ(level->touchEnables, 0);
    stepTo(t0 + 3.05);
    EXPECT_EQ(level->touchEnables, 1);
    EXPECT_EQ(level->keyPadEnables, 1);
    EXPECT_TRUE(level->drag.isLayerKeypadEnabled());
    wait(1);
    // startVocal is still scheduled each frame, so a voice that did not remember having spoken
    // would be counted again here.
    EXPECT_EQ(playsAfter(L().entryVoice, 0).size(), 1u);
}

TEST_P(LevelRules, TheBackKeyLeavesOnceThoughTwoListenersHearIt) {
    wait(0.5);
    back();
    EXPECT_EQ(game.count("effect.stopAll"), 0u) << "no back key in the first second";
    // The clock is now at about 4.1 s, past the 3 s after the voice at which KeyPadEnable adds a
    // second route for the same key.
    wait(3.6);  // the keypad route has joined
    ASSERT_TRUE(level->drag.isLayerKeypadEnabled());
    game.clearEvents();
    back();
    // Stopping all effects marks one departure, so a single press heard by both routes has to
    // leave one such event, and a second press none.
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    back();
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    bool inputOff = false;
    for (const auto& e : game.events("input"))
        if (e["enabled"] == false) inputOff = true;
    EXPECT_EQ(inputOff, L().leaveSwitchesInputOff);
    game.step();
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "Level_Screen");
}

// The fade begins a frame later: a home tap in the back key's frame starts no second way out.
TEST_P(LevelRules, ABackKeyAndAHomeTapInOneFrameLeaveOnce) {
    // Just past the first second, when the back key starts to work.
    wait(1.1);
    back();
    tapAt({50, 950});
    // Long enough for the fade to end, so a second fade begun by the tap would have been recorded
    // and the level screen is the running scene.
    wait(2.5);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    EXPECT_EQ(running(), "Level_Screen");
}

// The name of a row becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(DragLevels, LevelRules, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& row) { return std::string(row.param.name); });

// ---- own tray spots and tools rising together ----

struct Spot {
    // Looked up with levelNamed, so it has to be a name from kLevels.
    const char* level;
    int offer;  // setPanelTool's number
    int tool;
    // Where the tool stands when offered, after being let go in the air, and after its step is
    // finished; a level may set each apart from the others.
    Vec2 risesTo, returnsTo, fliesTo;
};

// One row checks one tool, so an offer that raises several has a row for each: elbow's offer 12
// raises tools 12 and 13, 70 to either side of 384, and both fly home to the middle when done.
const Spot kSpots[] = {
    {"baby", 5, 5, {384, 60}, {384, 60}, {384, 60}},
    {"elbow", 7, 7, {384, 10}, {384, 10}, {384, 10}},  // the second cutter and the tweezers stand lower
    {"elbow", 8, 8, {384, 10}, {384, 10}, {384, 10}},
    {"elbow", 12, 12, {314, 60}, {314, 60}, {384, 60}},  // both clamps at once
    {"elbow", 12, 13, {454, 60}, {454, 60}, {384, 60}},
    {"elbow", 14, 14, {234, 60}, {234, 60}, {384, 60}},  // all four bolts at once
    {"elbow", 14, 15, {334, 60}, {334, 60}, {384, 60}},
    {"elbow", 14, 16, {434, 60}, {434, 60}, {384, 60}},
    {"elbow", 14, 17, {534, 60}, {534, 60}, {384, 60}},
    {"stomach", 3, 3, {384, -60}, {384, -60}, {384, 60}},  // the cotton of step 3 stands lower
    {"shoulder", 9, 9, {384, 60}, {384, 60}, {384, 60}},  // the five screws at once
    {"shoulder", 9, 10, {284, 60}, {284, 60}, {384, 60}},
    {"shoulder", 9, 11, {184, 60}, {184, 60}, {384, 60}},
    {"shoulder", 9, 12, {484, 60}, {484, 60}, {384, 60}},
    {"shoulder", 9, 13, {584, 60}, {584, 60}, {384, 60}},
    {"head", 19, 19, {384, 60}, {384, 40}, {384, 60}},  // the needle, let go
    {"head2", 0, 0, {384, -10}, {384, -10}, {384, 60}},  // the trimmer
    {"head2", 22, 22, {384, 10}, {384, 10}, {384, 60}},  // the laser
    {"head2", 19, 19, {384, 60}, {384, 80}, {384, 60}},
};

void PrintTo(const Spot& s, std::ostream* os) { *os << s.level << " tool " << s.tool; }

// The level is started in the test itself, because its rules depend on the row.
class OwnSpots : public DragStandIn, public ::testing::WithParamInterface<Spot> {};

TEST_P(OwnSpots, AToolRisesReturnsAndFliesToItsOwnSpot) {
    const Spot& s = GetParam();
    const Level& l = levelNamed(s.level);
    startLevel(*l.rules);
    offerAndWait(s.offer);
    EXPECT_TRUE(standsAt(tool(s.tool), s.risesTo));
    EXPECT_EQ(tool(s.tool)->getOpacity(), drag_tool::kOffered);
    dragFrom(s.risesTo);
    wait(0.6);
    EXPECT_TRUE(standsAt(tool(s.tool), s.returnsTo));
    level->handed = s.tool;
    level->ToolComplete();
    // The rest, the half second of flight and a little over: 1.05 s where the rest is 0.5 s, 1.55
    // s where it is 1.0 s. The next offer comes at flightWait + 1.1, so the tray is not yet moving
    // again.
    wait(l.flightWait + 0.55);
    EXPECT_TRUE(standsAt(tool(s.tool), s.fliesTo));
}

INSTANTIATE_TEST_SUITE_P(DragLevels, OwnSpots, ::testing::ValuesIn(kSpots),
                         [](const ::testing::TestParamInfo<Spot>& row) {
                             // Offer and tool are both needed for a unique name, as in
                             // elbow_offer12_tool12 and elbow_offer12_tool13.
                             return std::string(row.param.level) + "_offer" + std::to_string(row.param.offer) +
                                    "_tool" + std::to_string(row.param.tool);
                         });

TEST_F(DragStandIn, ElbowAndShoulderDipTheTrayWithNoToolForOfferZero) {
    for (const char* name : {"elbow", "shoulder"}) {
        SCOPED_TRACE(name);
        // Both levels run on one clock and one event list, so the first level's events are dropped
        // before the second starts.
        game.clearEvents();
        startLevel(*levelNamed(name).rules);
        const double t0 = now();
        level->setPanelTool(level, 0);
        stepTo(t0 + 1.0);
        EXPECT_TRUE(standsAt(level->plate, {384, -600}));
        stepTo(t0 + 3.1);
        EXPECT_TRUE(standsAt(level->plate, {384, 90}));
        EXPECT_EQ(playsAfter(kClick, t0).size(), 2u);
        for (int n = 1; n < kRows; ++n) EXPECT_NE(tool(n)->getOpacity(), drag_tool::kOffered) << n;
    }
}

// ---- what a finished tool offers next ----

struct Next {
    const char* level;
    int done;
    int offers;     // drag_tool::kNoOffer: nothing
    // Not read where nothing is offered, so such a row holds 0.
    double at;      // after ToolComplete
    bool putSound;  // lands with the put-back sound
};

// A tool that rests and flies home brings its offer at flightWait + 1.1: 2.1 s for baby, 1.6 s for
// elbow. The stomach rows at 1.1 s go without the rest, and the three without a sound do not land
// in the tray as a put-back tool does.
const Next kNexts[] = {
    {"baby", 3, 4, 2.1, true},
    {"head", 9, drag_tool::kNoOffer, 0, true},  // the drill: the problem parts follow
    {"head", 21, 22, 2.1, true},                // 22: the level's end
    {"elbow", 3, 4, 1.6, true},
    {"elbow", 6, 19, 1.6, true},  // the claw's closing brings the needle
    {"stomach", 2, 3, 2.1, true},
    {"stomach", 5, 10, 2.1, false},  // the retractor's closing
    {"stomach", 7, 8, 1.1, false},   // the forceps leave the belly at once
    {"stomach", 9, 0, 1.1, false},   // the stapler: the retractor again
    {"shoulder", 2, 3, 1.6, true},
    {"shoulder", 6, 15, 1.6, true},
    {"head2", 0, 1, 2.1, true},
    {"head2", 10, 22, 2.1, true},  // the spray brings the laser
    {"head2", 22, 11, 2.1, true},  // and the laser the plate
    {"head2", 21, 300, 2.1, true},  // the gel cotton sends the tray away
};

void PrintTo(const Next& n, std::ostream* os) { *os << n.level << " after " << n.done; }

class NextOffers : public DragStandIn, public ::testing::WithParamInterface<Next> {};

TEST_P(NextOffers, AFinishedToolOffersTheLevelsNextNumber) {
    const Next& c = GetParam();
    startLevel(*levelNamed(c.level).rules);
    wait(0.1);
    level->handed = c.done;
    const double t0 = now();
    level->ToolComplete();
    // Longer than the latest offer, at 2.1 s, so an offer too many is caught by the size check as
    // well as one that fails to come.
    wait(3);
    EXPECT_EQ(playsAfter(kPut, t0).size(), c.putSound ? 1u : 0u);
    if (c.offers == drag_tool::kNoOffer) {
        EXPECT_TRUE(level->offers.empty());
        return;
    }
    ASSERT_EQ(level->offers.size(), 1u);
    EXPECT_EQ(level->offers[0].n, c.offers);
    EXPECT_NEAR(level->offers[0].at - t0, c.at, 1.5 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(DragLevels, NextOffers, ::testing::ValuesIn(kNexts),
                         [](const ::testing::TestParamInfo<Next>& row) {
                             return std::string(row.param.level) + "_after" + std::to_string(row.param.done);
                         });

// ---- the second head level's tool 0 ----

TEST_F(DragStandIn, TheTrimmerIsToolZeroHeldAsTwentyFiveAndRisesEasedIn) {
    // In holding 0 means an empty hand, so tool 0 is held under the number kTrimmerHeld and turned
    // back into 0 when it is returned.
    startLevel(head2::kDragRules);
    const double t0 = now();
    level->setPanelTool(level, 0);
    stepTo(t0 + 1.5 + 0.1);
    // An ease that first backs away from its goal takes the tool below its start at -600, which a
    // plain rise would not do.
    EXPECT_LT(tool(0)->getPositionY(), -600) << "it backs down before it rises";
    stepTo(t0 + 3.05);
    ASSERT_EQ(tool(0)->getOpacity(), drag_tool::kOffered);
    // Again 90 above the tool, which stands at -10 in this level.
    down({384, 80});
    EXPECT_EQ(level->picks, std::vector<int>{head2::kTrimmerHeld});
    EXPECT_EQ(level->holding, head2::kTrimmerHeld);
    move({384, 200});
    level->home->setVisible(false);
    up({384, 200});
    // The release hands back the tray's number, not the one it was held under.
    EXPECT_EQ(level->returned, std::vector<int>{0});
    EXPECT_TRUE(level->home->isVisible());
    wait(0.55);
    EXPECT_TRUE(standsAt(tool(0), {384, -10}));
}

// ---- a tool row's own ways while held ----

// A cutter held mirrored with a big tip and zone (the elbow's cutter, the head
// level's mirrored tools); a marker whose cap jumps aside low and turned (the
// shoulder's); a plain tool that keeps the tip's scale.
constexpr ToolDef kHeldRows[] = {
    {},
    {.image = "Panel_Red_Bottal.png",
     .mirroredWhileHeld = true,
     .follows = {.always = true},
     .tipScale = 10,
     .heldZoneScale = 15},
    {.image = "Panel_Red_Bottal.png",
     .cap = drag_tool::Cap::Bottle,
     .capImage = "Panel_Bottal_Cap.png",
     .capRest = {270, 300},
     .capThrow = {-150, 0},
     .capThrowTurn = 40,
     .capJumpHeight = 100},
    {.image = "Panel_Red_Bottal.png", .follows = {.always = true}},
};

// Tools 1 and 3 share a spot and are lit in turn, so the same touch takes first the row with
// scales of its own and then the plain one. The plain row shows what is left over from the tool
// before.
TEST_F(DragStandIn, AHeldToolTakesItsRowsMirrorTipAndZoneScales) {
    startLevel(baby::kDragRules, kHeldRows);
    wait(0.1);
    for (int n : {1, 3}) {
        tool(n)->setPosition({384, 60});
        tool(n)->setOpacity(drag_tool::kOffered);
    }
    // Put out, so that the scan finds tool 1 alone at this spot.
    tool(3)->setOpacity(drag_tool::kIdle);
    down({384, 150});
    move({384, 250});
    EXPECT_EQ(level->holding, 1);
    EXPECT_EQ(tool(1)->getScaleX(), -1.0f);
    EXPECT_EQ(level->tip->getScaleX(), 10.0f);
    EXPECT_EQ(level->zone->getScaleX(), 15.0f);
    up({384, 250});
    // Tool 1 has to be back home before tool 3 is lit and the same spot is touched again.
    wait(0.7);
    tool(1)->setOpacity(drag_tool::kIdle);
    tool(3)->setOpacity(drag_tool::kOffered);
    // Set back by hand, so a plain tool that wrote a zone scale would show; the tip is left at 10
    // to see that it is kept.
    level->zone->setScale(1);
    down({384, 150});
    move({384, 250});
    EXPECT_EQ(level->holding, 3);
    EXPECT_EQ(tool(3)->getScaleX(), 1.0f);
    EXPECT_EQ(level->tip->getScaleX(), 10.0f) << "a row without a tip scale keeps the last one";
    EXPECT_EQ(level->zone->getScaleX(), 1.0f);
}

TEST_F(DragStandIn, ACapJumpsAsideAndBackByItsRowsTurnPlaceAndHeight) {
    startLevel(baby::kDragRules, kHeldRows);
    offerAndWait(2);
    engine::Sprite* cap = level->caps[2];
    ASSERT_TRUE(standsAt(cap, {270, 300}));
    down({384, 150});
    wait(0.25);
    // The throw of (-150, 0) ends at the height it began, so the middle of the jump is the full
    // 100 above the rest: 300 + 100 = 400.
    EXPECT_NEAR(cap->getPositionY(), 300 + 100, 8) << "the top of a 100 high jump";
    wait(0.3);
    // The rest place plus the row's throw: 270 - 150 = 120, at the same height.
    EXPECT_TRUE(standsAt(cap, {120, 300}));
    EXPECT_FLOAT_EQ(cap->getRotation(), 40);
    up({384, 150});
    wait(0.55);
    EXPECT_TRUE(standsAt(cap, {270, 300}));
    // The way back undoes the turn as well as the move, so the cap is ready for the next pick.
    EXPECT_FLOAT_EQ(cap->getRotation(), 0);
}

TEST_F(DragStandIn, TheHeadLevelsIdleBoltsVanishWhileTheOtherIdleToolsRideOut) {
    startLevel(head::kDragRules);
    wait(0.1);
    level->setPanelTool(level, 2);
    game.step();
    // The bolts are gone after a single frame with no action left, while tool 11, the number just
    // before them, still has its ride to make.
    for (int bolt = 12; bolt <= 17; ++bolt) {
        EXPECT_TRUE(standsAt(tool(bolt), {384, -600})) << bolt;
        EXPECT_EQ(tool(bolt)->getNumberOfRunningActions(), 0u) << bolt;
    }
    EXPECT_EQ(tool(11)->getNumberOfRunningActions(), 1u) << "rides out";
}

// ---- once-only voice-overs over the flags a level keeps ----

TEST(DragToolVoices, BoolAndByteFlagsLetEachNumberThroughOnceAndNoneOutsideThem) {
    // Levels keep these flags either as bool or as bytes, so both kinds go through the same
    // checks.
    bool bools[4] = {};
    unsigned char bytes[4] = {};
    // The first and the last place of an array of four, the edges of what is let through.
    for (int n : {0, 3}) {
        EXPECT_TRUE(drag_tool::firstTime(bools, n)) << n;
        EXPECT_FALSE(drag_tool::firstTime(bools, n)) << n;
        EXPECT_TRUE(drag_tool::firstTime(bytes, n)) << n;
        EXPECT_FALSE(drag_tool::firstTime(bytes, n)) << n;
    }
    // A number not yet used still passes after 0 and 3 have, so each place keeps its own flag.
    EXPECT_TRUE(drag_tool::firstTime(bools, 1));
    // One below, one past the end and one far off: a number outside the array is refused, and so
    // brings no voice-over.
    for (int n : {-1, 4, 100}) {
        EXPECT_FALSE(drag_tool::firstTime(bools, n)) << n;
        EXPECT_FALSE(drag_tool::firstTime(bytes, n)) << n;
    }
}

}  // namespace
