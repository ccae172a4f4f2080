// The shoulder level's tray: an offer's timeline, the five screws offered
// together, the empty offer, what follows each finished tool (the plate
// stays and the screws come at once, the claw leads to the needle, the
// cracked bone drops into the tray), the level's end, and released tools.
#include <gtest/gtest.h>

#include <functional>

#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "level7_TestSupport.h"

namespace {

using engine::Vec2;
using level7_test::ShoulderLevel;
namespace sh = shoulder;

constexpr Vec2 kTrayIn{384, 90};
// Shared by the tray and its tools: both go to this point below the view when they sink.
constexpr Vec2 kOut{384, -600};
constexpr Vec2 kHome{384, 60};

// These tests mostly call setPanelTool or ToolComplete directly and then check positions,
// opacities and sound counts at set times, so each offer can be looked at without playing the
// level up to it.
class ShoulderTray : public ShoulderLevel {
protected:
    // The level makes its own first offer at the start. Waiting until that one is over keeps its
    // movements and clicks out of what a test measures.
    void settle() {
        ASSERT_TRUE(waitForOffer(sh::kInjection));
        wait(0.2);
    }
    // A condition with the time, in seconds after the start, at which it must be true. It is a
    // function so that it is evaluated at that time and not when the list is built.
    struct Moment {
        const char* what;
        double after;
        std::function<bool()> holds;
    };
    // Time only runs forward, so the list must be in ascending order; a moment listed too late
    // would be checked at the wrong time. Moments with the same time, such as the two at 0.55, are
    // checked in the same frame because the second does not step.
    void expectTimeline(double t, const std::vector<Moment>& timeline) {
        for (const Moment& m : timeline) {
            if (since() < t + m.after) stepTo(t + m.after);
            EXPECT_TRUE(m.holds()) << m.what << " at " << m.after;
        }
    }
};

// An idle tool offered again first sinks, then rises; clicks at 0.8 s and
// 0.96 s; pickable at 3.0 s, picks held until 2.5 s.
TEST_F(ShoulderTray, AnOfferSinksTheIdleToolsRaisesTheNewOneAndHoldsPicks) {
    settle();
    tool(sh::kMarker)->setPosition(kHome);  // idle in the tray
    // The first offer has clicked already, so the new clicks are counted from here.
    const int clicks = sounds("panel Entry & Exit.mp3");
    const double t = since();
    level->setPanelTool(level, sh::kMarker);
    expectTimeline(t, {
        {"held", 0.02, [this] { return level->isTouch && state(sh::kMarker) == 0; }},
        {"sinking", 0.45, [this] { return tool(sh::kMarker)->getPositionY() < 60; }},
        {"down", 0.55, [this] { return tool(sh::kMarker)->getPosition() == kOut; }},
        {"its cap under its rest point", 0.55,
         [this] { return level->toolCaps[sh::kMarker]->getPosition() == Vec2(270.07f, -85.77f - 540); }},
        {"no click yet", 0.78, [&] { return sounds("panel Entry & Exit.mp3") == clicks; }},
        {"a click", 0.82, [&] { return sounds("panel Entry & Exit.mp3") == clicks + 1; }},
        {"two clicks", 0.99, [&] { return sounds("panel Entry & Exit.mp3") == clicks + 2; }},
        {"still down", 1.48, [this] { return tool(sh::kMarker)->getPosition() == kOut; }},
        {"the tray back in", 1.52, [this] { return level->toolTray->getPosition() == kTrayIn; }},
        {"risen", 2.02, [this] { return tool(sh::kMarker)->getPosition() == kHome; }},
        {"its cap back", 2.02,
         [this] { return level->toolCaps[sh::kMarker]->getPosition() == Vec2(270.07f, -85.77f); }},
        {"free but greyed", 2.55, [this] { return !level->isTouch && tool(sh::kMarker)->getOpacity() == 253; }},
        {"offered", 3.02, [this] { return pickable(sh::kMarker); }},
    });
    // The injection was on offer at full opacity, not idle, so the sinking passed it by.
    EXPECT_EQ(tool(sh::kInjection)->getPosition(), kHome) << "an offered tool stays where it is";
}

// One offer, made for the first screw, brings all five. They fill the tray from the middle: the
// first at 384, the next two 100 apart to the left, the last two to the right.
TEST_F(ShoulderTray, TheFiveScrewsRiseTogetherEachToItsOwnSlot) {
    settle();
    const double t = since();
    level->setPanelTool(level, sh::kFirstScrew);
    stepTo(t + 2.05);
    const Vec2 slots[sh::kScrews] = {{384, 60}, {284, 60}, {184, 60}, {484, 60}, {584, 60}};
    for (int k = 0; k < sh::kScrews; ++k) {
        EXPECT_EQ(tool(sh::kFirstScrew + k)->getPosition(), slots[k]) << k;
        EXPECT_EQ(tool(sh::kFirstScrew + k)->getOpacity(), 253) << k;
    }
    stepTo(t + 3.02);
    for (int k = 0; k < sh::kScrews; ++k) EXPECT_TRUE(pickable(sh::kFirstScrew + k)) << k;
    // The offer of the screws also enlarges the target zone tenfold; the empty offer leaves it at
    // 1.
    EXPECT_EQ(level->targetZone->getScale(), 10);
}

TEST_F(ShoulderTray, TheEmptyOfferDipsTheTrayAndBringsNothing) {
    settle();
    // The zone and the claw get places of their own here, so that a reset of either by the offer
    // would be seen at the end.
    level->targetZone->setPosition({200, 300});
    tool(sh::kClaw)->setOpacity(drag_tool::kPlaced);
    tool(sh::kClaw)->setPosition({367, 180});
    const int clicks = sounds("panel Entry & Exit.mp3");
    level->setPanelTool(level, sh::kNoTool);
    wait(3.1);
    EXPECT_EQ(sounds("panel Entry & Exit.mp3"), clicks + 2);
    EXPECT_EQ(level->toolTray->getPosition(), kTrayIn);
    // The count starts at the bottle because the injection is still at 255 from the level's first
    // offer.
    for (int n = sh::kBottle; n <= sh::kTrayTools; ++n) EXPECT_NE(tool(n)->getOpacity(), 255) << n;
    EXPECT_EQ(level->targetZone->getPosition(), Vec2(200, 300));
    EXPECT_FLOAT_EQ(level->targetZone->getScale(), 1);
    EXPECT_EQ(tool(sh::kClaw)->getPosition(), Vec2(367, 180)) << "placed on the body, it stays";
}

// ---- what a finished tool brings ----

struct Follow {
    // A finished tool, the one it must bring, and the delay between the two.
    const char* name;
    int done;
    int next;
    double offeredAfter;  // seconds after ToolComplete
};

class ShoulderFollowUps : public ShoulderTray, public ::testing::WithParamInterface<Follow> {};

TEST_P(ShoulderFollowUps, EachFinishedToolOffersItsNextAtItsTime) {
    const Follow& f = GetParam();
    settle();
    // An offer sets the state to 0, so a start value of -1 makes the very moment of the offer
    // visible.
    level->toolState[f.next] = -1;  // so that the offer shows
    // ToolComplete takes the tool to finish from toolNo and sets it to 0, so it has to be set
    // before each call.
    level->toolNo = f.done;
    const double t = since();
    level->ToolComplete();
    EXPECT_EQ(level->toolNo, 0);
    EXPECT_EQ(state(f.done), drag_tool::kDone);
    // The offer must fall within 0.05 s of its time: after the bottle, the cotton is not offered
    // at 1.55 s and is at 1.65 s.
    stepTo(t + f.offeredAfter - 0.05);
    EXPECT_NE(state(f.next), 0) << "not yet offered";
    stepTo(t + f.offeredAfter + 0.05);
    EXPECT_EQ(state(f.next), 0) << "offered";
    // An offered tool can be picked 3.0 s after its offer. For the cotton that is 1.6 + 3.0 = 4.6
    // s after the bottle was done, checked at 4.65 s.
    stepTo(t + f.offeredAfter + 3.05);
    // The level's end is numbered above the tray's tools and has nothing to pick, so it is known
    // by the closing words instead.
    if (f.next <= sh::kTrayTools) {
        EXPECT_TRUE(pickable(f.next));
    } else {
        EXPECT_EQ(sounds("THE SURGERY IS SUCCESSFUL YOU DID A GREAT JOB .mp3"), 1);
    }
}

// The plate is followed after 0.5 s where the others take 1.6 s, since it stays on the shoulder
// and has no way back to the tray.
INSTANTIATE_TEST_SUITE_P(Tools, ShoulderFollowUps,
                         ::testing::Values(Follow{"BottleToCotton", sh::kBottle, sh::kCotton, 1.6},
                                           Follow{"ClawToNeedle", sh::kClaw, sh::kNeedle, 1.6},
                                           Follow{"PlateToScrews", sh::kPlate, sh::kFirstScrew, 0.5},
                                           Follow{"NeedleToTheEnd", sh::kNeedle, sh::kLevelEnd, 1.6}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShoulderTray, TheFinishedPlateStaysOnTheShoulder) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kPlate));
    layPlate();
    wait(4.0);
    engine::Sprite* plate = tool(sh::kPlate);
    EXPECT_EQ(plate->getParent(), level->zoomLayer);
    EXPECT_EQ(plate->getPosition(), Vec2(392.05f, 615.74f));
    EXPECT_EQ(plate->getOpacity(), drag_tool::kPlaced);
    // The six are the injection, bottle, cotton, marker, cutter and cutting drill. The claw is
    // still in the wound at this point and has not been put back.
    EXPECT_EQ(sounds("tool put in panel.mp3"), 6) << "one for each tool done before it, none for it";
}

TEST_F(ShoulderTray, TheCutOutBoneDropsIntoTheTrayAndSinks) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCuttingDrill));
    drillBone();
    // waitFor checks once a frame, so the time read next is at most about a frame after the drill
    // was done. That is why the checks below leave a small margin.
    ASSERT_TRUE(waitFor([this] { return state(sh::kCuttingDrill) == drag_tool::kDone; }, 5));
    const double t = since();
    engine::Sprite* bone = level->crackedBone;
    EXPECT_EQ(bone->getParent(), level->panelLayer);
    stepTo(t + 0.92);
    // The bone lies 180 to the right of the tray's middle, and its order falls from 6 to 1 on the
    // way.
    EXPECT_EQ(bone->getPosition(), Vec2(564, 40)) << "in the tray beside the tool";
    EXPECT_EQ(bone->getLocalZOrder(), 1);
    EXPECT_EQ(sounds("put in plate.mp3"), 1);
    stepTo(t + 1.95);
    // It goes down with the tray's contents and ends greyed at 253, like an idle tool.
    EXPECT_EQ(bone->getPosition(), Vec2(564, -600));
    EXPECT_EQ(bone->getOpacity(), 253);
}

TEST_F(ShoulderTray, TheLevelEndsWithTheTrayAwayTheHomeButtonPulsingAndTheCelebration) {
    settle();
    // Only idle tools are sunk. Left at full opacity, the injection would stay at its place, as
    // the offer of the marker shows.
    tool(sh::kInjection)->setOpacity(drag_tool::kIdle);  // as every tool is by the end
    level->setPanelTool(level, sh::kLevelEnd);
    EXPECT_EQ(sounds("THE SURGERY IS SUCCESSFUL YOU DID A GREAT JOB .mp3"), 1);
    wait(0.15);
    EXPECT_EQ(particles(ParticleSetup::kCompleteBurst), 1);
    EXPECT_GT(setting7->settingButton->getNumberOfRunningActions(), 0u);
    const int clicks = sounds("panel Entry & Exit.mp3");
    wait(3.0);
    // A usual offer clicks twice, once as the tray goes and once as it comes back. Here it does
    // not come back.
    EXPECT_EQ(sounds("panel Entry & Exit.mp3"), clicks + 1) << "one click as it leaves";
    EXPECT_EQ(level->toolTray->getPosition(), kOut);
    EXPECT_EQ(tool(sh::kInjection)->getPosition(), kOut) << "the idle tools have sunk";
    for (int n = 1; n <= sh::kTrayTools; ++n) EXPECT_FALSE(pickable(n)) << n;
    // A repeated call must not speak again, so the count is still 1.
    level->setPanelTool(level, sh::kLevelEnd);
    EXPECT_EQ(sounds("THE SURGERY IS SUCCESSFUL YOU DID A GREAT JOB .mp3"), 1) << "spoken once";
}

// ---- released tools ----

TEST_F(ShoulderTray, AToolLetGoEarlyFliesHomeAndItsHintStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kBottle));
    // The last argument keeps the finger down at the end of the drag, so the cap can be seen in
    // its moved place before the release.
    drag({384, 110}, {384, 200}, 0.6, false);
    EXPECT_EQ(level->toolCaps[sh::kBottle]->getPosition(), Vec2(385.08f, 175.4f) - Vec2(150, 200))
        << "the cap leapt aside at the pick";
    up({384, 200});
    const double t = since();
    stepTo(t + 0.62);
    EXPECT_EQ(tool(sh::kBottle)->getPosition(), kHome);
    EXPECT_EQ(level->toolCaps[sh::kBottle]->getPosition(), Vec2(385.08f, 175.4f)) << "and back";
    // One for the injection, finished earlier, and one for the bottle now coming home.
    EXPECT_EQ(sounds("tool put in panel.mp3"), 2);
    EXPECT_EQ(level->toolShadows[sh::kBottle]->getOpacity(), 255);
    EXPECT_FALSE(level->isTouch) << "free again 0.6 s after the release";
    for (int i = 0; i < Phase7_ShoulderView::kArrows; ++i) EXPECT_EQ(level->arrows[i]->getOpacity(), 0) << i;
}

TEST_F(ShoulderTray, TheInjectionLetGoEarlyZoomsTheViewOutAgain) {
    settle();
    drag({384, 100}, {384, 300}, 0.6);
    EXPECT_GT(level->zoomLayer->getScaleX(), 1.0f);
    // The view is still zoomed right after the release, because going back takes time; 0.6 s is
    // enough for it to reach 1 again.
    wait(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
}

TEST_F(ShoulderTray, EachScrewLetGoReturnsToItsOwnSlot) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kFirstScrew));
    for (int n = sh::kFirstScrew; n <= sh::kLastScrew; ++n) {
        ASSERT_TRUE(waitForFreeInput());
        // The slot is read from the screw itself before the drag, so the check holds for each of
        // the five without a table.
        const Vec2 slot = tool(n)->getPosition();
        drag(slotOf(n), {384, 400}, 0.4);
        // The flight home takes 0.6 s; the extra 0.02 s lets the last frame land.
        wait(0.62);
        EXPECT_EQ(tool(n)->getPosition(), slot) << n;
        EXPECT_EQ(tool(n)->getOpacity(), 255) << n;
    }
}

TEST_F(ShoulderTray, TheCutterLetGoAfterItsLookIsChosenWaitsBesideTheCut) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCutter));
    placeCutter();
    confirmVariant();
    ASSERT_TRUE(waitForFreeInput());
    // Taken where the blade meets no zone, and let go below.
    drag({340, 525}, {340, 400}, 0.3);
    wait(0.6);
    EXPECT_EQ(level->stepCounter, 0) << "no cut began";
    // The zone is a child of zoomLayer, and its position must be turned into world coordinates
    // before it can be compared with the cutter's.
    const Vec2 zone = level->zoomLayer->convertToWorldSpace(level->targetZone->getPosition());
    const engine::Sprite* cutter = tool(sh::kCutter);
    // The cutter waits half its own width to the right of the zone and 150 below it, so the place
    // depends on the picture's size.
    EXPECT_EQ(cutter->getPosition(), Vec2(zone.x + cutter->getContentSize().width / 2, zone.y - 150));
    // The four are the injection, bottle, cotton and marker; a flight home would have made it
    // five.
    EXPECT_EQ(sounds("tool put in panel.mp3"), 4) << "not sent home";
    EXPECT_EQ(cutter->getOpacity(), 255);
}

}  // namespace
