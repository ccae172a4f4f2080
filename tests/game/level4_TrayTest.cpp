// The elbow's tray: where a released tool goes by its state, where a
// finished tool's burst fires and what it offers next, the tools whose step
// motion gives way to their flight home, the empty dip before the claw
// closes, and the level's end.
#include "HintAnimation.h"
#include "SettingPanel.h"
#include "engine/actions/Actions.h"
#include "level4_TestSupport.h"

namespace {

using engine::Vec2;
using level4_test::ElbowLevel;

constexpr Vec2 kHome{384, 60};
constexpr Vec2 kLow{384, 10};
constexpr Vec2 kFar{600, 700};  // where a step left the tool on the arm
constexpr const char* kClick = "panel Entry & Exit.mp3";

::testing::AssertionResult near(Vec2 a, Vec2 b) {
    // Positions come out of timed moves, so each axis may be off by just under 0.05; a mismatch
    // prints both points.
    if (std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

class ElbowTray : public ElbowLevel {
protected:
    // Tool n let go in a state, from where its step left it.
    void release(int n, int toolState) {
        // The play up to this step is skipped: tool and state are set by hand and touchEndAction
        // is called directly. Starting from kFar tells a tool that must stay on the arm from one
        // that must fly to the tray.
        tool(n)->setPosition(kFar);
        tool(n)->setOpacity(drag_tool::kOffered);
        level->toolState[n] = toolState;
        level->toolNo = n;
        level->touchEndAction();
    }
};

// ---- a tool let go ----

struct Release {
    const char* what;
    int tool;
    int state;
    int stepCounter;  // the tweezer's piece in hand
    Vec2 endsAt;
};

// GoogleTest finds this by the argument's type and prints the row's name for a failing case, where
// it would otherwise dump the struct's bytes.
void PrintTo(const Release& r, std::ostream* os) { *os << r.what; }

// One tool can have several rows because its state decides the spot: the second cutter stays on
// the arm in states 1 and 3 but goes to the tray in state 2. Tweezers holding piece k go back to
// kGrabPoints[k - 1], so piece 2 ends at index 1.
const Release kReleases[] = {
    {"injection", elbow::kInjection, 0, 0, kHome},
    {"claw_on_the_wound", elbow::kClaw, 1, 0, kFar},
    {"claw_opened", elbow::kClaw, 2, 0, kFar},
    {"second_cutter_at_cut_1", elbow::kSecondCutter, 1, 0, kFar},
    {"second_cutter_at_cut_2", elbow::kSecondCutter, 3, 0, kFar},
    {"second_cutter_on_its_way", elbow::kSecondCutter, 2, 0, kLow},
    {"tweezer_empty", elbow::kTweezer, 2, 0, kLow},
    {"tweezer_with_piece_2", elbow::kTweezer, 1, 2, elbow::kGrabPoints[1]},
    {"tweezer_with_piece_3", elbow::kTweezer, 1, 3, elbow::kGrabPoints[2]},
    {"hammer_on_the_chisel", elbow::kHammer, 1, 0, kFar},
    {"hammer_from_the_tray", elbow::kHammer, 0, 0, kHome},
    {"second_clamp", elbow::kSecondClamp, 0, 0, {454, 60}},
    {"third_bolt", elbow::kFirstBolt + 2, 0, 0, {434, 60}},
    {"needle", elbow::kNeedle, 0, 0, kHome},
};

class ElbowRelease : public ElbowTray, public ::testing::WithParamInterface<Release> {};

TEST_P(ElbowRelease, AToolLetGoGoesWhereItsStateSaysAndTheDragHintStartsAgain) {
    const Release& r = GetParam();
    wait(3.1);
    level->stepCounter = r.stepCounter;
    release(r.tool, r.state);
    EXPECT_EQ(level->toolNo, 0);
    // Checked before another frame is waited for, so the arrows must go out in the release itself.
    for (engine::Sprite* arrow : level->guideArrows) EXPECT_EQ(arrow->getOpacity(), 0);
    wait(0.6);
    EXPECT_TRUE(near(tool(r.tool)->getPosition(), r.endsAt));
    EXPECT_EQ(tool(r.tool)->getOpacity(), drag_tool::kOffered) << "it can be taken again";
}

INSTANTIATE_TEST_SUITE_P(Tools, ElbowRelease, ::testing::ValuesIn(kReleases),
                         [](const ::testing::TestParamInfo<Release>& p) { return std::string(p.param.what); });

TEST_F(ElbowTray, TheArmedCutterLetGoGoesBackToWhereTheCutStandsWithAHintAlongIt) {
    wait(3.1);
    level->targetZone->setPosition(elbow::kStitchPins[4]);
    tool(elbow::kCutter)->setTexture("Use_Cutter_2.png");
    release(elbow::kCutter, 1);
    // The 0.6 s covers the flight back and also fixes where the hand must be: at 0.6 of the way
    // from pin 4 to pin 16, as in an even run of one second begun at the release.
    wait(0.6);
    // It stands with its blade's corner on the zone: its middle half its width right.
    const float half = tool(elbow::kCutter)->getContentSize().width / 2;
    EXPECT_TRUE(near(tool(elbow::kCutter)->getPosition(), elbow::kStitchPins[4] + Vec2{half, 0}));
    // The hand, drawn 50 right of the path, starts 80 below the zone.
    EXPECT_TRUE(near(Hint4->hand->getPosition(), elbow::kStitchPins[4] + Vec2{50, -80} +
                                                      (elbow::kStitchPins[16] - elbow::kStitchPins[4]) * 0.6f));
}

TEST_F(ElbowTray, ReleasingTheChiselOrTheMarkerPutsItsTrayLookBack) {
    wait(3.1);
    // The turn and the picture are set by hand to stand for tools in use. Both tools are let go
    // with no frame between and share one wait, so the second release must leave the first tool's
    // return intact.
    tool(elbow::kChisel)->setRotation(35);
    release(elbow::kChisel, 0);
    tool(elbow::kMarker)->setTexture("MarkerUse.png");
    release(elbow::kMarker, 0);
    wait(0.6);
    EXPECT_FLOAT_EQ(tool(elbow::kChisel)->getRotation(), 0);
    EXPECT_EQ(picture(tool(elbow::kMarker)), "Panel_Marker.png");
}

// ---- a finished tool ----

struct Finish {
    int tool;
    Vec2 burst;
    int next;
    Vec2 home;
};

void PrintTo(const Finish& f, std::ostream* os) { *os << "tool " << f.tool; }

// The third column is a step number as setPanelTool takes it. The claw leads to 19, the needle,
// because its step is finished by the closing taps; 22 is the level's end.
const Finish kFinishes[] = {
    {elbow::kInjection, {222.39f, 595.86f}, 2, kHome},
    {elbow::kRedBottle, {262.27f, 449.11f}, 3, kHome},
    {elbow::kCotton, {262.27f, 449.11f}, 4, kHome},
    {elbow::kCutter, elbow::kElbowBurst, 6, kHome},
    {elbow::kClaw, elbow::kElbowBurst, 19, kHome},
    {elbow::kSecondCutter, elbow::kElbowBurst, 8, kLow},
    {elbow::kTweezer, elbow::kElbowBurst, 9, kLow},
    {elbow::kSecondCotton, elbow::kElbowBurst, 22, kHome},
};

class ElbowFinish : public ElbowTray, public ::testing::WithParamInterface<Finish> {};

TEST_P(ElbowFinish, AFinishedToolBurstsOnceAtItsSpotFliesHomeAndOffersTheNextStep) {
    const Finish& f = GetParam();
    wait(3.1);
    game.clearEvents();
    // A step's own motion may still run on the claw, the second cutter and the tweezers.
    tool(f.tool)->setPosition(kFar);
    // Left running, this move alone would have the tool near (621, 742) when its place is checked
    // 1.05 s later, 21 % of the way from kFar. The range test needs the second cutter's number to
    // lie between the claw's and the tweezers'.
    if (f.tool >= elbow::kClaw && f.tool <= elbow::kTweezer)
        tool(f.tool)->runAction(engine::MoveTo::create(5, {700, 900}));
    level->toolNo = f.tool;
    level->ToolComplete();
    EXPECT_EQ(state(f.tool), drag_tool::kDone);
    wait(0.35);
    // The whole list is compared, so a second burst fails as surely as a missing one.
    EXPECT_EQ(bursts(ParticleSetup::kStepBurst), std::vector<Vec2>{f.burst});
    wait(0.7);
    EXPECT_TRUE(near(tool(f.tool)->getPosition(), f.home)) << "its own motion gave way to the flight";
    // The three waits add up to 1.65 s, just past the 1.6 s at which the next step is offered.
    wait(0.6);
    EXPECT_EQ(tool(f.tool)->getOpacity(), drag_tool::kIdle);
    EXPECT_EQ(state(f.next), 0) << "offered 1.6 s after";
    EXPECT_TRUE(level->isTouch);
}

INSTANTIATE_TEST_SUITE_P(Tools, ElbowFinish, ::testing::ValuesIn(kFinishes),
                         [](const ::testing::TestParamInfo<Finish>& p) {
                             return "tool" + std::to_string(p.param.tool);
                         });

TEST_F(ElbowTray, TheInjectionsViewZoomsOutOneAndAHalfSecondsAfterItIsDone) {
    wait(3.1);
    level->ViewZoomIn();
    wait(0.6);
    level->toolNo = elbow::kInjection;
    level->ToolComplete();
    wait(1.45);
    // Still fully zoomed in 1.45 s after completion and back at 1 by 2.05 s, so the way out has to
    // begin and end between the two checks.
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.08f);
    wait(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
}

// ---- the empty dip and the end ----

TEST_F(ElbowTray, TheEmptyDipBringsNoToolAndLeavesTheClawOnTheArm) {
    wait(3.1);
    engine::Sprite* claw = tool(elbow::kClaw);
    claw->setPosition(elbow::kClawOnTray);
    claw->setOpacity(drag_tool::kPlaced);
    level->targetZone->setPosition({300, 300});
    tool(elbow::kInjection)->setOpacity(drag_tool::kIdle);  // what init offered is done
    Hint4->HideHint();
    // The opening may have clicked already, so the dip's two clicks, one as the tray leaves and
    // one as it returns, are counted from here.
    const int clicks = sounds(kClick);
    level->setPanelTool(level, 0);
    wait(3.1);
    EXPECT_EQ(sounds(kClick), clicks + 2);
    EXPECT_TRUE(near(level->toolTray->getPosition(), {384, 90}));
    EXPECT_TRUE(near(claw->getPosition(), elbow::kClawOnTray));
    EXPECT_TRUE(near(level->targetZone->getPosition(), {300, 300}));
    EXPECT_FLOAT_EQ(level->targetZone->getScaleX(), 1);
    EXPECT_EQ(Hint4->hand->getOpacity(), 0) << "no drag hint";
    for (int n = 1; n <= elbow::kTrayTools; ++n) EXPECT_NE(tool(n)->getOpacity(), drag_tool::kOffered) << n;
}

TEST_F(ElbowTray, TheEndSendsTheTrayAwayForGoodAndCelebrates) {
    wait(3.1);
    game.clearEvents();
    level->setPanelTool(level, level4_test::kTheEnd);
    // Looked at with no wait in between, so the pulse and the voice must start inside setPanelTool
    // itself.
    EXPECT_GT(setting4->settingButton->getNumberOfRunningActions(), 0u) << "the home button pulses";
    EXPECT_EQ(sounds("THE ELBOW SURGERY DONE YOU DID A MARVELOUS JOB .mp3"), 1);
    wait(0.15);
    EXPECT_EQ(bursts(ParticleSetup::kCompleteBurst), (std::vector<Vec2>{{384, 512}}));
    // The empty dip above is over within 3.1 s, so after 3.15 s here a tray that came back would
    // be seen at y 90.
    wait(3);
    EXPECT_EQ(sounds(kClick), 1) << "one click as it leaves, none for a dip";
    EXPECT_TRUE(near(level->toolTray->getPosition(), {384, -600}));
}

}  // namespace
