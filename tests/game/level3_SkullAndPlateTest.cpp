// The skull and the plate (tools 9 to 18): the drill laid and tapped, the
// problem part's taps, the sucker's pools, the bolts in any free hole and
// the screw machine over each bolt once.
#include "level3_TestSupport.h"

namespace {

using level3_test::HeadLevel;
using namespace level3_test;

// Plays the drill, the problem part, the sucker, the bolts and the screw machine, each reached
// with playUntil. Most of these tools must be laid or return before they take the next touch, so
// the tests wait for free input or a new offer between strokes. Sound counts are compared with a
// value taken beforehand where earlier steps may have played the same sound. The plate tests work
// from the level's hole and bolt positions, since where a bolt lands decides what happens.
class HeadSkull : public HeadLevel {};

TEST_F(HeadSkull, ADrillLetGoShortOfItsSpotReturnsAndOnlyItsFirstPickClicksAndPlacesTheArrow) {
    playUntil(kDrill);
    const int clicks = sounds("tap button.mp3");
    drag(at::kTray, {384, 200}, 0.3);
    EXPECT_EQ(sounds("tap button.mp3"), clicks + 1);
    // The arrow bobs up from the zone's point.
    EXPECT_EQ(level->guideArrows[0]->getPositionX(), level->targetZone->getPositionX());
    ASSERT_TRUE(waitForOffer(kDrill));
    EXPECT_NEAR(tool(kDrill)->getPositionY(), 60, 0.5);
    const float arrowX = level->guideArrows[0]->getPositionX();
    const int taps = level->TapCounter;
    // The zone is moved between the picks, so an unchanged arrow shows that the second pick did
    // not place it again.
    level->targetZone->setPositionX(200);  // were the arrow to follow the zone, it would move
    drag(at::kTray, {384, 200}, 0.3);
    EXPECT_EQ(sounds("tap button.mp3"), clicks + 1);
    EXPECT_EQ(sounds("alright opening the skull now.mp3"), 1);
    EXPECT_EQ(level->guideArrows[0]->getPositionX(), arrowX);
    EXPECT_FALSE(level->isDrillStart);
    EXPECT_EQ(level->TapCounter, taps) << "a pick before the drill is laid is no tap";
}

TEST_F(HeadSkull, LaidTheDrillIsNeverDraggedAgainAndThreeTapsOpenTheSkull) {
    playUntil(kDrill);
    drag(at::kTray, at::kDrillDrop, 1.0);
    ASSERT_TRUE(level->isDrillStart);
    ASSERT_TRUE(waitForFreeInput());
    const Vec2 laid = tool(kDrill)->getPosition();
    down(middleOf(tool(kDrill)));
    // No tool is held, yet the touch counts as a tap: a laid drill is worked, not carried.
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->TapCounter, 1);
    frames(1);
    move({600, 300});
    up({600, 300});
    wait(0.55);
    // The drill moves by itself after the tap, so what rules out a drag is the path and turn
    // checked here, not a fixed position.
    EXPECT_NE(tool(kDrill)->getPosition(), laid) << "it went along its first path";
    EXPECT_NEAR(tool(kDrill)->getRotation(), 120, 0.01);
    EXPECT_FLOAT_EQ(level->drillLines[0]->getPercentage(), 100);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(waitFor([&] { return !level->isTouch; }));
        // The grip is asked for anew each time, since every drilling leaves the drill somewhere
        // else. With the first tap above this makes three.
        tap(drillGrip());
    }
    EXPECT_EQ(level->TapCounter, 3);
    wait(0.85);
    EXPECT_TRUE(game.logged(" toolNo = 9 "));
    EXPECT_TRUE(level->isProblemTap);
    wait(1.0);
    // 0.85 + 1.0 seconds have passed since the third tap, just over the 1.8 the turn back needs.
    EXPECT_EQ(tool(kDrill)->getRotation(), 0) << "turned back upright 1.8 s after the third tap";
    EXPECT_EQ(tool(kDrill)->getAnchorPoint(), engine::Vec2(0.5f, 0));
}

TEST_F(HeadSkull, TheProblemPartAnswersOnlyOnceOpenedAndNoFasterThanEveryFifthOfASecond) {
    playUntil(kDrill);
    drag(at::kTray, at::kDrillDrop, 1.0);
    // Two of the three drillings only, so the skull is not open yet.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(waitFor([&] { return !level->isTouch; }));
        tap(drillGrip());
    }
    ASSERT_TRUE(waitFor([&] { return !level->isTouch; }));
    // Made visible by hand, so the refusal below comes from the unfinished drill and not from the
    // part being hidden.
    level->problemSprite->setOpacity(255);  // were it showing already
    tap(middleOf(level->problemSprite));
    EXPECT_EQ(sounds("press sfx.mp3"), 0) << "not before the drill is done";
    tap(drillGrip());  // the third drilling
    ASSERT_TRUE(waitFor([&] { return !level->isTouch && level->isProblemTap; }));
    ASSERT_TRUE(waitFor([&] { return level->problemSprite->getOpacity() == 255; }));
    tap(middleOf(level->problemSprite));
    // Sent at once after the first, inside the fifth of a second, so it makes no sound; the tap
    // 0.25 seconds later does.
    tap(middleOf(level->problemSprite));
    EXPECT_EQ(sounds("press sfx.mp3"), 1);
    wait(0.25);
    tap(middleOf(level->problemSprite));
    EXPECT_EQ(sounds("press sfx.mp3"), 2);
    // The drill's three taps are not included: the count starts anew for the problem part.
    EXPECT_EQ(level->TapCounter, 2);
}

TEST_F(HeadSkull, TheSuckerTakesEachPoolOnceComingBackBetweenAndTheThirdEndsTheStep) {
    playUntil(head::kSucker);
    const int drops = sounds("liquid Drop.mp3");
    drag(at::kTray, at::kSuckerOver[0], 1.0);
    EXPECT_EQ(level->suckedPools, 1);
    EXPECT_GT(level->poolZones[2]->getPositionX(), 10000) << "a sucked pool's zone is parked";
    ASSERT_TRUE(waitForOffer(head::kSucker));
    // The offer can come while the tool is still moving, so its actions must end before its height
    // is checked.
    ASSERT_TRUE(waitFor([&] { return tool(head::kSucker)->getNumberOfRunningActions() == 0; }));
    EXPECT_NEAR(tool(head::kSucker)->getPositionY(), 60, 0.5) << "back by itself";
    suckPools();
    EXPECT_EQ(level->suckedPools, 3);
    // One pool was sucked above and two by suckPools. Taking the first one again would give a
    // fourth drop.
    EXPECT_EQ(sounds("liquid Drop.mp3"), drops + 3);
    EXPECT_TRUE(game.logged(" toolNo = 10 "));
    EXPECT_EQ(sounds("LET'S SUCK THE BLOOD OUT .mp3"), 1);
    wait(0.6);
    for (const auto* pool : level->bloodPools) EXPECT_EQ(pool->getScaleX(), 0);
    ASSERT_TRUE(waitForOffer(kPlate));
}

class HeadPlate : public HeadLevel {
protected:
    // Picked up, then at once at the point in one move: the tip lands with nothing met on the way.
    void jump(Vec2 from, Vec2 to) {
        down(from);
        frames(1);
        // A single move reports no points in between, so no other hole or bolt is touched on the
        // way.
        move(to);
        frames(1);
        up(to);
    }
};

TEST_F(HeadPlate, ABoltOverTwoFreeHolesTakesOnlyTheFirst) {
    playUntil(kFirstBolt);
    const Vec2 between = (level->plateHoles[0]->getPosition() + level->plateHoles[1]->getPosition()) / 2;
    // The tip is 70 above the finger, so the finger goes that far below the midpoint to bring the
    // tip between the holes.
    jump(level->boltRestPoints[kFirstBolt] + Vec2{0, 30}, between - Vec2{0, 70});
    EXPECT_EQ(level->plateHoles[0]->getOpacity(), drag_tool::kPlaced);
    EXPECT_EQ(level->plateHoles[1]->getOpacity(), 255);
    // The bolt is set exactly on the hole it took, not left where it was let go.
    EXPECT_EQ(tool(kFirstBolt)->getPosition(), level->plateHoles[0]->getPosition());
    EXPECT_EQ(sounds("SCREW THE PLATE PROPERLY .mp3"), 1);
}

TEST_F(HeadPlate, AfterTheSixthBoltEachHoleIsPairedWithItsBoltAndTheScrewMachineComes) {
    playUntil(kFirstBolt);
    boltAll();
    EXPECT_TRUE(game.logged("x = 6"));
    for (int i = 0; i < kHoles; ++i) {
        // Bolts may go into any free hole, so this order exists only after the sixth. The screw
        // machine's checks rely on it: index i means the same bolt and hole.
        EXPECT_EQ(level->plateHoles[i]->getPosition(), tool(kFirstBolt + i)->getPosition()) << i;
        EXPECT_EQ(level->plateHoles[i]->getOpacity(), drag_tool::kPlaced);
    }
    EXPECT_EQ(sounds("SCREW THE PLATE PROPERLY .mp3"), 1) << "the first bolt's alone";
    ASSERT_TRUE(waitForOffer(kScrewMachine));
}

TEST_F(HeadPlate, TheScrewMachineScrewsEachBoltOnceReturnsAfterEachAndStaysAfterTheSixth) {
    playUntil(kScrewMachine);
    // Its bit onto bolt 12 at its side away from its neighbour.
    const Vec2 first = tool(kFirstBolt)->getPosition();
    Vec2 nearest = tool(kFirstBolt + 1)->getPosition();
    // Finds the bolt closest to the first one, the likeliest to be touched along with it.
    for (int b = kFirstBolt + 1; b <= kLastBolt; ++b)
        if ((tool(b)->getPosition() - first).length() < (nearest - first).length()) nearest = tool(b)->getPosition();
    // A step of length 55 pointing away from that neighbour. With the neighbour 100 to the right
    // it is (-55, 0), which puts the bit 155 from the neighbour and still on the first bolt.
    const Vec2 away = (first - nearest) * (55 / (first - nearest).length());
    const Vec2 onFirstBolt = first + away - at::kScrewBit;
    jump({384, 120}, onFirstBolt);
    // Screwing returns the hole from kPlaced to full opacity, which tells a screwed bolt from one
    // merely placed.
    EXPECT_EQ(level->plateHoles[0]->getOpacity(), 255);
    for (int i = 1; i < kHoles; ++i) EXPECT_EQ(level->plateHoles[i]->getOpacity(), drag_tool::kPlaced) << i;
    EXPECT_EQ(sounds("drill.mp3"), 1);
    wait(1.25);
    EXPECT_NEAR(tool(kScrewMachine)->getPositionY(), 60, 0.5) << "back 0.7 s after the screwing";
    ASSERT_TRUE(waitForOffer(kScrewMachine));
    jump({384, 120}, onFirstBolt);  // a screwed bolt is passed over
    EXPECT_EQ(sounds("drill.mp3"), 1);
    // The first bolt is done, so five remain, and each needs a new offer because the machine goes
    // back after every one.
    for (int i = 1; i < kHoles; ++i) {
        ASSERT_TRUE(waitForOffer(kScrewMachine));
        drag({384, 120}, tool(kFirstBolt + i)->getPosition() - at::kScrewBit, 1.0);
    }
    // Taken right after the sixth bolt, to show that the machine does not make its usual return
    // this time.
    const Vec2 last = tool(kScrewMachine)->getPosition();
    wait(0.65);
    EXPECT_TRUE(game.logged(" toolNo = 18 "));
    EXPECT_EQ(tool(kScrewMachine)->getPosition(), last) << "ToolComplete takes it home, after its wait";
    EXPECT_EQ(sounds("drill.mp3"), 6);
    ASSERT_TRUE(waitForOffer(kNeedle));
    // The plate and its bolts are gone; the closed skin shows for the stitches.
    EXPECT_EQ(level->problemSprite->getTexture()->getName(), "LastSkin.png");
    // Used pieces are moved far off to the right, so a position beyond 10000 means gone from view.
    EXPECT_GT(level->plateSprite->getPositionX(), 10000);
    for (int b = kFirstBolt; b <= kLastBolt; ++b) EXPECT_GT(tool(b)->getPositionX(), 10000) << b;
}

}  // namespace
