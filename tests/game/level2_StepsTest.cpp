// The knee level's touch frame and steps, played with the strokes a player
// makes: picks and releases, the cut, the marks, the tongs, the carry, the
// sander, the closing, the stitches and the level end, and the faults the
// level closes (a step done twice, the cutter's hop, the bone piece's hold).
#include "HintAnimation.h"
#include "Phase2/KneeSupport.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "level2_TestSupport.h"

namespace {

using engine::Vec2;
using knee_test::KneeTest;

// Tests tell pictures apart by the name of the texture the sprite currently shows.
std::string imageOf(const engine::Sprite* s) { return s->getTexture()->getName(); }

TEST_F(KneeTest, EveryTouchIsTakenAlsoOneThatDoesNothing) {
    // The handler is called directly because its return value, which claims the touch, cannot be
    // seen through the listener.
    engine::Touch touch(7, {700, 700});
    EXPECT_TRUE(level->onTouchesBegan(&touch, nullptr));
    // Through the listener the end reaches the level, which logs the point.
    tapAt({700, 700});
    EXPECT_EQ(logs("700 700"), 1);
}

TEST_F(KneeTest, AToolLetGoShortFliesBackAndIsPickableHalfASecondLater) {
    waitForStep(0);
    drag({384, 90}, {384, 300}, 0.3);
    EXPECT_FALSE(level->toolInHand);
    // 254 marks a tool that is on its way back and cannot be picked; 255 makes it pickable again.
    // The eye sees no difference, but the level's touch code depends on it.
    EXPECT_EQ(level->panelTool[0]->getOpacity(), 254);
    EXPECT_GT(level->screenHint->hand->getNumberOfRunningActions(), 0u);  // the drag hint again
    // At 0.45 s the tool is still flying, so this tap adds no pick log. After 0.1 s more it has
    // landed, and its hand picture is parked at x = 100000.
    seconds(0.45);
    tapAt({384, 90});
    EXPECT_EQ(logs("curent0"), 1);
    seconds(0.1);
    EXPECT_EQ(level->panelTool[0]->getOpacity(), 255);
    EXPECT_TRUE(level->panelTool[0]->isVisible());
    EXPECT_FALSE(level->handTool[0]->isVisible());
    EXPECT_FLOAT_EQ(level->handTool[0]->getPositionX(), 100000.0f);
    down({384, 90});
    EXPECT_TRUE(level->toolInHand);
    EXPECT_EQ(logs("curent0"), 2);
    // The bubble shows only while the tool is held: the release below hides it at once.
    EXPECT_TRUE(level->hintBubble->isVisible());
    EXPECT_EQ(imageOf(level->hintBubble), "P2_Hin1.png");
    up({384, 90});
    EXPECT_FALSE(level->hintBubble->isVisible());
}

TEST_F(KneeTest, ABottleThrowsItsCapOffAtThePickAndGetsItBackAtTheRelease) {
    seconds(3.1);
    level->currentTool = 1;
    level->Plat_In();
    seconds(0.6);
    down({384, 90});
    EXPECT_TRUE(level->bottleCap->isVisible());
    // The cap needs about half a second to reach its place beside the plate, and longer than that
    // to come back after the release.
    seconds(0.55);
    EXPECT_EQ(level->bottleCap->getPosition(), knee::at(228, -20));
    up({384, 90});
    EXPECT_EQ(level->panelTool[1]->getOpacity(), 254);
    seconds(0.7);
    EXPECT_EQ(level->bottleCap->getPosition(), knee::at(385, 107));
    // The loose cap disappears once home, because the plate's picture then shows the bottle with
    // its cap on.
    EXPECT_FALSE(level->bottleCap->isVisible());
    EXPECT_EQ(imageOf(level->panelTool[1]), "Panel_Red_Bottal_withCap.png");
    EXPECT_EQ(level->panelTool[1]->getOpacity(), 255);
}

// The zoom expected once the step's tool has been held for 0.6 s; 1.0 means that the pick does not
// zoom.
struct ZoomCase {
    int step;
    float zoomInHand;
};

class KneeZoom : public KneeTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(KneeZoom, ThePickZoomsInOnlyForTheInjectionAndTheCottonsAndEveryReleaseZoomsOut) {
    seconds(3.1);
    level->currentTool = GetParam().step;
    level->Plat_In();
    seconds(0.6);
    down({384, 50});
    // Without a real pick the steps that expect 1.0 would pass for nothing.
    ASSERT_TRUE(level->toolInHand);
    seconds(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScale(), GetParam().zoomInHand);
    up({384, 50});
    seconds(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScale(), 1.0f);
}

// Steps 0, 2 and 16 zoom to 1.3, and steps 1, 3 and 14 stand for those that stay at 1.0.
INSTANTIATE_TEST_SUITE_P(Steps, KneeZoom,
                         ::testing::Values(ZoomCase{0, 1.3f}, ZoomCase{1, 1.0f}, ZoomCase{2, 1.3f}, ZoomCase{3, 1.0f},
                                           ZoomCase{14, 1.0f}, ZoomCase{16, 1.3f}));

TEST_F(KneeTest, TheSyringeWaitsOnTheKneeUntilThePickerClosesThenATapInjects) {
    waitForStep(0);
    drag({384, 90}, {484, 600}, 1.0);
    // The step counts as done as soon as the syringe is placed, although the injection itself is
    // still to come. What holds the injection back is injectionArmed, not stepDone.
    EXPECT_TRUE(level->stepDone[0]);
    EXPECT_EQ(level->handTool[0]->getPosition(), knee::at(549, 659));
    tapAt({549, 750});  // the picker is still open
    EXPECT_EQ(plays("Injection.mp3"), 0);
    seconds(0.6);
    tapAt({600, 600});  // above the strip: closes it and arms the injection
    EXPECT_TRUE(level->injectionArmed);
    tapAt({549, 750});
    EXPECT_EQ(plays("Injection.mp3"), 1);
    EXPECT_EQ(imageOf(level->handTool[0]), "InjectionOnBody1_1.png");
    // The red part needs about a second after the injection to fade out completely.
    seconds(1.1);
    EXPECT_EQ(level->redPart->getOpacity(), 0);
}

TEST_F(KneeTest, TheCottonRubsOnlyWithItsTopOnThePuddleAndEndsOnTheMoveAfterFullSize) {
    playTo(2);
    down({384, 90});
    // The top centre stays below the puddle: nothing grows.
    for (int i = 0; i < 30; ++i) {
        frames();
        move({380, 200});
    }
    // The puddle still has the size it had when the step began.
    EXPECT_FLOAT_EQ(level->gelLiquid->getScaleX(), 0.5f);
    bool soaked = false;
    int rubs = 0;
    // The limit of 100 ends the loop if the puddle stops growing, and the checks below then fail
    // instead of the test hanging.
    while (level->gelLiquid->getScaleX() < 1.0f && rubs < 100) {
        frames();
        // The x switches between 380 and 381, so that each move differs a little from the last, as
        // rubbing does.
        move({380.0f + (rubs % 2), 400});
        ++rubs;
        soaked = soaked || imageOf(level->handTool[2]) == "Cotton_scissor_withLiquid.png";
    }
    EXPECT_TRUE(soaked);
    // Full size alone does not end the step; the next move notices it, wherever the finger is by
    // then.
    EXPECT_FALSE(level->stepDone[2]);
    frames();
    move({600, 900});  // off the puddle: the step ends all the same
    EXPECT_TRUE(level->stepDone[2]);
    EXPECT_FALSE(level->toolInHand);
    // The extra move must not grow the puddle past 1.0.
    EXPECT_FLOAT_EQ(level->gelLiquid->getScaleX(), 1.0f);
    up({600, 900});
}

TEST_F(KneeTest, MarksInAnyOrderEndTheStepOnTheSeventh) {
    playTo(3);
    down({428, 100});
    for (int i = 6; i >= 0; --i) {
        frames();
        // A copy, because a mark that has been met is moved away to x = 100000, which changes the
        // point itself.
        const Vec2 dot = level->markPoints[i];
        move({dot.x + 30, dot.y});
        // The count goes down, so i == 0 is the seventh mark and the first at which the step may
        // be done.
        EXPECT_EQ(level->stepDone[3], i == 0) << i;
    }
    for (const Vec2& p : level->markPoints) EXPECT_FLOAT_EQ(p.x, 100000.0f);
    up({400, 700});
}

TEST_F(KneeTest, TheCutterCutsTheDotsInOrderAndHopsToTheNextUncutOne) {
    playTo(4);
    drag({384, 90}, {358, 860}, 1.0);
    seconds(0.7);
    tapAt({713, 209});
    seconds(0.5);
    tapAt({431, 850});  // taken up and let go: it hops to the first dot
    seconds(0.4);
    const Vec2 first = level->markDots[0]->getPosition();
    // The cutter rests beside the dot and not on it: (45, 40) is the distance from the dot to the
    // cutter's position.
    EXPECT_EQ(level->handTool[4]->getPosition(), first + knee::at(45, 40));

    // Dot 1 before dot 0 cuts nothing. The blade's point is the cutter's
    // lower left corner: half its width left of and 180 below the finger.
    const Vec2 grip{level->handTool[4]->getContentSize().width / 2, 180};
    down({390, 936});
    frames();
    const Vec2 dot1 = level->markDots[1]->getPosition();
    move(dot1 + grip);
    // A dot at 255 is uncut and one at 254 is cut, so the opacity also serves as the record of the
    // cut.
    EXPECT_EQ(level->markDots[1]->getOpacity(), 255);
    frames();
    move(first + grip);
    EXPECT_EQ(level->markDots[0]->getOpacity(), 254);
    frames();
    move(dot1 + grip);  // the first reveal still runs
    EXPECT_EQ(level->markDots[1]->getOpacity(), 255);
    // Lets the first dot's reveal end; until then no further dot can be cut.
    seconds(0.25);
    // One unit higher, so that this is a new move and not the same point again.
    move(dot1 + grip + Vec2{0, 1});
    EXPECT_EQ(level->markDots[1]->getOpacity(), 254);
    up(dot1 + grip + Vec2{0, 1});
    seconds(0.4);
    // Dots 0 and 1 are cut, so the release sends the cutter on to dot 2. It stays in mode 1
    // because the cut is not finished.
    const Vec2 dot2 = level->markDots[2]->getPosition();
    EXPECT_EQ(level->handTool[4]->getPosition(), dot2 + knee::at(45, 40));
    EXPECT_EQ(level->cutterMode, 1);
}

// With every dot cut but the reveal short of 95 %, letting go keeps the
// cutter where it is, and the next take-up and move end the step.
TEST_F(KneeTest, ACutterLetGoWithNoDotLeftStaysPutAndTheNextMoveEndsTheCut) {
    playTo(4);
    drag({384, 90}, {358, 860}, 1.0);
    seconds(0.7);
    tapAt({713, 209});
    seconds(0.5);
    down({431, 850});
    // Marks all dots as cut by hand, so the reveal can be set on its own: first to 90 %, short of
    // the end, then to 96 %, past it.
    for (engine::Sprite* dot : level->markDots) dot->setOpacity(254);
    level->WoundReveal->setPercentage(90);
    frames();
    move({431, 850});
    // Read after the move, since the cutter has followed the finger by then.
    const Vec2 before = level->handTool[4]->getPosition();
    up({431, 850});
    seconds(0.4);
    EXPECT_EQ(level->handTool[4]->getPosition(), before);
    level->WoundReveal->setPercentage(96);
    down({431, 700});
    frames();
    move({431, 700});
    EXPECT_TRUE(level->stepDone[4]);
    EXPECT_EQ(level->cutterMode, 0);
    up({431, 700});
}

TEST_F(KneeTest, TheTongsNeedFourTapsAndTheBarShowsEachOne) {
    playTo(5);
    drag({384, 90}, {384, 420}, 1.0);
    // Placing the tongs already counts as 1, so four taps bring the counter to 5.
    ASSERT_EQ(level->tongsTaps, 1);
    const float right = level->tongsTargets[2]->getPositionX();
    // The bar does not rise evenly: the last tap takes it from 60 to 100.
    for (float bar : {20.0f, 40.0f, 60.0f, 100.0f}) {
        tapAt({455, 300});
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), bar);
    }
    // The four taps push the right side out by 12, 15, 2 and 15, which makes 44 in all.
    EXPECT_FLOAT_EQ(level->tongsTargets[2]->getPositionX() - right, 12 + 15 + 2 + 15);
    EXPECT_TRUE(level->stepDone[5]);
    // A fifth tap changes nothing: the counter stays at 5 and the pull sound at four plays.
    tapAt({455, 300});
    EXPECT_EQ(level->tongsTaps, 5);
    EXPECT_EQ(plays("Skin pull With Claw.mp3"), 4);
}

TEST_F(KneeTest, ThePlacedRotatorFindsTheBoneWithTheNextTouchAnywhere) {
    playTo(6);
    drag({384, 150}, {404, 480}, 1.0);
    ASSERT_TRUE(level->boneSearchArmed);
    // A point far from the rotator and the bone, to show that the place of the touch does not
    // matter.
    tapAt({384, 90});  // on the plate
    EXPECT_TRUE(level->stepDone[6]);
    EXPECT_FALSE(level->boneSearchArmed);
    seconds(0.4);
    EXPECT_EQ(level->handTool[6]->getPosition(), knee::at(160, 539));
    // The rotator also gets a new drawing order when it moves to the bone.
    EXPECT_EQ(level->handTool[6]->getLocalZOrder(), 4);
}

TEST_F(KneeTest, TheBonePieceRidesAwayWithTheTweezerHeldOnlyByIt) {
    playTo(7);
    drag({384, 90}, {347, 250}, 1.0);
    seconds(0.7);
    tapAt({713, 209});
    seconds(0.6);
    // Let go while carrying: everything goes back to its waiting place.
    drag({390, 330}, {390, 250}, 0.3);
    // Piece and tweezer need this time to glide back. Mode 1 afterwards means that the carry can
    // be tried again.
    seconds(0.4);
    EXPECT_EQ(level->bonePiece->getPosition(), knee::at(402, 505));
    EXPECT_EQ(level->handTool[7]->getPosition(), knee::at(390, 290));
    EXPECT_EQ(level->tweezerMode, 1);
    drag({390, 330}, {399, 40}, 2.0);
    ASSERT_TRUE(level->stepDone[7]);
    EXPECT_EQ(level->bonePiece->getParent(), level->handTool[7]);
    // As a child of the tweezer the piece is placed in the tweezer's own coordinates, so (0, 230)
    // is not a place on the screen.
    EXPECT_EQ(level->bonePiece->getPosition(), Vec2(0, 230));
    frames();
    // The one reference left is the parent's, so the piece goes when the tweezer does. A second
    // one would keep it alive after that.
    EXPECT_EQ(level->bonePiece->referenceCount(), 1u);
}

TEST_F(KneeTest, TheSecondSawPassWaitsForTheFirstToEnd) {
    playTo(9);
    drag({384, 70}, {215, 600}, 1.0);
    seconds(0.5);
    const Vec2 cutting = level->handTool[9]->getPosition();
    level->handTool[9]->getBoundingBox();
    // Half a second into the first pass. If this tap counted, the second pass would start over a
    // bone that is not yet cut.
    tapAt(cutting + Vec2(0, 10));
    EXPECT_EQ(level->sawSecondPass, 0);
    EXPECT_FALSE(level->stepDone[9]);
    seconds(1.5);
    // sawSecondPass is 1 only while the second pass waits for its tap. The tap sets it back to 0
    // at once, long before the step is done.
    ASSERT_EQ(level->sawSecondPass, 1);
    EXPECT_EQ(imageOf(level->topBone), "Ph2_Bone_Top_2.png");
    seconds(0.6);
    tapAt({200, 280});
    EXPECT_EQ(level->sawSecondPass, 0);
    seconds(2.4);
    EXPECT_TRUE(level->stepDone[9]);
    EXPECT_EQ(imageOf(level->topBone), "Ph2_Bone_Top_3.png");
}

TEST_F(KneeTest, TheSanderLetGoGoesBackAndThreeScrubsSmoothTheBone) {
    playTo(10);
    drag({384, 80}, {378, 900}, 1.0);
    // Pass 1 means the upper belt is in place. The scrubs then lead from 2 to 5, so three of them
    // finish the bone.
    EXPECT_EQ(level->sanderPass, 1);
    seconds(2.2);
    EXPECT_EQ(level->sander->getPosition(), knee::at(584, 799));
    // Let go short of the bone, the sander goes back to its waiting place and no pass is counted.
    drag({584, 850}, {400, 700}, 0.5);
    EXPECT_EQ(level->sanderPass, 1);
    seconds(0.4);
    EXPECT_EQ(level->sander->getPosition(), knee::at(584, 799));
    drag({584, 850}, {231, 500}, 1.0);
    // Pass 2 is set when the sander meets the bone, and 3 when that first scrub has ended.
    EXPECT_EQ(level->sanderPass, 2);
    seconds(1.0);
    tapAt(level->sander->getPosition() + Vec2(0, 40));  // while it scrubs: nothing
    seconds(1.2);
    EXPECT_EQ(level->sanderPass, 3);
    EXPECT_EQ(imageOf(level->downBone), "Ph2_Bone_Down_3.png");
    // After the first scrub a tap on the sander is enough to start the next one; each takes up to
    // 2.2 s and leaves the picture with the number of its pass.
    for (int pass : {4, 5}) {
        tapAt(level->sander->getPosition() + Vec2(0, 40));
        seconds(2.2);
        EXPECT_EQ(level->sanderPass, pass);
        EXPECT_EQ(imageOf(level->downBone), knee::numbered("Ph2_Bone_Down_%d.png", pass));
    }
    // The last scrub raises the step to 11 itself; the plate's own move to 12 follows within 2.1
    // s.
    EXPECT_EQ(level->currentTool, 11);
    seconds(2.1);
    EXPECT_EQ(level->currentTool, 12);
}

// A finished step, and how long to wait before trying its tool again.
struct RepickCase {
    int step;
    float waitAfterWork;  // while the plate still stands with the step's tool
};

class KneeRepick : public KneeTest, public ::testing::WithParamInterface<RepickCase> {};

// These steps leave their plate tool pickable at 255 until the plate sinks;
// marking them done keeps a second pick from doing the step again.
TEST_P(KneeRepick, AFinishedStepsToolCannotBePickedAgain) {
    const int step = GetParam().step;
    playTo(step);
    finishStep(step);
    EXPECT_TRUE(level->stepDone[step]);
    seconds(GetParam().waitAfterWork);
    // If the plate had already gone on to another step, the pick would prove nothing about the
    // finished tool.
    ASSERT_EQ(level->currentTool, step);
    down({384, 90});
    EXPECT_FALSE(level->toolInHand);
    up({384, 90});
}

INSTANTIATE_TEST_SUITE_P(Steps, KneeRepick,
                         ::testing::Values(RepickCase{12, 0.6f}, RepickCase{14, 0.6f}));

TEST_F(KneeTest, TheUpperBeltCannotBePlacedTwiceWhileThePlateStillStands) {
    playTo(10);
    drag({384, 80}, {378, 900}, 1.0);
    // The plate still stands here with the belt's tool, while the sander is already waiting on the
    // knee.
    seconds(0.6);
    down({384, 90});
    EXPECT_FALSE(level->toolInHand);
    up({384, 90});
    // A second placing would have set the sander's passes going from the start or moved them on.
    EXPECT_EQ(level->sanderPass, 1);
}

TEST_F(KneeTest, TheClosingCountsDownFromFiveWithTheWoundAndBar) {
    playTo(13);
    tapAt({455, 300});  // the tongs before the closing started
    EXPECT_EQ(level->woundCloseCount, 0);
    // This touch starts the closing: the counter goes to 5, and the step is marked done before any
    // of the closing taps.
    tapAt({160, 600});
    EXPECT_EQ(level->woundCloseCount, 5);
    EXPECT_TRUE(level->stepDone[13]);
    EXPECT_EQ(imageOf(level->woundSprite), "Ph2_injury6.png");
    seconds(0.8);
    // The start shows picture 6, and the first tap goes straight to 4. From there picture and
    // counter go down together to 1, while the bar climbs by 25 a tap.
    const int images[] = {4, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        tapAt({455, 300});
        EXPECT_EQ(imageOf(level->woundSprite), knee::numbered("Ph2_injury%d.png", images[i]));
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 25.0f * (i + 1));
    }
    // One tap too many: the counter stops at 1 and does not reach 0.
    tapAt({455, 300});
    EXPECT_EQ(level->woundCloseCount, 1);
    EXPECT_EQ(plays("CLOSE THE WOUND .mp3"), 1);
    // The plate's invisible tool is done with: a pick does not arm the closing again.
    seconds(0.2);
    down({384, 21});
    EXPECT_FALSE(level->toolInHand);
    up({384, 21});
    // State 2 belongs to the closing already started; a pick that armed it again would have
    // changed it.
    EXPECT_EQ(level->woundCloseState, 2);
}

TEST_F(KneeTest, TheNeedleSewsWithItsPointAndOneStitchAMove) {
    playTo(14);
    down({265, 60});
    ASSERT_TRUE(level->toolInHand);
    // The finger itself on stitch 0 sews nothing.
    const Vec2 s0 = level->stitches[0]->getPosition();
    frames();
    move(s0);
    EXPECT_EQ(level->stitches[0]->getOpacity(), 255);
    // Between stitches 0 and 1 the point meets both: only the first is sewn.
    const Vec2 s1 = level->stitches[1]->getPosition();
    frames();
    // The needle's point is 130 to the right of the finger, so the finger goes 130 left of the
    // middle between the two stitches.
    move({(s0.x + s1.x) / 2 - 130, (s0.y + s1.y) / 2});
    EXPECT_EQ(level->stitches[0]->getOpacity(), 254);
    EXPECT_EQ(level->stitches[1]->getOpacity(), 255);
    for (int i = 1; i < Phase2::kStitches; ++i) {
        // The step may not be done while the needle is still in the hand; the last stitch has to
        // change both together.
        EXPECT_FALSE(level->toolInHand && level->stepDone[14]);
        frames();
        const Vec2 s = level->stitches[i]->getPosition();
        move({s.x - 130, s.y});
        EXPECT_EQ(level->stitches[i]->getOpacity(), 254) << i;
    }
    // The level takes the needle away at the last stitch, before the finger is lifted.
    EXPECT_FALSE(level->toolInHand);
    EXPECT_TRUE(level->stepDone[14]);
    up({236, 692});
}

TEST_F(KneeTest, TheLevelEndsThreeAndAHalfSecondsAfterTheMoveThatSpreadsTheCream) {
    playTo(16);
    down({384, 90});
    // -1 stands for a step that has not ended; it also stops the loop at the first frame that ends
    // it.
    long long ended = -1;
    for (int i = 0; i < 200 && ended < 0; ++i) {
        frames();
        move({380, 400});
        if (level->stepDone[16]) ended = static_cast<long long>(engine().frame());
    }
    ASSERT_GE(ended, 0);
    up({380, 400});
    seconds(3.6);
    // 210 frames are 3.5 s, counted from the move that finished the cream and not from the release
    // after it.
    EXPECT_EQ(firstPlay("YOU HAVE PERFORMED A GREAT SURGERY WELL DONE .mp3") - ended, 210);
    EXPECT_EQ(level->currentTool, 17);
    // Step 17 lies past the last tool, so a tap on the plate's place picks up nothing.
    tapAt({384, 90});
    EXPECT_FALSE(level->toolInHand);
}

// Uses a plain TEST with an engine of its own, since only the two makers are needed and no level.
// The directory is declared first because the engine takes its path and must be destroyed before
// it.
TEST(KneeAssets, AMissingPictureOrParticleFileStillGivesANodeToUse) {
    services_test::TempDir dir;
    services_test::GameEngine game(dir.path());
    engine::Sprite* sprite = knee::makeSprite("No Such Picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_GT(sprite->getContentSize().width, 0.0f);
    engine::ParticleSystem* burst = knee::makeParticles("No Such Burst.plist");
    ASSERT_NE(burst, nullptr);
    // Callers start and stop a burst without checking it, so both calls have to work on one whose
    // file was not found.
    burst->resetSystem();
    burst->stopSystem();
}

}  // namespace

// The knee level's tap arrows stay hidden wherever a step places them: shown,
// they stood over the wound in steps 0, 3, 7, 9, 10 and 14.
TEST_F(KneeTest, NoStepShowsATapArrow) {
    // Every hint node the level owns here goes into one list, because a step may place its arrow
    // through any of them.
    std::vector<HintAnimation*> overlays{level->screenHint, level->bodyHint};
    overlays.insert(overlays.end(), std::begin(level->markHints), std::end(level->markHints));
    overlays.insert(overlays.end(), std::begin(level->stitchHints), std::end(level->stitchHints));
    for (int step = 0; step <= Phase2::kLastStep; ++step) {
        // The steps run one after another on the same level, so an arrow left showing by an
        // earlier step is caught as well.
        level->Show_Hint_dest(step);
        frames();
        for (HintAnimation* hint : overlays) {
            const engine::Sprite* arrow = hint->tapArrow;
            // Hidden nodes may be parked far outside the screen, so coordinates of 2000 or more
            // count as out of sight.
            const bool onScreen = arrow->getPositionX() < 2000 && arrow->getPositionY() < 2000;
            EXPECT_FALSE(onScreen && arrow->isVisible() && arrow->getOpacity() > 0)
                << "step " << step << " at " << arrow->getPositionX() << ", " << arrow->getPositionY();
        }
    }
}
