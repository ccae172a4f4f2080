// The game's own timed actions: the sound that lasts as long as its action,
// the z-order change inside a sequence, and the delayed picture swap.
#include <gtest/gtest.h>

#include "ImageSwapAction.h"
#include "LocalZOrderAction.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "services_TestSupport.h"

using services_test::GameFixture;

namespace {

// Runs timed actions on one sprite and checks, to the frame, when sounds start and stop, when
// z-order changes and when a picture is replaced. The fixture builds a fresh engine and stage for
// a test, then notes the current frame in `start`. Tests run an action, step the game, and read
// either the sprite itself or the engine's event log. Frame counts assume 60 steps a second, so
// 0.5 s is 30 frames after `start`.
class CustomActions : public ::testing::Test {
protected:
    void SetUp() override {
        scene = f.game.stage();
        node = engine::Sprite::create("Hand.png");
        scene->addChild(node);
        // Clearing the log after the stage is built keeps setup events out of the counts, and
        // means no logged frame is earlier than `start`, so the unsigned subtraction in `after`
        // cannot wrap.
        f.game.clearEvents();
        start = f.game.engine().frame();
    }
    engine::AudioPlayer& audio() { return engine::AudioPlayer::getInstance(); }
    // The frame after `start` on which each event of the kind happened.
    std::vector<std::uint64_t> after(const std::string& kind) {
        std::vector<std::uint64_t> out;
        for (auto frame : f.game.framesOf(kind)) out.push_back(frame - start);
        return out;
    }
    std::vector<unsigned> ids(const std::string& kind) {
        std::vector<unsigned> out;
        // Ids come out in log order, so comparing the stop list with the play list checks both
        // which sounds were cut and in what order.
        for (const auto& e : f.game.events(kind)) out.push_back(e["id"].get<unsigned>());
        return out;
    }
    std::string picture() { return node->getTexture()->getName(); }

    GameFixture f;
    // Plain pointers that own nothing: the stage and the sprite live in the engine held by `f`.
    engine::Scene* scene = nullptr;
    engine::Sprite* node = nullptr;
    std::uint64_t start = 0;
};

// --- SoundAction ---

TEST_F(CustomActions, SoundPlaysAtOnceAndIsCutWhenItsTimeRunsOut) {
    node->runAction(SoundAction::create("panel Entry & Exit.mp3", 0.16f, 0));
    // Read before any step, so the play event must come from `runAction` itself.
    auto plays = f.game.events("effect.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["file"], "panel Entry & Exit.mp3");
    EXPECT_EQ(plays[0]["loop"], false);
    f.game.stepSeconds(0.5);
    // 0.16 s is reached on the tenth frame (0.1667 s), not before.
    EXPECT_EQ(after("effect.stop"), std::vector<std::uint64_t>{10});
    EXPECT_EQ(ids("effect.stop"), ids("effect.play"));
}

TEST_F(CustomActions, SoundIsCutExactlyWhenTheCallbackAfterItRuns) {
    // These start at values the checks reject, so a callback that never runs fails the test.
    std::uint64_t calledOn = 0;
    bool stoppedBefore = false;
    node->runAction(engine::Sequence::create(SoundAction::create("saw.mp3", 0.5f, 1), engine::CallFunc::create([&] {
        calledOn = f.game.engine().frame() - start;
        stoppedBefore = f.game.count("effect.stop") == 1;
    })));
    f.game.stepSeconds(1.0);
    EXPECT_EQ(calledOn, 30u);
    EXPECT_TRUE(stoppedBefore);
    EXPECT_EQ(after("effect.stop"), std::vector<std::uint64_t>{30});
}

TEST_F(CustomActions, OneSoundAfterAnotherCutsTheFirstAsTheSecondStarts) {
    node->runAction(engine::Sequence::create(SoundAction::create("a.mp3", 0.25f, 1), SoundAction::create("b.mp3", 0.25f, 1)));
    f.game.stepSeconds(1.0);
    // The sequence starts the first on its first step.
    EXPECT_EQ(after("effect.play"), (std::vector<std::uint64_t>{1, 15}));
    // Frame 15 is both the first sound's end and the second's start (0.25 s is 15 frames). Frame
    // numbers therefore cannot tell which came first, and the positions in the whole log are
    // compared below.
    EXPECT_EQ(after("effect.stop"), (std::vector<std::uint64_t>{15, 30}));
    std::vector<unsigned> played = ids("effect.play");
    EXPECT_EQ(ids("effect.stop"), played);
    // Cut before the second starts.
    auto all = f.game.events();
    std::size_t stopAt = 0, secondAt = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]["event"] == "effect.stop" && all[i]["id"] == played[0]) stopAt = i;
        if (all[i]["event"] == "effect.play" && all[i]["id"] == played[1]) secondAt = i;
    }
    EXPECT_LT(stopAt, secondAt);
}

TEST_F(CustomActions, TakenOffItsNodeEarlyTheLoopedSoundPlaysOnUntilAllEffectsStop) {
    SoundAction* sound = SoundAction::create("drill.mp3", 2.0f, 1);
    node->runAction(sound);
    // The id exists once `runAction` has started the sound. It is copied out here because `sound`
    // is not touched again after the node drops its actions.
    unsigned id = sound->getSoundId();
    f.game.stepSeconds(0.5);
    node->stopAllActions();
    // With the 0.5 s before it this makes 3.5 s, well past the action's 2 s, so a cut that was
    // merely late would show up.
    f.game.stepSeconds(3.0);
    EXPECT_EQ(f.game.count("effect.stop"), 0u);
    EXPECT_TRUE(audio().isEffectActive(id));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectActive(id));
}

TEST_F(CustomActions, RemovingTheNodeDoesNotCutTheSound) {
    SoundAction* sound = SoundAction::create("drill.mp3", 2.0f, 1);
    node->runAction(sound);
    unsigned id = sound->getSoundId();
    f.game.step();
    node->removeFromParent();
    f.game.stepSeconds(3.0);
    EXPECT_TRUE(audio().isEffectActive(id));
}

TEST_F(CustomActions, EveryPassOfARepeatPlaysTheSoundAnew) {
    node->runAction(engine::Repeat::create(SoundAction::create("tick.mp3", 0.5f, 0), 3));
    // Three passes of 0.5 s end at 1.5 s, so the last cut falls inside these 2 s.
    f.game.stepSeconds(2.0);
    std::vector<unsigned> played = ids("effect.play");
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NE(played[0], played[1]);
    EXPECT_NE(played[1], played[2]);
    EXPECT_EQ(ids("effect.stop"), played);
}

TEST_F(CustomActions, AnEndlessRepeatRestartsTheSoundWithoutCuttingIt) {
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.25f), SoundAction::create("beep.mp3", 0.25f, 0))));
    // A pass lasts 0.5 s with the sound in its second half, so plays fall near 0.25, 0.75 and 1.25
    // s. The third has run its time by 1.5 s, and still no stop is logged.
    f.game.stepSeconds(1.6);
    EXPECT_GE(f.game.count("effect.play"), 3u);
    EXPECT_EQ(f.game.count("effect.stop"), 0u);
}

TEST_F(CustomActions, BesideALongerMoveInASpawnTheSoundIsCutAtItsOwnEnd) {
    node->runAction(engine::Spawn::create(SoundAction::create("pump.mp3", 0.5f, 1),
                                          engine::MoveBy::create(1.0f, engine::Vec2{10, 0})));
    f.game.stepSeconds(2.0);
    // The spawn itself runs to frame 60; a stop at 30 shows that the sound's own 0.5 s decides.
    EXPECT_EQ(after("effect.stop"), std::vector<std::uint64_t>{30});
}

TEST_F(CustomActions, ClonesAndReversesPlayTheSameSound) {
    SoundAction* original = SoundAction::create("spray.mp3", 0.3f, 1);
    // The original is not run, so the two plays counted below belong to the clone and the reverse.
    for (SoundAction* copy : {original->clone(), original->reverse()}) {
        EXPECT_EQ(copy->getFileName(), "spray.mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
        node->runAction(copy);
    }
    auto plays = f.game.events("effect.play");
    ASSERT_EQ(plays.size(), 2u);
    for (const auto& p : plays) EXPECT_EQ(p["loop"], true);
}

// --- LocalZOrderAction ---

TEST_F(CustomActions, ZOrderChangesWhenTheMoveBeforeItEnds) {
    node->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2{100, 0}),
                                             LocalZOrderAction::create(1)));
    // One frame short of the move's 30, so the order must still be the old one.
    f.game.step(29);
    EXPECT_EQ(node->getLocalZOrder(), 0);
    f.game.step();
    EXPECT_EQ(node->getLocalZOrder(), 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActions, ZOrderAloneActsAtTheRunAndEndsOnTheFirstFrame) {
    node->runAction(LocalZOrderAction::create(7));
    EXPECT_EQ(node->getLocalZOrder(), 7);
    // The change is already made, but the finished action stays listed on the node until the next
    // step removes it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    f.game.step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// --- ImageSwapAction ---

TEST_F(CustomActions, SwapOfNoTimeShowsTheNewPictureOnTheNextStep) {
    node->runAction(ImageSwapAction::create("Rub.png", 0));
    // Even with a duration of 0 the swap waits for a step, unlike the z-order change, which acts
    // inside `runAction`.
    EXPECT_EQ(picture(), "Hand.png");
    f.game.step();
    EXPECT_EQ(picture(), "Rub.png");
    // The sprite takes the new picture's size along with its texture.
    EXPECT_EQ(node->getContentSize(), engine::Size(160, 160));
}

TEST_F(CustomActions, SwapComesOnceTheDurationHasPassed) {
    node->runAction(ImageSwapAction::create("Rub.png", 0.2f));
    // 11 frames are 0.183 s, just short of 0.2 s; the twelfth reaches it.
    f.game.step(11);
    EXPECT_EQ(picture(), "Hand.png");
    f.game.step();
    EXPECT_EQ(picture(), "Rub.png");
    f.game.stepSeconds(1.0);
    EXPECT_EQ(picture(), "Rub.png");
}

TEST_F(CustomActions, SwapsInASequenceFollowOneAnotherAndTheLastStays) {
    node->runAction(engine::Sequence::create(ImageSwapAction::create("Rub.png", 0.2f),
                                             ImageSwapAction::create("Arow.png", 0.2f),
                                             ImageSwapAction::create("Setting_2_1.png", 0.2f)));
    std::vector<std::pair<std::uint64_t, std::string>> changes;
    std::string last = picture();
    for (int i = 0; i < 60; ++i) {
        f.game.step();
        // Updating `last` while the pair is built records a change once, on the frame it appears.
        if (picture() != last) changes.push_back({f.game.engine().frame() - start, last = picture()});
    }
    // The sequence starts its first swap on its first step, one frame after the
    // run; each later swap starts as the sequence moves on, 0.2 s after the one before.
    std::vector<std::pair<std::uint64_t, std::string>> expected = {
        {13, "Rub.png"}, {24, "Arow.png"}, {36, "Setting_2_1.png"}};
    // 0.2 s is 12 frames: the first swap comes at 1 + 12 = 13, while the later ones start at the
    // sequence's own boundaries, 12 and 24, and so land on 24 and 36.
    EXPECT_EQ(changes, expected);
}

TEST_F(CustomActions, StoppingAllTheSpritesActionsBeforeTheDelayCancelsTheSwap) {
    node->runAction(ImageSwapAction::create("Rub.png", 0.2f));
    f.game.step(6);
    // Halfway through the delay. The wait is cancelled with the sprite's actions, so it depends on
    // them and not on a timer elsewhere.
    node->stopAllActions();
    f.game.stepSeconds(1.0);
    EXPECT_EQ(picture(), "Hand.png");
}

TEST_F(CustomActions, StoppingTheSwapActionAloneDoesNotCancelIt) {
    ImageSwapAction* swap = ImageSwapAction::create("Rub.png", 0.2f);
    node->runAction(swap);
    f.game.step(3);
    // Together with the test above this shows that the wait is held by another action on the
    // sprite, not by the swap action: removing the swap alone leaves the picture change pending.
    node->stopAction(swap);
    f.game.stepSeconds(0.5);
    EXPECT_EQ(picture(), "Rub.png");
}

TEST_F(CustomActions, SwapOnANodeThatIsNoSpriteDoesNothing) {
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    plain->runAction(ImageSwapAction::create("Rub.png", 0));
    f.game.stepSeconds(0.5);
    // The action must still finish and leave the node, even with no texture to change.
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
