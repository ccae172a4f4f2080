// Spline paths through control points, and the control-point list itself.
#include <gtest/gtest.h>

#include "actions_TestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/PointArray.h"

namespace {

using namespace engine;
using actions_test::ActionTest;

PointArray* square() {
    PointArray* p = PointArray::create(44);
    for (Vec2 v : {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{0, 100}}) p->addControlPoint(v);
    return p;
}

void expectAt(Node* n, Vec2 want, const char* what) {
    EXPECT_NEAR(n->getPositionX(), want.x, 1e-3) << what;
    EXPECT_NEAR(n->getPositionY(), want.y, 1e-3) << what;
}

// Equal time per segment: three segments in 1 s, so the node is on point k after 20 k frames.
TEST_F(ActionTest, SplinePassesThroughItsPointsAtSegmentBoundaries) {
    Node* node = makeNode();
    node->runAction(CardinalSplineTo::create(1, square(), 0));
    stepFrames(10);
    // Inside the first segment the missing neighbour before the start is the start itself.
    expectAt(node, {50, -6.25f}, "first segment, middle");
    stepFrames(10);
    expectAt(node, {100, 0}, "point 1");
    stepFrames(10);
    // Tension 0 rounds the corner outward.
    expectAt(node, {112.5f, 50}, "second segment, middle");
    stepFrames(10);
    expectAt(node, {100, 100}, "point 2");
    stepFrames(20);
    EXPECT_EQ(node->getPosition(), Vec2(0, 100)) << "lands on the last point";
}

TEST_F(ActionTest, SplineOfTensionOneRunsStraight) {
    Node* node = makeNode();
    node->runAction(CardinalSplineTo::create(1, square(), 1));
    stepFrames(30);
    expectAt(node, {100, 50}, "second segment, middle");
}

// A spline-by runs the same path from wherever the node starts; its reverse comes back along it.
TEST_F(ActionTest, SplineByIsRelativeToTheStart) {
    Node* node = makeNode();
    node->setPosition(10, 20);
    auto* by = CardinalSplineBy::create(1, square(), 0);
    node->runAction(Sequence::create(by, by->reverse()));
    stepFrames(20);
    expectAt(node, {110, 20}, "point 1");
    stepFrames(10);
    expectAt(node, {122.5f, 70}, "second segment, middle");
    stepFrames(30);
    expectAt(node, {10, 120}, "end");
    stepFrames(30);
    expectAt(node, {122.5f, 70}, "back at the middle of the same segment");
    stepFrames(30);
    expectAt(node, {10, 20}, "back at the start");
}

// The list keeps its own copy: changing the caller's points later changes no running path.
TEST_F(ActionTest, SplineCopiesItsPoints) {
    PointArray* pts = square();
    Node* node = makeNode();
    node->runAction(CardinalSplineTo::create(1, pts, 0));
    pts->replaceControlPoint({500, 500}, 1);
    stepFrames(20);
    expectAt(node, {100, 0}, "point 1 as it was");
}

TEST(PointArrayTest, ReadsClampTheIndex) {
    Engine engine(actions_test::testEngineOptions());
    PointArray* p = PointArray::create(2);
    EXPECT_EQ(p->getControlPointAtIndex(0), Vec2{}) << "an empty list reads as the origin";
    p->addControlPoint({1, 2});
    p->addControlPoint({3, 4});
    p->insertControlPoint({9, 9}, 99);  // past the end: appended
    p->insertControlPoint({0, 0}, -5);  // before the start: first
    EXPECT_EQ(p->count(), 4u);
    EXPECT_EQ(p->getControlPointAtIndex(-1), Vec2(0, 0));
    EXPECT_EQ(p->getControlPointAtIndex(1), Vec2(1, 2));
    EXPECT_EQ(p->getControlPointAtIndex(4), Vec2(9, 9));
    p->replaceControlPoint({7, 7}, 4);  // out of range: no change
    p->removeControlPointAtIndex(-1);
    EXPECT_EQ(p->count(), 4u);
    PointArray* r = p->reverse();
    EXPECT_EQ(r->getControlPointAtIndex(0), Vec2(9, 9));
    EXPECT_EQ(p->getControlPointAtIndex(0), Vec2(0, 0)) << "reverse leaves the original";
}

}  // namespace
