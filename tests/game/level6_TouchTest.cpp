// The stomach level's touches: when the first tool can be taken, where each
// held tool and its working end go from the finger, the touch above the
// resting strip that confirms a look, the bottle's cap and the release log.
#include <functional>

#include "HintAnimation.h"
#include "level6_TestSupport.h"

namespace {

using engine::Vec2;
using level6_test::StomachLevel;

// Checks how a touch becomes an action, from the pick in the tray through following the finger to
// the release. Most cases come from tables: a parameterised fixture starts a fresh level for each
// row, brings it to the wanted state, sends the touch and compares the result with the row. Some
// rows set opacity or state directly instead of playing the earlier steps. Opacity matters
// throughout, since an offered tool can be taken, while one at 253 (idle) or 254 (laid down)
// cannot.
class StomachTouch : public StomachLevel {};

// ---- when the first tool can be taken ----

struct PickAt {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // The moment of the touch, in seconds on the clock that stepTo runs on.
    double at;
    bool picks;
};

class StomachFirstPick : public StomachLevel, public ::testing::WithParamInterface<PickAt> {};

TEST_P(StomachFirstPick, TheInjectionIsTakenOnlyOnceItHasRestedInTheTray) {
    stepTo(GetParam().at);
    down({384, 100});
    EXPECT_EQ(level->currentTool, GetParam().picks ? 1 : 0);
    EXPECT_EQ(sounds("USE AN INJECTION .mp3"), GetParam().picks ? 1 : 0);
}

// The last two rows enclose the moment at which the tool becomes free to take: after 2.7 s and no
// later than 3.02 s.
INSTANTIATE_TEST_SUITE_P(Times, StomachFirstPick,
                         ::testing::Values(PickAt{"holdStillOn", 2.2, false}, PickAt{"stillGreyed", 2.7, false},
                                           PickAt{"offered", 3.02, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct Refusal {
    const char* name;
    // Run on a level whose injection could be taken, to bring about the one thing that should
    // refuse the touch.
    std::function<void(Phase6_WoodInjuryView*)> arrange;
};

class StomachNoPick : public StomachLevel, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StomachNoPick, ATouchOnTheTrayTakesNothingButIsStillLogged) {
    // The tool must be on offer first; otherwise the touch would be refused for being too early
    // and the arranged state would go untested.
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    GetParam().arrange(level);
    // Read after the arranging and before the tap, so the later check shows that a refused touch
    // neither shuts the gate nor opens it.
    const bool busy = level->isTouch;
    tap({384, 100});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(sounds("tap button.mp3"), 0);
    EXPECT_EQ(level->isTouch, busy);
    EXPECT_TRUE(game.logged("[0] ccp(384.00*POSX,100.00*POSY)"));
}

// The first two rows change the injection's opacity; the third leaves the tool on offer and shuts
// the input instead.
INSTANTIATE_TEST_SUITE_P(
    States, StomachNoPick,
    ::testing::Values(Refusal{"placed", [](Phase6_WoodInjuryView* l) { l->tools[1]->setOpacity(254); }},
                      Refusal{"idle", [](Phase6_WoodInjuryView* l) { l->tools[1]->setOpacity(253); }},
                      Refusal{"busy", [](Phase6_WoodInjuryView* l) { l->holdTouchOFF(1); }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- following the finger ----

// Where the held tool's anchor and its working end go from the finger, with
// w and h the tool picture's size; the working end lies 25 further up and
// right while the view is zoomed in.
struct Follow {
    int tool;
    // Written into the level before the pick. Tools 8 and 9 have a row for 0 and one for 1,
    // because in state 1 the tool stays where it lies while its working end still goes with the
    // finger.
    int state;
    bool follows;
    // Added to the finger's place to give the tool's position; not used when the tool does not
    // follow.
    std::function<Vec2(float w, float h)> grip;
    // Added to the finger's place in the zoomed layer's own coordinates, not the screen's.
    std::function<Vec2(float w, float h)> tip;
};

Vec2 none(float, float) { return {}; }

class HeldTool : public StomachLevel, public ::testing::WithParamInterface<Follow> {};

TEST_P(HeldTool, FollowsTheFingerWithItsOwnOffsets) {
    const Follow& f = GetParam();
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    engine::Sprite* t = tool(f.tool);
    // Any other tool is put in the injection's place: the injection goes idle so that it cannot
    // take the touch, and the tested tool is set under the finger at full opacity.
    if (f.tool != 1) {
        tool(1)->setOpacity(253);
        t->setPosition({384, 60});
        t->setOpacity(255);
    }
    level->toolState[f.tool] = f.state;
    down({384, 70});
    ASSERT_EQ(level->currentTool, f.tool);
    frames(40);  // past any zoom
    // Read after the zoom, so for a tool that stays put a difference can only come from the move.
    const Vec2 before = t->getPosition();
    const Vec2 finger{200, 800};
    move(finger);
    const engine::Size s = t->getContentSize();
    EXPECT_EQ(t->getPosition(), f.follows ? finger + f.grip(s.width, s.height) : before);
    const bool zoomed = level->zoomLayer->getScaleX() != 1.0f;
    // The finger is first turned into the layer's coordinates, then the offsets are added. For
    // tool 4 with a picture 100 by 200 they are (-90, -178), or (-65, -153) while zoomed in.
    const Vec2 tip = level->zoomLayer->convertToNodeSpace(finger) + (zoomed ? Vec2{25, 25} : Vec2{}) +
                     f.tip(s.width, s.height);
    EXPECT_TRUE(level->layerDummy->getPosition().fuzzyEquals(tip, 0.01f))
        << level->layerDummy->getPosition().x << ", " << level->layerDummy->getPosition().y;
    if (f.tool == stomach::kInjection) {
        EXPECT_FLOAT_EQ(level->targetZone->getScaleX(), 10);
    }
    up(finger);
    // Letting go parks the working end, so none is left lying over the belly.
    EXPECT_EQ(level->layerDummy->getPosition(), level_kit::kParked);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, HeldTool,
    ::testing::Values(
        Follow{1, 0, true, [](float w, float h) { return Vec2{-w / 2, -h}; },
               [](float w, float h) { return Vec2{-w, 60 - h}; }},
        Follow{2, 0, true, none, none},
        Follow{3, 0, true, none, [](float, float h) { return Vec2{-50, h - 110}; }},
        Follow{4, 0, true, [](float w, float h) { return Vec2{-w / 2, -h}; },
               [](float w, float h) { return Vec2{10 - w, 22 - h}; }},
        Follow{4, 1, true, [](float w, float h) { return Vec2{-w / 2, -h}; },
               [](float w, float h) { return Vec2{10 - w, 22 - h}; }},
        Follow{5, 0, true, none, none},
        Follow{6, 0, true, [](float w, float h) { return Vec2{-w / 2, -h}; },
               [](float w, float h) { return Vec2{-w, -h}; }},
        Follow{7, 0, true, none, none},
        Follow{8, 0, true, none, [](float, float h) { return Vec2{0, h - 50}; }},
        Follow{8, 1, false, none, [](float, float h) { return Vec2{0, h - 50}; }},
        Follow{9, 0, true, [](float w, float h) { return Vec2{w / 2, -h}; },
               [](float w, float h) { return Vec2{w - 50, -h}; }},
        Follow{9, 1, false, none, [](float w, float h) { return Vec2{w - 50, -h}; }},
        Follow{10, 0, true, [](float, float h) { return Vec2{0, h / 2}; },
               [](float w, float h) { return Vec2{w / 2, h - 150}; }}),
    [](const auto& p) { return "tool" + std::to_string(p.param.tool) + "state" + std::to_string(p.param.state); });

// ---- the touch above the resting strip ----

struct Confirm {
    const char* name;
    // Kept under the 1.0 s hold in all rows, so the touch arrives while the input is still held.
    double after;  // seconds after the injection was laid down
    // The touch's height; x is the same 600 in all rows.
    float y;
    bool confirms;
};

class StripTouch : public StomachLevel, public ::testing::WithParamInterface<Confirm> {};

TEST_P(StripTouch, ConfirmsTheLookOnlyAboveTheStripWhileItRests) {
    const Confirm& c = GetParam();
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    placeInjection();
    ASSERT_EQ(tool(1)->getOpacity(), 254);
    wait(c.after);
    // The confirming touch gets through in spite of this hold, whereas the strip's own buttons
    // rest until it ends.
    ASSERT_TRUE(level->isTouch) << "the lay-down's hold is still on";
    tap({600, c.y});
    EXPECT_EQ(state(1), c.confirms ? 1 : 0);
    EXPECT_EQ(tool(1)->getOpacity(), c.confirms ? 255 : 254);
    EXPECT_EQ(sounds("Other button.mp3"), 0) << "no button sound on this path";
    if (c.confirms) {
        wait(0.52);
        EXPECT_EQ(level->subPanel->getPosition(), Vec2(1536, 0));
    }
}

// The first row touches high enough but while the strip is still sliding. The other two share one
// moment and differ by 1 in height, which puts the limit at 215, itself not included.
INSTANTIATE_TEST_SUITE_P(Touches, StripTouch,
                         ::testing::Values(Confirm{"whileSliding", 0.3, 600, false},
                                           Confirm{"atRestAbove", 0.75, 216, true},
                                           Confirm{"atRestOnTheLine", 0.75, 215, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The confirm's hint runs onto the syringe lying on the belly, from 60 up
// and right of it to 10 up and right.
TEST_F(StomachTouch, ConfirmingTheInjectionPointsTheHandAtItWhereItLies) {
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    placeInjection();
    wait(0.75);
    down({600, 600});
    const Vec2 at = tool(1)->getPosition();
    // Both ends lie a further 50 to the right, so the hand runs from (110, 60) to (60, 10) off the
    // syringe's position.
    const Vec2 start = at + Vec2{60 + 50, 60}, end = at + Vec2{10 + 50, 10};
    EXPECT_EQ(Hint6->hand->getPosition(), start);
    up({600, 600});
    wait(0.5 - 1.0 / 60);
    // The middle is (85, 35) off the syringe. At an even pace over one second the hand covers 50 /
    // 60, about 0.83, a frame on each axis, so a tolerance of 1 allows for one frame.
    EXPECT_TRUE(Hint6->hand->getPosition().fuzzyEquals((start + end) * 0.5f, 1.0f)) << "half way on";
}

// ---- the bottle's cap and the log ----

TEST_F(StomachTouch, TakingTheBottleThrowsItsCapDownAndLeft) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kIodineStep));
    engine::Sprite* cap = level->caps[stomach::kIodine];
    ASSERT_EQ(cap->getPosition(), Vec2(385, 187.53f));
    down({384, 110});
    EXPECT_EQ(level->shadows[stomach::kIodine]->getOpacity(), 0);
    wait(0.25);
    // Half way through the fall a straight path would be 100 down; being higher than that shows
    // the arc.
    EXPECT_GT(cap->getPositionY(), 187.53f - 100) << "it jumps up first";
    wait(0.27);
    EXPECT_EQ(cap->getPosition(), Vec2(385 - 150, 187.53f - 200));
    EXPECT_FLOAT_EQ(cap->getRotation(), 0);
    up({384, 110});
    wait(0.55);
    // The throw is undone by the release, so the bottle can be taken again with its cap on.
    EXPECT_EQ(cap->getPosition(), Vec2(385, 187.53f)) << "and back on the bottle when it is let go";
}

TEST_F(StomachTouch, EveryTouchUpLogsItsNumberAndPlace) {
    tap({100, 200});
    // Uneven coordinates show that the log keeps two decimals.
    tap({300.5f, 400.25f});
    tap({700, 900});
    EXPECT_TRUE(game.logged("[0] ccp(100.00*POSX,200.00*POSY)"));
    EXPECT_TRUE(game.logged("[1] ccp(300.50*POSX,400.25*POSY)"));
    EXPECT_TRUE(game.logged("[2] ccp(700.00*POSX,900.00*POSY)"));
}

}  // namespace
