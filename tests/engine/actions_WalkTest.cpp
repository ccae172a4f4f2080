// Changes made while the action manager walks its actions (run these under
// AddressSanitizer): a callback that removes its node, stops its node's
// actions, starts new ones, or touches other nodes. Nodes live to the end of the
// frame, nothing is stepped twice, and actions taken off are not stopped.
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions_TestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using namespace engine;
using actions_test::ActionTest;
using actions_test::Journal;
using actions_test::Recorder;
using Lines = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;

// A node that notes its own destruction (in a flag that outlives the test's frame).
class TrackedNode : public Node {
public:
    static TrackedNode* create(std::shared_ptr<bool> gone) {
        auto* n = new TrackedNode();
        n->gone_ = std::move(gone);
        n->init();
        n->autorelease();
        return n;
    }
    ~TrackedNode() override { *gone_ = true; }

private:
    std::shared_ptr<bool> gone_;
};

// Runs another action on its target as it starts (as a picture swap does).
class StartsAnother : public TimedAction {
public:
    static StartsAnother* create(Journal& journal) {
        auto* a = new StartsAnother(journal);
        a->initWithDuration(0);
        a->autorelease();
        return a;
    }
    StartsAnother* clone() const override { return create(journal_); }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        target->runAction(Recorder::create(journal_, "spawned", kFrame));
    }

private:
    explicit StartsAnother(Journal& journal) : journal_(journal) {}
    Journal& journal_;
};

struct World {
    Journal& journal;
    Node* root;
    TrackedNode* a;  // its actions come first in the walk
    TrackedNode* b;  // its actions come after a's
    bool& aGone;
    bool& bGone;

    CallFunc* call(const std::string& name, std::function<void()> fn) {
        return CallFunc::create([this, name, fn] {
            journal.add(name, "runs");
            fn();
        });
    }
    // Notes whether a node is still alive, at the moment it runs.
    CallFunc* probe(const std::string& name, const bool& gone) {
        return CallFunc::create([this, name, &gone] { journal.add(name, gone ? "sees-destroyed" : "sees-alive"); });
    }
};

struct WalkCase {
    const char* name;
    std::function<void(World&)> arrange;  // a and b have an action each already (so both are in the walk)
    Lines expected;                       // journal over two frames
    bool aGoneAfter, bGoneAfter;
};

const WalkCase kWalkCases[] = {
    {"callback removes its own node",
     [](World& w) {
         w.a->runAction(Sequence::create(w.call("call", [&w] { w.a->removeFromParent(); }),
                                         Recorder::create(w.journal, "after", 0)));
         w.a->runAction(Recorder::create(w.journal, "a2", 1));
         w.b->runAction(w.probe("b-probe", w.aGone));
     },
     {"f0 a2 start", "f1 call runs", "f1 b-probe sees-alive"}, true, false},
    {"callback stops all actions of its node",
     [](World& w) {
         w.a->runAction(Recorder::create(w.journal, "a1", 1));
         w.a->runAction(Sequence::create(w.call("call", [&w] { w.a->stopAllActions(); }),
                                         Recorder::create(w.journal, "after", 0)));
         w.a->runAction(Recorder::create(w.journal, "a3", 1));
     },
     {"f0 a1 start", "f0 a3 start", "f1 a1 update 0.02", "f1 call runs"}, false, false},
    {"callback stops all from deep inside a repeat of 0 s passes",
     [](World& w) {
         w.a->runAction(Repeat::create(Sequence::create(w.call("call", [&w] { w.a->stopAllActions(); }),
                                                        Recorder::create(w.journal, "after", 0)),
                                       3));
     },
     {"f1 call runs"}, false, false},
    {"callback stops all from inside an eased sequence",
     [](World& w) {
         w.a->runAction(EaseIn::create(Sequence::create(w.call("call", [&w] { w.a->stopAllActions(); }),
                                                        Recorder::create(w.journal, "after", 0)),
                                       2));
     },
     {"f1 call runs"}, false, false},
    {"callback starts another action on its node",
     [](World& w) {
         w.a->runAction(CallFuncN::create([&w](Node* n) {
             w.journal.add("call", "runs");
             n->runAction(Recorder::create(w.journal, "new", kFrame));
         }));
     },
     {"f1 call runs", "f1 new start", "f2 new update 1.00", "f2 new stop"}, false, false},
    {"an action starts another as it is run",
     [](World& w) { w.a->runAction(StartsAnother::create(w.journal)); },
     {"f0 spawned start", "f1 spawned update 1.00", "f1 spawned stop"}, false, false},
    {"an action starts another as a sequence reaches it",
     [](World& w) { w.a->runAction(Sequence::create(DelayTime::create(kFrame), StartsAnother::create(w.journal))); },
     {"f1 spawned start", "f2 spawned update 1.00", "f2 spawned stop"}, false, false},
    {"callback stops all and starts anew",
     [](World& w) {
         w.a->runAction(Sequence::create(w.call("call",
                                                [&w] {
                                                    w.a->stopAllActions();
                                                    w.a->runAction(Recorder::create(w.journal, "fresh", kFrame));
                                                }),
                                         Recorder::create(w.journal, "after", 0)));
     },
     {"f1 call runs", "f1 fresh start", "f2 fresh update 1.00", "f2 fresh stop"}, false, false},
    {"callback adds an action to a node later in the walk",
     [](World& w) {
         w.b->runAction(Recorder::create(w.journal, "b1", 2 * kFrame));
         w.a->runAction(w.call("call", [&w] { w.b->runAction(Recorder::create(w.journal, "b2", kFrame)); }));
     },
     {"f0 b1 start", "f1 call runs", "f1 b2 start", "f1 b1 update 0.50", "f2 b1 update 1.00", "f2 b1 stop",
      "f2 b2 update 1.00", "f2 b2 stop"},
     false, false},
    {"callback adds an action to a node without actions",
     [](World& w) {
         w.a->runAction(w.call("call", [&w] {
             Node* c = Node::create();
             w.root->addChild(c);
             c->runAction(Recorder::create(w.journal, "c", kFrame));
         }));
     },
     {"f1 call runs", "f1 c start", "f2 c update 1.00", "f2 c stop"}, false, false},
    {"callback removes a node later in the walk",
     [](World& w) {
         w.a->runAction(Sequence::create(w.call("call", [&w] { w.b->removeFromParent(); }),
                                         w.probe("a-probe", w.bGone)));
         w.b->runAction(Recorder::create(w.journal, "b1", 1));
     },
     {"f0 b1 start", "f1 call runs", "f1 a-probe sees-alive"}, false, true},
    {"callback pauses its node",
     [](World& w) {
         w.a->runAction(Sequence::create(w.call("call", [&w] { w.a->pause(); }),
                                         Recorder::create(w.journal, "after", 0)));
         w.a->runAction(Recorder::create(w.journal, "a2", 1));
     },
     // The sequence finishes the step it is in; the node's later actions wait for resume.
     {"f0 a2 start", "f1 call runs", "f1 after start", "f1 after update 1.00", "f1 after stop"}, false, false},
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkChange : public ActionTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkChange, NodesLiveToTheFrameEndAndNothingIsSteppedTwice) {
    const WalkCase& c = GetParam();
    auto aGone = std::make_shared<bool>(false), bGone = std::make_shared<bool>(false);
    TrackedNode* a = adopt(TrackedNode::create(aGone));
    TrackedNode* b = adopt(TrackedNode::create(bGone));
    // Both nodes enter the walk, a first.
    a->runAction(DelayTime::create(10));
    b->runAction(DelayTime::create(10));
    World w{journal_, root(), a, b, *aGone, *bGone};
    c.arrange(w);
    stepFrames(2);
    EXPECT_EQ(journal_.lines(), c.expected);
    EXPECT_EQ(*aGone, c.aGoneAfter);
    EXPECT_EQ(*bGone, c.bGoneAfter);
    std::map<std::pair<std::uint64_t, std::string>, int> updates;
    for (const auto& e : journal_.entries()) {
        if (e.what == "update") {
            EXPECT_EQ(++updates[std::make_pair(e.frame, e.who)], 1) << e.who << " stepped twice";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WalkChange, ::testing::ValuesIn(kWalkCases), [](const auto& param) {
    std::string n = param.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

// ---- the manager itself ----

// Taking every action off every node at once leaves none running, and stops none.
TEST_F(ActionTest, RemoveAllActionsReachesEveryNode) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(makeNode());
        nodes.back()->runAction(Recorder::create(journal_, "r" + std::to_string(i), 1));
    }
    engine().step();
    engine().actionManager().removeAllActions();
    EXPECT_EQ(engine().actionManager().getNumberOfRunningActions(), 0u);
    for (Node* n : nodes) EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    for (const auto& e : journal_.entries()) EXPECT_NE(e.what, "stop") << e.who;
}

// A paused node stays paused for actions it gets later, even when it had none when paused.
TEST_F(ActionTest, PausedNodeHoldsActionsRunLater) {
    Node* node = makeNode();
    node->pause();
    node->runAction(MoveBy::create(kFrame, {10, 0}));
    stepFrames(3);
    EXPECT_EQ(node->getPositionX(), 0);
    node->resume();
    stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 10);
}

// Nodes that only actions keep alive go when the engine does (no leak, no late call).
TEST(ActionManagerLifetime, EngineEndsWithActionsRunning) {
    auto gone = std::make_shared<bool>(false);
    {
        Engine engine(actions_test::testEngineOptions());
        RefPtr<Node> root = Node::create();
        root->onEnter();
        TrackedNode* n = TrackedNode::create(gone);
        root->addChild(n);
        n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), DelayTime::create(0.1f))));
        root->removeAllChildrenWithCleanup(false);  // only its action holds it now
        engine.step();
        EXPECT_FALSE(*gone);
        root.reset();
    }
    EXPECT_TRUE(*gone);
}

}  // namespace
