// The action manager's time and order rules, taken through a probe action:
// when a timed action first acts and when it lands, the order of a node's
// actions, what stopping does not do, and changes made during the walk
// (run under AddressSanitizer by the sanitizer build).
#include <memory>
#include <string>
#include <vector>

#include "core_TestSupport.h"

using core_test::CoreTest;
using core_test::Probe;
using core_test::ProbeRecord;
using engine::Node;
using engine::Scene;

namespace {

// A node that reports its destruction (the flag outlives the engine).
class Mortal : public Node {
public:
    // The flag is handed over after createAndInit has built the node. The test keeps its own
    // shared copy, so the flag can still be read once the node is gone.
    static Mortal* create(std::shared_ptr<bool> destroyed) {
        Mortal* m = engine::createAndInit<Mortal>();
        m->destroyed_ = std::move(destroyed);
        return m;
    }
    // The null check covers a node that dies before create has given it a flag, or one created
    // with a null pointer.
    ~Mortal() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    std::shared_ptr<bool> destroyed_;
};

std::shared_ptr<bool> flag() { return std::make_shared<bool>(false); }

class ActionManagerTest : public CoreTest {
protected:
    // The base fixture is built before this initializer runs, so runNewScene can already be called
    // here and the test body starts with a running scene.
    ActionManagerTest() : scene(runNewScene()) {}
    Scene* scene;
};

struct LandingCase {
    const char* name;
    float duration;
    // Counted from 1, where 1 is the first frame to run after runAction. It doubles as the
    // expected number of updates, since the action is updated once per frame until it lands.
    std::uint64_t landingFrame;  // frames after the call
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LandingCase. A failing case is then reported by its name and not as raw bytes.
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class TimedActionLanding : public ActionManagerTest, public ::testing::WithParamInterface<LandingCase> {};

}  // namespace

// Run between frames N and N+1, an action of d seconds lands on its end value
// on the first frame whose time reaches d, and counts as running until then.
TEST_P(TimedActionLanding, LandsExactlyOnTheFirstFrameAtOrAfterItsDuration) {
    const LandingCase& c = GetParam();
    Node* node = addNode(scene);
    frames(4);
    // Four frames have already run, so the landing is measured from this count and not from frame
    // zero.
    const std::uint64_t start = eng().frame();
    Probe* probe = Probe::create(c.duration);
    auto rec = probe->record();
    node->runAction(probe);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Stops one frame short of the landing. For a landingFrame of 6 the body runs five times, and
    // the action must still be running after each; for 1 the condition is false at once and the
    // body is skipped. The ASSERT ends the test at the first miss, which keeps the 6000-frame case
    // from repeating one failure thousands of times.
    while (eng().frame() < start + c.landingFrame - 1) {
        frames(1);
        ASSERT_EQ(node->getNumberOfRunningActions(), 1u) << "finished early, on frame " << eng().frame() - start;
    }
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // An ASSERT, because back() and front() below are undefined on an empty vector.
    ASSERT_EQ(rec->updates.size(), c.landingFrame);
    EXPECT_EQ(rec->updates.back(), 1.0) << "lands exactly on its end";
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty vector. The last
    // update is left out, being the one that must equal 1.0.
    for (std::size_t i = 0; i + 1 < rec->updates.size(); ++i) EXPECT_LT(rec->updates[i], 1.0) << "step " << i;
    EXPECT_EQ(rec->stepFrames.front(), start + 1) << "first acts on the next frame";
    EXPECT_EQ(rec->stops, 1);
    frames(3);
    // The three extra frames would raise the step count above landingFrame if the landed action
    // were still being walked.
    EXPECT_EQ(rec->steps, static_cast<int>(c.landingFrame)) << "not stepped after it landed";
}

// The numbers follow from sixty frames a second: 0.025 s is 1.5 frames and so lands on frame 2,
// while 0.1 s is 6 frames exactly. As floats, 0.1f and 0.3f are slightly above their decimal
// values, yet they must land on frames 6 and 18 and not one later. The 100-second case does the
// same for rounding that builds up over 6000 frames.
INSTANTIATE_TEST_SUITE_P(ActionManager, TimedActionLanding,
                         ::testing::Values(LandingCase{"ZeroSeconds", 0, 1}, LandingCase{"OneFrame", 1.0f / 60, 1},
                                           LandingCase{"OneAndAHalfFrames", 0.025f, 2},
                                           LandingCase{"TenthOfASecond", 0.1f, 6},
                                           LandingCase{"ThreeTenths", 0.3f, 18}, LandingCase{"HalfASecond", 0.5f, 30},
                                           LandingCase{"OneSecond", 1.0f, 60},
                                           LandingCase{"OneAndAHalfSeconds", 1.5f, 90},
                                           LandingCase{"TwoSeconds", 2.0f, 120},
                                           LandingCase{"HundredSeconds", 100.0f, 6000}),
                         core_test::ByName{});

// Uses a duration of zero as the sharpest case: even an action with nothing to wait for gets its
// start and its target inside the call, but no step or update before a frame runs.
TEST_F(ActionManagerTest, RunActionStartsAtOnceButNeverStepsInsideTheCall) {
    Node* node = addNode(scene);
    Probe* probe = Probe::create(0);
    auto rec = probe->record();
    node->runAction(probe);
    EXPECT_EQ(rec->starts, 1);
    EXPECT_EQ(rec->steps, 0);
    EXPECT_TRUE(rec->updates.empty());
    EXPECT_EQ(probe->getTarget(), node);
}

TEST_F(ActionManagerTest, ActionsStepInTheOrderAddedTargetByTarget) {
    Node* first = addNode(scene);
    Node* second = addNode(scene);
    std::vector<std::string> order;
    auto run = [&](Node* n, const std::string& name, float d) {
        Probe* p = Probe::create(d);
        // The name is captured by value because the parameter it comes from is gone when run
        // returns, long before the step. The order vector outlives the frames, so a reference does
        // for it.
        p->onStep = [&order, name](Probe&) { order.push_back(name); };
        n->runAction(p);
    };
    // The calls alternate between targets on purpose. Stepping in call order would give A, X, B,
    // C; walking target by target gives A, B, C, X.
    run(first, "A", 0);
    run(second, "X", 10);
    run(first, "B", 10);
    run(first, "C", 10);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "X"}));
    order.clear();
    // A had zero duration and landed on the frame before, so it is missing from the second walk. D
    // was started after X but still steps before it, because its target comes earlier in the walk.
    run(first, "D", 10);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "D", "X"}));
}

// Taking actions off a node early never calls stop; only landing does.
TEST_F(ActionManagerTest, StoppingEarlyDoesNotCallStop) {
    // One way of taking an action off a node. Both pointers are passed so that ways needing the
    // action itself and ways needing just the node or the tag fit one signature.
    struct Way {
        const char* name;
        std::function<void(Node*, Probe*)> take;
    };
    const std::vector<Way> ways = {
        {"stopAllActions", [](Node* n, Probe*) { n->stopAllActions(); }},
        {"stopAction", [](Node* n, Probe* p) { n->stopAction(p); }},
        {"stopActionByTag", [](Node* n, Probe*) { n->stopActionByTag(7); }},
        {"stopAllActionsByTag", [](Node* n, Probe*) { n->stopAllActionsByTag(7); }},
        {"removeFromParent", [](Node* n, Probe*) { n->removeFromParent(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A fresh node for each way, because removeFromParent takes the node off the scene and it
        // could not serve the next round.
        Node* node = addNode(scene);
        Probe* probe = Probe::create(5);
        probe->setTag(7);
        auto rec = probe->record();
        node->runAction(probe);
        frames(2);
        // The node is still used on the next line, even after removeFromParent, because its
        // release waits for the frame's end. After frames(2) the test reads only the record, which
        // it shares and which outlives the probe.
        way.take(node, probe);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        frames(2);
        // Both steps come from the two frames before the removal, so the two frames after it added
        // none.
        EXPECT_EQ(rec->steps, 2);
        EXPECT_EQ(rec->stops, 0);
    }
}

TEST_F(ActionManagerTest, RemoveAllActionsEmptiesEveryTarget) {
    std::vector<std::shared_ptr<ProbeRecord>> recs;
    for (int i = 0; i < 4; ++i) {
        Node* n = addNode(scene);
        for (int k = 0; k < 2; ++k) {
            Probe* p = Probe::create(5);
            recs.push_back(p->record());
            n->runAction(p);
        }
    }
    // Called before a frame has run, with eight actions spread over four targets, so any step
    // counted below must have come after the removal.
    actions().removeAllActions();
    EXPECT_EQ(actions().getNumberOfRunningActions(), 0u);
    frames(2);
    for (const auto& r : recs) EXPECT_EQ(r->steps, 0);
}

// The manager keeps a node alive while it has actions, but letting go of it
// waits for the frame's end like any other release.
TEST_F(ActionManagerTest, NodeHeldOnlyByItsActionsLivesToTheFrameEnd) {
    auto destroyed = flag();
    // The node is never added to the scene, so once the first frame has ended its actions are what
    // keeps it alive.
    Mortal* m = Mortal::create(destroyed);
    m->runAction(Probe::create(5));
    frames(2);
    ASSERT_FALSE(*destroyed) << "the manager holds it";
    // Drops the last hold on the node. The pointer is used again two lines down, which is why
    // destruction must not happen inside this call.
    m->stopAllActions();
    EXPECT_FALSE(*destroyed);
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
    frames(1);
    EXPECT_TRUE(*destroyed);
}

namespace {

// A world for changes made during the action manager's walk.
struct Walk {
    // Shared by reference between the arrange, change and verify steps of a case. The node and
    // probe pointers do not own anything and may dangle by the time verify runs, so cases that end
    // in destruction read the flags and records instead.
    CoreTest* test = nullptr;
    Scene* scene = nullptr;
    Node* parent = nullptr;
    Mortal* node = nullptr;     // child of parent
    Node* other = nullptr;      // a sibling of parent, stepped after node
    std::shared_ptr<bool> parentDead = flag(), nodeDead = flag();
    bool aliveAtFrameEnd = false;  // checked after the scheduler pass, before the pool drains
    Probe* first = nullptr;    // on node, stepped first
    Probe* second = nullptr;   // on node, stepped after first
    Probe* late = nullptr;     // on other
    // The first three are filled by the test body; added is set by the changes that start a
    // further probe of their own.
    std::shared_ptr<ProbeRecord> firstRec, secondRec, lateRec, added;
    int firstStepsAtChange = 0;
};

struct WalkCase {
    const char* name;
    // Runs inside first's step on frame 2 (Walk::first stepped for the second time).
    std::function<void(Walk&)> change;
    // Runs after three frames. The change comes in frame 2, so an action that survives it shows 3
    // steps, and one removed before its turn in that frame shows 1.
    std::function<void(Walk&)> verify;
    std::function<void(Walk&)> arrange = nullptr;  // before the first frame
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ChangesDuringTheActionWalk : public ActionManagerTest, public ::testing::WithParamInterface<WalkCase> {};

// Called from inside a change, it queues a check that runs later in the same frame. The check
// reads the flags and not the nodes, so it works even if they are already destroyed. It keeps a
// reference to the Walk, which must therefore outlive the frame.
void checkAliveAtFrameEnd(Walk& w) {
    engine::Engine::current().scheduler().runOnEngineThread(
        [&w] { w.aliveAtFrameEnd = !*w.nodeDead && !*w.parentDead; });
}

}  // namespace

TEST_P(ChangesDuringTheActionWalk, AreSafeAndFollowTheRules) {
    Walk w;
    w.test = this;
    w.scene = scene;
    const WalkCase& c = GetParam();
    w.parent = Mortal::create(w.parentDead);
    scene->addChild(w.parent);
    w.node = Mortal::create(w.nodeDead);
    w.parent->addChild(w.node);
    // Its action is also started after the ones on node, so the walk reaches it last. Cases rely
    // on this to see whether the walk carries on past a changed target.
    w.other = addNode(scene);
    w.first = Probe::create(10);
    w.second = Probe::create(10);
    w.late = Probe::create(10);
    w.firstRec = w.first->record();
    w.secondRec = w.second->record();
    w.lateRec = w.late->record();
    w.node->runAction(w.first);
    w.node->runAction(w.second);
    w.other->runAction(w.late);
    // The change fires once, on the second step. At that moment first has 2 steps, while second
    // and late have 1 each, as their turn in this frame is still to come. The captured locals stay
    // alive because the frames run inside this test body.
    w.first->onStep = [&w, &c](Probe& self) {
        if (self.record()->steps == 2) c.change(w);
    };
    if (c.arrange) c.arrange(w);
    frames(3);
    c.verify(w);
}

INSTANTIATE_TEST_SUITE_P(
    ActionManager, ChangesDuringTheActionWalk,
    ::testing::Values(
        WalkCase{"NodeRemovesItselfInItsCallback",
                 [](Walk& w) {
                     // The walk is inside this node's action when the node goes, so both must
                     // outlive the rest of the step.
                     w.node->removeFromParent();
                     checkAliveAtFrameEnd(w);
                 },
                 [](Walk& w) {
                     EXPECT_TRUE(w.aliveAtFrameEnd) << "destruction waits for the frame's end";
                     EXPECT_TRUE(*w.nodeDead);
                     EXPECT_EQ(w.firstRec->steps, 2);
                     EXPECT_EQ(w.secondRec->steps, 1) << "removed with cleanup: not stepped again";
                     EXPECT_EQ(w.firstRec->stops + w.secondRec->stops, 0);
                     EXPECT_EQ(w.lateRec->steps, 3);
                 }},
        WalkCase{"NodeStopsAllItsActions",
                 [](Walk& w) { w.node->stopAllActions(); },
                 [](Walk& w) {
                     EXPECT_EQ(w.firstRec->steps, 2);
                     EXPECT_EQ(w.secondRec->steps, 1);
                     EXPECT_EQ(w.firstRec->stops + w.secondRec->stops, 0);
                     EXPECT_EQ(w.node->getNumberOfRunningActions(), 0u);
                     EXPECT_EQ(w.lateRec->steps, 3);
                 }},
        WalkCase{"ActionStopsItself",
                 [](Walk& w) { w.node->stopAction(w.first); },
                 [](Walk& w) {
                     EXPECT_EQ(w.firstRec->steps, 2);
                     EXPECT_EQ(w.firstRec->stops, 0);
                     // With first gone from in front of it, second moves up the node's list. A
                     // walk that lost its place would skip it in frame 2 and leave it at 2 steps.
                     EXPECT_EQ(w.secondRec->steps, 3);
                 }},
        WalkCase{"NodeStartsAnotherActionOnItself",
                 [](Walk& w) {
                     Probe* p = Probe::create(10);
                     w.added = p->record();
                     w.node->runAction(p);
                     EXPECT_EQ(w.added->starts, 1) << "started at once";
                 },
                 [](Walk& w) {
                     // Entry [1] is the frame of first's second step, the one in which the change
                     // ran. Exactly one entry, one frame later, shows that the new action was not
                     // picked up by the walk in progress.
                     EXPECT_EQ(w.added->stepFrames, (std::vector<std::uint64_t>{w.firstRec->stepFrames[1] + 1}))
                         << "first stepped on the next frame";
                     EXPECT_EQ(w.secondRec->steps, 3);
                     EXPECT_EQ(w.node->getNumberOfRunningActions(), 3u);
                 }},
        WalkCase{"ActionStartsAnActionOnANewTarget",
                 [](Walk& w) {
                     Node* fresh = Node::create();
                     w.scene->addChild(fresh);
                     // Zero duration makes it land on its first step, so one step and one stop
                     // together show that a target added during the walk gets a full turn on the
                     // next frame.
                     Probe* p = Probe::create(0);
                     w.added = p->record();
                     fresh->runAction(p);
                 },
                 [](Walk& w) {
                     EXPECT_EQ(w.added->steps, 1);
                     EXPECT_EQ(w.added->stops, 1);
                     EXPECT_EQ(w.added->stepFrames.front(), w.firstRec->stepFrames[1] + 1);
                 }},
        WalkCase{"ParentRemovedByAChildsAction",
                 [](Walk& w) {
                     w.parent->removeFromParent();
                     checkAliveAtFrameEnd(w);
                 },
                 [](Walk& w) {
                     EXPECT_TRUE(w.aliveAtFrameEnd);
                     EXPECT_TRUE(*w.nodeDead) << "the child goes with its parent";
                     EXPECT_EQ(w.secondRec->steps, 1);
                     EXPECT_EQ(w.lateRec->steps, 3);
                 }},
        WalkCase{"ActionStopsALaterNodesAction",
                 [](Walk& w) { w.other->stopAllActions(); },
                 [](Walk& w) {
                     // The node's actions come first in the walk, so the stop reaches late before
                     // its turn in frame 2 and leaves just the step from frame 1.
                     EXPECT_EQ(w.lateRec->steps, 1) << "not stepped in the frame it was stopped";
                     EXPECT_EQ(w.lateRec->stops, 0);
                     EXPECT_EQ(w.firstRec->steps, 3);
                 }},
        WalkCase{"NodeReparentedWithoutCleanupKeepsItsActions",
                 [](Walk& w) {
                     // Holds a reference of its own across the gap between the two parents, so the
                     // node does not depend on either of them while it moves.
                     engine::RefPtr<Node> keep(w.node);
                     w.node->removeFromParentAndCleanup(false);
                     w.other->addChild(w.node);  // other is running: the node enters again
                 },
                 [](Walk& w) {
                     EXPECT_FALSE(*w.nodeDead);
                     EXPECT_EQ(w.node->getParent(), w.other);
                     EXPECT_EQ(w.node->getNumberOfRunningActions(), 2u);
                     // Three steps for both actions means that leaving and entering the stage
                     // within one step cost neither a frame, not even second, whose turn in frame
                     // 2 was still to come.
                     EXPECT_EQ(w.firstRec->steps, 3);
                     EXPECT_EQ(w.secondRec->steps, 3);
                 }},
        // Off the tree, resumed by hand, and held only by the manager once the pool drained.
        WalkCase{"NodeHeldOnlyByItsActionsStopsThemAll",
                 [](Walk& w) {
                     // Takes away the last hold on the node while one of its actions is still on
                     // the call stack.
                     w.node->stopAllActions();
                     // Still inside the node's own action: it must be usable.
                     w.node->setPosition(1, 2);
                     EXPECT_FALSE(*w.nodeDead);
                     checkAliveAtFrameEnd(w);
                 },
                 [](Walk& w) {
                     EXPECT_TRUE(w.aliveAtFrameEnd) << "destruction waits for the frame's end";
                     EXPECT_TRUE(*w.nodeDead);
                 },
                 [](Walk& w) {
                     w.node->removeFromParentAndCleanup(false);
                     // A node off the stage is paused. Without this, first would never reach its
                     // second step and the change would not run.
                     w.node->resume();
                 }}),
    core_test::ByName{});
