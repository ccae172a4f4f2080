// The stomach level's tray and step sequencer: the first offer by the clock,
// the zone each offer sets, the retractor offered again on the belly after
// the stapler, the finished tools' flights and follow-ups, the released
// tools' returns, and the end of the level.
#include "HintAnimation.h"
#include "SettingPanel.h"
#include "engine/nodes/ProgressTimer.h"
#include "level6_TestSupport.h"

namespace {

using engine::Vec2;
using level6_test::StomachLevel;

// The plate's two resting places, up and down. An idle tool that rides out ends at the lower one
// too.
constexpr Vec2 kTrayIn{384, 90};
constexpr Vec2 kTrayOut{384, -600};
// Where an offered tool comes to rest, 30 below the plate's own point.
constexpr Vec2 kHome{384, 60};
// Both names are matched whole against the event log, so the spaces and capitals count.
constexpr const char* kClick = "panel Entry & Exit.mp3";
constexpr const char* kPut = "tool put in panel.mp3";

class StomachTray : public StomachLevel {
protected:
    // The times are on the game's own clock, not counted from the level's start, so callers
    // subtract startedAt before they compare.
    std::vector<double> playTimes(const std::string& file) const {
        std::vector<double> at;
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == file) at.push_back(e["t"].get<double>());
        return at;
    }
    // Seconds since the start at which the level said `text`, or -1.
    double loggedAt(const std::string& text) const {
        // The first match wins. The -1 for a missing text lies outside the tolerance of a check
        // against a real start time, so an absent log line fails there.
        for (const auto& e : game.events("log"))
            if (e["text"] == text) return e["t"].get<double>() - startedAt;
        return -1;
    }
    // ToolComplete takes no argument and works on the tool in hand, so toolNo must be set before
    // the call.
    void complete(int n) {
        level->toolNo = n;
        level->ToolComplete();
    }
};

// Each due time is bracketed by a step just before it and one just after, so an event that comes
// early fails as surely as one that comes late. The plate, due at about 1.5 s, is looked at 1.45 s
// and 1.52 s.
TEST_F(StomachTray, TheFirstOfferRisesTheTrayAndTheInjectionWithItsClicksAndHint) {
    stepTo(1.45);
    EXPECT_NE(level->toolTray->getPosition(), kTrayIn);
    stepTo(1.52);
    EXPECT_EQ(level->toolTray->getPosition(), kTrayIn);
    const std::vector<double> clicks = playTimes(kClick);
    // This has to stop the test when the count is off, because the next two lines index the
    // vector.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NEAR(clicks[0] - startedAt, 0.8, 0.02);
    EXPECT_NEAR(clicks[1] - startedAt, 0.96, 0.02);
    stepTo(2.02);
    EXPECT_EQ(tool(1)->getPosition(), kHome);
    // The injection is in place here but still at 253, not 255. It can be picked only about a
    // second later, as the next checks show.
    EXPECT_EQ(tool(1)->getOpacity(), 253);
    stepTo(2.98);
    EXPECT_FALSE(pickable(1));
    stepTo(3.02);
    EXPECT_TRUE(pickable(1));
    EXPECT_GT(Hint6->hand->getOpacity(), 0) << "the drag hint started at 1.99 s";
}

// ---- the zone each offer sets ----

struct Offer {
    int n;
    float scale;
    Vec2 at;  // (0, 0): where it was
    // When true, the bar's frame drops 160, from y 1104 to 944; otherwise it stays at 1104.
    bool barComes;
};

class OfferedZone : public StomachTray, public ::testing::WithParamInterface<Offer> {};

// The first 3.1 s let the opening offer run out, so its movements don't mix with those of the step
// called by hand. The looks after the call come at 1.45, 2.25 and 3.05 s.
TEST_P(OfferedZone, EachStepPlacesAndScalesTheZone) {
    const Offer& o = GetParam();
    wait(3.1);
    // Taken before the call, for the rows whose place is (0, 0). Tool 8, for one, must leave the
    // zone exactly here.
    const Vec2 before = level->targetZone->getPosition();
    level->setPanelTool(level, o.n);
    EXPECT_FLOAT_EQ(level->targetZone->getScaleX(), o.scale);
    EXPECT_EQ(level->targetZone->getPosition(), o.at == Vec2{} ? before : o.at);
    EXPECT_EQ(state(o.n), 0);
    wait(1.45);
    EXPECT_EQ(level->progressFrame->getPositionY(), 1104.0f) << "not before 1.5 s";
    wait(0.8);
    EXPECT_EQ(level->progressFrame->getPosition(), o.barComes ? Vec2(384, 944) : Vec2(384, 1104));
    wait(0.8);
    // The cotton rests with its point at y -60, 120 lower than the other tools.
    EXPECT_EQ(tool(o.n)->getPosition(), o.n == stomach::kCotton ? Vec2(384, -60) : kHome);
}

// The suffixes become parts of test names, which must be unique and hold no spaces or punctuation,
// hence "tool" joined straight to the number.
INSTANTIATE_TEST_SUITE_P(
    Steps, OfferedZone,
    ::testing::Values(Offer{2, 20, {400.05f, 389.24f}, false}, Offer{3, 20, {400.05f, 389.24f}, false},
                      Offer{5, 40, {400.05f, 389.24f}, true}, Offer{6, 5, {387.08f, 467.05f}, false},
                      Offer{7, 20, {307.22f, 302.36f}, false}, Offer{8, 1, {}, false}, Offer{9, 1, {}, false},
                      Offer{10, 1, {}, true}),
    [](const auto& p) { return "tool" + std::to_string(p.param.n); });

TEST_F(StomachTray, TheScalpelsZoneStartsNearTheTopOfTheMarkedLineWhichShowsItself) {
    wait(3.1);
    level->setPanelTool(level, stomach::kScalpel);
    const engine::Sprite* guide = level->cutGuide;
    EXPECT_FLOAT_EQ(level->targetZone->getScaleX(), 5);
    // Half the height above the guide's middle is its top edge, and the zone starts 50 below that.
    // A guide 400 high at y 500 would put it at 500 + 200 - 50 = 650.
    EXPECT_EQ(level->targetZone->getPosition(),
              Vec2(guide->getPositionX(), guide->getPositionY() + guide->getContentSize().height / 2 - 50));
    // The line fades in over about a second and stops at 200, short of full.
    wait(1.02);
    EXPECT_EQ(guide->getOpacity(), 200);
}

// ---- the retractor offered again ----

TEST_F(StomachTray, AfterTheStaplerTheBarComesInAtOnceAndNoToolRidesIn) {
    // The stapler's aftermath is staged by hand: the retractor waits in kClosing and the tool that
    // still lies on the plate looks finished. With that in place the call must bring the bar
    // alone.
    wait(3.1);
    level->toolState[stomach::kRetractor] = stomach::kClosing;
    tool(1)->setOpacity(253);  // as a finished tool is
    // The opening offer's drag hint may still be moving the hand. It is put away before the hand's
    // place is noted, or the last check would compare with a moving point.
    Hint6->HideHint();
    const std::size_t clicks = playTimes(kClick).size();
    const Vec2 hand = Hint6->hand->getPosition();
    level->setPanelTool(level, stomach::kProgressOnly);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 0);
    // An ordinary offer leaves the bar alone for 1.5 s, so finding it in place after 0.72 s shows
    // that this one skips the wait.
    wait(0.72);
    EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 944));
    wait(2.5);
    EXPECT_EQ(level->toolTray->getPosition(), kTrayIn) << "the plate stays up";
    EXPECT_EQ(playTimes(kClick).size(), clicks) << "and makes no sound";
    EXPECT_EQ(tool(1)->getPosition(), kTrayOut) << "the idle tool rode out";
    EXPECT_EQ(Hint6->hand->getPosition(), hand) << "no drag hint";
}

// ---- finished tools ----

struct Finish {
    int n;
    double leavesAfter;  // the tool rests this long where it is
    bool putSound;
    // kProgressOnly here means that no tool follows, and the test looks for the bar instead.
    int next;
    bool zoomsOut;
};

class FinishedTool : public StomachTray, public ::testing::WithParamInterface<Finish> {};

// For a tool that rests 1.0 s the looks fall at 0.32 s (burst), 1.52 s (home), 2.05 s (zoom) and
// 2.15 s (next offer), all counted from the completion.
TEST_P(FinishedTool, FliesHomeAndOffersTheNextStep) {
    const Finish& f = GetParam();
    wait(3.1);
    // Zoomed in to 1.08 first, so that a step that zooms out can be told from one that leaves the
    // view alone.
    level->ViewZoomIn();
    wait(0.6);
    // Moved away from the tray, so that standing at kHome later proves a flight.
    tool(f.n)->setPosition({500, 500});
    const std::size_t puts = playTimes(kPut).size();
    const double t0 = since();
    complete(f.n);
    EXPECT_EQ(state(f.n), 100);
    stepTo(t0 + 0.32);
    EXPECT_NEAR(level->zoomLayer->getScaleX(), 1.08f, 0.001) << "not before 1.5 s";
    EXPECT_EQ(particles("eventPartical1.plist"), 1);
    EXPECT_EQ(game.events("particle").back()["x"], 384.0);
    EXPECT_EQ(game.events("particle").back()["y"], 412.0);
    // The flight takes half a second after the rest; the extra 0.02 s is margin.
    stepTo(t0 + f.leavesAfter + 0.52);
    EXPECT_EQ(tool(f.n)->getPosition(), kHome);
    EXPECT_EQ(playTimes(kPut).size(), puts + (f.putSound ? 1 : 0));
    stepTo(t0 + 2.05);
    EXPECT_NEAR(level->zoomLayer->getScaleX(), f.zoomsOut ? 1.0f : 1.08f, 0.001);
    stepTo(t0 + f.leavesAfter + 1.15);
    EXPECT_EQ(tool(f.n)->getOpacity(), 253);
    if (f.next == stomach::kProgressOnly) {
        stepTo(t0 + f.leavesAfter + 1.9);
        EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 944)) << "the bar came in";
    } else {
        EXPECT_EQ(state(f.next), 0) << "offered";
    }
}

// Tools 7 and 9 leave at once, the others after a second. Tools 5, 7 and 9 go home without the put
// sound.
INSTANTIATE_TEST_SUITE_P(Tools, FinishedTool,
                         ::testing::Values(Finish{1, 1.0, true, 2, true}, Finish{2, 1.0, true, 3, true},
                                           Finish{3, 1.0, true, 4, true}, Finish{4, 1.0, true, 5, false},
                                           Finish{5, 1.0, false, 10, false}, Finish{6, 1.0, true, 7, false},
                                           Finish{7, 0, false, 8, false}, Finish{8, 1.0, true, 9, false},
                                           Finish{9, 0, false, 0, true}),
                         [](const auto& p) { return "tool" + std::to_string(p.param.n); });

TEST_F(StomachTray, TheForcepsLeaveTheBellyAtOnceHeldByTheirMiddle) {
    wait(3.1);
    tool(stomach::kForceps)->setRotation(-180);
    complete(stomach::kForceps);
    // The anchor and the position change together within the call, before any time passes. A new
    // anchor alone would make the picture jump, since a node is drawn with its anchor at its
    // position.
    EXPECT_EQ(tool(stomach::kForceps)->getAnchorPoint(), Vec2(0.5f, 0.6f));
    EXPECT_EQ(tool(stomach::kForceps)->getPosition(), Vec2(372.06f, 502.06f));
    wait(0.52);
    EXPECT_EQ(tool(stomach::kForceps)->getPosition(), kHome);
    EXPECT_FLOAT_EQ(tool(stomach::kForceps)->getRotation(), -180) << "it keeps what its step left";
}

TEST_F(StomachTray, TheStaplersCompletionAsksToCloseTheGapOnTheRetractorLyingOnTheBelly) {
    wait(3.1);
    // Opacity 254 and state 1 stand for a retractor lying on the belly. The completion has to move
    // both on, to 255 and kClosing.
    level->tools[stomach::kRetractor]->setOpacity(254);
    level->toolState[stomach::kRetractor] = 1;
    complete(stomach::kStapler);
    EXPECT_EQ(sounds("CLOSE THE GAP .mp3"), 1);
    EXPECT_EQ(state(stomach::kRetractor), stomach::kClosing);
    EXPECT_EQ(tool(stomach::kRetractor)->getOpacity(), 255);
    for (engine::Sprite* flap : level->gapFlaps) EXPECT_EQ(flap->getLocalZOrder(), 5);
    wait(0.95);
    // The hand is hidden by a zero x scale, so this shows that no hint is up yet. The looks at
    // 0.95 s and 1.05 s enclose the wait.
    EXPECT_EQ(Hint6->hand->getScaleX(), 0) << "the blink waits 1.0 s";
    wait(0.1);
    EXPECT_EQ(Hint6->hand->getPosition(), flapHint());
}

TEST_F(StomachTray, TheCottonsCompletionFillsTheStripWithTheScalpelsLooks) {
    // The starting log line is required first, so that the later one marks a change. The logged
    // number and subPanelKind differ: after "1" the kind is 2.
    ASSERT_TRUE(game.logged("SubPanel No : 0"));
    wait(3.1);
    complete(stomach::kCotton);
    EXPECT_TRUE(game.logged("SubPanel No : 1"));
    EXPECT_EQ(level->subPanelKind, 2);
}

// ---- released tools ----

struct Release {
    int n;
    Vec2 home;
    bool zoomsOut;  // released in state 0
};

class ReleasedTool : public StomachTray, public ::testing::WithParamInterface<Release> {};

// touchEndAction acts on toolNo and then clears it, so a later touch finds no tool in hand.
TEST_P(ReleasedTool, GoesBackToItsTrayPlace) {
    const Release& r = GetParam();
    wait(3.1);
    level->ViewZoomIn();
    wait(0.6);
    tool(r.n)->setPosition({500, 500});
    level->toolNo = r.n;
    level->touchEndAction();
    EXPECT_EQ(level->toolNo, 0);
    wait(0.52);
    EXPECT_EQ(tool(r.n)->getPosition(), r.home);
    EXPECT_NEAR(level->zoomLayer->getScaleX(), r.zoomsOut ? 1.0f : 1.08f, 0.001);
    // A plain count is enough, as nothing before the release makes this sound.
    EXPECT_EQ(sounds(kPut), 1);
}

// Tool 3 goes back to y -60 instead of kHome. The view stays zoomed in for tools 4, 7 and 10.
INSTANTIATE_TEST_SUITE_P(Tools, ReleasedTool,
                         ::testing::Values(Release{1, kHome, true}, Release{2, kHome, true},
                                           Release{3, {384, -60}, true}, Release{4, kHome, false},
                                           Release{7, kHome, false}, Release{9, kHome, true},
                                           Release{10, kHome, false}),
                         [](const auto& p) { return "tool" + std::to_string(p.param.n); });

TEST_F(StomachTray, AScalpelLetGoMidCutGoesBackToTheCutSilently) {
    wait(3.1);
    level->setPanelTool(level, stomach::kScalpel);
    wait(3.1);
    // State 1 with the zone moved down to y 480 stands for a cut partly made. The tool is then put
    // away from the zone, so the return is a real move.
    level->toolState[stomach::kScalpel] = 1;
    level->targetZone->setPosition({383.11f, 480});
    tool(stomach::kScalpel)->setPosition({300, 300});
    level->toolNo = stomach::kScalpel;
    level->touchEndAction();
    wait(0.47);
    // Beside the zone: its middle half its width right of it.
    const float half = tool(stomach::kScalpel)->getContentSize().width / 2;
    EXPECT_EQ(tool(stomach::kScalpel)->getPosition(), Vec2(383.11f + half, 480));
    wait(0.5);
    EXPECT_EQ(sounds(kPut), 0);
    // The hint runs down the rest of the line, 10 right of the zone.
    EXPECT_GT(Hint6->hand->getOpacity(), 0);
    // That gives x 443.11: the 10 to the hint's line and 50 more to the hand's own position.
    EXPECT_NEAR(Hint6->hand->getPositionX(), 383.11f + 10 + 50, 0.01);
    EXPECT_LT(Hint6->hand->getPositionY(), 480 - 60);
}

// ---- the end ----

TEST_F(StomachTray, TheEndSendsThePlateAwayForGoodPulsesHomeAndCelebrates) {
    wait(3.1);
    level->toolState[stomach::kRetractor] = 100;
    const std::size_t clicks = playTimes(kClick).size();
    const double t0 = since();
    level->setPanelTool(level, stomach::kLevelEnd);
    EXPECT_EQ(sounds("YOU DID AN AMAZING JOB WELL DONE .mp3"), 1);
    EXPECT_GT(setting6->settingButton->getNumberOfRunningActions(), 0u);
    stepTo(t0 + 0.12);
    EXPECT_EQ(particles("PhaseCompleteParticle.plist"), 1);
    EXPECT_NEAR(loggedAt("the home button pulses"), t0, 0.02);
    stepTo(t0 + 1.02);
    EXPECT_EQ(level->toolTray->getPosition(), kTrayOut);
    stepTo(t0 + 5);
    EXPECT_EQ(level->toolTray->getPosition(), kTrayOut) << "it stays down";
    const std::vector<double> after = playTimes(kClick);
    // The count must hold before back() is used, or the time checked below could belong to an
    // earlier click.
    ASSERT_EQ(after.size(), clicks + 1) << "one click, not the dip's two";
    // Both are taken off because the click's time is on the game's clock while t0 counts from the
    // level's start.
    EXPECT_NEAR(after.back() - startedAt - t0, 0.8, 0.02);
    // A repeated end call must not say the closing words again.
    level->setPanelTool(level, stomach::kLevelEnd);
    EXPECT_EQ(sounds("YOU DID AN AMAZING JOB WELL DONE .mp3"), 1) << "said once";
}

}  // namespace
