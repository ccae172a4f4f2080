// The touch protocol of the drag-the-tool design on the baby level: when a
// tool can be taken, how the held tool and its working end follow the
// finger, what a release does, the input gates, the back key and the entry
// voice-over.
#include <functional>

#include "HintAnimation.h"
#include "Level_Screen.h"
#include "engine/actions/Actions.h"
#include "engine/scenes/TransitionScene.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

constexpr Vec2 kTray{384, 100};

class BabyTouch : public BabyLevel {};

// ---- when the first tool can be taken ----

struct PickAt {
    const char* name;
    double at;  // seconds after the level started
    bool picks;
};

class FirstPick : public BabyLevel, public ::testing::WithParamInterface<PickAt> {};

TEST_P(FirstPick, TheSyringeIsTakenOnlyOnceItHasRestedInTheTray) {
    stepTo(GetParam().at);
    down(kTray);
    EXPECT_EQ(level->currentTool, GetParam().picks ? 1 : 0);
    EXPECT_EQ(sounds("USE AN INJECTION .mp3"), GetParam().picks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Times, FirstPick,
                         ::testing::Values(PickAt{"holdStillOn", 2.2, false},  // in the tray, but the offer's hold is on
                                           PickAt{"stillGreyed", 2.7, false},  // hold over, opacity still 253
                                           PickAt{"offered", 3.02, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- what a touch cannot take ----

struct Refusal {
    const char* name;
    std::function<void(Phase1_BabyBornView*)> arrange;
};

class NoPick : public BabyLevel, public ::testing::WithParamInterface<Refusal> {};

TEST_P(NoPick, ATouchOnTheTrayTakesNothing) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    GetParam().arrange(level);
    down(kTray);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(sounds("tap button.mp3"), 0);
    up(kTray);
}

INSTANTIATE_TEST_SUITE_P(
    States, NoPick,
    ::testing::Values(Refusal{"placed", [](Phase1_BabyBornView* l) { l->toolSprites[1]->setOpacity(254); }},
                      Refusal{"idle", [](Phase1_BabyBornView* l) { l->toolSprites[1]->setOpacity(253); }},
                      Refusal{"busy", [](Phase1_BabyBornView* l) { l->holdTouchOFF(1); }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- following the finger ----

// Where the held tool's anchor and its working end go from the finger, by
// tool, with w and h the tool picture's size.
struct Follow {
    int tool;
    int state;
    bool follows;
    std::function<Vec2(float w, float h)> grip;
    std::function<Vec2(float w, float h)> tip;
};

class Following : public BabyLevel, public ::testing::WithParamInterface<Follow> {};

TEST_P(Following, TheToolAndItsWorkingEndFollowTheFinger) {
    const Follow& f = GetParam();
    stepTo(2.1);  // the entry zoom is over
    level->currentTool = f.tool;
    level->toolState[f.tool] = f.state;
    engine::Sprite* t = tool(f.tool);
    const Vec2 before = t->getPosition();
    const float w = t->getContentSize().width, h = t->getContentSize().height;
    const Vec2 p{300, 400};

    level->movePanelTools(p);
    EXPECT_EQ(t->getLocalZOrder(), 5);
    if (f.follows)
        EXPECT_TRUE(t->getPosition().fuzzyEquals(p + f.grip(w, h), 1e-3f));
    else
        EXPECT_EQ(t->getPosition(), before);

    level->moveLayerDummy(p);
    EXPECT_TRUE(level->layerDummy->getPosition().fuzzyEquals(p + f.tip(w, h), 1e-3f));
    // Zoomed in, the working end sits 25 up and right.
    level->zoomLayer->setScale(1.08f);
    level->moveLayerDummy(p);
    EXPECT_TRUE(level->layerDummy->getPosition().fuzzyEquals(p + Vec2{25, 25} + f.tip(w, h), 1e-3f));
}

const auto kNone = [](float, float) { return Vec2{}; };

INSTANTIATE_TEST_SUITE_P(
    Tools, Following,
    ::testing::Values(
        Follow{1, 0, true, [](float w, float h) { return Vec2{150 - w / 2, -h}; },
               [](float w, float h) { return Vec2{140 - w, 70 - h}; }},
        Follow{1, 1, false, kNone, [](float w, float h) { return Vec2{140 - w, 70 - h}; }},
        Follow{2, 0, true, kNone, kNone}, Follow{3, 0, true, kNone, [](float, float h) { return Vec2{0, h - 20}; }},
        Follow{4, 0, true, [](float w, float h) { return Vec2{140 - w / 2, -h}; },
               [](float w, float h) { return Vec2{140 - w, -h}; }},
        Follow{5, 0, true, [](float w, float h) { return Vec2{200 - w / 2, -h}; },
               [](float w, float h) { return Vec2{200 - w, -h}; }},
        Follow{5, 1, true, [](float w, float h) { return Vec2{200 - w / 2, -h}; },
               [](float w, float h) { return Vec2{200 - w, -h}; }},
        Follow{5, 2, false, kNone, [](float w, float h) { return Vec2{200 - w, -h}; }},
        Follow{6, 0, true, kNone, kNone}, Follow{6, 1, false, kNone, kNone}, Follow{7, 0, true, kNone, kNone},
        Follow{8, 0, true, [](float w, float h) { return Vec2{w / 2, -h}; },
               [](float w, float h) { return Vec2{w - 70, -h}; }},
        Follow{9, 0, true, kNone, kNone}, Follow{10, 0, true, kNone, [](float, float h) { return Vec2{0, h - 20}; }},
        Follow{10, 100, false, kNone, [](float, float h) { return Vec2{0, h - 20}; }}),
    [](const auto& p) {
        return "tool" + std::to_string(p.param.tool) + "state" + std::to_string(p.param.state);
    });

TEST_F(BabyTouch, ANumberWithNoToolMovesNothing) {
    stepTo(2.1);
    for (int n : {0, 11, 12, -1, 1000}) {
        level->currentTool = n;
        level->movePanelTools({300, 400});
        level->moveLayerDummy({300, 400});
        EXPECT_EQ(level->layerDummy->getPosition(), Vec2(300, 400)) << n;
    }
}

// ---- the zoom holds the step tests back ----

TEST_F(BabyTouch, WhileTheViewZoomsTheSyringeMovesButReachesNothing) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    const Vec2 arm{362, 505};  // the needle over the arm once zoomed in
    down(kTray);
    frames(1);
    // Over the arm at once: the zoom that the pick started still runs.
    move(arm);
    EXPECT_GT(level->zoomLayer->getNumberOfRunningActions(), 0u);
    EXPECT_NE(tool(1)->getPosition(), level->toolHome);
    EXPECT_EQ(level->currentTool, 1);
    for (int i = 0; i < 28; ++i) {  // 29 of the zoom's 30 frames
        frames(1);
        move(arm);
    }
    EXPECT_EQ(level->currentTool, 1) << "still zooming: no step test";
    frames(2);
    move(arm);
    EXPECT_EQ(level->currentTool, 0) << "the first move after the zoom places the syringe";
    EXPECT_EQ(tool(1)->getOpacity(), 254);
    up(arm);
}

// ---- releases ----

TEST_F(BabyTouch, ASyringeLetGoShortOfTheArmGoesBackToTheTray) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    drag(kTray, {450, 250}, 0.5);
    const double released = since();
    EXPECT_EQ(level->toolNo, 0);
    EXPECT_TRUE(level->isTouchHold);

    stepTo(released + 0.45);
    EXPECT_NE(tool(1)->getPosition(), level->toolHome);
    EXPECT_EQ(sounds("tool put in panel.mp3"), 0);
    stepTo(released + 0.52);
    EXPECT_EQ(tool(1)->getPosition(), level->toolHome);
    EXPECT_EQ(tool(1)->getLocalZOrder(), 1);
    EXPECT_EQ(sounds("tool put in panel.mp3"), 1);
    // Its step went back to state 0, so the view zooms out again.
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);

    // Picks are refused for 0.6 s after the release, then the syringe is taken again, silently.
    stepTo(released + 0.56);
    down(kTray);
    EXPECT_EQ(level->currentTool, 0);
    up(kTray);
    stepTo(released + 0.63);
    down(kTray);
    EXPECT_EQ(level->currentTool, 1);
    EXPECT_EQ(sounds("USE AN INJECTION .mp3"), 1);
    EXPECT_EQ(sounds("tap button.mp3"), 2);
}

// The platform may cancel a touch mid-drag: it ends there, or the tool would stay in hand for good.
TEST_F(BabyTouch, ACancelledDragReleasesTheToolAsAnEndDoes) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    down(kTray);
    ASSERT_EQ(level->currentTool, 1);
    for (int i = 1; i <= 20; ++i) {
        move(kTray + Vec2{3.0f * i, 7.0f * i});
        frames(1);
    }
    engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Cancelled, 1, kTray + Vec2{60, 140});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_TRUE(level->isTouchHold);
    wait(0.7);
    EXPECT_EQ(tool(1)->getPosition(), level->toolHome);
    EXPECT_FALSE(level->isTouch);
    EXPECT_TRUE(pickable(1));
}

TEST_F(BabyTouch, TheDragHintStartsAgainAfterARelease) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    drag(kTray, {450, 250}, 0.5);
    const double released = since();
    HintAnimation* hint = Hint;
    // From the tray to the syringe's spot, drawn 50 right of the points, after 0.49 s.
    stepTo(released + 0.45);
    EXPECT_EQ(hint->hand->getPosition(), Vec2(401.02f + 50, 96.61f));
    EXPECT_EQ(hint->hand->getOpacity(), 0);
    stepTo(released + 0.55);
    EXPECT_EQ(hint->hand->getOpacity(), 255);
}

TEST_F(BabyTouch, AReleaseDuringAStepsHoldReturnsNothing) {
    ASSERT_TRUE(waitForOffer(baby::kSyringe));
    placeSyringe();  // placed on the arm: a hold of 1 s, then the release comes
    const double placedAt = since();
    const Vec2 onArm = tool(1)->getPosition();
    EXPECT_TRUE(level->isTouchHold);
    stepTo(placedAt + 0.8);
    EXPECT_EQ(tool(1)->getPosition(), onArm);
    EXPECT_EQ(sounds("tool put in panel.mp3"), 0);
    // No 0.6 s timer of its own: the step's hold decides when input is free.
    EXPECT_TRUE(level->isTouch);
    stepTo(placedAt + 1.02);
    EXPECT_FALSE(level->isTouch);
}

TEST_F(BabyTouch, EachReleaseWritesItsNumberAndPoint) {
    tap({100.5f, 200.25f});
    tap({300, 400});
    EXPECT_TRUE(game.logged("[0] ccp(100.50*POSX,200.25*POSY)"));
    EXPECT_TRUE(game.logged("[1] ccp(300.00*POSX,400.00*POSY)"));
    EXPECT_EQ(level->touchEndCount, 2);
}

// ---- input holds ----

struct Holds {
    const char* name;
    float first, second;  // the second call comes 1 s after the first
    double freeAt;        // after the first call
};

class Hold : public BabyLevel, public ::testing::WithParamInterface<Holds> {};

TEST_P(Hold, TheNewestHoldDecidesWhenInputIsFree) {
    stepTo(3.1);  // the offer's own hold is over
    const double t0 = since();
    level->holdTouchOFF(GetParam().first);
    stepTo(t0 + 1);
    level->holdTouchOFF(GetParam().second);
    stepTo(t0 + GetParam().freeAt - 0.03);
    EXPECT_TRUE(level->isTouch);
    EXPECT_TRUE(level->isTouchHold);
    stepTo(t0 + GetParam().freeAt + 0.03);
    EXPECT_FALSE(level->isTouch);
    EXPECT_FALSE(level->isTouchHold);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Hold,
                         ::testing::Values(Holds{"shortened", 2.5f, 1.0f, 2.0}, Holds{"lengthened", 1.5f, 2.0f, 3.0},
                                           Holds{"same", 1.0f, 1.0f, 2.0}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the back key ----

TEST_F(BabyTouch, TheBackKeyInTheFirstSecondDoesNothing) {
    stepTo(0.9);
    back();
    frames(2);
    EXPECT_EQ(running(), "Phase1_BabyBornView");
    EXPECT_EQ(game.count("effect.stopAll"), 0u);
}

TEST_F(BabyTouch, TheBackKeyLaterLeavesOnceForTheLevelScreen) {
    stepTo(1.1);
    back();
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    back();  // paused: not heard
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    frames(1);
    ASSERT_EQ(running(), "TransitionRoundFade");
    auto* fade = dynamic_cast<engine::TransitionScene*>(scenes().getRunningScene());
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    EXPECT_EQ(incoming(), "Level_Screen");
    // The level does no more while the fade runs.
    EXPECT_FALSE(level->isScheduled(&Phase1_BabyBornView::setIsTouch));
    wait(1.6);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(BabyTouch, OtherKeysAreIgnored) {
    stepTo(1.5);
    engine().eventDispatcher().dispatchKey(engine::KeyCode::ESCAPE, true);
    engine().eventDispatcher().dispatchKey(engine::KeyCode::ESCAPE, false);
    frames(1);
    EXPECT_EQ(running(), "Phase1_BabyBornView");
}

// ---- the entry voice-over waits for the story ----

TEST_F(BabyTouch, TheEntryVoiceOverWaitsForTheStoryAndTheFirstInstructionCutsIt) {
    // A second visit, made while the story still shows.
    isStory = true;
    start(Phase1_BabyBornView::scene());
    level = layerOf<Phase1_BabyBornView>(scenes().getRunningScene());
    game.clearEvents();
    frames(30);
    EXPECT_EQ(sounds("LET'S PERFORM A SURGERY AND HELP THE BABY OUT.mp3"), 0);
    EXPECT_TRUE(game.logged("ABC : yes"));
    EXPECT_FALSE(game.logged("ABC : yes yes"));
    isStory = false;
    frames(1);
    EXPECT_TRUE(game.logged("ABC : yes yes"));
    ASSERT_EQ(sounds("LET'S PERFORM A SURGERY AND HELP THE BABY OUT.mp3"), 1);
    const unsigned entry = level->voiceId;
    EXPECT_TRUE(audio().isEffectActive(entry));
    level->playVocal("USE AN INJECTION .mp3");
    EXPECT_FALSE(audio().isEffectActive(entry));
    // Once played it asks no more.
    game.clearEvents();
    frames(5);
    EXPECT_FALSE(game.logged("ABC : yes"));
}

}  // namespace
