// The valve level's steps as the finger plays them: the injection and its
// choice layer, the knife's hints and the incision's 25 strokes, the
// retractor's and the clip's taps both ways, the forceps' two phases, the
// pliers' tap, the stapler's refusal after its last staple, the stitches,
// and the line every release writes for the recorded cut.
#include <gtest/gtest.h>

#include "engine/actions/DelayTime.h"
#include "engine/nodes/ProgressTimer.h"
#include "level10_TestSupport.h"

using level10_test::ValveTest;

namespace {

// Shared gestures for the step tests. The openers bring the level to an open choice layer and end
// by clearing the event log, so a test that uses them counts sounds and log lines from that moment
// on.
class ValveSteps : public ValveTest {
protected:
    // Needs a fresh level: it waits out the entry, drops the syringe on the body and gives the
    // layer 0.6 s to open. Calling it later in a test would drag whatever tool lies in the tray by
    // then.
    void openInjectionChoice() {
        settle();
        drag({480, 60}, {568, 574});
        seconds(0.6);
        game.clearEvents();
    }
    // Jumps to step 5 instead of playing up to it, waits for the tray, then drops the knife on the
    // line. The level is then in selection mode 2, with the knife resting beside the cut.
    void openCutterChoice() {
        atStep(5);
        seconds(1.6);
        drag({470, 100}, {400, 700});
        seconds(0.6);
        game.clearEvents();
    }
    // Down on the knife waiting beside the cut, then one stroke a frame down the line.
    int cut(int strokes) {
        // The knife waits at (498, 819), so this takes hold of it 20 left of and 100 below its
        // position.
        down({478, 719});
        engine::Vec2 finger{478, 719};
        int frames = 0;
        // The level ends the cut by changing the tool from 6, and the stroke limit ends the loop
        // if it never does. The returned count therefore tells a finished cut from one that was
        // stopped: cut(100) returning 25 means the level ended it.
        while (level->currentTool == 6 && frames < strokes) {
            // Two moves in one frame: the second finds the cut point still busy.
            finger.y -= 19.76f;
            // Both moves go straight to the dispatcher so that they land before the single
            // game.step(). If the level counted the second one too, the cut would be through in
            // fewer than 25 frames.
            engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, finger);
            engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, finger + engine::Vec2{0, -2});
            game.step();
            ++frames;
        }
        return frames;
    }
    // The heart's beat is an action on its node. Stopping it by hand puts the heart at rest, which
    // the pliers' tap waits for.
    void stopBeat() { level->beatingHeart->stopAllActions(); }
};

}  // namespace

TEST_F(ValveSteps, ATouchAboveTheChoiceLayerLoadsTheSyringeAndOneOnThePlateDoesNothing) {
    openInjectionChoice();
    ASSERT_EQ(level->selectionMode, 1);
    // This tap must leave both the mode and the tool as they were. Only the next one, above the
    // plate, closes the layer, and it loads the first look because none was chosen.
    tapAt({284, 170});  // on the plate, between two pictures
    EXPECT_EQ(level->selectionMode, 1);
    EXPECT_EQ(level->currentTool, 0);
    tapAt({384, 600});
    EXPECT_EQ(level->selectionMode, 0);
    EXPECT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kInjectionLoaded);
    EXPECT_FALSE(level->traySyringe->isVisible());
    EXPECT_EQ(level->traySyringe->getPosition(), (engine::Vec2{576, 834}));
    EXPECT_EQ(picture(level->traySyringe), "InjectionOnBody1_1.png");
    EXPECT_EQ(level->injectionLayer.layer, nullptr) << "the close tap takes the layer off the level";
    EXPECT_NEAR(hand().x, 640, 2) << "the hand from (590, 609)";
    EXPECT_NEAR(hand().y, 609, 1);
    // The log was cleared when the layer opened, so a single sound for the two taps shows that the
    // one on the plate was silent.
    EXPECT_EQ(plays("tap button.mp3"), 1);
}

TEST_F(ValveSteps, TheInjectionIsGivenOnTheBodySyringesOwnBoxAndStopsOnlyTheSiren) {
    openInjectionChoice();
    // The chosen look shows in two pictures: number 3 gives InjectionOnBody3 on the body and
    // InjectionOnBody3_1 on the syringe from the tray.
    tapAt({583, 82});   // the third look
    tapAt({728, 192});  // OK
    EXPECT_EQ(picture(level->bodySyringe), "InjectionOnBody3.png");
    EXPECT_EQ(picture(level->traySyringe), "InjectionOnBody3_1.png");
    // The id is kept before the tap that ends the siren, so the later check asks about this very
    // sound whatever the level does with its field.
    const unsigned siren = level->sirenSoundId;
    game.clearEvents();
    tapAt({440, 700});  // on the zoomed syringe's picture, left of its own box
    EXPECT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kInjectionLoaded);
    tapAt({480, 700});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 2);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(audio().isEffectActive(siren));
    EXPECT_EQ(game.count("effect.stopAll"), 0u) << "the siren stops by its id";
    EXPECT_EQ(level->traySyringe->getPosition(), (engine::Vec2{776, 700})) << "it shows again at the screen's edge";
    EXPECT_TRUE(level->traySyringe->isVisible());
    // The two waits bracket the delay: at 1.9 s the panel is still silent, at 2.1 s it has sounded
    // once. The next step's number is already set at the tap, well before the tray changes.
    seconds(1.9);
    EXPECT_EQ(level->traySyringe->getPosition(), (engine::Vec2{504, 120}));
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 0);
    seconds(0.2);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 1) << "the tray changes 2 s after the tap";
}

// Three pick-ups from the same place differ only in the level's state: no look chosen, a look
// chosen with the chest closed, and the chest open. The waits after each release let the knife
// settle before it is taken again.
TEST_F(ValveSteps, TheKnifesPickUpHintFollowsHowFarTheCutHasCome) {
    atStep(5);
    seconds(1.6);
    down({485, 100});
    EXPECT_EQ(hand(), (engine::Vec2{430, 744})) << "first: the line to meet";
    EXPECT_EQ(level->hintAnimation->getLocalZOrder(), 1);
    up({485, 100});
    seconds(0.6);
    // Set by hand, so that the second case needs no trip through the choice layer.
    level->cutterChoice = 1;  // the cutter's layer has been built
    down({485, 100});
    EXPECT_TRUE(handParked()) << "the look chosen, the chest still closed: no hint";
    up({485, 100});
    seconds(0.6);
    chestOpen();
    down({485, 100});
    EXPECT_EQ(hand(), (engine::Vec2{445, 453})) << "the chest open: the heart";
    up({485, 100});
}

TEST_F(ValveSteps, TheIncisionTakesTwentyFiveStrokesOneAFrame) {
    openCutterChoice();
    ASSERT_EQ(level->selectionMode, 2);
    EXPECT_EQ(level->cutterChoice, 1);
    EXPECT_EQ(level->trayKnife->getPosition(), (engine::Vec2{498, 819})) << "it waits beside the cut's top";
    tapAt({728, 192});  // OK
    seconds(0.1);
    // The limit of 100 is far above what the cut needs, so the result is the level's own count and
    // not the helper's.
    const int frames = cut(100);
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(level->currentTool, 0);
    game.step();
    EXPECT_FLOAT_EQ(level->incisionLine->getPercentage(), 100);
    // Each stroke lowers the cut point by 19.76 and adds 4 percent to the line. After 25 strokes
    // the point has come down 494, from 809 to 315, and the line is full.
    EXPECT_NEAR(level->cutPoint->getPositionY(), 809 - 25 * 19.76f, 0.01);
    EXPECT_EQ(level->nextStep, 6);
    EXPECT_TRUE(level->chestOpened);
    EXPECT_FALSE(level->knifeEngaged);
    EXPECT_EQ(level->knifeHome, (engine::Vec2{485, 150}));
    // The percentage is logged before a stroke is added: the first stroke writes 0, the last
    // writes 24 * 4 = 96, and 100 is never written. One line for each value also shows that the
    // second move in a frame logs nothing.
    EXPECT_EQ(logs("0.000000"), 1);
    EXPECT_EQ(logs("96.000000"), 1);
    EXPECT_EQ(logs("100.000000"), 0);
}

TEST_F(ValveSteps, AKnifeLetGoMidCutRestsBesideTheCutPointAtItsHeight) {
    openCutterChoice();
    tapAt({728, 192});
    seconds(0.1);
    // Five of the 25 strokes bring the cut point down 98.8, to about 710. That height, not the
    // finger's 600 at the release, decides where the knife comes to rest.
    cut(5);
    move({600, 600});  // beside the line, no stroke: the rest follows the cut point
    const engine::Vec2 point = level->cutPoint->getPosition();
    up({478, 600});
    EXPECT_NEAR(hand().y, point.y, 10) << "the hint runs down the rest of the cut from its point";
    seconds(0.6);
    const engine::Vec2 beside = point + engine::Vec2{120, 0};
    EXPECT_EQ(level->trayKnife->getPosition(), beside);
    EXPECT_TRUE(inputOn());
}

TEST_F(ValveSteps, TheRetractorOpensInFourTapsAndClosesInFour) {
    atStep(6);
    seconds(1.6);
    drag({381, 100}, {389, 507});
    ASSERT_EQ(level->currentTool, 200);
    seconds(0.6);
    for (int tap = 1; tap <= 3; ++tap) {
        // Each opening tap is worth a quarter of the bar: 25, 50, 75. The fourth is checked apart
        // from the loop because it also ends the step and shuts the input.
        tapAt({513, 406});
        EXPECT_EQ(level->retractorCount, tap);
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 25.0f * tap);
    }
    EXPECT_EQ(picture(level->chestCover), "Chest_UpperScreen3.png");
    EXPECT_EQ(picture(level->bodyRetractor), "P5_Connecter4.png");
    EXPECT_NE(level->heartBeatSoundId, 0u);
    tapAt({513, 406});
    // The chest's opening leads back to step 5, where the knife is offered a second time, now for
    // the heart.
    EXPECT_EQ(level->nextStep, 5);
    EXPECT_FALSE(inputOn()) << "the tray changes at once";

    // The closing half is entered by setting its state directly: the tool, the full count, and a
    // looping heartbeat for the last tap to silence.
    level->currentTool = 205;  // as step 11 leaves it
    level->retractorCount = 4;
    level->heartBeatSoundId = audio().playEffect("heart beat.mp3", true);
    seconds(1.6);
    ASSERT_TRUE(inputOn());
    game.clearEvents();
    for (int count = 3; count >= 1; --count) {
        tapAt({513, 406});
        EXPECT_EQ(level->retractorCount, count);
        // The count falls while the bar still fills: count 3 shows 25, count 2 shows 50 and count
        // 1 shows 75.
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 100 - 25.0f * count);
    }
    tapAt({513, 406});
    EXPECT_EQ(level->retractorCount, 0);
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    EXPECT_EQ(level->nextStep, 12);
    EXPECT_TRUE(inputOn()) << "on until the retractor has gone";
    // Input is still on here, so the count itself has to stop this tap. Without that it would drop
    // below 0 or end the step a second time.
    tapAt({513, 406});
    EXPECT_EQ(level->retractorCount, 0) << "back at 0, a tap does nothing";
    seconds(1.45);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 0);
    seconds(0.1);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 1);
}

TEST_F(ValveSteps, TheClipIsDroppedOnlyOnTheBlinkingHand) {
    atStep(7);
    seconds(1.6);
    down({400, 112});
    // A drop counts only where the hint hand is. Hiding the hint parks the hand far off the
    // screen, so a move to the right place leaves tool 8 in the finger.
    level->hintAnimation->HideHint();
    move({450, 300});
    EXPECT_EQ(level->currentTool, 8) << "the hand parked off the screen is no target";
    up({450, 300});
    EXPECT_EQ(level->trayClip->getNumberOfRunningActions(), 1u);
    seconds(0.6);
    EXPECT_EQ(level->trayClip->getPosition(), (engine::Vec2{358, 77})) << "it rests left of and above its offer";
    // The same target with the hint showing is accepted. The finger starts at x 380 and not 400
    // because the clip now rests further left.
    drag({380, 112}, {450, 300});
    EXPECT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kClipOpening);
    EXPECT_FLOAT_EQ(level->layerDummy->getScaleX(), 1);
}

TEST_F(ValveSteps, TheClipsTapsOpenTheCutAndCloseItAgain) {
    atStep(7);
    seconds(1.6);
    drag({400, 112}, {450, 300});
    seconds(0.1);
    ASSERT_TRUE(level->bodyClip->isVisible());
    const engine::Vec2 start = level->bodyClip->getPosition();
    tapAt({500, 250});
    tapAt({500, 250});
    EXPECT_EQ(level->clipCount, 2);
    // The delay moves nothing, but it is a running action on the clip, and that is what makes the
    // level refuse a tap. Once it is stopped, the same tap counts.
    level->bodyClip->runAction(engine::DelayTime::create(1));
    tapAt({500, 250});
    EXPECT_EQ(level->clipCount, 2) << "not while the clip moves";
    level->bodyClip->stopAllActions();
    tapAt({500, 250});
    EXPECT_EQ(level->clipCount, 3);
    // By the third tap the clip stands 10 left of and 25 above where it was put. The closing taps
    // are later held against this same point.
    const engine::Vec2 hopped = start + engine::Vec2{-10, 25};
    EXPECT_EQ(level->bodyClip->getPosition(), hopped);
    EXPECT_EQ(picture(level->heartCut), "HeartCut3.png");
    EXPECT_EQ(picture(level->dirtyValve), "DirtyValv3.png");
    tapAt({500, 250});
    EXPECT_EQ(level->clipCount, 4);
    EXPECT_EQ(level->nextStep, 9);
    EXPECT_FALSE(inputOn());

    // The way back, once the new valve is in.
    seconds(1.6);  // the tray change the fourth tap started
    // The step is forced only after the pending tray change has run, which could otherwise
    // interfere with it. ReplaceTool then brings up step 15 at once.
    level->nextStep = 15;
    level->ReplaceTool();
    // With the id at zero, an active sound under it at the end can only be one that the last
    // closing tap started.
    level->heartBeatSoundId = 0;
    for (int count = 3; count >= 1; --count) {
        tapAt({500, 250});
        EXPECT_EQ(level->clipCount, count);
        EXPECT_EQ(picture(level->cleanValve), "CleanValv" + std::to_string(count) + ".png");
    }
    EXPECT_EQ(level->bodyClip->getPosition(), hopped) << "the closing never moves it back";
    tapAt({500, 250});
    EXPECT_EQ(level->clipCount, 0);
    EXPECT_FALSE(level->bodyClip->isVisible());
    EXPECT_EQ(level->bodyClip->getPosition(), (engine::Vec2{443, 356}));
    EXPECT_TRUE(audio().isEffectActive(level->heartBeatSoundId)) << "the heart beats again";
    EXPECT_GT(level->beatingHeart->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(level->nextStep, 16);
    EXPECT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kClipClosing) << "until step 16 clears it";
}

TEST_F(ValveSteps, TheForcepsTakeTheOldValveOutThenSetTheNewOneWhereItWas) {
    atStep(9);
    seconds(1.6);
    level->setAero({100, 100}, 1, 0, level->zoomLayer);  // an older arrow
    down({400, 112});
    // arrowTag is the number the next arrow will get, so the newest arrow on the layer has the one
    // below it. The older arrow set above had the tag before that and must be gone.
    const int tag = level->arrowTag - 1;
    ASSERT_NE(level->zoomLayer->getChildByTag(tag), nullptr) << "the arrow down to the valve";
    EXPECT_EQ(level->zoomLayer->getChildByTag(tag - 1), nullptr) << "it replaced the newest";
    up({400, 112});  // let go at once: the empty forceps vanish into their tray picture
    EXPECT_EQ(level->zoomLayer->getChildByTag(tag), nullptr) << "the release takes the newest arrow";
    // The two waits catch both halves of the return: at 0.4 s the forceps are hidden, and at 0.6 s
    // they show again in the tray, empty.
    seconds(0.4);
    EXPECT_FALSE(level->trayForceps->isVisible());
    seconds(0.2);
    EXPECT_TRUE(level->trayForceps->isVisible());
    EXPECT_FALSE(level->trayForcepsValve->isVisible());
    EXPECT_EQ(level->trayForcepsValve->getPosition(), (engine::Vec2{396, 54}));
    drag({400, 112}, {439, 475});
    EXPECT_EQ(level->nextStep, 10);
    seconds(0.7);
    EXPECT_FALSE(level->dirtyValve->isVisible());
    EXPECT_EQ(plays("put in plate.mp3"), 1);
    seconds(1.0);
    // Holding a valve, the forceps rest at (460, 70) instead of the empty pair's (396, 54). The
    // second phase starts from this place.
    EXPECT_EQ(level->trayForcepsValve->getPosition(), (engine::Vec2{460, 70}));
    EXPECT_EQ(picture(level->trayForcepsValve), "P10ScissorcloseWithDirtyValv.png");

    atStep(10);
    seconds(1.6);
    drag({430, 150}, {430, 160}, 5);  // let go short: they stay, holding the new valve
    seconds(0.6);
    EXPECT_TRUE(level->trayForcepsValve->isVisible());
    EXPECT_EQ(level->trayForcepsValve->getPosition(), (engine::Vec2{460, 70}));
    drag({430, 150}, {400, 475});
    EXPECT_EQ(level->nextStep, 14);
    seconds(0.7);
    EXPECT_TRUE(level->cleanValve->isVisible());
    seconds(0.5);
    EXPECT_TRUE(level->trayForceps->isVisible());
    EXPECT_EQ(plays("New Part put.mp3"), 1);
}

TEST_F(ValveSteps, ThePliersTapWaitsForTheHeartToRest) {
    atStep(14);
    seconds(1.6);
    drag({400, 112}, {389, 475});
    ASSERT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kPliersTap);
    EXPECT_EQ(plays("CLOSE THE GAP .mp3"), 1);
    seconds(0.6);
    EXPECT_EQ(level->trayPliers->getPosition(), (engine::Vec2{245, 314}));
    // The place is right and only the beat stands in the way. The same tap succeeds after
    // stopBeat(), which shows the heart's running action to be the condition.
    tapAt({300, 400});
    EXPECT_EQ(level->currentTool, Phase10_InsideHeartSurgery::kPliersTap) << "the heart still beats";
    stopBeat();
    tapAt({300, 400});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 15);
    EXPECT_EQ(plays("Part Tight with plier.mp3"), 1);
    seconds(0.85);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 0);
    seconds(0.1);
    EXPECT_EQ(plays("panel Entry & Exit.mp3"), 1) << "0.9 s after the tap";
}

// Mended: the stapler flying home from its last staple cannot be picked, so
// nothing cancels the tray change that ends the level.
TEST_F(ValveSteps, TheStaplerCannotBePickedInTheSecondAfterItsLastStaple) {
    atStep(12);
    seconds(1.6);
    // Seven pins shown by hand leave pin 7 as the only one to set, so a single move over it ends
    // the step.
    for (int i = 0; i < 7; ++i) level->staplePins[i]->setVisible(true);
    down({300, 100});
    const engine::Vec2 last = level->staplePins[7]->getPosition();
    move(last + engine::Vec2{-190, 130});
    ASSERT_EQ(level->nextStep, 13);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_TRUE(inputOn()) << "the gate stays open until the tray change";
    up(last + engine::Vec2{-190, 130});
    game.clearEvents();
    seconds(0.4);
    // The stapler is on its way, so the touch is aimed from its position at this moment. A fixed
    // point could miss it, and the test would then pass for the wrong reason.
    down(level->trayStapler->getPosition() + engine::Vec2{50, -30});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(plays("tap button.mp3"), 0);
    up(level->trayStapler->getPosition() + engine::Vec2{50, -30});
    // About 2.1 s after the last staple the closing voice has played once, so the touch in between
    // did not hold up the end of the level.
    seconds(1.7);
    EXPECT_EQ(plays("THE VALVE REPLACEMENT SURGERY IS DONE YOU DID A FANTASTIC JOB .mp3"), 1);
}

TEST_F(ValveSteps, TheLastTwoStitchesShareTheFirstTwosPoints) {
    atStep(16);
    seconds(1.6);
    down({384, 30});
    // Stitches 1 and 10 lie on one point, as do 0 and 9, so one move over the point sets both of a
    // pair.
    move(level->stitchPins[1]->getPosition() + engine::Vec2{-115, 0});
    EXPECT_TRUE(level->stitchPins[1]->isVisible());
    EXPECT_TRUE(level->stitchPins[10]->isVisible()) << "set in the same move";
    EXPECT_EQ(particles("KnifeParticle.plist"), 2) << "a burst for each";
    EXPECT_LE(plays("stitches.mp3"), 1) << "one wiggle and one sound however many are set";
    // Stitches 1 and 10 are already set, and this shows 2 to 8 as well, which makes nine of
    // eleven. The last move then sets 0 and 9 together and completes the step without a release.
    for (int i = 0; i < 11; ++i)
        if (i != 1 && i != 10) level->stitchPins[i]->setVisible(i != 0 && i != 9);
    move(level->stitchPins[0]->getPosition() + engine::Vec2{-115, 0});
    EXPECT_EQ(level->nextStep, 11) << "done in the move that sets the eleventh";
    EXPECT_FALSE(inputOn());
    up(level->stitchPins[0]->getPosition() + engine::Vec2{-115, 0});
}

TEST_F(ValveSteps, EveryReleaseWritesALineForTheRecordedCut) {
    settle();
    tapAt({100, 600});
    // The line carries the release point and the counter's value before it is raised: the first
    // release writes 1 and leaves the counter at 2.
    EXPECT_EQ(logs("heartCutPath->insertControlPoint(ccp(POSX*100,POSY*600),1);"), 1);
    EXPECT_EQ(level->touchEndCounter, 2);
    drag({480, 60}, {568, 574});  // the syringe's drop opens its layer; the lift still writes
    EXPECT_EQ(level->touchEndCounter, 3);
    seconds(0.6);
    tapAt({284, 170});
    EXPECT_EQ(level->touchEndCounter, 4) << "also while a choice layer is open";
    tapAt({728, 192});  // a touch on the layer's button never reaches the level
    EXPECT_EQ(level->touchEndCounter, 4);
}
