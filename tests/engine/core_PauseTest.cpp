// Pausing: a paused node holds its own actions, callbacks and listeners (and
// those it gets while paused) but not its children's; the scene manager's
// pause holds all scheduling and actions.
#include <string>
#include <vector>

#include "core_TestSupport.h"
#include "engine/input/EventListener.h"

using core_test::CoreTest;
using core_test::Probe;
using core_test::ProbeRecord;
using engine::Node;
using engine::TouchListener;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// A node with one of everything that pausing holds, each counting its calls.
struct Busy {
    Node* node = nullptr;
    std::shared_ptr<ProbeRecord> action;
    int timerCalls = 0;
    int updateCalls = 0;
    int touches = 0;
};

class UpdateCounter : public Node {
public:
    int* calls = nullptr;
    void update(float) override { ++*calls; }
};

class PauseTest : public CoreTest {
protected:
    PauseTest() : scene(runNewScene()) {}

    // Everything is given to the node as it stands: running, paused or not.
    void equip(Busy& b) {
        Probe* p = Probe::create(100);
        b.action = p->record();
        b.node->runAction(p);
        b.node->schedule([&b](float) { ++b.timerCalls; }, 0, "tick");
        auto* u = static_cast<UpdateCounter*>(b.node);
        u->calls = &b.updateCalls;
        b.node->scheduleUpdate();
        TouchListener* l = TouchListener::create();
        l->onTouchBegan = [&b](engine::Touch*, engine::Event*) {
            ++b.touches;
            return false;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, b.node);
    }
    UpdateCounter* counter(Node* parent) {
        auto* n = engine::createAndInit<UpdateCounter>();
        n->setContentSize({100, 100});
        parent->addChild(n);
        return n;
    }
    void tap() {
        dispatcher().dispatchTouch(TouchPhase::Began, 1, Vec2{10, 10});
        dispatcher().dispatchTouch(TouchPhase::Ended, 1, Vec2{10, 10});
    }
    void expectCounts(const Busy& b, int n, const char* who) {
        SCOPED_TRACE(who);
        EXPECT_EQ(b.action->steps, n);
        EXPECT_EQ(b.timerCalls, n);
        EXPECT_EQ(b.updateCalls, n);
        EXPECT_EQ(b.touches, n);
    }
    // Three frames with one tap each.
    void play() {
        for (int i = 0; i < 3; ++i) {
            frames(1);
            tap();
        }
    }

    engine::Scene* scene;
};

}  // namespace

TEST_F(PauseTest, PausedNodeHoldsItsOwnWorkButNotItsChildrens) {
    Busy parent, child;
    parent.node = counter(scene);
    child.node = counter(parent.node);
    equip(parent);
    equip(child);
    parent.node->pause();
    play();
    expectCounts(parent, 0, "parent");
    expectCounts(child, 3, "child");

    parent.node->resume();
    play();
    expectCounts(parent, 3, "parent after resume");
    expectCounts(child, 6, "child after resume");
}

// The pause is the node's state, not a flag on what it had when paused.
TEST_F(PauseTest, WorkGivenToAPausedNodeWaitsForItsResume) {
    Busy b;
    b.node = counter(scene);
    b.node->pause();
    equip(b);
    play();
    expectCounts(b, 0, "while paused");
    b.node->resume();
    play();
    expectCounts(b, 3, "after resume");
}

TEST_F(PauseTest, UnschedulingAPausedNodeDoesNotResumeIt) {
    Busy b;
    b.node = counter(scene);
    equip(b);
    b.node->pause();
    b.node->unscheduleAllCallbacks();
    int calls = 0;
    b.node->scheduleOnce([&](float) { ++calls; }, 0, "later");
    frames(3);
    EXPECT_EQ(calls, 0);
    b.node->resume();
    frames(1);
    EXPECT_EQ(calls, 1);
}

// A node off the stage is held like a paused one; entering starts it.
TEST_F(PauseTest, NodeOffTheStageWaitsUntilItEnters) {
    Busy b;
    b.node = engine::createAndInit<UpdateCounter>();
    b.node->setContentSize({100, 100});
    equip(b);
    play();
    expectCounts(b, 0, "off the stage");
    scene->addChild(b.node);
    play();
    expectCounts(b, 3, "on the stage");
}

TEST_F(PauseTest, SceneManagerPauseHoldsSchedulingAndActionsButNotTime) {
    Busy b;
    b.node = counter(scene);
    equip(b);
    frames(2);
    scenes().pause();
    frames(5);
    EXPECT_EQ(b.action->steps, 2);
    EXPECT_EQ(b.timerCalls, 2);
    EXPECT_EQ(b.updateCalls, 2);
    EXPECT_EQ(eng().frame(), 8u) << "frames still count";
    scenes().resume();
    frames(1);
    EXPECT_EQ(b.action->steps, 3);
    EXPECT_EQ(b.timerCalls, 3);
    // No catch-up: the action's time is the frames it was stepped.
    EXPECT_NEAR(b.action->updates.back(), 3.0 / 60.0 / 100.0, 1e-9);
}

TEST_F(PauseTest, SceneManagerPauseKeepsATimersRemainingTime) {
    std::vector<std::uint64_t> calls;
    Node* n = addNode(scene);
    n->scheduleOnce([&](float) { calls.push_back(eng().frame()); }, 0.5f, "once");
    const std::uint64_t start = eng().frame();
    frames(10);
    scenes().pause();
    frames(100);
    scenes().resume();
    frames(30);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{start + 130}));
}
