// The lung level's drag steps and the pick-ups that lead into them: which
// box or point each step tests (the bottles, the knife, the scissors, the new
// lung, the pump, the lifted lung), the counts of the gradual steps on the
// real level, and the guide arrows left only where work remains.
#include <gtest/gtest.h>

#include "PanelTool/GuideArrows.h"
#include "engine/nodes/ParticleSystem.h"
#include "level8_TestSupport.h"

namespace {

using level8_test::LungTest;

// The arrows of zoomLayer made since `from`, by their places.
std::vector<engine::Vec2> arrowsSince(const engine::Node* zoomLayer, int from, int to) {
    std::vector<engine::Vec2> at;
    for (int tag = from; tag < to; ++tag)
        if (const engine::Node* arrow = zoomLayer->getChildByTag(tag)) at.push_back(arrow->getPosition());
    return at;
}

TEST_F(LungTest, PickUpsPutArrowsOnlyOnTheMarksAndPinsStillToDo) {
    atStep(4);
    seconds(0.6);
    for (int i : {0, 2, 4}) level->markerSegments[i]->setOpacity(255);
    int from = level->arrowTag;
    down({440, 60});
    EXPECT_EQ(level->currentTool, 5);
    EXPECT_EQ(level->arrowTag - from, 6) << "one tag a segment, drawn or not";
    EXPECT_EQ(arrowsSince(level->zoomLayer, from, level->arrowTag),
              (std::vector<engine::Vec2>{{378, 659}, {378, 492}, {378, 323}}));
    up({440, 60});
    EXPECT_TRUE(arrowsSince(level->zoomLayer, 500, level->arrowTag).empty()) << "the release takes them all";

    seconds(0.6);
    level->nextStep = 12;
    level->ReplaceTool();
    seconds(0.1);
    for (int i = 0; i < 4; ++i) level->staplePins[i]->setVisible(true);
    from = level->arrowTag;
    down({300, 100});
    EXPECT_EQ(level->currentTool, 11);
    EXPECT_EQ(level->arrowTag - from, 8);
    EXPECT_EQ(arrowsSince(level->zoomLayer, from, level->arrowTag).size(), 4u);
    EXPECT_FLOAT_EQ(level->layerDummy->getScaleX(), 8);
    EXPECT_FLOAT_EQ(level->layerDummy->getScaleY(), 0.1f);
}

TEST_F(LungTest, TheKnifeBlinksAtTheLineOnlyUntilItsChoiceIsBuilt) {
    atStep(5);
    seconds(0.6);
    down({440, 80});
    EXPECT_EQ(hand(), (engine::Vec2{430, 744}));
    EXPECT_EQ(level->hintAnimation->getLocalZOrder(), 1) << "under the tray, so the knife passes over it";
    up({440, 80});
    EXPECT_EQ(level->hintAnimation->getLocalZOrder(), 100);
    seconds(0.6);
    level->cutterChoice = 1;
    down({440, 80});
    EXPECT_EQ(level->currentTool, 6);
    EXPECT_NE(hand(), (engine::Vec2{430, 744})) << "the running hint stays";
    EXPECT_EQ(level->hintAnimation->getLocalZOrder(), 100);
}

// The iodine pours from the tip 50 above the finger, the gel from the
// bottle's own box; the gel's pick-up shows no hand.
TEST_F(LungTest, EachBottlePoursWhenItsOwnPointMeetsItsStain) {
    atStep(2);
    seconds(0.6);
    down({403, 100});
    EXPECT_EQ(hand(), (engine::Vec2{444, 496}));
    EXPECT_EQ(level->redBottle->getPosition(), (engine::Vec2{403, 100})) << "under the finger at once";
    move({382, 430});  // the bottle over the stain, its tip not yet
    EXPECT_EQ(level->currentTool, 3);
    move({382, 469});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 3);
    EXPECT_FALSE(inputOn());

    seconds(4.0);
    level->nextStep = 13;
    level->ReplaceTool();
    seconds(0.6);
    down({403, 100});
    EXPECT_EQ(hand(), (engine::Vec2{10000, 100000})) << "no blinking hand";
    EXPECT_EQ(level->gelStain->getLocalZOrder(), 12);
    move({382, 430});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 14);
}

TEST_F(LungTest, TheIodineRubEndsOnTheMoveAfterEightyEightRubs) {
    atStep(3);
    seconds(0.6);
    down({350, 100});
    seconds(0.6);  // the body zoomed in to 1.15
    // The cotton's tip rubs 207 above and 40 left of the finger on the screen.
    const engine::Vec2 finger{421, 313};
    rubAbout(finger, 88);
    EXPECT_EQ(level->currentTool, 4);
    EXPECT_EQ(level->iodineStain->getOpacity(), 79);
    EXPECT_EQ(level->redCottonStain->getOpacity(), 252) << "the soak stops climbing at 252";
    EXPECT_GT(plays("cotton rub.mp3"), 0);
    move(finger);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 4);
    seconds(0.55);
    EXPECT_EQ(level->redCottonStain->getOpacity(), 255);
    EXPECT_EQ(level->iodineStain->getOpacity(), 0);
}

TEST_F(LungTest, EachMarkCountsOnceAndTheSixthEndsTheMarking) {
    atStep(4);
    seconds(0.6);
    down({440, 60});
    // The tip marks 325 left of and 80 below the finger.
    move({703, 410});  // the lowest first
    EXPECT_EQ(plays("Marker pen.mp3"), 1);
    move({703, 410});
    EXPECT_EQ(plays("Marker pen.mp3"), 1) << "an inked mark counts once";
    EXPECT_EQ(level->nextStep, 5) << "set on every move";
    for (float y = 900; y > 380; y -= 20) move({703, y});
    EXPECT_EQ(plays("Marker pen.mp3"), 6);
    EXPECT_EQ(level->currentTool, 0);
    seconds(1.3);
    EXPECT_FALSE(level->marker->isVisible()) << "a level-layer tool does not ride out with the tray";
    EXPECT_EQ(level->markerCap->getPosition(), (engine::Vec2{373, 97}));
}

// The knife's own box (tray space) meets the segments' (body space) as they
// stand, wherever the finger is; several met in one move give one layer.
TEST_F(LungTest, TheKnifeOpensItsChoiceOnAnUpperMarkThenCutsInTwentyFiveStrokes) {
    atStep(5);
    seconds(0.6);
    down({440, 80});
    move({440, 700});  // over segments 0 to 2 at once, far below the cut point's tip range
    EXPECT_EQ(level->selectionMode, 2);
    int layers = 0;
    for (const engine::Node* child : level->getChildren())
        if (child->getLocalZOrder() == 10 && child != level->syringe && child != level->marker) ++layers;
    EXPECT_EQ(layers, 1);
    up({440, 700});
    seconds(0.6);
    tapAt({728, 192});
    seconds(0.5);
    const engine::Vec2 start = level->chestPoint->getPosition();
    down({480, 760});
    for (float y = 740; y > 180; y -= 3) {
        move({478, y});
        if (level->currentTool != 6) break;
        // A second move in the same frame finds the cut point still moving.
        const float p = level->chestLine->getPercentage();
        engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Moved, 1, {478, y - 1});
        game.step();
        if (level->currentTool != 6) break;
        EXPECT_LE(level->chestLine->getPercentage() - p, 4.01f);
        if (level->chestLine->getPercentage() == 48) {
            EXPECT_EQ(level->cutterHome, (level->chestPoint->getPosition() + engine::Vec2{120, 214}));
        }
    }
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 6);
    EXPECT_FLOAT_EQ(level->chestLine->getPercentage(), 100);
    EXPECT_NEAR(start.y - level->chestPoint->getPositionY(), 494, 0.01);
    EXPECT_EQ(plays("Knife.mp3") > 0, true);
}

// The scissors meet the hand, which is only at the cut while it blinks there.
TEST_F(LungTest, TheScissorsTakeOnlyWhileTheHandBlinksAtTheCut) {
    atStep(7);
    seconds(0.6);
    down({384, 100});
    level->hintAnimation->HideHint();
    move({500, 350});
    EXPECT_EQ(level->currentTool, 8);
    up({500, 350});
    seconds(0.6);
    down({384, 100});
    EXPECT_EQ(hand(), (engine::Vec2{500, 580}));
    move({500, 350});  // the tip 230 above the finger, on the hand
    EXPECT_EQ(level->currentTool, 201);
    EXPECT_FALSE(inputOn());
    seconds(0.55);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(level->bodyScissors->isVisible());
    EXPECT_EQ(picture(level->bodyScissors), "Scissor_open.png");
    EXPECT_FALSE(level->scissors->isVisible());
    EXPECT_EQ(level->scissors->getPosition(), (engine::Vec2{420, 440}));
    EXPECT_FLOAT_EQ(level->scissors->getRotation(), 35);
}

TEST_F(LungTest, TheLiftedLungReachesThePlateBelowOneThirtyWhereverItsX) {
    atStep(8);
    level->rightLung->stopAllActions();
    seconds(0.6);
    down({472, 523});
    EXPECT_EQ(level->currentTool, 203);
    EXPECT_TRUE(level->removedLung->isVisible());
    EXPECT_FALSE(level->rightLung->isVisible());
    EXPECT_EQ(level->removedLung->getLocalZOrder(), 100);
    move({700, 131});
    EXPECT_EQ(level->currentTool, 203);
    move({700, 129});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 9);
    EXPECT_EQ(plays("put in plate.mp3"), 1);
    EXPECT_EQ(level->panelLayer->getChildByTag(level->arrowTag - 1), nullptr) << "the plate's arrow goes";
}

// The new lung goes by the finger's body point in the square of the chest,
// not by its picture.
TEST_F(LungTest, TheNewLungIsPlacedByTheFingerAndTheOldOneIsWholeAgain) {
    atStep(9);
    seconds(0.6);
    down({420, 100});
    EXPECT_EQ(level->currentTool, 9);
    ASSERT_NE(level->zoomLayer->getChildByTag(level->arrowTag - 1), nullptr);
    seconds(0.6);
    move({700, 300});  // the grown lung over the chest, the finger outside the square
    EXPECT_EQ(level->currentTool, 9);
    move({450, 500});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 10);
    EXPECT_FALSE(inputOn()) << "the tray change starts at once";
    EXPECT_EQ(level->zoomLayer->getChildByTag(level->arrowTag - 1), nullptr);
    EXPECT_TRUE(level->rightLung->isVisible());
    EXPECT_EQ(picture(level->rightLung), "P8Lung_R1.png");
    EXPECT_TRUE(level->rightLungPart->isVisible());
    EXPECT_FALSE(level->sicknessMark->isVisible());
    EXPECT_TRUE(LungTest::parked(level->newLung) || level->newLung->getPositionX() >= 10000);
    EXPECT_EQ(particles("eventPartical1.plist"), 0) << "no burst";
}

TEST_F(LungTest, ThePumpIsSetByItsPointInTheOpenChestAndWaitsForItsStrokes) {
    atStep(10);
    seconds(0.6);
    down({350, 150});
    move({300, 240});  // the chest's inside starts at y 246
    EXPECT_EQ(level->currentTool, 10);
    move({300, 260});
    EXPECT_EQ(level->currentTool, Phase8_LungSurgery::kPumpStrokes);
    EXPECT_EQ(level->pumpStrokes, 0);
    EXPECT_EQ(level->layerDummy->getPosition(), (engine::Vec2{276, 371}));
    EXPECT_FLOAT_EQ(level->layerDummy->getScaleX(), 20);
    EXPECT_FLOAT_EQ(level->airPump->getRotation(), 30);
    seconds(0.55);
    EXPECT_EQ(level->airPump->getPosition(), (engine::Vec2{190, 435}));
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(hand(), (engine::Vec2{275, 335}));
}

TEST_F(LungTest, EveryPinStapledEndsTheStepWithTheGateShut) {
    atStep(12);
    seconds(0.6);
    down({300, 100});
    for (float y = 480; y < 900; y += 6) move({190, y});
    for (const engine::Sprite* pin : std::span(level->staplePins).first<Phase8_LungSurgery::kPins>())
        EXPECT_TRUE(pin->isVisible());
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 13);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(particles("KnifeParticle.plist"), 8);
    EXPECT_EQ(level->staplePins[3]->getLocalZOrder(), 10);
}

}  // namespace
