// Frame animations: which frame shows when, and what stays at the end.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "actions_TestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

namespace {

using namespace engine;
using actions_test::ActionTest;

// Frames told apart by their sizes (their rectangles on one sheet).
Animation* frames(std::initializer_list<float> widths, float delay) {
    Animation* a = Animation::create();
    for (float w : widths) a->addSpriteFrame(SpriteFrame::create("animate-sheet.png", Rect{0, 0, w, w + 1}));
    a->setDelayPerUnit(delay);
    return a;
}

float width(Node* n) { return n->getContentSize().width; }

// Three frames of 10 frames each: frame i shows once i delays have passed.
TEST_F(ActionTest, AnimateShowsEachFrameAfterItsDelays) {
    Sprite* sprite = adopt(Sprite::create("animate-base.png"));
    const float original = width(sprite);
    sprite->runAction(Animate::create(frames({10, 20, 30}, 10.0f / 60)));
    EXPECT_EQ(width(sprite), original) << "runAction must not step";
    const std::pair<int, float> seen[] = {{1, 10}, {9, 10}, {10, 20}, {19, 20}, {20, 30}, {30, 30}, {31, 30}};
    int frame = 0;
    for (auto [at, w] : seen) {
        stepFrames(at - frame);
        frame = at;
        EXPECT_EQ(width(sprite), w) << "frame " << at;
        EXPECT_EQ(sprite->getContentSize().height, w + 1) << "the content size follows the frame";
    }
}

TEST_F(ActionTest, AnimateLoopsItsFrames) {
    Sprite* sprite = adopt(Sprite::create("animate-base.png"));
    Animation* a = frames({10, 20}, 5.0f / 60);
    a->setLoops(2);
    sprite->runAction(Animate::create(a));
    const std::pair<int, float> seen[] = {{1, 10}, {5, 20}, {10, 10}, {15, 20}, {20, 20}};
    int frame = 0;
    for (auto [at, w] : seen) {
        stepFrames(at - frame);
        frame = at;
        EXPECT_EQ(width(sprite), w) << "frame " << at;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// At its end an animation keeps its last frame, or with restore puts back the frame shown
// before it; restore happens on stop, so also when stopped early, but not when taken off its
// node (taking actions off calls no stop).
TEST_F(ActionTest, AnimateRestoresOrKeepsAtItsEnd) {
    struct Row {
        const char* name;
        bool restore;
        std::function<void(Sprite*, Animate*)> run;
        float shownAfter;  // 0: the original frame
    };
    const Row rows[] = {
        {"runs out, keeps the last frame", false, [this](Sprite* s, Animate* a) { s->runAction(a); stepFrames(40); }, 30},
        {"runs out, restores", true, [this](Sprite* s, Animate* a) { s->runAction(a); stepFrames(40); }, 0},
        {"inside a sequence, restores", true,
         [this](Sprite* s, Animate* a) { s->runAction(Sequence::create(a, DelayTime::create(1))); stepFrames(40); }, 0},
        {"stopped early, restores", true,
         [](Sprite* s, Animate* a) {
             a->startWithTarget(s);
             a->update(0.5);
             a->stop();
         },
         0},
        {"taken off its node midway, keeps what shows", true,
         [this](Sprite* s, Animate* a) {
             s->runAction(a);
             stepFrames(15);
             s->stopAllActions();
             stepFrames(30);
         },
         20},
        {"repeated forever, the next pass starts on frame 0 without a restore", true,
         [this](Sprite* s, Animate* a) { s->runAction(RepeatForever::create(a)); stepFrames(30); }, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sprite* sprite = adopt(Sprite::create("animate-base.png"));
        const float original = width(sprite);
        Animation* a = frames({10, 20, 30}, 10.0f / 60);
        a->setRestoreOriginalFrame(row.restore);
        row.run(sprite, Animate::create(a));
        EXPECT_EQ(width(sprite), row.shownAfter == 0 ? original : row.shownAfter);
    }
}

// The animation is copied at create: later edits of the caller's animation change nothing.
TEST_F(ActionTest, AnimateTakesItsAnimationAsItIs) {
    Sprite* sprite = adopt(Sprite::create("animate-base.png"));
    Animation* a = frames({10, 20}, 1.0f / 60);
    Animate* animate = Animate::create(a);
    a->addSpriteFrame(SpriteFrame::create("animate-sheet.png", Rect{0, 0, 99, 99}));
    a->setDelayPerUnit(1);
    EXPECT_EQ(animate->getDuration(), 2.0f / 60);
    sprite->runAction(animate);
    stepFrames(3);
    EXPECT_EQ(width(sprite), 20);
}

TEST_F(ActionTest, AnimateOnAPlainNodeDoesNothing) {
    Node* node = makeNode();
    node->runAction(Animate::create(frames({10, 20}, 1.0f / 60)));
    stepFrames(3);
    EXPECT_EQ(node->getContentSize().width, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
