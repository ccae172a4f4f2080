// The elbow's steps, each at the moments its Part gives: the pour and the
// rub, the marker's last dot, the claw's opening and closing pictures, the
// two cuts in either order, the tweezer's pieces (scattered by the seeded
// random source), the hammer's blows, the clamps' areas, bolts that need a
// hole's arrow, the drill one bolt a move, and the needle's pace.
#include <algorithm>

#include "engine/core/Random.h"
#include "level4_TestSupport.h"

namespace {

using engine::Vec2;
using level4_test::ElbowLevel;

class ElbowSteps : public ElbowLevel {
protected:
    std::string startPicture() const { return picture(level->startStep); }
    // When the line was last written, in seconds since launch.
    double lastLog(const std::string& text) const {
        double at = -1;
        for (const auto& e : game.events("log"))
            if (e["text"] == text) at = e["frame"].get<std::uint64_t>() / 60.0;
        return at;
    }
    // Holds the finger where it is and moves it by nothing, a frame at a time.
    void jiggle(Vec2 at, int moves) {
        for (int i = 0; i < moves; ++i) {
            frames(1);
            move(at);
        }
    }
};

// ---- the pour, the rub and the marker ----

TEST_F(ElbowSteps, TheBottlePoursFromItsFirstMoveAndIsDoneWhenThePuddleHasGrown) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kIodineStep));
    down({384, 110});
    frames(1);
    move({384, 120});
    const double t = since();
    EXPECT_EQ(tool(elbow::kRedBottle)->getPosition(), elbow::kRedPourAt);
    EXPECT_EQ(tool(elbow::kRedBottle)->getOpacity(), drag_tool::kPlaced);
    up({384, 120});
    stepTo(t + 0.85);
    EXPECT_EQ(level->stain->getOpacity(), 255);
    stepTo(t + 3.25);
    EXPECT_NE(state(elbow::kRedBottle), drag_tool::kDone);
    stepTo(t + 3.35);
    EXPECT_EQ(state(elbow::kRedBottle), drag_tool::kDone);
    EXPECT_FLOAT_EQ(level->stain->getScaleX(), 0.7f);
    const std::vector<double> drop = playTimes("liquid Drop.mp3");
    ASSERT_EQ(drop.size(), 1u);
}

TEST_F(ElbowSteps, TheCottonRubsOnlyInsideThePuddlesSquareAndHundredTwentyRubsClearIt) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kCottonStep));
    // The tip is 10 left of and 50 above the finger: here it lies 130 right of the puddle.
    down({384, 110});
    jiggle({437, 391}, 30);
    EXPECT_EQ(level->stain->getOpacity(), 255);
    EXPECT_EQ(sounds("cotton rub.mp3"), 0);
    jiggle({307, 391}, 119);
    EXPECT_EQ(level->stain->getOpacity(), 255 - 2 * 119);
    EXPECT_NE(state(elbow::kCotton), drag_tool::kDone);
    jiggle({307, 391}, 1);
    EXPECT_EQ(state(elbow::kCotton), drag_tool::kDone);
    EXPECT_EQ(level->caps[elbow::kCotton]->getOpacity(), 255);
    EXPECT_EQ(level->stain->getOpacity(), 0);
    EXPECT_FLOAT_EQ(level->stain->getScaleX(), 1);
    up({307, 391});
    // A rub sound at most every half second.
    const std::vector<double> rubs = playTimes("cotton rub.mp3");
    for (std::size_t i = 1; i < rubs.size(); ++i) EXPECT_GE(rubs[i] - rubs[i - 1], 0.49);
}

TEST_F(ElbowSteps, TheMarkersSixthDotCountsFromTheNextMove) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kMarkerStep));
    // Along the dots, lifted at the very move that marks the sixth.
    const std::vector<Vec2> path{{384, 130}, {574, 850}, {570, 745}, {529, 650}, {465, 565}, {385, 494}, {295, 434}};
    down(path[0]);
    Vec2 at = path[0];
    for (std::size_t k = 1; k < path.size() && sounds("Marker pen.mp3") < 6; ++k) {
        const int n = std::max(1, static_cast<int>((path[k] - path[k - 1]).length() / 16));
        for (int i = 1; i <= n && sounds("Marker pen.mp3") < 6; ++i) {
            frames(1);
            at = path[k - 1] + (path[k] - path[k - 1]) * (static_cast<float>(i) / static_cast<float>(n));
            move(at);
        }
    }
    ASSERT_EQ(sounds("Marker pen.mp3"), 6);
    EXPECT_NE(state(elbow::kMarker), drag_tool::kDone) << "the last dot shows from the next frame";
    up(at);
    wait(0.6);
    EXPECT_EQ(tool(elbow::kMarker)->getPosition(), level->toolHomePoint);
    EXPECT_EQ(picture(tool(elbow::kMarker)), "Panel_Marker.png");
    // Taken again, its first move anywhere finishes the step.
    ASSERT_TRUE(waitForFreeInput());
    down({384, 130});
    frames(1);
    move({384, 160});
    EXPECT_EQ(state(elbow::kMarker), drag_tool::kDone);
    EXPECT_EQ(sounds("Marker pen.mp3"), 6);
    up({384, 160});
}

// ---- the claw ----

TEST_F(ElbowSteps, TheClawOpensInThreeTaps) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kClawStep));
    placeClaw();
    EXPECT_EQ(state(elbow::kClaw), 1);
    EXPECT_FALSE(tool(elbow::kClaw)->isVisible()) << "an unseen tap area";
    EXPECT_EQ(tool(elbow::kClaw)->getPosition(), elbow::kClawOnTray);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(tapClaw(1));
        shown.push_back(startPicture());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"P4_start_step_2.png", "P4_start_step_3.png", "P4_back_skin.png"}));
    EXPECT_EQ(tool(elbow::kClaw)->getOpacity(), drag_tool::kPlaced) << "no fourth opening tap";
    EXPECT_EQ(state(elbow::kClaw), 2);
    for (engine::Sprite* piece : {level->skinPieces[0], level->bonePieces[0]}) EXPECT_EQ(piece->getOpacity(), 255);
    ASSERT_TRUE(waitForOffer(elbow::kSecondCutter)) << "the second cutter comes at once";
}

TEST_F(ElbowSteps, TheClawClosesInSixTapsAndThenGoesHome) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kClosingStep));
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        ASSERT_NO_FATAL_FAILURE(tapClaw(1));
        shown.push_back(startPicture());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"P4_end_step_6.png", "P4_end_step_5.png", "P4_end_step_4.png",
                                               "P4_end_step_3.png", "P4_end_step_2.png", "P4_end_step_1.png"}));
    EXPECT_TRUE(tool(elbow::kClaw)->isVisible());
    EXPECT_EQ(tool(elbow::kClaw)->getPosition(), elbow::kClawClosedAt);
    for (int n = elbow::kMetalBone; n <= elbow::kLastBolt; ++n) EXPECT_EQ(tool(n)->getOpacity(), 0) << n;
    wait(1.05);
    EXPECT_EQ(state(elbow::kClaw), drag_tool::kDone);
    ASSERT_TRUE(waitForOffer(elbow::kNeedle));
}

// ---- the two cuts ----

TEST_F(ElbowSteps, TheTwoCutsMayBeMadeInEitherOrder) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kCutsStep));
    // Cut 2 first: the cutter's end, 71 left of and 108 below the finger, comes
    // round cut 1's zone onto cut 2's arrow from above.
    down({384, 120});
    moveAlong({{384, 120}, {611, 428}, {611, 908}, {453, 868}}, 8);
    up({453, 868});
    EXPECT_EQ(state(elbow::kSecondCutter), 3);
    ASSERT_TRUE(waitForFreeInput());
    tap({402, 800});
    wait(1.05);
    EXPECT_FLOAT_EQ(level->cutTimers[1]->getPercentage(), 95);
    EXPECT_EQ(state(elbow::kSecondCutter), 0) << "cut 1 is still to be made";
    EXPECT_EQ(level->toolNo, 0);
    ASSERT_TRUE(waitForOffer(elbow::kSecondCutter));
    down({384, 120});
    EXPECT_EQ(level->arrows[0]->getPosition(), elbow::kCut1Start);
    EXPECT_GE(level->arrows[1]->getPositionY(), 100000) << "no arrow at a cut made";
    // The zone went with cut 2: the cutter's end finds cut 1 by its arrow.
    moveAlong({{384, 120}, {359, 733}}, 8);
    up({359, 733});
    EXPECT_EQ(state(elbow::kSecondCutter), 1);
    ASSERT_TRUE(waitForFreeInput());
    tap({308, 690});
    wait(1.05);
    EXPECT_EQ(state(elbow::kSecondCutter), drag_tool::kDone);
    ASSERT_TRUE(waitForOffer(elbow::kTweezer));
}

struct Cuts {
    float first, second;
    bool done;
};

class ElbowSkinDone : public ElbowSteps, public ::testing::WithParamInterface<Cuts> {};

TEST_P(ElbowSkinDone, TheCutsAreDoneOnlyWhenBothRevealsArePastHalf) {
    const Cuts& c = GetParam();
    wait(3.1);
    level->cutTimers[0]->setPercentage(c.first);
    level->cutTimers[1]->setPercentage(c.second);
    level->toolNo = elbow::kSecondCutter;
    level->checkSkinDone();
    EXPECT_EQ(state(elbow::kSecondCutter), c.done ? drag_tool::kDone : 0);
    EXPECT_EQ(level->toolNo, 0);
}

INSTANTIATE_TEST_SUITE_P(Reveals, ElbowSkinDone,
                         ::testing::Values(Cuts{80, 0, false}, Cuts{0, 95, false}, Cuts{50, 95, false},
                                           Cuts{80, 50, false}, Cuts{80, 95, true}, Cuts{50.5f, 50.5f, true}));

// ---- the tweezer ----

TEST_F(ElbowSteps, APieceHangsMirroredInTheTweezerAndLiesScatteredInTheTrayAsTheSeededSourceSays) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kTweezerStep));
    takeFirstPiece();
    engine::Sprite* tweezer = tool(elbow::kTweezer);
    engine::Sprite* piece = level->skinPieces[0];
    EXPECT_TRUE(logged("BGdummyMoveCounter=1"));
    EXPECT_EQ(piece->getParent(), tweezer);
    EXPECT_FLOAT_EQ(piece->getScaleX(), -1);
    EXPECT_EQ(piece->getPosition(), elbow::kPieceInTweezer[0][0]);
    EXPECT_EQ(tweezer->getPosition(), elbow::kGrabPoints[0]);
    EXPECT_EQ(tweezer->getOpacity(), drag_tool::kPlaced);
    pickLook({584, 100});

    // The drop, with the source seeded: the three draws are the scatter and the turn.
    engine().random().seed(2024);
    engine::Random same(2024);
    const std::uint32_t rx = same.next(), ry = same.next(), rr = same.next();
    drag({574, 900}, {252, 110}, 1.2);
    ASSERT_EQ(piece->getParent(), level->toolTray);
    const float jx = static_cast<float>(40.0 * rx / 4294967296.0 - 20);
    const float jy = static_cast<float>(40.0 * ry / 4294967296.0 - 20);
    EXPECT_NEAR(piece->getPositionX(), 384 - 768 / 4 + jx, 1e-3);
    EXPECT_NEAR(piece->getPositionY(), 90 + jy, 1e-3);
    EXPECT_FLOAT_EQ(piece->getRotation(), static_cast<float>(rr % 161 + 100));
    EXPECT_FLOAT_EQ(piece->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(piece->getScaleY(), 0.5f);
    EXPECT_EQ(piece->getAnchorPoint(), Vec2(0.75f, 0.75f));
    EXPECT_EQ(piece->getOpacity(), drag_tool::kPlaced);
    EXPECT_EQ(tweezer->getChildByTag(elbow::kTweezerBack), nullptr);
    EXPECT_EQ(picture(tweezer), "Plucker_Use_3_2.png");
    EXPECT_EQ(state(elbow::kTweezer), 2);
}

TEST_F(ElbowSteps, ATweezerCarryingOverAnotherPiecesAreaTakesNothing) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kTweezerStep));
    takeFirstPiece();
    pickLook({184, 100});
    // With piece 1 in hand, over piece 2's area and piece 3's.
    down({574, 900});
    moveAlong({{574, 900}, {491, 495}, {406, 375}}, 16);
    EXPECT_EQ(level->stepCounter, 1);
    EXPECT_EQ(level->skinPieces[1]->getParent(), level->zoomLayer);
    EXPECT_EQ(level->skinPieces[2]->getParent(), level->zoomLayer);
    up({406, 375});
    wait(0.6);
    EXPECT_EQ(tool(elbow::kTweezer)->getPosition(), elbow::kGrabPoints[0]) << "back where it took its piece";
    EXPECT_EQ(level->skinPieces[0]->getParent(), tool(elbow::kTweezer));
}

// ---- the hammer ----

TEST_F(ElbowSteps, ATouchOnTheHammerFlyingHomeAfterTheThirdBlowStopsNothing) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kHammerStep));
    placeHammer();
    for (int i = 0; i < 3; ++i) blow();
    const double t = since();
    EXPECT_EQ(sounds("LET'S REMOVE THE CRACK PART OF THE BONE .mp3"), 1);
    wait(0.25);
    EXPECT_EQ(sounds("hammer hit.mp3"), 3);
    // Where the hammer lands beside the tray's point, every moment until the next offer.
    for (double at = 1.0; at < 2.3; at += 0.1) {
        stepTo(t + at);
        tap({330, 120});
    }
    EXPECT_EQ(level->currentTool, 0);
    ASSERT_TRUE(waitForOffer(elbow::kMetalBone));
    EXPECT_EQ(state(elbow::kHammer), drag_tool::kDone);
    EXPECT_EQ(level->bonePieces[2]->getParent(), level->panelLayer) << "the cracked part went to the tray";
}

// ---- the clamps, the bolts and the drill ----

TEST_F(ElbowSteps, WhicheverClampComesFirstTakesTheFirstArea) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kClampsStep));
    placeClamp({454, 100});
    EXPECT_EQ(tool(elbow::kSecondClamp)->getParent(), level->zoomLayer);
    EXPECT_EQ(tool(elbow::kSecondClamp)->getPosition(), elbow::kFirstClampAt);
    EXPECT_TRUE(level->clampPlaced[0]);
    EXPECT_FALSE(level->clampPlaced[1]);
    ASSERT_TRUE(waitForFreeInput());
    down({314, 100});
    EXPECT_EQ(level->targetZone->getPosition(), elbow::kSecondClampZone);
    moveAlong({{314, 100}, {418, 610}}, 8);
    up({418, 610});
    EXPECT_EQ(tool(elbow::kFirstClamp)->getPosition(), elbow::kSecondClampAt);
    EXPECT_TRUE(level->clampPlaced[1]);
    ASSERT_TRUE(waitForOffer(elbow::kFirstBolt));
    for (int n = elbow::kFirstBolt; n <= elbow::kLastBolt; ++n) EXPECT_TRUE(pickable(n)) << n;
}

TEST_F(ElbowSteps, ABoltGoesInOnlyWhereTheTipMeetsAHolesArrow) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kBoltsStep));
    // The bolt's end (90 above the finger) right of the holes, meeting no arrow: no hole.
    down({234, 80});
    moveAlong({{234, 80}, {600, 560}}, 8);
    EXPECT_EQ(tool(elbow::kFirstBolt)->getParent(), level->panelLayer);
    EXPECT_EQ(std::count(std::begin(level->holeFilled), std::end(level->holeFilled), true), 0);
    // Round below the holes and up onto hole 0's arrow.
    moveAlong({{600, 560}, {408, 510}, {408, 614}}, 8);
    up({408, 614});
    EXPECT_TRUE(logged("TOOL NO : 14"));
    EXPECT_TRUE(level->holeFilled[0]);
    EXPECT_TRUE(level->boltLoose[0]);
    EXPECT_EQ(tool(elbow::kFirstBolt)->getPosition(), elbow::kBoltPoints[0]);
    EXPECT_EQ(tool(elbow::kFirstBolt)->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(ElbowSteps, TheDrillTightensOneBoltAMoveAndTheGapIsCalledOnlyAfterTheFourth) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kDrillStep));
    for (int k = 0; k < 3; ++k) {
        ASSERT_NO_FATAL_FAILURE(tightenBolt(k));
        EXPECT_EQ(std::count(std::begin(level->boltLoose), std::end(level->boltLoose), true), 3 - k);
    }
    EXPECT_EQ(sounds("CLOSE THE GAP .mp3"), 0);
    ASSERT_NO_FATAL_FAILURE(tightenBolt(3));
    const double t = lastLog("TOOL NO : 18") - startedAt;
    EXPECT_EQ(level->stepCounter, elbow::kClosingCount);
    stepTo(t + 1.75);
    EXPECT_EQ(sounds("CLOSE THE GAP .mp3"), 0);
    stepTo(t + 1.85);
    EXPECT_EQ(sounds("CLOSE THE GAP .mp3"), 1);
    stepTo(t + 1.95);
    EXPECT_EQ(tool(elbow::kClaw)->getOpacity(), drag_tool::kPlaced);
    stepTo(t + 2.05);
    EXPECT_EQ(tool(elbow::kClaw)->getOpacity(), drag_tool::kOffered) << "a tap area again";
    EXPECT_EQ(tool(elbow::kDrill)->getOpacity(), drag_tool::kIdle);
    EXPECT_EQ(state(0), 0);
    stepTo(t + 3.2);
    const std::vector<double> gap = playTimes("CLOSE THE GAP .mp3");
    EXPECT_EQ(gap.size(), 1u);
}

// ---- the needle ----

TEST_F(ElbowSteps, StitchesComeATenthOfASecondApartAndTheWarningOnceAfterTheTenth) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kNeedleStep));
    EXPECT_TRUE(level->redAlarm->isVisible()) << "the alarm is back with the needle";
    // As fast as a finger can, back and forth along the stitches until every one is in.
    std::vector<Vec2> along = needlePath();
    along.erase(along.begin(), along.begin() + 2);
    std::vector<Vec2> back(along.rbegin(), along.rend());
    down({384, 100});
    moveAlong(needlePath(), 40);
    for (int i = 0; i < 60 && state(elbow::kNeedle) != drag_tool::kDone; ++i) {
        moveAlong(i % 2 == 0 ? back : along, 30);
    }
    up(needlePath().back());
    EXPECT_EQ(state(elbow::kNeedle), drag_tool::kDone);
    const std::vector<double> stitches = playTimes("stitches.mp3");
    ASSERT_EQ(stitches.size(), 17u);
    for (std::size_t i = 1; i < stitches.size(); ++i) EXPECT_GE(stitches[i] - stitches[i - 1], 0.099) << i;
    const std::vector<double> careful = playTimes("BE VERY CAREFUL .mp3");
    ASSERT_EQ(careful.size(), 1u);
    EXPECT_GT(careful[0], stitches[9]);
    EXPECT_LT(careful[0], stitches[11]);
    EXPECT_FALSE(level->redAlarm->isVisible());
}

}  // namespace
