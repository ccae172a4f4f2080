// Input delivery: listeners hear in the scene graph's order (top-most drawn
// first), a taker alone hears a touch's moves and end, swallowing hides it,
// the whole dispatcher can be switched off, and pause and enable checks are
// made at each delivery.
#include <string>
#include <vector>

#include "core_TestSupport.h"
#include "engine/input/EventListener.h"

using core_test::CoreTest;
using engine::Event;
using engine::KeyboardListener;
using engine::KeyCode;
using engine::Node;
using engine::Touch;
using engine::TouchListener;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// The helpers are public because the build functions of the order cases are plain lambdas that
// work on the fixture from outside. Handlers write to one shared log, so its order is the order of
// delivery across listeners.
class EventDispatcherTest : public CoreTest {
public:
    EventDispatcherTest() : scene(runNewScene()) {
        layer = engine::Layer::create();
        scene->addChild(layer);
    }

    // A listener on the node that logs "name:phase" and takes the touch when asked.
    TouchListener* listen(Node* node, const std::string& name, bool takes = false, bool swallows = false) {
        // The value returned from began is the listener's claim on the touch. Swallowing is a
        // separate setting, so a test can have a listener that takes a touch and still lets others
        // hear it.
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, takes](Touch*, Event*) {
            log.push_back(name + ":began");
            return takes;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        // With a null node the listener comes back unregistered, and the caller has to add it, as
        // the fixed priority case does.
        if (node) {
            dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }
    // Children sit at {100, 100} while touch() reports {50, 50}. The handlers here do not look at
    // the position, so what is logged depends on order and claims alone.
    Node* child(Node* parent, int z = 0) { return addNode(parent, {100, 100}, z); }

    // The id defaults to 1, so successive calls in a test speak of the same touch unless it passes
    // another id.
    void touch(TouchPhase phase, int id = 1) { dispatcher().dispatchTouch(phase, id, Vec2{50, 50}); }
    // Empties the log as it returns it, so each expectation covers just what was heard since the
    // last call.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    engine::Scene* scene;
    engine::Layer* layer;
    std::vector<std::string> log;
};

struct OrderCase {
    const char* name;
    // Runs on a fresh fixture. It sets up nodes and listeners and may dispatch touches itself,
    // provided it clears the log afterwards.
    std::function<void(EventDispatcherTest&)> build;
    std::vector<std::string> began;  // who hears a touch's began, in order
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ListenerOrder : public EventDispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(ListenerOrder, FollowsTheSceneGraph) {
    // The listeners built by these cases do not take the touch, so nothing is swallowed and a
    // single began reaches each of them that is on the stage.
    GetParam().build(*this);
    touch(TouchPhase::Began);
    std::vector<std::string> names;
    // Cuts the entry at the first colon, so "fixed+2:began" becomes "fixed+2".
    for (const auto& entry : take()) names.push_back(entry.substr(0, entry.find(':')));
    EXPECT_EQ(names, GetParam().began);
}

INSTANTIATE_TEST_SUITE_P(
    EventDispatcher, ListenerOrder,
    ::testing::Values(
        OrderCase{"LaterSiblingHearsFirst",
                  [](EventDispatcherTest& fx) {
                      fx.listen(fx.child(fx.layer), "A");
                      fx.listen(fx.child(fx.layer), "B");
                      fx.listen(fx.child(fx.layer), "C");
                  },
                  {"C", "B", "A"}},
        OrderCase{"HigherZHearsFirst",
                  [](EventDispatcherTest& fx) {
                      // The highest z is added first, so arrival and z disagree. Going by arrival
                      // alone, as among equals, would give C, B, A.
                      fx.listen(fx.child(fx.layer, 2), "A");
                      fx.listen(fx.child(fx.layer, 1), "B");
                      fx.listen(fx.child(fx.layer, 0), "C");
                  },
                  {"A", "B", "C"}},
        OrderCase{"ChildHearsBeforeItsParent",
                  [](EventDispatcherTest& fx) {
                      Node* p = fx.child(fx.layer);
                      fx.listen(p, "P");
                      fx.listen(fx.child(p), "K");
                  },
                  {"K", "P"}},
        OrderCase{"NegativeZChildHearsAfterItsParent",
                  [](EventDispatcherTest& fx) {
                      Node* p = fx.child(fx.layer);
                      // The listeners are registered as N, P, Q and heard as Q, P, N. The place
                      // comes from the tree: a child below zero is drawn under its parent and one
                      // above zero over it.
                      fx.listen(fx.child(p, -1), "N");
                      fx.listen(p, "P");
                      fx.listen(fx.child(p, 1), "Q");
                  },
                  {"Q", "P", "N"}},
        OrderCase{"LaterSiblingCoversAnEarlierSubtree",
                  [](EventDispatcherTest& fx) {
                      Node* p = fx.child(fx.layer);
                      fx.listen(p, "P");
                      // A z counts among siblings only. K's 50 lifts it over P but not over Q,
                      // which has z 0 and is a later sibling of P, so it covers P's whole subtree.
                      fx.listen(fx.child(p, 50), "K");
                      fx.listen(fx.child(fx.layer), "Q");
                  },
                  {"Q", "K", "P"}},
        OrderCase{"ZRaisedAtRunTime",
                  [](EventDispatcherTest& fx) {
                      Node* a = fx.child(fx.layer);
                      fx.listen(a, "A");
                      fx.listen(fx.child(fx.layer), "B");
                      fx.listen(fx.child(fx.layer), "C");
                      fx.touch(TouchPhase::Began, 9);  // sorts the children once before the change
                      fx.touch(TouchPhase::Ended, 9);
                      fx.log.clear();
                      // The children were already sorted by the touch above, so this shows that a
                      // later z change makes the dispatcher order its listeners anew. A goes on
                      // top; C and B keep their arrival order below it.
                      a->setLocalZOrder(1);
                  },
                  {"A", "C", "B"}},
        OrderCase{"ZChangedBackMakesTheLatestArrival",
                  [](EventDispatcherTest& fx) {
                      Node* a = fx.child(fx.layer);
                      fx.listen(a, "A");
                      fx.listen(fx.child(fx.layer), "B");
                      fx.listen(fx.child(fx.layer), "C");
                      a->setLocalZOrder(1);
                      // The z ends where it began, but the node now counts as the last to arrive
                      // and hears first. Had the two calls cancelled out, the order would be C, B,
                      // A.
                      a->setLocalZOrder(0);
                  },
                  {"A", "C", "B"}},
        OrderCase{"ReorderToTheSameZMakesTheLatestArrival",
                  [](EventDispatcherTest& fx) {
                      Node* a = fx.child(fx.layer);
                      fx.listen(a, "A");
                      fx.listen(fx.child(fx.layer), "B");
                      fx.listen(fx.child(fx.layer), "C");
                      // The z does not change, yet the call must not be skipped as having no
                      // effect: it moves the node to the top among its equals.
                      fx.layer->reorderChild(a, 0);
                  },
                  {"A", "C", "B"}},
        OrderCase{"LayerWithHigherZCoversAnother",
                  [](EventDispatcherTest& fx) {
                      engine::Layer* upper = engine::Layer::create();
                      engine::Layer* lower = engine::Layer::create();
                      // The upper layer is added first, so only its z puts it above the lower one.
                      // The order of the layers then decides for the nodes inside them.
                      fx.scene->addChild(upper, 5);
                      fx.scene->addChild(lower, 1);
                      fx.listen(fx.child(lower), "low");
                      fx.listen(fx.child(upper), "up");
                  },
                  {"up", "low"}},
        OrderCase{"InvisibleNodeStillHears",
                  [](EventDispatcherTest& fx) {
                      fx.listen(fx.child(fx.layer), "A");
                      Node* hidden = fx.child(fx.layer);
                      // Visibility plays no part in delivery, neither the node's own nor its
                      // parent's. The result is simply the latest sibling first.
                      hidden->setVisible(false);
                      fx.listen(hidden, "hidden");
                      Node* parentHidden = fx.child(fx.layer);
                      parentHidden->setVisible(false);
                      fx.listen(fx.child(parentHidden), "underHidden");
                  },
                  {"underHidden", "hidden", "A"}},
        OrderCase{"NodeOffTheStageHearsNothing",
                  [](EventDispatcherTest& fx) {
                      fx.listen(fx.child(fx.layer), "A");
                      // Never given a parent, so the node is not on the running scene, and its
                      // registered listener is passed over.
                      Node* loose = Node::create();
                      fx.listen(loose, "loose");
                  },
                  {"A"}},
        OrderCase{"FixedPrioritiesAroundTheSceneGraph",
                  [](EventDispatcherTest& fx) {
                      // Negative priorities come before the scene graph and positive ones after
                      // it. The late listener is registered first to show that the order of
                      // registration does not decide.
                      TouchListener* late = fx.listen(nullptr, "fixed+2");
                      fx.dispatcher().addEventListenerWithFixedPriority(late, 2);
                      fx.listen(fx.child(fx.layer), "node");
                      TouchListener* early = fx.listen(nullptr, "fixed-1");
                      fx.dispatcher().addEventListenerWithFixedPriority(early, -1);
                  },
                  {"fixed-1", "node", "fixed+2"}}),
    core_test::ByName{});

TEST_F(EventDispatcherTest, OnlyTakersHearMovesAndEnd) {
    // Added from the bottom up, so A hears first. B hears the began, as there is no swallowing,
    // but refuses the touch and is left out from then on.
    listen(child(layer), "C", true);
    listen(child(layer), "B", false);
    listen(child(layer), "A", true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began", "B:began", "C:began", "A:moved", "C:moved", "A:moved",
                                                "C:moved", "A:ended", "C:ended"}));
    // The same id without a new began finds no takers, so neither the move nor the end is
    // delivered.
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_TRUE(take().empty()) << "an ended touch is forgotten";
}

// A cancel is the platform ending the touch: like an end, only the takers
// hear it, each by its cancel handler, and the touch is forgotten.
TEST_F(EventDispatcherTest, CancelReachesOnlyTheTakersAndEndsTheTouch) {
    listen(child(layer), "C", true);
    listen(child(layer), "B", false);
    TouchListener* a = listen(child(layer), "A", true);
    Vec2 heardAt;
    // Replaces the handler from listen() so that the touch's location can be read during delivery.
    // The touch began at {50, 50}, so hearing {60, 70} shows that its location follows the later
    // events.
    a->onTouchCancelled = [this, &heardAt](Touch* t, Event*) {
        log.push_back("A:cancelled");
        heardAt = t->getLocation();
    };
    touch(TouchPhase::Began);
    dispatcher().dispatchTouch(TouchPhase::Moved, 1, Vec2{60, 70});
    dispatcher().dispatchTouch(TouchPhase::Cancelled, 1, Vec2{60, 70});
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began", "B:began", "C:began", "A:moved", "C:moved", "A:cancelled",
                                                "C:cancelled"}));
    EXPECT_EQ(heardAt, Vec2(60, 70));
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    touch(TouchPhase::Cancelled);
    EXPECT_TRUE(take().empty()) << "a cancelled touch is forgotten";

    // A swallowing taker keeps the cancel to itself, as it keeps the end.
    TouchListener* top = listen(child(layer), "top", true, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Cancelled);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "top:cancelled"}));
    // Without a cancel handler a taker hears nothing of it, not an end.
    top->onTouchCancelled = nullptr;
    touch(TouchPhase::Began);
    touch(TouchPhase::Cancelled);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began"}));
}

TEST_F(EventDispatcherTest, TouchesAreTrackedById) {
    listen(child(layer), "B", true);
    TouchListener* a = listen(child(layer), "A", false);
    // Takes only the touch with id 2, while B takes both, so two touches that are down together
    // have different takers.
    a->onTouchBegan = [this](Touch* t, Event*) {
        log.push_back("A:began" + std::to_string(t->getID()));
        return t->getID() == 2;
    };
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Began, 2);
    // The end of touch 2 goes to A and then B; the end of touch 1 goes to B alone. Claims kept per
    // listener and not per touch would send A both.
    touch(TouchPhase::Ended, 2);
    touch(TouchPhase::Ended, 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began1", "B:began", "A:began2", "B:began", "A:ended", "B:ended",
                                                "B:ended"}));
}

TEST_F(EventDispatcherTest, SwallowingTakerHidesTheTouchFromThoseAfterIt) {
    listen(child(layer), "below", true);
    TouchListener* top = listen(child(layer), "top", true, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "top:ended"}));

    // Swallowing only what it takes.
    top->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("top:began");
        return false;
    };
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "below:began", "below:ended"}));
}

TEST_F(EventDispatcherTest, SwitchedOffDropsEventsAndReportsIt) {
    listen(child(layer), "A", true);
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("key"); };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, layer);

    // Two touch events and a key release are sent while the dispatcher is off, so the gate is
    // shown to cover both kinds of input.
    dispatcher().setEnabled(false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    dispatcher().dispatchKey(KeyCode::BACK, false);
    dispatcher().setEnabled(true);
    EXPECT_TRUE(take().empty());
    // A frame is run after reopening so that anything held back for later would have its chance to
    // arrive.
    frames(1);
    EXPECT_TRUE(take().empty()) << "dropped, not queued";

    // Each of the two switches above left one report, off and then on. The events dropped in
    // between added none.
    auto inputs = events("input");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0]["enabled"], false);
    EXPECT_EQ(inputs[1]["enabled"], true);

    // A touch down while the gate closes gets nothing until it opens, then its later events.
    touch(TouchPhase::Began);
    // Closing the gate does not cancel a claim already made. The move sent while it is shut is
    // lost, so the log has one move and not two.
    dispatcher().setEnabled(false);
    touch(TouchPhase::Moved);
    dispatcher().setEnabled(true);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began", "A:moved", "A:ended"}));
}

// A touch that ends while the gate is shut is over: the next touch with its
// id, begun while still shut, must not reach the old taker once it opens.
TEST_F(EventDispatcherTest, ATouchEndedOrBegunWhileSwitchedOffLeavesNoTaker) {
    listen(child(layer), "A", true);
    touch(TouchPhase::Began);
    dispatcher().setEnabled(false);
    // A hears nothing of this end, but the dispatcher must still drop its claim. Otherwise the
    // move sent after reopening, which belongs to the next touch with id 1, would reach A.
    touch(TouchPhase::Ended);
    touch(TouchPhase::Began);
    dispatcher().setEnabled(true);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began"}));

    // Its began alone unheard is enough: the old claim goes with it.
    touch(TouchPhase::Began);
    dispatcher().setEnabled(false);
    // Here no end comes between the two begans. The second one replaces the touch with id 1, and
    // as nobody could hear it, the touch has no taker when the gate opens.
    touch(TouchPhase::Began);
    dispatcher().setEnabled(true);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Cancelled);
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began"}));
}

TEST_F(EventDispatcherTest, ListenerSwitchingTheDispatcherOffSilencesTheRestOfTheDispatch) {
    listen(child(layer), "below");
    TouchListener* top = listen(child(layer), "top");
    top->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("top:began");
        // The dispatch is already under way when the gate closes. The listener below stays silent
        // though top neither took nor swallowed the touch, so the gate must be checked again
        // before each delivery.
        dispatcher().setEnabled(false);
        return false;
    };
    touch(TouchPhase::Began);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began"}));
}

TEST_F(EventDispatcherTest, DisabledListenerIsSkippedAndHearsAgainWhenEnabled) {
    listen(child(layer), "A");
    TouchListener* b = listen(child(layer), "B");
    // A disabled listener stays registered and keeps its place: once enabled, B is again heard
    // before A.
    b->setEnabled(false);
    touch(TouchPhase::Began);
    b->setEnabled(true);
    // Uses a new id because touch 1 was never ended.
    touch(TouchPhase::Began, 2);
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began", "B:began", "A:began"}));
}

TEST_F(EventDispatcherTest, ListenerOfAPausedNodeHearsNothing) {
    listen(child(layer), "A", true);
    Node* pausedNode = child(layer);
    listen(pausedNode, "B", true);
    pausedNode->pause();
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"A:began", "A:ended"}));
    // The listener was not removed while its node was paused, so resuming is enough for it to hear
    // again, in its old place ahead of A.
    pausedNode->resume();
    touch(TouchPhase::Began);
    EXPECT_EQ(take(), (std::vector<std::string>{"B:began", "A:began"}));
}

// The check is made at delivery: a listener paused by an earlier listener of
// the same event hears nothing more of it.
TEST_F(EventDispatcherTest, ListenerPausedDuringADispatchHearsNothingMore) {
    Node* lowNode = child(layer);
    listen(lowNode, "low", true);
    Node* midNode = child(layer);
    listen(midNode, "mid", true);
    TouchListener* top = listen(child(layer), "top", true);
    // On the began, top pauses the node of low, which is last in line and so misses even its first
    // event. Mid is not affected yet and takes the touch.
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        lowNode->pause();
        return true;
    };
    // Mid has already taken the touch when its node is paused here. A claim does not override the
    // pause, so it misses this move, the next one and the end.
    top->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("top:moved");
        midNode->pause();
    };
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "mid:began", "top:moved", "top:moved", "top:ended"}));
}

// Two routes to the same handler: the first pauses the node, so one press acts once.
TEST_F(EventDispatcherTest, KeyListenerPausedByAnEarlierOneHearsNothing) {
    int handled = 0;
    // Both listeners sit on the same layer and share this handler. The first call pauses the
    // layer, so the second listener must be skipped; a check made once at the start of the
    // dispatch would give a count of 2.
    auto onKey = [&](KeyCode, Event*) {
        ++handled;
        layer->pause();
    };
    for (int i = 0; i < 2; ++i) {
        KeyboardListener* k = KeyboardListener::create();
        k->onKeyReleased = onKey;
        dispatcher().addEventListenerWithSceneGraphPriority(k, layer);
    }
    dispatcher().dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(handled, 1);
}

TEST_F(EventDispatcherTest, BackKeyArrivesAsCodeSixOnRelease) {
    std::vector<std::string> keys;
    KeyboardListener* k = KeyboardListener::create();
    k->onKeyPressed = [&](KeyCode c, Event*) { keys.push_back("pressed " + std::to_string(static_cast<int>(c))); };
    k->onKeyReleased = [&](KeyCode c, Event*) { keys.push_back("released " + std::to_string(static_cast<int>(c))); };
    dispatcher().addEventListenerWithSceneGraphPriority(k, layer);
    // The flag tells a press from a release: true reaches onKeyPressed and false reaches
    // onKeyReleased, both with the same code.
    dispatcher().dispatchKey(KeyCode::BACK, true);
    dispatcher().dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(keys, (std::vector<std::string>{"pressed 6", "released 6"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchFirstHearsTheNextEvent) {
    listen(child(layer), "low", true);
    Node* topNode = child(layer);
    TouchListener* top = listen(topNode, "top", true);
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        // The entry just pushed makes the size 1 on the first began, so the listener is added
        // then. On the second began "new" has logged before top, the size is 2, and no further
        // listener is added.
        if (log.size() == 1) listen(child(layer), "new", true);  // above everything so far
        return true;
    };
    touch(TouchPhase::Began);
    // The new listener would take touches, but it never heard this one begin and so has no claim
    // to its end.
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "low:began", "top:ended", "low:ended"}));
    touch(TouchPhase::Began);
    EXPECT_EQ(take(), (std::vector<std::string>{"new:began", "top:began", "low:began"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchHearsNothingMore) {
    Node* lowNode = child(layer);
    TouchListener* low = listen(lowNode, "low", true);
    Node* topNode = child(layer);
    TouchListener* top = listen(topNode, "top", true);
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        // The listener below is removed while waiting for its turn in this same dispatch, and must
        // be skipped although the walk had begun with it registered.
        dispatcher().removeEventListener(low);
        // The handler now running belongs to a listener of this node, so node and listener must
        // survive until it returns.
        topNode->removeFromParent();  // its own node: lives to the frame's end
        return true;
    };
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began"})) << "off the stage, its own listener is paused";
    frames(1);
    // One listener was removed by hand above and the other went with its node at the frame's end,
    // which leaves none.
    EXPECT_EQ(dispatcher().listenerCount(), 0u) << "a destroyed node takes its listeners with it";
    touch(TouchPhase::Began);
    EXPECT_TRUE(take().empty());
}
