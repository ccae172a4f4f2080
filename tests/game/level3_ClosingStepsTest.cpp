// The closing steps (tools 19 to 21): stitches one at a time with the bar,
// counted only once they show, the gel poured and rubbed away after the
// cotton's zoom.
#include "level3_TestSupport.h"

namespace {

using level3_test::HeadLevel;
using namespace level3_test;

// Plays the needle and gel cotton steps up to the level's last voice-over. Each test first brings
// the level to its tool with playUntil, then drives the finger move by move, because stitches and
// rubs depend on when a move arrives as well as where. Results are read from the level's own
// sprites and progress bar and from the counted sounds.
class HeadClosing : public HeadLevel {
protected:
    // The needle's point on stitch j.
    static Vec2 onStitch(int j) { return head::kStitchPoints[j] - at::kNeedlePoint; }
    int shownStitches() const {
        int n = 0;
        // Only full opacity counts, so a stitch still fading in adds nothing.
        for (const auto* s : level->stitchImages) n += s->getOpacity() == 255;
        return n;
    }
};

TEST_F(HeadClosing, AStitchCountsOnceItShowsSoLetGoAfterTheLastTheNeedleEndsOnItsFirstMoveBack) {
    playUntil(kNeedle);
    // The first entry is where the needle is picked up, so stitch j is at index j + 1.
    std::vector<Vec2> points{{384, 150}};
    for (int j = 0; j < kStitches; ++j) points.push_back(onStitch(j));
    down(points.front());
    for (std::size_t k = 1; k < points.size(); ++k) {
        // The pause is longer than the bar's tenth of a second, so each move can give its stitch.
        wait(0.15);
        move(points[k]);
    }
    up(points.back());  // at once after the 23rd: it has not shown yet
    EXPECT_EQ(state(kNeedle), 0);
    // Each shown stitch is worth 4: 22 of them make 88, and the last brings 92 after the next
    // frames. The rest up to 100 comes with the step's completion.
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 88);
    frames(8);
    EXPECT_EQ(shownStitches(), kStitches);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 92);
    ASSERT_TRUE(waitForOffer(kNeedle));
    EXPECT_NEAR(tool(kNeedle)->getPositionY(), 40, 0.5);
    down({384, 150});
    for (const auto* arrow : level->guideArrows) EXPECT_GT(arrow->getPositionX(), 10000) << "no hotspot left";
    frames(1);
    move({384, 200});
    EXPECT_EQ(state(kNeedle), drag_tool::kDone);
    EXPECT_EQ(game.count("effect.stopAll"), 2u) << "the injection's, and the last stitch's";
    up({384, 200});
    wait(0.8);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 100);
    EXPECT_NEAR(level->progressFrame->getPositionY(), 1104, 0.5);
}

TEST_F(HeadClosing, TwoStitchesUnderTheNeedleInOneMoveGiveOneTheBarHoldsTheOther) {
    playUntil(kNeedle);
    down({384, 150});
    frames(1);
    // Halfway between two stitches the point reaches both, which shows that one move gives one
    // stitch at most.
    move((onStitch(17) + onStitch(18)) / 2);  // the tip covers both
    EXPECT_EQ(sounds("stitches.mp3"), 1);
    EXPECT_EQ(sounds("STITCH IT PROPERLY.mp3"), 1);
    frames(3);
    move((onStitch(17) + onStitch(18)) / 2);
    EXPECT_EQ(sounds("stitches.mp3"), 1) << "within the bar's tenth of a second";
    wait(0.1);
    move((onStitch(17) + onStitch(18)) / 2);
    EXPECT_EQ(sounds("stitches.mp3"), 2);
    EXPECT_EQ(sounds("STITCH IT PROPERLY.mp3"), 1);
    up({384, 200});
}

TEST_F(HeadClosing, TheGelCottonRubsOnlyOnceItsZoomHasEnded) {
    playUntil(kGelCotton);
    EXPECT_EQ(level->liquidStain->getTexture()->getName(), "P3_liquid_2.png");
    EXPECT_EQ(level->liquidStain->getOpacity(), 255);
    down(at::kTray);
    for (int i = 1; i <= 29; ++i) {
        frames(1);
        // The finger keeps moving upwards, so a rub would happen here if the zoom did not hold it
        // back.
        move(at::kTray + Vec2{0, 5.0f * i});
    }
    EXPECT_EQ(level->liquidStain->getOpacity(), 255) << "no rub while the view zooms";
    wait(0.05);
    move({384, 300});
    // One move after the zoom takes 5 off the stain, 255 to 250.
    EXPECT_EQ(level->liquidStain->getOpacity(), 250);
    up({384, 300});
}

TEST_F(HeadClosing, TheGelCottonEndsTheLevel) {
    playUntil(kGelCotton);
    rubCotton();
    EXPECT_TRUE(game.logged(" toolNo = 21 "));
    ASSERT_TRUE(waitFor([&] { return sounds("IT'S DONE YOU DID AN AWESOME JOB .mp3") == 1; }));
    EXPECT_NEAR(level->zoomLayer->getScaleX(), 1.0f, 1e-4) << "zoomed out 1.5 s after the rub";
}

}  // namespace
