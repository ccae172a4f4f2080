// Reference counting: what the release pool keeps alive to the frame's end,
// what a RefPtr keeps beyond it, and the engine being current. Meant for the
// sanitizer build, where a premature release is a reported use after free.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core_TestSupport.h"

using core_test::CoreTest;
using engine::Node;
using engine::RefPtr;

namespace {

// Records its own destruction in a shared log, so a test learns when the node died without
// touching memory that may already be freed.
class Counted : public Node {
public:
    // The returned pointer carries no reference for the caller: the pool holds the single one. The
    // log and name are set after init, so nothing that runs during init can use them, while the
    // destructor needs the log in place.
    static Counted* create(std::shared_ptr<std::vector<std::string>> log, std::string name) {
        Counted* c = engine::createAndInit<Counted>();
        c->log_ = std::move(log);
        c->name_ = std::move(name);
        return c;
    }
    ~Counted() override { log_->push_back("destroyed " + name_); }
    std::string name_;

private:
    // Shared because the fixture's members are destroyed before its CoreTest base; a node that
    // dies later than the fixture's own pointer still has a vector to write to.
    std::shared_ptr<std::vector<std::string>> log_;
};

class ReleasePoolTest : public CoreTest {
public:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    Counted* make(const std::string& name) { return Counted::create(log, name); }
};

}  // namespace

TEST_F(ReleasePoolTest, NewObjectLivesThroughTheFrameOnlyByThePool) {
    Counted* n = make("n");
    EXPECT_TRUE(eng().releasePool().contains(n));
    EXPECT_EQ(n->referenceCount(), 1u);
    // Used all through the frame's work, then gone at its end.
    int probe = 0;
    // The address of probe serves as the scheduler's target. Writing to n from inside the frame is
    // what would expose a release that came too early.
    scheduler().scheduleUpdate(&probe, 0, false, [&](float) { n->setPosition(1, 1); });
    frames(1);
    // The callback captured n, which is destroyed by now, so another frame with it still scheduled
    // would write to a dead node.
    scheduler().unscheduleUpdate(&probe);
    EXPECT_EQ(*log, (std::vector<std::string>{"destroyed n"}));
}

TEST_F(ReleasePoolTest, RefPtrKeepsAnObjectPastTheFrameAndLetsGoOnce) {
    RefPtr<Counted> kept(make("kept"));
    frames(2);
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(kept->referenceCount(), 1u);
    RefPtr<Counted> copy = kept;
    // Widening to the base type shares the same count: kept, copy and widened make 3.
    RefPtr<Node> widened = copy;
    EXPECT_EQ(kept->referenceCount(), 3u);
    // A move hands over copy's reference, leaving copy empty and the count still at 3.
    RefPtr<Counted> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(kept->referenceCount(), 3u);
    kept.reset();
    widened.reset();
    EXPECT_TRUE(log->empty());
    RefPtr<Counted>& alias = moved;
    // The count is 1 here, so an assignment that released before it retained would destroy the
    // object it is about to keep.
    moved = alias;  // self-assignment keeps it
    EXPECT_EQ(moved->referenceCount(), 1u);
    moved.reset();
    EXPECT_EQ(*log, (std::vector<std::string>{"destroyed kept"}));
}

// Assigning from something the old value owns must take the new reference first.
TEST_F(ReleasePoolTest, RefPtrAssignedFromWhatItsOldValueOwns) {
    RefPtr<Node> p(make("parent"));
    p->addChild(make("child"));
    frames(1);  // only the pointer and the parent hold them now
    // The parent holds the child's last reference. Released first, it would take the child with
    // it; retained first, the child goes to 2 and falls back to 1 when the parent dies.
    p = p->getChildren().front();
    EXPECT_EQ(*log, (std::vector<std::string>{"destroyed parent"}));
    EXPECT_EQ(static_cast<Counted*>(p.get())->name_, "child");
    EXPECT_EQ(p->getParent(), nullptr) << "an orphan, not a dangling parent";
}

TEST_F(ReleasePoolTest, RemovedNodeLivesToTheFrameEndEvenFromItsOwnCallback) {
    Node* scene = runNewScene();
    Counted* n = make("n");
    scene->addChild(n);
    frames(1);  // the pool let go: only the tree holds it
    std::vector<std::string> seen;
    n->scheduleOnce(
        [&, n](float) {
            // The tree's reference was the last one, so the node survives the lines below only if
            // removal defers its release to the end of the frame.
            n->removeFromParent();
            // Still inside the node's own callback.
            seen.push_back(n->getParent() == nullptr ? "detached" : "attached");
            seen.push_back(std::to_string(n->getNumberOfRunningActions()));
            // Queued functions run before the pool drains, so this one still finds the log empty
            // although the node dies in the same frame.
            scheduler().runOnEngineThread([&] { seen.push_back(log->empty() ? "alive at frame end" : "dead"); });
        },
        0, "leave");
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"detached", "0", "alive at frame end"}));
    EXPECT_EQ(*log, (std::vector<std::string>{"destroyed n"}));
}

TEST_F(ReleasePoolTest, ObjectsReleasedWhileDrainingWaitForTheNextDrain) {
    RefPtr<Counted> second(make("second"));
    frames(1);
    struct Handoff : engine::Ref {
        RefPtr<Counted> passOn;
        // The body runs while passOn still holds its reference: retain makes 2, autorelease
        // promises one of them to the pool, and the member's own destruction drops the count to 1.
        // That last reference is the new pool entry.
        ~Handoff() override {
            // A destructor handing its object back to the pool.
            passOn->retain();
            passOn->autorelease();
        }
    };
    auto* h = new Handoff();
    h->passOn = second;
    second.reset();
    // Gives the pool the reference that came with new, so the destructor runs in the middle of
    // this frame's drain.
    h->autorelease();
    frames(1);
    EXPECT_TRUE(log->empty()) << "handed over during the drain: waits a frame";
    // The one entry is the object handed over, since h itself is gone.
    EXPECT_EQ(eng().releasePool().size(), 1u);
    frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"destroyed second"}));
}

TEST_F(ReleasePoolTest, RemovingAllChildrenInsideAChildsCallbackIsSafe) {
    Node* scene = runNewScene();
    Node* holder = addNode(scene);
    std::vector<Counted*> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(make("k" + std::to_string(i)));
        holder->addChild(kids.back());
    }
    frames(1);
    // The callback belongs to the second of four children, so the removal takes away the running
    // node together with siblings on both sides of it.
    kids[1]->scheduleOnce(
        [&, holder](float) {
            holder->removeAllChildren();
            for (Counted* k : kids) k->setPosition(5, 5);  // all still alive in this frame
        },
        0, "clear");
    frames(1);
    // Deferred, not leaked: the four nodes written to above are destroyed by the time the same
    // frame has ended.
    EXPECT_EQ(log->size(), 4u);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST(EngineCurrent, TheNewestLiveEngineIsCurrent) {
    core_test::TempDir dir;
    engine::EngineOptions options;
    options.assetsDir = (dir.path() / "assets").string();
    options.writableDir = (dir.path() / "data").string();
    engine::Engine outer(options);
    EXPECT_EQ(&engine::Engine::current(), &outer);
    {
        engine::Engine inner(options);
        EXPECT_EQ(&engine::Engine::current(), &inner);
        // No engine is passed in, so the node binds to the current one and lands in that engine's
        // pool.
        Node* n = Node::create();
        EXPECT_EQ(&n->engine(), &inner);
        EXPECT_TRUE(inner.releasePool().contains(n));
        EXPECT_FALSE(outer.releasePool().contains(n));
    }
    EXPECT_EQ(&engine::Engine::current(), &outer);
    EXPECT_TRUE(engine::Engine::hasCurrent());
}

namespace {

// Notes which engine is current when it is destroyed.
class Witness : public Node {
public:
    // The vector is borrowed, so it must outlive the engine that owns the witness. The test
    // declares it before its engines, which makes it die after them.
    static Witness* create(std::vector<const engine::Engine*>* seen) {
        Witness* w = engine::createAndInit<Witness>();
        w->seen_ = seen;
        return w;
    }
    ~Witness() override { seen_->push_back(&engine::Engine::current()); }

private:
    std::vector<const engine::Engine*>* seen_ = nullptr;
};

}  // namespace

// Tests drop their engines in any order: the current one must never be a dead one.
TEST(EngineCurrent, IsTheNewestLiveEngineWhicheverDiesFirst) {
    core_test::TempDir dir;
    // next_permutation returns false on wrapping round to sorted order, so starting sorted visits
    // all 3! = 6 orders.
    std::vector<int> order = {0, 1, 2};
    do {
        std::string orderName;
        for (int i : order) orderName += std::to_string(i);
        SCOPED_TRACE("destroyed in the order " + orderName + " (0 is the oldest)");
        std::vector<const engine::Engine*> seen;
        std::vector<std::unique_ptr<engine::Engine>> engines;
        for (int i = 0; i < 3; ++i) {
            engine::EngineOptions options;
            options.assetsDir = (dir.path() / "assets").string();
            options.writableDir = (dir.path() / ("data" + std::to_string(i))).string();
            engines.push_back(std::make_unique<engine::Engine>(options));
            // Made straight after its engine, while that one is current, so the scene and its
            // witness belong to engine i.
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(Witness::create(&seen));
            engines.back()->sceneManager().runWithScene(scene);
            engines.back()->step();
        }
        for (int i : order) {
            const engine::Engine* dying = engines[static_cast<std::size_t>(i)].get();
            seen.clear();
            engines[static_cast<std::size_t>(i)].reset();
            // In order 0, 1, 2 the oldest goes while engine 2 is the newest. Its witness must
            // still see engine 0 as current during the teardown, and engine 2 must be current
            // again afterwards.
            EXPECT_EQ(seen, std::vector<const engine::Engine*>{dying}) << "its nodes went with another engine current";
            const engine::Engine* newest = nullptr;
            // Slots keep creation order and a destroyed engine leaves a null, so the last non-null
            // slot is the newest. In order 2, 0, 1 that gives engine 1, engine 1 again, then none.
            for (const auto& e : engines)
                if (e) newest = e.get();
            if (newest) {
                ASSERT_TRUE(engine::Engine::hasCurrent());
                EXPECT_EQ(&engine::Engine::current(), newest) << "after engine " << i << " went";
            } else {
                EXPECT_FALSE(engine::Engine::hasCurrent());
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}
