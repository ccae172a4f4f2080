// What the motion and look actions do to a node: moves that stack, rotations
// the short way, jumps, scales, fades of the node's own opacity, progress.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions_TestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using namespace engine;
using actions_test::ActionTest;

// Moves on one node add up, whatever else moves it meanwhile.
TEST_F(ActionTest, MovesStack) {
    struct Row {
        const char* name;
        std::function<void(Node*)> run;  // runs the actions (the node starts at 0, 0)
        std::function<void(Node*)> at30; // done to the node after frame 30, or null
        Vec2 mid;                        // after frame 30
        Vec2 end;                        // after frame 60
    };
    const Row rows[] = {
        {"two move-bys",
         [](Node* n) {
             n->runAction(MoveBy::create(1, {100, 0}));
             n->runAction(MoveBy::create(1, {0, 50}));
         },
         nullptr, {50, 25}, {100, 50}},
        {"move-to and move-by",
         [](Node* n) {
             n->runAction(MoveTo::create(1, {100, 0}));
             n->runAction(MoveBy::create(1, {0, 60}));
         },
         nullptr, {50, 30}, {100, 60}},
        {"move-by after a move-to",
         [](Node* n) {
             n->runAction(MoveBy::create(1, {0, 60}));
             n->runAction(MoveTo::create(1, {100, 0}));
         },
         nullptr, {50, 30}, {100, 60}},
        {"the game places the node midway",
         [](Node* n) { n->runAction(MoveBy::create(1, {100, 0})); },
         [](Node* n) { n->setPosition(n->getPositionX() + 10, 20); }, {50, 0}, {110, 20}},
        {"a jump on a move-to",
         [](Node* n) {
             n->runAction(MoveTo::create(1, {100, 0}));
             n->runAction(JumpBy::create(1, {0, 0}, 30, 2));
         },
         nullptr, {50, 0}, {100, 0}},
        {"two moves in a spawn",
         [](Node* n) { n->runAction(Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(0.5f, {0, 40}))); },
         nullptr, {50, 40}, {100, 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Node* node = makeNode();
        row.run(node);
        stepFrames(30);
        EXPECT_NEAR(node->getPositionX(), row.mid.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), row.mid.y, 1e-3);
        if (row.at30) row.at30(node);
        stepFrames(30);
        EXPECT_NEAR(node->getPositionX(), row.end.x, 1e-4);
        EXPECT_NEAR(node->getPositionY(), row.end.y, 1e-4);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// Alone, a move lands on its end point exactly.
TEST_F(ActionTest, MoveToLandsExactly) {
    Node* node = makeNode();
    node->setPosition(0.1f, -7.3f);
    node->runAction(MoveTo::create(0.7f, {0.3f, 1023.9f}));
    stepFrames(42);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 1023.9f));
}

// A jump hops `jumps` times to `height` above the straight line and lands on it.
TEST_F(ActionTest, JumpHopsAboveTheLine) {
    Node* node = makeNode();
    node->setPosition(0, 100);
    node->runAction(JumpTo::create(1, {120, 100}, 50, 2));
    std::vector<float> y;
    for (int i = 0; i < 60; ++i) {
        engine().step();
        y.push_back(node->getPositionY());
    }
    EXPECT_NEAR(y[14], 150, 1e-3);  // frame 15: the top of the first hop
    EXPECT_NEAR(y[29], 100, 1e-3);  // frame 30: down between the hops
    EXPECT_NEAR(y[44], 150, 1e-3);
    EXPECT_EQ(node->getPosition(), Vec2(120, 100));
}

// Rotate-to turns the short way (at most half a turn) and ends on the asked angle.
TEST_F(ActionTest, RotateToTakesTheShortestWay) {
    struct Row {
        float start, target, mid;
    };
    const Row rows[] = {
        {350, 10, 360},    // across 0 clockwise, not back through 180
        {10, 350, 0},      // across 0 counter-clockwise
        {-170, 170, -180}, // across the half turn
        {0, 180, 90},      // exactly half a turn
        {720, 90, 765},    // two turns already wound up
        {90, 810, 90},     // the same angle two turns on: no turn at all
        {0, -90, -45},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + " to " + std::to_string(row.target));
        Node* node = makeNode();
        node->setRotation(row.start);
        node->runAction(RotateTo::create(1, row.target));
        stepFrames(30);
        EXPECT_NEAR(node->getRotation(), row.mid, 1e-3);
        stepFrames(30);
        EXPECT_EQ(node->getRotation(), row.target);
    }
}

TEST_F(ActionTest, RotateByAndScaleByAddToWhatTheNodeHas) {
    Node* node = makeNode();
    node->setRotation(30);
    node->setScale(2, -1);
    node->runAction(RotateBy::create(0.5f, 400));
    node->runAction(ScaleBy::create(0.5f, 1.5f, 3));
    stepFrames(30);
    EXPECT_EQ(node->getRotation(), 430);
    EXPECT_EQ(node->getScaleX(), 3);
    EXPECT_EQ(node->getScaleY(), -3);
    // Reversed, they go back to where they began.
    node->runAction(RotateBy::create(0.5f, 400)->reverse());
    node->runAction(ScaleBy::create(0.5f, 1.5f, 3)->reverse());
    stepFrames(30);
    EXPECT_NEAR(node->getRotation(), 30, 1e-4);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-6);
    EXPECT_NEAR(node->getScaleY(), -1, 1e-6);
    EXPECT_EQ(ScaleBy::create(1, 0, 1)->reverse(), nullptr) << "a scale by 0 cannot be undone";
}

// Fades change the node's own opacity only, and hit the exact 8-bit value the game reads back.
TEST_F(ActionTest, FadesSetTheNodesOwnOpacityExactly) {
    struct Row {
        const char* name;
        std::uint8_t from;
        std::function<Action*()> make;
        std::uint8_t end;
    };
    const Row rows[] = {
        {"fade to 254", 255, [] { return FadeTo::create(0.3f, 254); }, 254},
        {"fade to 253 from 0", 0, [] { return FadeTo::create(0.3f, 253); }, 253},
        {"fade in from 150", 150, [] { return FadeIn::create(0.3f); }, 255},
        {"fade out", 255, [] { return FadeOut::create(0.3f); }, 0},
        {"back-eased fade overshoots but stays 8-bit",  200, [] { return EaseBackOut::create(FadeTo::create(0.3f, 255)); }, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Node* parent = makeNode();
        Node* child = Node::create();
        parent->addChild(child);
        child->setOpacity(77);
        parent->setOpacity(row.from);
        parent->runAction(row.make());
        for (int i = 0; i < 18; ++i) {
            engine().step();
            EXPECT_EQ(child->getOpacity(), 77);
        }
        EXPECT_EQ(parent->getOpacity(), row.end);
    }
}

class ProgressBar : public Node, public ProgressTarget {
public:
    static ProgressBar* create() { return createAndInit<ProgressBar>(); }
    void setPercentage(float p) override { seen.push_back(p); }
    float getPercentage() const override { return seen.empty() ? 0 : seen.back(); }
    std::vector<float> seen;
};

TEST_F(ActionTest, ProgressRunsFromToOnAProgressTarget) {
    auto* bar = adopt(ProgressBar::create());
    bar->runAction(ProgressFromTo::create(0.1f, 96, 100));
    stepFrames(6);
    ASSERT_EQ(bar->seen.size(), 6u);
    EXPECT_NEAR(bar->seen.front(), 96 + 4.0f / 6, 1e-4);
    EXPECT_EQ(bar->seen.back(), 100.0f);
    // A plain node is no progress target: nothing happens, nothing breaks.
    Node* plain = makeNode();
    plain->runAction(ProgressFromTo::create(0.1f, 0, 100));
    stepFrames(7);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
