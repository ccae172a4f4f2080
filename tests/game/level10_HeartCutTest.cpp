// The knife's second use: laid on the heart's crack it waits for a tap, and
// the tap walks it along the recorded cut by itself, 40 ticks of 0.01 s with
// one knife sound, before the tray brings the clip.
#include <gtest/gtest.h>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/PointArray.h"
#include "level10_TestSupport.h"

using level10_test::ValveTest;

namespace {

// Brings the level to the state between the knife's two uses: chest open, knife laid on the crack,
// walk not yet started.
class HeartCut : public ValveTest {
protected:
    // Step 5 again, the chest open: the knife laid on the crack.
    void knifeOnCrack() {
        atStep(5);
        chestOpen();
        // The test starts the heart beat loop itself and hands the level its id, so that the walk
        // has a sound to stop.
        level->heartBeatSoundId = audio().playEffect("heart beat.mp3", true);
        seconds(1.6);  // the tray is back
        drag({478, 112}, {445, 453});
        seconds(0.6);
        // From here on the counts of sounds and of input changes cover only the waiting, the walk
        // and what follows.
        game.clearEvents();
    }
};

}  // namespace

TEST_F(HeartCut, TheKnifeOnTheCrackWaitsBesideItForATap) {
    knifeOnCrack();
    EXPECT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kKnifeOnHeart);
    EXPECT_TRUE(level->knifeEngaged);
    EXPECT_EQ(level->cutPoint->getPosition(), (engine::Vec2{368, 618}));
    // The knife's home moves from the tray, (485, 150), to the crack, so this is where it rests
    // until the tap.
    EXPECT_EQ(level->knifeHome, (engine::Vec2{488, 600}));
    EXPECT_EQ(level->trayKnife->getPosition(), (engine::Vec2{488, 600}));
    EXPECT_TRUE(inputOn()) << "back on once the knife is there";
    EXPECT_EQ(hand(), (engine::Vec2{500, 500})) << "the hand blinks on the knife";
    EXPECT_TRUE(level->trayKnife->getBoundingBox().containsPoint(hand())) << "a finger on the hand taps the knife";
}

// Follows the walk frame by frame, then the tray change it sets off, with the times below counted
// from the walk's end.
TEST_F(HeartCut, TheWalkTakesFortyTicksWithOneKnifeSoundAndEndsOnThePathsLastPoint) {
    knifeOnCrack();
    // Kept before the tap, so the silence check further down does not depend on what the walk does
    // to the field.
    const unsigned beat = level->heartBeatSoundId;
    tapAt(hand());
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(level->currentTool, 0);
    int frames = 0;
    engine::Vec2 last = level->cutPoint->getPosition();
    // The limit of 100 frames turns a walk that never ends into a failed check instead of a
    // hanging test.
    while (level->isScheduled(&Phase10_InsideHeartSurgery::MoveCutterAutomatically) && frames < 100) {
        game.step();
        ++frames;
        const engine::Vec2 at = level->cutPoint->getPosition();
        EXPECT_LE(at.y, last.y) << "the cut runs down the heart";
        // The knife's position is the cut point plus a fixed offset: at the last point, (420,
        // 406), it is (540, 620).
        const engine::Vec2 blade = at + engine::Vec2{120, 214};
        EXPECT_EQ(level->trayKnife->getPosition(), blade) << "the blade stays on the cut";
        last = at;
    }
    // The index starts at 1 and grows by 3 a tick, so tick 40 reads 1 + 3 * 39 = 118, the last of
    // the path's 119 points, and leaves 121 behind.
    EXPECT_EQ(level->cutPathIndex, 1 + 3 * 40) << "40 ticks, three points each";
    // At 60 frames a second 0.4 s is 24 frames, so some frames run more than one tick; the
    // tolerance of 1 covers where the walk falls between frames.
    EXPECT_NEAR(frames, 24, 1) << "40 ticks of 0.01 s take 0.4 s";
    EXPECT_EQ(level->cutPoint->getPosition(), (engine::Vec2{420, 406}));
    // The blood trails by one tick, not by one point of the path: it stands on index 115 when the
    // knife is on 118.
    EXPECT_EQ(level->bloodFountain->getPosition(), (engine::Vec2{414, 410})) << "one visited point behind";
    EXPECT_FALSE(level->bloodFountain->isActive());
    EXPECT_EQ(plays("Knife.mp3"), 1);
    EXPECT_FALSE(audio().isEffectActive(beat)) << "the heart beat falls silent";
    EXPECT_EQ(level->nextStep, 7);
    seconds(0.6);
    EXPECT_EQ(level->trayKnife->getPosition(), (engine::Vec2{485, 150}));
    // The events were cleared after the knife was laid down, so a second one here would mean the
    // gate opened before the tray had changed.
    EXPECT_EQ(game.count("input"), 1u) << "only the tap's gate closing so far";
    seconds(0.45);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 1) << "the tray changes 1.0 s after the walk";
    seconds(1.0);
    EXPECT_EQ(plays("OPEN THE GAPS VERY CAREFULLY.mp3"), 1);
    EXPECT_EQ(level->beatingHeart->getNumberOfRunningActions(), 0u) << "one bounce, then the heart rests";
    // 2.55 s after the walk: 1.0 s of delay and 1.5 s of tray change have passed, so touches are
    // taken again.
    seconds(0.5);
    EXPECT_TRUE(inputOn());
}

// Mended: the walk checks the path's bound before it reads a point.
TEST_F(HeartCut, AShorterPathEndsTheWalkBeforeItReadsPastIt) {
    knifeOnCrack();
    // Swapped in before the tap, so the walk meets five points where it normally has 119: it reads
    // indices 1 and 4, and the next, 7, is past the end.
    level->heartCutPath = engine::PointArray::create(5);
    for (engine::Vec2 p : {engine::Vec2{369, 618}, {370, 600}, {375, 580}, {380, 560}, {385, 540}})
        level->heartCutPath->addControlPoint(p);
    tapAt(hand());
    seconds(0.2);
    EXPECT_FALSE(level->isScheduled(&Phase10_InsideHeartSurgery::MoveCutterAutomatically));
    EXPECT_EQ(level->cutPoint->getPosition(), (engine::Vec2{385, 540})) << "indices 1 and 4 read, none beyond";
    EXPECT_EQ(level->nextStep, 7);

    level->cutPathIndex = 7;  // a tick that finds its index already past the path reads nothing
    // A place that is not on the path, so any point the tick wrote would show.
    level->cutPoint->setPosition(1, 1);
    level->MoveCutterAutomatically();
    EXPECT_EQ(level->cutPoint->getPosition(), (engine::Vec2{1, 1}));
}

TEST_F(HeartCut, ATapBesideTheKnifeOrASecondMoveDoesNothing) {
    knifeOnCrack();
    // Outside the knife's box, so the knife goes on waiting: the tool stays set and no walk is
    // scheduled.
    tapAt({700, 900});
    game.step();
    EXPECT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kKnifeOnHeart);
    EXPECT_FALSE(level->isScheduled(&Phase10_InsideHeartSurgery::MoveCutterAutomatically));
    EXPECT_EQ(plays("Knife.mp3"), 0);
}

// Back key and home button both come about 10 ticks into the 40. The walk must still end on its
// last point, with no scene change and no button sound.
TEST_F(HeartCut, NeitherKeyNorHomeButtonInterruptsTheWalk) {
    knifeOnCrack();
    tapAt(hand());
    seconds(0.1);
    back();
    tapAt({50, 950});
    // The walk has some 0.3 s left, so this sees it out and would also show a late reaction to
    // either button.
    seconds(0.5);
    EXPECT_EQ(level->cutPoint->getPosition(), (engine::Vec2{420, 406}));
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    EXPECT_EQ(plays("Other button.mp3"), 0);
}
