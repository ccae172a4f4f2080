// The head level's scene at the start, its tray's offers, completions and
// returns, and the level's end.
#include "level3_TestSupport.h"

#include "ParticleSetup.h"

namespace {

using level3_test::HeadLevel;
using namespace level3_test;

constexpr Vec2 kParked = level_kit::kParked;
// Under the bottom edge. The tray leaves to this point and idle tools wait at it.
constexpr Vec2 kBelow{384, -600};

// Compares each axis by itself, so the tolerance is a square and not a circle, and its edge counts
// as near.
bool near(Vec2 a, Vec2 b, float by = 0.5f) { return std::abs(a.x - b.x) <= by && std::abs(a.y - b.y) <= by; }

// Adds nothing to the fixture; it gives these tests a group name of their own.
class HeadTray : public HeadLevel {};

TEST_F(HeadTray, AtTheStartOnlyTheBackdropThePatientAndTheAmbientParticlesShow) {
    // The view is 1024 high, so 1104 lies 80 above its top.
    EXPECT_TRUE(near(level->progressFrame->getPosition(), {384, 1104})) << "above the top edge";
    EXPECT_EQ(level->progressBar->getPercentage(), 0);
    // Parts that are drawn step by step are already in the scene but made invisible in different
    // ways: lines at zero percent, pools and holes at zero scale, marks and stitches at zero
    // opacity, arrows parked.
    for (const auto* line : level->cutLines) EXPECT_EQ(line->getPercentage(), 0);
    for (const auto* line : level->drillLines) EXPECT_EQ(line->getPercentage(), 0);
    for (const auto* pool : level->bloodPools) EXPECT_EQ(pool->getScaleX(), 0);
    for (const auto* mark : level->markerLines) EXPECT_EQ(mark->getOpacity(), 0);
    for (const auto* stitch : level->stitchImages) EXPECT_EQ(stitch->getOpacity(), 0);
    for (const auto* hole : level->plateHoles) EXPECT_EQ(hole->getScaleX(), 0);
    for (const auto* arrow : level->guideArrows) EXPECT_TRUE(near(arrow->getPosition(), kParked, 30));
    EXPECT_EQ(level->plateStitch->getScaleX(), 0);
    EXPECT_EQ(level->liquidStain->getOpacity(), 0);
    for (const auto* skin : {level->skinPiece1, level->skinPiece2, level->problemSprite})
        EXPECT_EQ(skin->getOpacity(), 0);
    EXPECT_EQ(level->patientBody->getOpacity(), 255);
    frames(1);
    EXPECT_EQ(particles("PhaseCoomonParticle.plist"), 1);
    // Drawn larger for the first second, at rest from the second on.
    stepTo(0.95);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.2f);
    stepTo(2.05);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
}

TEST_F(HeadTray, TheFirstOfferRisesInOneMoveWithTheIdleToolsAndCapsPutAwayAtOnce) {
    frames(1);
    // Starts at 2 because tool 1 is the one riding in. The others must be in place after a single
    // frame, not still sliding.
    for (int n = 2; n <= 21; ++n) EXPECT_TRUE(near(tool(n)->getPosition(), kBelow)) << n;
    EXPECT_TRUE(near(level->toolCaps[kIodine]->getPosition(), kParked));
    EXPECT_TRUE(near(level->toolCaps[kGel]->getPosition(), kParked));
    stepTo(0.6);
    // Caught halfway: above its hidden place and below its resting height of 90.
    EXPECT_GT(level->toolTray->getPositionY(), -600);
    EXPECT_LT(level->toolTray->getPositionY(), 90);
    stepTo(1.25);
    EXPECT_TRUE(near(level->toolTray->getPosition(), {384, 90}));
    EXPECT_EQ(sounds("panel Entry & Exit.mp3"), 2) << "its two clicks, from 1.0 s";
}

TEST_F(HeadTray, ANewToolIsRefusedUntilThreeSecondsAfterItsOffer) {
    stepTo(2.9);
    // Kept to 0.05 s so that the finger is up again before the three seconds are over.
    drag(at::kTray, {384, 300}, 0.05);
    EXPECT_EQ(sounds("USE AN INJECTION .mp3"), 0);
    ASSERT_TRUE(waitForOffer(kInjection));
    // Also shows that the refused drag cost nothing: a 0.6 s rest from its release at about 2.95 s
    // would have put this near 3.55 s. The tolerance is a little over one frame.
    EXPECT_NEAR(since(), 3.0, 0.02);
}

TEST_F(HeadTray, AFinishedToolOffersTheNextTwoPointOneSecondsLaterWhileAPlacedToolStays) {
    ASSERT_TRUE(waitForOffer(kInjection));
    giveInjection();
    // Read right after the tap that finishes the injection, so the times below count from the
    // completion.
    const double done = since();
    EXPECT_TRUE(game.logged(" toolNo = 1 "));
    EXPECT_EQ(state(kInjection), drag_tool::kDone);
    ASSERT_TRUE(waitFor([&] { return tool(kInjection)->getOpacity() == drag_tool::kIdle; }));
    ASSERT_TRUE(waitForOffer(kIodine));
    // 2.1 s until the next tool is offered plus the 3 s in which a new tool is refused, 5.1 s in
    // all.
    EXPECT_NEAR(since() - done, 2.1 + 3.0, 0.05);

    // Placed on the head, the bottle stays while the cotton rides in.
    pourIodine();
    const Vec2 poured = tool(kIodine)->getPosition();
    wait(2);
    EXPECT_TRUE(near(tool(kIodine)->getPosition(), poured, 12));
    ASSERT_TRUE(waitForOffer(kIodineCotton));
}

TEST_F(HeadTray, ALetGoToolGoesHomeAndItsHintEndsAHundredFurtherLeft) {
    ASSERT_TRUE(waitForOffer(kInjection));
    drag(at::kTray, {384, 300}, 0.3);
    EXPECT_EQ(tool(kInjection)->getOpacity(), drag_tool::kOffered);
    // The hand, drawn 50 right of the path, slides from the tray to near its end (a frame short).
    Vec2 end{0, 0};
    // Ninety frames are 1.5 s. The hand climbs, so its highest position is the nearest to the
    // path's end; keeping the highest avoids having to know the exact frame. The same time brings
    // the tool home for the checks below.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        if (Hint3->hand->getPositionY() > end.y) end = Hint3->hand->getPosition();
    }
    // 581.7 is the usual end, less 100 for the shift after a let-go, plus 50 for the hand's
    // offset: 531.7.
    EXPECT_NEAR(end.x, 581.7f - 100 + 50, 1);
    EXPECT_NEAR(end.y, 551.98f, 8);
    EXPECT_TRUE(near(tool(kInjection)->getPosition(), {384, 60}));
    EXPECT_EQ(tool(kInjection)->getLocalZOrder(), 1);
    EXPECT_EQ(level->toolShadows[kInjection]->getOpacity(), 255);
    EXPECT_EQ(sounds("tool put in panel.mp3"), 1);
}

TEST_F(HeadTray, TheNeedleGoesBackLowerAndABoltToItsOwnPlaceInSilence) {
    playUntil(kFirstBolt);
    // Earlier steps may have put tools back with this sound, so silence means an unchanged count.
    const int puts = sounds("tool put in panel.mp3");
    // Gripped 30 above its rest point, as when the bolts are placed for real, but dropped away
    // from the plate.
    drag(level->boltRestPoints[14] + Vec2{0, 30}, {600, 300}, 0.3);
    wait(0.6);
    EXPECT_TRUE(near(tool(14)->getPosition(), level->boltRestPoints[14]));
    EXPECT_EQ(sounds("tool put in panel.mp3"), puts);
    // The returned bolt is placed with the others, so this also shows that it can be picked again.
    boltAll();
    screwAll();
    ASSERT_TRUE(waitForOffer(kNeedle));
    drag({384, 150}, {600, 300}, 0.3);
    wait(0.6);
    // 20 lower than the usual 60.
    EXPECT_TRUE(near(tool(kNeedle)->getPosition(), {384, 40}));
}

TEST_F(HeadTray, TheCuttersAreUnmirroredWhenLetGoOrDone) {
    playUntil(kFirstCutter);
    down(at::kTray);
    // One move a frame, rising from 300 to 390, as a real drag does. The sign of the x scale tells
    // whether the picture is mirrored.
    for (int i = 0; i < 10; ++i) {
        frames(1);
        move({300, 300 + 10.0f * i});
    }
    EXPECT_LT(tool(kFirstCutter)->getScaleX(), 0) << "mirrored while held";
    up({300, 400});
    EXPECT_GT(tool(kFirstCutter)->getScaleX(), 0) << "let go";
    // Past the 0.6 s rest, without which the pick at the start of the cutting step would be
    // refused.
    wait(0.7);
    cutFirst();
    wait(0.7);
    EXPECT_GT(tool(kFirstCutter)->getScaleX(), 0) << "done";
}

// The counterpart of the cutters' test: being done does not turn this tool's picture back.
// Reaching the needle means every bolt has been screwed.
TEST_F(HeadTray, TheScrewMachineStaysMirroredWhenDone) {
    playUntil(kNeedle);
    EXPECT_EQ(state(kScrewMachine), drag_tool::kDone);
    EXPECT_LT(tool(kScrewMachine)->getScaleX(), 0);
}

TEST_F(HeadTray, ZoomedInTheToolsWorkingEndLies25FurtherUpAndRight) {
    ASSERT_TRUE(waitForOffer(kInjection));
    const Vec2 finger{300, 300}, centre{384, 512};
    down(at::kTray);
    wait(0.6);  // the injection's zoom to 1.15
    move(finger);
    // The point of the scaled layer that lies under the finger, undoing a zoom about the view's
    // centre. For x, (300 - 384) / 1.15 is about -73, giving 311; for y, (300 - 512) / 1.15 is
    // about -184, giving 328.
    const Vec2 inZoom = centre + (finger - centre) / 1.15f;
    const Vec2 zoomedIn = level->layerDummy->getPosition() - inZoom;
    // Set by hand while the tool is still held, so the same finger point gives the offset at
    // normal size. The difference of the two offsets leaves out the tool's own reach.
    level->zoomLayer->setScale(1.0f);
    move(finger);
    const Vec2 atRest = level->layerDummy->getPosition() - finger;
    EXPECT_TRUE(near(zoomedIn, atRest + Vec2{25, 25}, 0.01f));
    up(finger);
}

TEST_F(HeadTray, TheDrillOffersNothingTheTrayLeavesUntilTheProblemPartBringsTheSucker) {
    playUntil(kDrill);
    drill();
    // Well past the 2.1 s after which a finished tool would normally bring the next one.
    wait(3.3);
    EXPECT_TRUE(near(level->toolTray->getPosition(), kBelow));
    EXPECT_TRUE(near(tool(kDrill)->getPosition(), kBelow));
    EXPECT_EQ(tool(kDrill)->getOpacity(), drag_tool::kIdle);
    // Back at zero after the drill's three taps, ready for the three that the problem part takes.
    EXPECT_EQ(level->TapCounter, 0);
    EXPECT_TRUE(level->isProblemTap);
    EXPECT_EQ(tool(head::kSucker)->getOpacity(), drag_tool::kIdle) << "no tool follows the drill";
    tapProblemAway();
    ASSERT_TRUE(waitForOffer(head::kSucker));
    EXPECT_TRUE(near(level->toolTray->getPosition(), {384, 90}));
    EXPECT_TRUE(near(tool(head::kSucker)->getPosition(), {384, 60}));
}

TEST_F(HeadTray, TheLevelEndsWithoutAToolTheTrayLeavingTheHomeButtonPulsingAndTheCelebration) {
    playUntil(kGelCotton);
    // Counted before the last step so that the clicks of earlier offers do not matter.
    const int clicks = sounds("panel Entry & Exit.mp3");
    rubCotton();
    ASSERT_TRUE(waitFor([&] { return sounds("IT'S DONE YOU DID AN AWESOME JOB .mp3") == 1; }));
    EXPECT_EQ(particles("PhaseCompleteParticle.plist"), 0);
    // The voice comes first and the particles within two frames after it.
    frames(2);
    EXPECT_EQ(particles("PhaseCompleteParticle.plist"), 1);
    EXPECT_GT(Setting3->settingButton->getNumberOfRunningActions(), 0) << "the home button pulses";
    // With the two frames above this is about 0.48 s, just short of the half second the tray
    // waits.
    wait(0.45);
    EXPECT_TRUE(near(level->toolTray->getPosition(), {384, 90})) << "the plate waits half a second";
    wait(0.6);
    EXPECT_TRUE(near(level->toolTray->getPosition(), kBelow));
    // Long enough for a next offer, had there been one, to bring the tray back up.
    wait(3);
    EXPECT_TRUE(near(level->toolTray->getPosition(), kBelow)) << "and stays away";
    EXPECT_EQ(sounds("panel Entry & Exit.mp3"), clicks) << "no dip, no clicks";
    // No tool rides in; the plate tool waits parked where its step put it.
    for (int n = 1; n <= 21; ++n)
        if (n != kPlate) {
            EXPECT_NE(tool(n)->getOpacity(), drag_tool::kOffered) << n;
        }
    EXPECT_TRUE(near(tool(kPlate)->getPosition(), kParked));
}

}  // namespace
