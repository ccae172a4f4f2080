// The baby level's scene as init leaves it: what every later step shows
// starts hidden, the baby lies head down crying, a new visit starts afresh,
// and missing content files leave stand-ins, never a missing node.
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

class BabyScene : public BabyLevel {};

// Off screen, not invisible, is how an arrow waits. Its bob runs all the time, so an arrow moved
// to its place is already bobbing there.
TEST_F(BabyScene, GuideArrowsWaitOffScreenWhileTheyBob) {
    for (engine::Sprite* arrow : level->guideArrows) {
        EXPECT_EQ(arrow->getPosition(), Vec2(100000, 100000));
        EXPECT_GT(arrow->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(arrow->getRotation(), -90);
    }
    wait(0.45);
    for (engine::Sprite* arrow : level->guideArrows) {
        // The bob is vertical, from 0 to 20 points above the parking place, so x must not change
        // at all.
        EXPECT_FLOAT_EQ(arrow->getPositionX(), 100000);
        EXPECT_GE(arrow->getPositionY(), 100000);
        EXPECT_LE(arrow->getPositionY(), 100020);
    }
}

TEST_F(BabyScene, WhatTheStepsWillShowStartsHidden) {
    // The screen's top is at 1024, so the frame's centre is 80 points above it. The next check
    // takes off half the height, as the lower edge is what could show.
    EXPECT_EQ(level->progressFrame->getPosition(), Vec2(384, 1104));
    EXPECT_GT(world(level->progressFrame).y - level->progressFrame->getContentSize().height / 2, 1024)
        << "wholly above the screen";
    EXPECT_FLOAT_EQ(level->progressTimer->getPercentage(), 0);
    EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), 0);
    // A height of 0 hides the wound while its width already has the value 0.7.
    EXPECT_FLOAT_EQ(level->wound->getScaleY(), 0);
    EXPECT_FLOAT_EQ(level->wound->getScaleX(), 0.7f);
    for (engine::Sprite* s : {level->connector, level->connectorUp, level->scissorOpen0, level->scissorOpen1,
                              level->liquidStain})
        EXPECT_EQ(s->getOpacity(), 0);
    // The stain is hidden twice over, transparent and shrunk to a tenth, the size at which the
    // pour first shows it.
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), 0.1f);
    for (engine::Sprite* pin : level->staplePins) {
        EXPECT_EQ(pin->getOpacity(), 0);
        EXPECT_FLOAT_EQ(pin->getRotation(), 40);
    }
    for (engine::Sprite* mark : level->markLines) {
        EXPECT_EQ(mark->getOpacity(), 0);
        // With the anchor at the left edge, a mark's position is where its line begins, not its
        // middle.
        EXPECT_FLOAT_EQ(mark->getAnchorPoint().x, 0);
    }
    // Both nodes serve as points to measure from: the tests read and set their positions though
    // nothing is drawn.
    EXPECT_FALSE(level->layerDummy->isVisible());
    EXPECT_FALSE(level->targetZone->isVisible());
    // The finale's nodes are made only when the finale is reached, so code that runs earlier must
    // expect null here.
    EXPECT_EQ(level->finaleSkeleton, nullptr);
    EXPECT_EQ(level->backdrop, nullptr);
}

// The negative vertical scale is what turns the baby upside down; its size is 0.7 both ways.
TEST_F(BabyScene, TheBabyLiesHeadDownCrying) {
    engine::SkeletonAnimation* babyNode = level->babySkeleton;
    EXPECT_EQ(babyNode->getParent(), level->zoomLayer);
    EXPECT_EQ(babyNode->getPosition(), baby::kBabyStart);
    EXPECT_FLOAT_EQ(babyNode->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(babyNode->getScaleY(), -0.7f);
    // Over the body, under the belly skin.
    EXPECT_EQ(babyNode->getLocalZOrder(), 1);
    EXPECT_EQ(level->bellyMask->getLocalZOrder(), 2);
    // The animation plays on track 1, so a lookup on track 0 would not find it.
    ASSERT_NE(babyNode->getCurrent(1), nullptr);
    EXPECT_EQ(babyNode->getCurrent(1)->animation->name, "Cry");
    EXPECT_TRUE(babyNode->getCurrent(1)->loop);
    // Nothing changes the animation until the last step.
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kGreenCotton));
    EXPECT_EQ(babyNode->getCurrent(1)->animation->name, "Cry");
}

// The orders rank the layers: alarm 5, tool panel 10, sub-panel 100, hint and particles 100000,
// settings 100001. The alarm's red therefore lies below the tools, and the settings stay above
// whatever the level shows.
TEST_F(BabyScene, TheOverlaysStandAboveTheScene) {
    EXPECT_EQ(setting1->getParent(), level);
    EXPECT_EQ(setting1->getLocalZOrder(), 100001);
    EXPECT_EQ(Hint->getLocalZOrder(), 100000);
    EXPECT_EQ(particle1->getLocalZOrder(), 100000);
    EXPECT_EQ(level->panelLayer->getLocalZOrder(), 10);
    EXPECT_EQ(level->subPanel->getLocalZOrder(), 100);
    EXPECT_EQ(level->redAlarm->getLocalZOrder(), 5);
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1);
}

TEST_F(BabyScene, AVisitAgainStartsAfresh) {
    // The first visit is left in the middle of the retractor step, with tools done and the counter
    // above 0, so anything carried over into the next visit would show.
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kRetractor));
    placeRetractor();
    tapRetractor(2);
    ASSERT_GT(level->stepCounter, 0);
    start(Phase1_BabyBornView::scene());
    auto* again = layerOf<Phase1_BabyBornView>(scenes().getRunningScene());
    ASSERT_NE(again, nullptr);
    // Only the old pointer's value is compared. From here on the test uses again, since level
    // belongs to the visit that has been replaced.
    ASSERT_NE(again, level);
    for (int n = 0; n < Phase1_BabyBornView::kPointSlots; ++n) EXPECT_EQ(again->toolState[n], 0) << n;
    // Asking uses up the permission, so a true for each number also shows that the new visit has
    // not yet spoken any of them.
    for (int n = 1; n < Phase1_BabyBornView::kVoiceSlots; ++n) EXPECT_TRUE(again->checkVocalOnce(n)) << n;
    EXPECT_EQ(again->babyState, 0);
    EXPECT_EQ(again->stepCounter, 0);
    EXPECT_EQ(again->currentTool, 0);
    EXPECT_FALSE(again->isRub);
    // The setting, hint and particle nodes are shared between visits and have to hang on the new
    // level, not on the one that was left.
    EXPECT_EQ(setting1->getParent(), again);
    EXPECT_EQ(Hint->getParent(), again);
    EXPECT_EQ(particle1->getParent(), again);
}

// ---- over a folder with none of the level's files ----

TEST(BabyWithoutAssets, EveryNodeStandsInAndTheFirstToolCanBeTaken) {
    // No fixture here: the test runs its own engine on two empty folders. They are declared before
    // the engine so that they still exist while it is destroyed.
    services_test::TempDir assets, data;
    engine::EngineOptions options;
    options.assetsDir = assets.path().string();
    options.writableDir = data.path().string();
    engine::Engine e(options);
    // Skeletons cached by an earlier test would hide the missing files, so the slots are emptied
    // before the level is built.
    SkeletonDataCache::clearSlots();
    SkeletonDataCache::install();
    isStory = false;

    engine::Scene* scene = Phase1_BabyBornView::scene();
    ASSERT_NE(scene, nullptr);
    e.sceneManager().runWithScene(scene);
    e.step();
    // Relies on the level being the scene's first child; the cast gives null for anything else,
    // and the assertion ends the test there.
    auto* level = dynamic_cast<Phase1_BabyBornView*>(scene->getChildren().at(0));
    ASSERT_NE(level, nullptr);

    const engine::Node* nodes[] = {level->redAlarm,      level->zoomLayer,     level->layerDummy,   level->targetZone,
                                   level->panelLayer,    level->toolTray,      level->redPour,      level->greenPour,
                                   level->subPanel,      level->subPanelPlate, level->subPanelMenu, level->subPanelPrev,
                                   level->subPanelNext,  level->subPanelOk,    level->progressFrame, level->progressTimer,
                                   level->babySkeleton,  level->bellyMask,     level->cutLine,      level->wound,
                                   level->connector,     level->connectorUp,   level->scissorOpen0, level->cord,
                                   level->scissorOpen1,  level->liquidStain};
    for (const engine::Node* n : nodes) EXPECT_NE(n, nullptr);
    // Tools count from 1, since 0 in currentTool means that no tool is held.
    for (int n = 1; n <= baby::kTrayTools; ++n) {
        EXPECT_NE(level->toolSprites[n], nullptr) << n;
        EXPECT_NE(level->toolShadows[n], nullptr) << n;
    }
    // Only the two bottles and the two cottons are asked for a cap.
    for (int n : {baby::kIodine, baby::kRedCotton, baby::kGel, baby::kGreenCotton})
        EXPECT_NE(level->toolCaps[n], nullptr) << n;
    for (int v = 1; v <= Phase1_BabyBornView::kVariants; ++v) EXPECT_NE(level->subPanelItems[v], nullptr) << v;
    for (const engine::Sprite* s : level->guideArrows) EXPECT_NE(s, nullptr);
    for (const engine::Sprite* s : level->staplePins) EXPECT_NE(s, nullptr);
    for (const engine::Sprite* s : level->markLines) EXPECT_NE(s, nullptr);

    // Picture stand-ins have their default size, so the syringe can be taken and moved.
    for (int i = 0; i < 185; ++i) e.step();
    e.eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, {384, 100});
    EXPECT_EQ(level->currentTool, baby::kSyringe);
    // One move per frame, from (384, 100) to (540, 412). No check follows the drop: the point is
    // that carrying, letting go and 60 more frames get by without any picture.
    for (int i = 0; i < 40; ++i) {
        e.step();
        e.eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, {384.0f + i * 4, 100.0f + i * 8});
    }
    e.eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, {540, 420});
    for (int i = 0; i < 60; ++i) e.step();
    SkeletonDataCache::clearSlots();
}

}  // namespace
