// The haircut: the hair drawn once into its texture at its own place, the
// brush erasing under the finger (120 right and up) whatever squeezes the
// scene, 63 hidden points judging the end, and a release before the end.
#include "engine/scenes/SceneManager.h"
#include "level9_TestSupport.h"

using namespace level9_test;

TEST_F(Head2Level, TheHairLiesAtItsOwnPlaceThoughTheViewStartsZoomedIn) {
    // Drawn while the view stood at 1.2, it still lies in its 560 x 420 box about (387, 513).
    EXPECT_EQ(hairAlpha({250, 600}), 255);
    EXPECT_EQ(hairAlpha({200, 420}), 255);
    EXPECT_EQ(hairAlpha({95, 513}), 0);
    EXPECT_EQ(hairAlpha({387, 735}), 0);
    EXPECT_EQ(level->hairSprite->getPosition(), level_kit::kParked);
    EXPECT_EQ(hiddenLeft(), head2::kHiddenPoints);
}

// A point the child must trim that no hair covers would be trimmed where nothing shows.
TEST_F(Head2Level, TheHairCoversEveryHiddenPoint) {
    for (const Vec2& p : head2::kHiddenPointsAt) EXPECT_EQ(hairAlpha(p), 255) << p.x << ", " << p.y;
}

TEST_F(Head2Level, UnderTheBannerSqueezeTheBrushErasesWhereTheFingerIs) {
    engine::Scene* scene = engine::SceneManager::getInstance().getRunningScene();
    scene->setScaleY(0.89f);
    ASSERT_TRUE(waitForOffer(head2::kTrimmer));
    auto onScreen = [&](Vec2 p) { return level->convertToWorldSpace(p); };
    down(onScreen(at::kTray));
    frames(1);
    move(onScreen({200, 380}));
    frames(1);
    // The last sample stands at (320, 500): its round brush, 360 across, ends short of y 680.
    EXPECT_LT(hairAlpha({320, 600}), 128);
    EXPECT_EQ(hairAlpha({320, 700}), 255) << "the squeezed brush would reach 717";
    up(onScreen({200, 380}));
}

TEST_F(Head2Level, OneHiddenPointMissedKeepsTheTrimmerInHandUntilItIsTouched) {
    ASSERT_TRUE(waitForOffer(head2::kTrimmer));
    // The brush sweeps at y 542: its square stops short of point 1 (y 347) only.
    trim({{20, 422}, {100, 422}, {180, 422}, {260, 422}, {340, 422}, {343, 422}}, false);
    EXPECT_EQ(hiddenLeft(), 1);
    EXPECT_TRUE(level->hiddenPointSprites[1]->isVisible());
    EXPECT_EQ(level->currentTool, head2::kTrimmerHeld);
    EXPECT_EQ(hairAlpha({600, 690}), 255) << "hair the brush never reached stays";
    move({130, 380});
    frames(1);
    move({133, 380});
    frames(1);
    EXPECT_EQ(hiddenLeft(), 0);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->toolState[head2::kTrimmer], drag_tool::kDone);
    EXPECT_EQ(hairAlpha({600, 690}), 0) << "what was left goes at once";
    up({133, 380});
    EXPECT_TRUE(waitForOffer(kInjection));
}

TEST_F(Head2Level, ReleasedEarlyTheTrimmerComesBackAndTheHairStaysAsTrimmed) {
    ASSERT_TRUE(waitForOffer(head2::kTrimmer));
    trim({{200, 380}, {203, 380}});
    const int left = hiddenLeft();
    EXPECT_LT(left, head2::kHiddenPoints);
    EXPECT_GT(left, 0);
    EXPECT_EQ(hairAlpha({320, 500}), 0);
    EXPECT_EQ(tool(head2::kTrimmer)->getScaleX(), 0);
    wait(0.5);
    EXPECT_EQ(level->movingTrimmer->getPosition(), level_kit::kParked);
    EXPECT_EQ(tool(head2::kTrimmer)->getPosition(), Vec2(384, -10));
    frames(2);
    EXPECT_EQ(tool(head2::kTrimmer)->getScaleX(), 1);
    EXPECT_EQ(hiddenLeft(), left);
    EXPECT_EQ(hairAlpha({320, 500}), 0);
}

// A stroke of a unit or less draws nothing; the points are still tested where the brush was left.
TEST_F(Head2Level, AShortMoveDrawsNothingButStillTestsTheBrush) {
    ASSERT_TRUE(waitForOffer(head2::kTrimmer));
    down(at::kTray);
    frames(1);
    move({200, 380});
    frames(1);
    const Vec2 brush = level->eraserBrush->getPosition();
    const int left = hiddenLeft();
    // Hide one marker under the brush again: the short move finds it.
    for (std::size_t i = 0; i < level->hiddenPoints.size(); ++i) {
        if (level->hiddenPointSprites[i]->isVisible()) continue;
        level->hiddenPointSprites[i]->setVisible(true);
        break;
    }
    move({200.5f, 380});
    frames(1);
    EXPECT_EQ(level->eraserBrush->getPosition(), brush);
    EXPECT_EQ(hiddenLeft(), left);
    up({200.5f, 380});
}

TEST_F(Head2Level, TheLaserHangsNoHigherThanItsCapAndFollowsInX) {
    level->setPanelTool(level, head2::kLaser);
    ASSERT_TRUE(waitForOffer(head2::kLaser));
    down({150, 100});  // beside the trimmer, which would be picked first
    frames(1);
    ASSERT_EQ(level->currentTool, head2::kLaser);
    move({150, 500});
    EXPECT_EQ(level->movingLaser->getPosition(), Vec2(150, 100));
    move({170, 900});
    EXPECT_EQ(level->movingLaser->getPosition(), Vec2(170, 603.55f - 400));
    EXPECT_EQ(tool(head2::kLaser)->getScaleX(), 0);
    up({170, 900});
    wait(0.6);
    EXPECT_EQ(level->movingLaser->getPosition(), level_kit::kParked);
    EXPECT_EQ(tool(head2::kLaser)->getPosition(), Vec2(384, 10));
    EXPECT_EQ(tool(head2::kLaser)->getScaleX(), 1);
}
