// The heart level's steps: the counts and thresholds of the gradual steps,
// the guide arrows of the marker and the stapler, the tap modes on the open
// chest, the heart drops and the shock.
#include <gtest/gtest.h>

#include "PanelTool/GuideArrows.h"
#include "engine/actions/DelayTime.h"
#include "engine/nodes/ProgressTimer.h"
#include "heart_TestSupport.h"

using heart_test::HeartTest;

namespace {

// The guide arrows a pick-up left on the body, by tag order.
std::vector<engine::Node*> arrowsOf(engine::Node* parent, int arrowTag) {
    std::vector<engine::Node*> out;
    // Tags run up to arrowTag but not including it. A target already done leaves a gap in them, so
    // a tag without a node is skipped and does not end the search.
    for (int tag = panel_tool::kFirstArrowTag; tag < arrowTag; ++tag)
        if (engine::Node* n = parent->getChildByTag(tag)) out.push_back(n);
    return out;
}

}  // namespace

// Each stroke takes the point 19.76 down, so 25 of them bring it from 809 to 315. There the cut
// line stands at 100 percent and the cutter leaves the hand.
TEST_F(HeartTest, TheIncisionTakesTwentyFiveStrokesAndOnlyOneAFrame) {
    openCutterChoice();
    tapAt({728, 192});  // OK
    seconds(0.1);
    const engine::Vec2 grip{488, 1009};  // its tip then lies on the cut's point
    down(grip);
    ASSERT_EQ(level->currentTool, 6);
    int frames = 0;
    engine::Vec2 finger = grip;
    // The cap of 200 frames matters only if the cut never finishes: the check on currentTool after
    // the loop then fails, where the test would otherwise hang.
    while (level->currentTool == 6 && frames < 200) {
        // Two moves in one frame: the second finds the point still busy.
        finger.y -= 5;
        // Both moves go straight to the dispatcher, so they arrive before the one game.step()
        // below.
        engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, finger);
        engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, finger + engine::Vec2{0, -1});
        game.step();
        ++frames;
    }
    up(finger);
    EXPECT_EQ(level->currentTool, 0);
    game.step();
    EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), 100);
    EXPECT_NEAR(level->chestPoint->getPositionY(), 809 - 25 * 19.76f, 0.01);
    EXPECT_EQ(level->nextStep, 6);
    // With the cut done, the cutter's home is its tray place again and no longer the spot beside
    // the cut.
    EXPECT_EQ(level->cutterHome, (engine::Vec2{485, 268}));
    // The fountain and the knife's sound restart at most every 0.5 s.
    EXPECT_LE(plays("Knife.mp3"), frames / 30 + 1);
    // The sound has to come again during the cut; a single play would meet the upper bound alone.
    EXPECT_GE(plays("Knife.mp3"), 2);
}

// The cutter rests at the point plus (120, 214). With the point set to (378, 600) that is (498,
// 814), just as (378, 809) gives (498, 1023) at the start of the cut. The release has to bring it
// back there, not to the start and not to the tray.
TEST_F(HeartTest, AReleasedCutterWaitsBesideTheCutWhereverItHasGot) {
    openCutterChoice();
    tapAt({728, 192});
    seconds(0.1);
    level->chestPoint->setPosition(378, 600);
    level->cutter->setPosition(498, 814);
    drag({500, 700}, {700, 900});  // the tip kept off the point: no stroke
    EXPECT_NEAR(level->hintAnimation->hand->getPositionY(), 600, 10) << "the hint runs the cut's path from its point";
    seconds(0.6);
    EXPECT_EQ(level->cutter->getPosition(), (engine::Vec2{498, 814}));
}

// Each touching move takes 2 off the stain's opacity, and 255 - 2 * 88 = 79 is the first value
// below 80. Losing the cotton as current tool ends the loop, so the completing move is counted as
// well.
TEST_F(HeartTest, ARubCountsEveryTouchingMoveAndEndsBelowOpacityEighty) {
    atStep(3);
    level->iodineStain->setVisible(true);
    level->iodineStain->setScale(0.5f);
    down({350, 100});
    // The finger alternates between x 417 and 418, so successive moves differ while the tip stays
    // near (382, 519).
    int touching = 0;
    // The cotton's tip lies 35 left of and 200 above the finger.
    for (int i = 0; i < 200 && level->currentTool == 4; ++i, ++touching) move({417.0f + (i % 2), 319});
    up({417, 319});
    EXPECT_EQ(touching, 89) << "88 rubs take 255 to 79, the next completes";
    EXPECT_EQ(level->nextStep, 4);
    EXPECT_LE(level->iodineStain->getOpacity(), 80);
    EXPECT_GT(level->redCottonTip->getOpacity(), 200);
}

// One growth adds 0.03, so 0.99 becomes 1.02; past 1.0 neither another growth nor its sound
// follows. The fading goes on regardless: 40 moves leave 255 - 80 = 175.
TEST_F(HeartTest, AStainFullyGrownStopsGrowingWhileTheRubStillCounts) {
    atStep(3);
    level->iodineStain->setVisible(true);
    level->iodineStain->setScale(0.99f);
    down({350, 100});
    for (int i = 0; i < 40; ++i) move({417.0f + (i % 2), 319});
    EXPECT_EQ(plays("cotton rub.mp3"), 1) << "one growth takes it past 1.0";
    EXPECT_NEAR(level->iodineStain->getScaleY(), 1.02f, 1e-4);
    EXPECT_EQ(level->iodineStain->getOpacity(), 255 - 2 * 40);
}

// A pick-up uses up one tag per target but adds an arrow only for a target not yet done. Six lines
// with four drawn move arrowTag on by 6 and give 2 arrows; eight open pins give 8.
TEST_F(HeartTest, PickUpsPutArrowsOnlyOnTheTargetsStillToDo) {
    struct Case {
        const char* what;
        int step;
        engine::Vec2 grip;
        int targets, done, angle;
    };
    const Case cases[] = {
        {"marker, four lines drawn", 4, {460, 70}, 6, 4, 67},
        {"stapler, no pin yet", 12, {300, 100}, 8, 0, -35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        atStep(c.step);
        // A line counts as drawn by its opacity of 255, so setting that is enough to take it off
        // the targets.
        for (int i = 0; i < c.done; ++i) level->markLines[i]->setOpacity(255);
        const int before = level->arrowTag;
        down(c.grip);
        EXPECT_EQ(level->arrowTag, before + c.targets) << "one tag a target, kept or not";
        const auto arrows = arrowsOf(level->zoomLayer, level->arrowTag);
        // This has to stop the test on a wrong count, because arrows.back() further down needs a
        // list that is not empty.
        ASSERT_EQ(static_cast<int>(arrows.size()), c.targets - c.done);
        for (engine::Node* a : arrows) {
            EXPECT_EQ(a->getRotation(), c.angle);
            EXPECT_NEAR(a->getScale(), 0.8f, 0.01);
        }
        seconds(0.3);
        EXPECT_NEAR(arrows.back()->getScale(), 0.7f, 0.01) << "they pulse down to 0.7";
        up({100, 500});
        EXPECT_TRUE(arrowsOf(level->zoomLayer, level->arrowTag).empty()) << "the release takes them all";
        // The released tool gets home before the next case sets its own step on the same level.
        seconds(0.6);
    }
}

// A move does not stop at the first target it meets. The marker's tip at (378, 573) draws both
// lines, each with its own sound; the stapler's mouth at (376, 416) sets both pins but clicks
// once.
TEST_F(HeartTest, OneMoveOverTwoTargetsDoesBoth) {
    atStep(4);
    down({460, 70});
    // The marker's tip 330 left and 50 below the finger, where lines 2 and 3 meet.
    move({378 + 330, 573 + 50});
    EXPECT_EQ(level->markLines[2]->getOpacity(), 255);
    EXPECT_EQ(level->markLines[3]->getOpacity(), 255);
    EXPECT_EQ(plays("Marker pen.mp3"), 2);
    up({700, 600});
    seconds(0.6);

    // Step and tools are set directly, without the tray's slide, so the stapler can be gripped at
    // once.
    level->nextStep = 12;
    level->ReplaceTool();
    game.clearEvents();
    level->layerDummy->setScale(1);  // as the spreader's pick-up leaves it
    down({300, 100});
    seconds(0.55);  // its pick-up pulse over: a busy stapler does not click
    // The stapler's mouth 150 right of and 100 below the finger, between pins 6 and 7.
    move({376 - 150, 416 + 100});
    EXPECT_TRUE(level->staplePins[6]->isVisible());
    EXPECT_TRUE(level->staplePins[7]->isVisible());
    EXPECT_EQ(plays("Stapler Use.mp3"), 1) << "the click plays once while the stapler works";
}

TEST_F(HeartTest, TheFinishedStaplerCannotBePickedOnItsWayHome) {
    atStep(12);
    down({300, 100});
    // The mouth runs down at x 376 from y 760 in steps of 6, until the stapler is no longer the
    // current tool.
    for (float y = 860; y > 440 && level->currentTool == 11; y -= 6) move({226, y});
    ASSERT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 13);
    // With the gate open, the refusal below is the stapler's own and not a touch lost at the gate.
    EXPECT_TRUE(inputOn()) << "the stapling leaves the gate open";
    up({226, 440});
    seconds(0.2);
    // Caught on its way home, it would stop there and never bring the next step.
    const engine::Vec2 at = level->stapler->getPosition();
    down(at + engine::Vec2{20, -20});
    EXPECT_EQ(level->currentTool, 0);
    up(at + engine::Vec2{20, -20});
    // This covers the rest of the way home and the tray change that follows it.
    seconds(2.5);
    EXPECT_EQ(plays("APPLY SOME GEL .mp3"), 1);
    EXPECT_FLOAT_EQ(level->greenBottle->getPositionX(), 403);
}

// Each tap is worth 25, so four fill the bar. The opening ends with the fourth and hides the cut
// line; step 11 starts the closing, where the bar counts from 25 again and the cut line comes
// back.
TEST_F(HeartTest, OpeningAndClosingTapsMoveTheBarInQuarters) {
    atStep(6);
    // Mode 200 takes the opening taps. It and the visible spreader are set by hand, since no
    // spreader is dropped on the chest here.
    level->currentTool = 200;
    level->bodyConnecter->setVisible(true);
    std::vector<float> bar;
    for (int i = 0; i < 5; ++i) {
        tapAt({470, 582});
        bar.push_back(level->progressTimer->getPercentage());
    }
    EXPECT_EQ(bar, (std::vector<float>{25, 50, 75, 100, 100})) << "a fifth tap does nothing";
    EXPECT_EQ(level->retractorCount, 4);
    EXPECT_EQ(picture(level->chestCover), "Chest_UpperScreen4.png");
    EXPECT_FALSE(level->cutLine->isVisible());
    // The end of the opening plays out before step 11 is forced on the level.
    seconds(3);

    level->nextStep = 11;
    level->ReplaceTool();
    bar.clear();
    for (int i = 0; i < 4; ++i) {
        tapAt({470, 582});
        bar.push_back(level->progressTimer->getPercentage());
    }
    EXPECT_EQ(bar, (std::vector<float>{25, 50, 75, 100}));
    EXPECT_TRUE(level->cutLine->isVisible());
    EXPECT_EQ(level->currentTool, 0);
    seconds(1.0);
    EXPECT_GT(level->bodyConnecter->getPositionX(), 470 + 700) << "the spreader leaves to the right";
}

TEST_F(HeartTest, ScissorsStillMovingAndAHeartStillBeatingRefuseTaps) {
    atStep(7);
    level->currentTool = 201;
    level->bodyScissor->setVisible(true);
    level->bodyScissor->setPosition(370, 840);
    tapAt({370, 840});
    ASSERT_EQ(level->scissorCuts, 1);
    EXPECT_FALSE(audio().isEffectActive(level->heartBeatSoundId));
    seconds(0.7);  // on its way to the heart
    // The tap is aimed at where the scissors are now, so it is refused for their motion and not
    // because it missed them.
    tapAt(level->bodyScissor->getPosition());
    EXPECT_EQ(level->scissorCuts, 1);

    level->currentTool = 202;
    // A running action is enough for the heart to refuse the lift. The delay moves nothing, yet
    // mode 202 holds until it has run out after a second.
    level->chestHeart->runAction(engine::DelayTime::create(1));  // as if it still beat
    tapAt({384, 512});
    EXPECT_EQ(level->currentTool, 202);
    seconds(1.1);
    down({384, 512});
    EXPECT_EQ(level->currentTool, 203);
}

// A release at 131 is too high, one at 100 is low enough. The failed drop goes from 203, the heart
// in hand, back to 202, waiting for the lift: the lifted heart returns hidden to its place and the
// one in the chest shows again.
TEST_F(HeartTest, TheOldHeartGoesToThePlateOnlyBelowOneThirty) {
    atStep(8);
    // The beat is itself an action and would make the heart refuse the touch below.
    level->chestHeart->stopAllActions();
    down({384, 512});
    ASSERT_EQ(level->currentTool, 203);
    move({390, 300});
    move({390, 131});
    up({390, 131});
    EXPECT_EQ(level->currentTool, 202) << "released short of the plate";
    seconds(0.6);
    EXPECT_EQ(level->liftedHeart->getPosition(), (engine::Vec2{403, 619}));
    EXPECT_FALSE(level->liftedHeart->isVisible());
    EXPECT_TRUE(level->chestHeart->isVisible());
    drag({384, 512}, {390, 100});
    EXPECT_EQ(level->nextStep, 9);
}

// The home depends on what came before: (390, -241) as step 9 brings the heart, (403, -241) after
// a drop outside the square, (403, 41) once the popup has been closed.
TEST_F(HeartTest, TheNewHeartIsDroppedByTheFingerAndHasThreeHomes) {
    atStep(9);
    EXPECT_EQ(level->newHeart->getPosition(), (engine::Vec2{390, -241}));
    // Released outside the chest's square: back to its plain home.
    drag({390, 25}, {150, 300});
    seconds(0.6);
    EXPECT_EQ(level->newHeart->getPosition(), (engine::Vec2{403, -241}));
    EXPECT_FLOAT_EQ(level->newHeart->getScale(), 0.5f);
    EXPECT_EQ(level->zoomLayer->getScale(), 1.0f);
    // The finger in the square opens the popup, the heart hanging 500 below it.
    drag({403, 25}, {450, 560});
    // The next tap is meant for the popup's close button, so the test cannot go on without a
    // popup.
    ASSERT_NE(SubView, nullptr);
    seconds(0.6);
    tapAt({720, 950});  // the popup's close button
    seconds(0.6);
    EXPECT_EQ(level->newHeart->getPosition(), (engine::Vec2{403, 41}));
}

// The paddles stop at y 340 however high the finger goes, and the finger is what has to meet the
// heart: 700 is past it, 519 fires the shock.
TEST_F(HeartTest, TheShockHoldsThePaddlesLowAndBringsStepElevenWithoutASlide) {
    atStep(10);
    down({464, 60});
    move({420, 700});
    EXPECT_FLOAT_EQ(level->paddleLeft->getPositionY(), 340);
    EXPECT_EQ(level->currentTool, 10) << "the finger is above the inner heart";
    move({395, 519});
    EXPECT_EQ(level->nextStep, 11);
    up({395, 519});
    // The closing mode 205 arrives about 4.5 s after the release, so it is checked just before and
    // just after.
    seconds(4.4);
    EXPECT_NE(level->currentTool, 205);
    seconds(0.15);
    EXPECT_EQ(level->currentTool, 205);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(level->panelLayer->getPosition(), (engine::Vec2{0, 0})) << "the tray never slid";
    EXPECT_EQ(plays("Electric Shock.mp3"), 1);
}

// A bottle released without pouring goes home and gets its cap back; the second drag shows that it
// can then be picked up and poured as usual.
TEST_F(HeartTest, TheBottleJumpsUnderTheFingerAndPoursOnlyWhenItMeetsTheStain) {
    atStep(2);
    down({420, 120});
    EXPECT_EQ(level->redBottle->getPosition(), (engine::Vec2{420, 120})) << "at touch-down, before any move";
    seconds(0.25);
    EXPECT_EQ(level->redCap->getPosition(), (engine::Vec2{235, 75})) << "the cap flew off and waits";
    up({420, 120});
    seconds(0.6);
    EXPECT_EQ(level->redCap->getPosition(), (engine::Vec2{398, 255}));
    EXPECT_EQ(level->redBottleShadow->isVisible(), true);
    // The finger stays below the stain; the bottle above it meets the stain.
    drag({403, 120}, {382, 430});
    EXPECT_EQ(level->nextStep, 3);
}

TEST_F(HeartTest, TheInjectionStopsTheSirenAtOnceAndTheTrayChangesTwoSecondsLater) {
    openInjectionChoice();
    tapAt({728, 192});
    seconds(0.1);
    const unsigned siren = level->ambulanceSoundId;
    // Touches are in world coordinates and the syringe's position is in those of the zoom layer,
    // so the point is converted.
    const engine::Vec2 site = level->zoomLayer->convertToWorldSpace(level->bodySyringe->getPosition() +
                                                                 engine::Vec2{30, 90});  // the site's middle
    down(site);
    EXPECT_FALSE(audio().isEffectActive(siren));
    EXPECT_EQ(level->nextStep, 2);
    up(site);
    seconds(0.5);
    EXPECT_EQ(level->redAlarm->getOpacity(), 0);
    seconds(1.4);
    EXPECT_FLOAT_EQ(level->panelLayer->getPositionX(), 0);
    seconds(0.2);
    EXPECT_NE(level->panelLayer->getPositionX(), 0) << "the tray is on its way out";
    EXPECT_FALSE(inputOn());
}
