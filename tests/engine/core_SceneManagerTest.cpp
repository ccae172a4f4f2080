// Scene changes: when a replacement lands, who exits and enters, the replace
// hook, the trace's scene names, and the transition scene's hand-over.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core_TestSupport.h"
#include "engine/input/EventListener.h"
#include "engine/scenes/TransitionScene.h"

// Game-style classes live in the global namespace: the trace names them bare.
class CoreTestOpeningLayer : public engine::Layer {};
// Sits on the incoming scene of the transition tests, so the scene event of the hand-over can be
// told from the transition's own by this name.
class CoreTestNextLayer : public engine::Layer {};

// A transition as the game writes one: hides the incoming scene on enter and
// finishes after its duration.
class CoreTestFade : public engine::TransitionScene {
public:
    // The outgoing scene is not a parameter: init takes the scene running at this moment, so
    // create the transition while the scene to leave is still running. If init fails the object
    // has not reached the pool yet and is deleted by hand; otherwise the pool owns it.
    static CoreTestFade* create(float duration, engine::Scene* scene) {
        auto* t = new CoreTestFade();
        if (!t->initWithDuration(duration, scene)) {
            delete t;
            return nullptr;
        }
        t->autorelease();
        return t;
    }
    void onEnter() override {
        engine::TransitionScene::onEnter();
        inScene_->setVisible(false);
        // Both timers sit on the transition node itself, so they end with it when another scene
        // cuts it short. With a duration of 1 s the swap comes 30 frames after entering and the
        // finish after 60.
        scheduleOnce([this](float) { hideOutShowIn(); }, duration_ / 2, "swap");
        scheduleOnce([this](float) { finish(); }, duration_, "finish");
    }
};

using core_test::CoreTest;
using engine::Node;
using engine::Scene;

namespace {

// A scene that logs its life cycle under a name.
class LoggedScene : public Scene {
public:
    static LoggedScene* create(std::string name, std::shared_ptr<std::vector<std::string>> log) {
        LoggedScene* s = engine::createAndInit<LoggedScene>();
        s->name_ = std::move(name);
        s->log_ = std::move(log);
        return s;
    }
    ~LoggedScene() override { log_->push_back("destroyed " + name_); }
    // Logged before the base call, while onExit logs after it, so a scene's own lines enclose
    // whatever the base class does in between.
    void onEnter() override {
        log_->push_back("enter " + name_);
        Scene::onEnter();
    }
    void onEnterTransitionDone() override {
        log_->push_back("done " + name_);
        Scene::onEnterTransitionDone();
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back("exit " + name_);
    }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;  // outlives the engine
};

class SceneManagerTest : public CoreTest {
public:
    // Shared with the scenes, which may write to it as the engine goes.
    std::shared_ptr<std::vector<std::string>> logged = std::make_shared<std::vector<std::string>>();
    // Declared after logged because members initialise in declaration order and this reference is
    // bound to the vector it points to.
    std::vector<std::string>& log = *logged;

    LoggedScene* make(const std::string& name) { return LoggedScene::create(name, logged); }
    // Leaves the log empty, so each call returns what was written since the previous one.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    // Reads the trace, which has one scene event per change, the first scene included.
    std::vector<std::string> sceneNames() {
        std::vector<std::string> out;
        for (const auto& e : events("scene")) out.push_back(e["name"].get<std::string>());
        return out;
    }
};

}  // namespace

TEST_F(SceneManagerTest, ReplacementLandsAfterTheNextFramesUpdates) {
    LoggedScene* a = make("A");
    scenes().runWithScene(a);
    frames(1);
    ASSERT_EQ(scenes().getRunningScene(), a);
    // Drops what A logged on entering, so the later comparison covers the switch alone.
    take();

    LoggedScene* b = make("B");
    std::vector<Scene*> seenDuringUpdate;
    int probe = 0;
    // Updates run before the switch within a frame, so this one must still see A in the very frame
    // that ends with B running.
    scheduler().scheduleUpdate(&probe, 0, false,
                               [&](float) { seenDuringUpdate.push_back(scenes().getRunningScene()); });
    scenes().replaceScene(b);
    EXPECT_EQ(scenes().getRunningScene(), a) << "nothing changes inside the call";
    EXPECT_EQ(scenes().getNextScene(), b);
    frames(1);
    EXPECT_EQ(seenDuringUpdate, (std::vector<Scene*>{a}));
    EXPECT_EQ(scenes().getRunningScene(), b);
    EXPECT_EQ(take(), (std::vector<std::string>{"exit A", "enter B", "done B", "destroyed A"}))
        << "the old scene exits before the new one enters and dies with the frame";
    scheduler().unscheduleUpdate(&probe);
}

TEST_F(SceneManagerTest, ReplacementFromACallbackLandsAtTheEndOfThatFrame) {
    LoggedScene* a = make("A");
    scenes().runWithScene(a);
    frames(1);
    Node* n = addNode(a);
    Scene* b = nullptr;
    // Half a second is 30 frames. Scheduled after frame 1, the callback runs in frame 31, and the
    // switch it asks for lands in that same frame; after 29 more frames A is still running.
    n->scheduleOnce(
        [&](float) {
            b = make("B");
            scenes().replaceScene(b);
        },
        0.5f, "leave");
    frames(29);
    EXPECT_EQ(scenes().getRunningScene(), a);
    frames(1);
    EXPECT_EQ(scenes().getRunningScene(), b);
    auto changes = events("scene");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1]["frame"], 31);
}

TEST_F(SceneManagerTest, OldScenesWorkStopsWithTheReplacement) {
    LoggedScene* a = make("A");
    scenes().runWithScene(a);
    frames(1);
    int ticks = 0;
    Node* n = addNode(a);
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    core_test::Probe* p = core_test::Probe::create(10);
    // The record is held separately because it is read after the old scene, its node and the
    // action are gone.
    auto rec = p->record();
    n->runAction(p);
    frames(2);
    scenes().replaceScene(make("B"));
    frames(3);
    // Two frames before the request plus the frame of the switch make 3; the last two frames add
    // nothing.
    EXPECT_EQ(ticks, 3) << "runs in the frame of the switch, not after";
    EXPECT_EQ(rec->steps, 3);
    // The action is dropped with its node and is not told to stop.
    EXPECT_EQ(rec->stops, 0);
}

TEST_F(SceneManagerTest, ReplaceHookSeesTheRunningAndTheNextScene) {
    std::vector<std::pair<Scene*, Scene*>> calls;
    // The hook runs inside replaceScene, before the switch lands, so no frame is needed between
    // the request and the check.
    scenes().setReplaceHook([&](Scene* running, Scene* next) { calls.emplace_back(running, next); });
    Scene* a = make("A");
    scenes().runWithScene(a);
    frames(1);
    EXPECT_TRUE(calls.empty()) << "the first scene is pushed, not a replacement";
    Scene* b = make("B");
    scenes().replaceScene(b);
    ASSERT_EQ(calls.size(), 1u) << "called by the replacement itself";
    EXPECT_EQ(calls[0], std::make_pair(a, b));
}

TEST_F(SceneManagerTest, TraceNamesTheNewScenesGameLayer) {
    Scene* bare = Scene::create();
    scenes().runWithScene(bare);
    frames(1);
    Scene* withLayer = Scene::create();
    // Added first but drawn second, because the plain layer below has order -5. A name picked from
    // the drawing order would come out as the plain layer's.
    withLayer->addChild(engine::createAndInit<CoreTestOpeningLayer>());
    withLayer->addChild(engine::Layer::create(), -5);  // drawn first, added later: not the game layer
    scenes().replaceScene(withLayer);
    frames(1);
    scenes().replaceScene(CoreTestFade::create(1.0f, make("B")));
    frames(1);
    // A scene without a layer goes by its own class, and so does the transition, although it wraps
    // another scene.
    EXPECT_EQ(sceneNames(), (std::vector<std::string>{"Scene", "CoreTestOpeningLayer", "CoreTestFade"}));
}

namespace {

class TransitionTest : public SceneManagerTest {
public:
    TransitionTest() {
        // Leaves each test with out running and in prepared but not entered, which is the state a
        // transition has to be created in.
        out = make("out");
        scenes().runWithScene(out);
        frames(1);
        in = make("in");
        // Tests ask this scene whether it is running after the transition that held it has been
        // destroyed, so the fixture needs a reference of its own.
        keepIn = in;
        in->addChild(engine::createAndInit<CoreTestNextLayer>());
        take();
        // Input events so far are counted and skipped later, so inputSwitches reports just the
        // switches a test causes.
        events0 = events("input").size();
    }
    // Listeners on both scenes, logging what they hear.
    void listenOn(Scene* s, const std::string& name) {
        Node* n = addNode(s);
        auto* l = engine::TouchListener::create();
        l->onTouchBegan = [this, name](engine::Touch*, engine::Event*) {
            log.push_back("touch " + name);
            return false;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    }
    // Sends the Began phase alone, which is all the listeners log; they return false and so do not
    // claim the touch.
    void tap() { dispatcher().dispatchTouch(engine::TouchPhase::Began, 1, {10, 10}); }
    std::vector<bool> inputSwitches() {
        std::vector<bool> out_;
        auto all = events("input");
        for (std::size_t i = events0; i < all.size(); ++i) out_.push_back(all[i]["enabled"].get<bool>());
        return out_;
    }

    LoggedScene* out = nullptr;
    LoggedScene* in = nullptr;
    engine::RefPtr<Scene> keepIn;  // checked after its transition is gone
    std::size_t events0 = 0;
};

}  // namespace

TEST_F(TransitionTest, EntersTheIncomingSceneAtOnceHiddenAndHandsOverAfterItsFinish) {
    listenOn(out, "out");
    listenOn(in, "in");
    std::vector<std::pair<Scene*, Scene*>> hooks;
    scenes().setReplaceHook([&](Scene* running, Scene* next) { hooks.emplace_back(running, next); });

    CoreTestFade* fade = CoreTestFade::create(1.0f, in);
    ASSERT_EQ(fade->getOutScene(), out);
    ASSERT_EQ(fade->getInScene(), in);
    EXPECT_TRUE(take().empty()) << "making the transition enters nothing";
    // Counted from here, the fade enters at +1, swaps at +31, finishes at +61 and hands over at
    // +62.
    const std::uint64_t start = eng().frame();
    scenes().replaceScene(fade);
    frames(1);

    EXPECT_EQ(scenes().getRunningScene(), fade);
    // No exit for out and no done for in: both scenes are entered while the transition runs, and
    // in completes its entry at the hand-over.
    EXPECT_EQ(take(), (std::vector<std::string>{"enter in"})) << "the outgoing scene stays entered";
    EXPECT_TRUE(in->isRunning());
    EXPECT_FALSE(in->isVisible());
    EXPECT_FALSE(dispatcher().isEnabled());
    tap();
    EXPECT_TRUE(take().empty()) << "input is off while the transition runs";

    // The fade entered at the end of its first frame, so its timers are first stepped in the next
    // one and half a second takes 30 frames from there.
    frames(30);  // the swap at half the duration
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());

    frames(30);  // the finish, at the full duration
    EXPECT_EQ(eng().frame(), start + 61);
    EXPECT_EQ(scenes().getRunningScene(), fade) << "the hand-over comes one frame after the finish";
    EXPECT_FALSE(dispatcher().isEnabled());
    tap();
    EXPECT_TRUE(take().empty());

    frames(1);
    EXPECT_EQ(scenes().getRunningScene(), in);
    ASSERT_EQ(hooks.size(), 2u);
    // The first pair was out to fade. This second one shows that the finish goes through an
    // ordinary replacement, so the game's hook sees the hand-over too.
    EXPECT_EQ(hooks[1], std::make_pair(static_cast<Scene*>(fade), static_cast<Scene*>(in)))
        << "through the scene manager";
    // There is no second enter for in, since it has been running since the transition began.
    EXPECT_EQ(take(), (std::vector<std::string>{"exit out", "done in", "destroyed out"}))
        << "entered once; the outgoing scene exits with the transition";
    EXPECT_TRUE(dispatcher().isEnabled());
    EXPECT_EQ(inputSwitches(), (std::vector<bool>{false, true}));
    EXPECT_EQ(sceneNames().back(), "CoreTestNextLayer");
    // Input is back, and the listener on the outgoing scene stays silent because that scene is
    // gone.
    tap();
    EXPECT_EQ(take(), (std::vector<std::string>{"touch in"}));
}

// Replaced before its finish by some other scene, the transition still
// hands over cleanly: the newcomer enters, the abandoned incoming scene exits.
TEST_F(TransitionTest, AnotherSceneCanCutATransitionShort) {
    scenes().replaceScene(CoreTestFade::create(1.0f, in));
    // Ten frames stop well before the swap, so in is entered but still hidden when the newcomer
    // arrives.
    frames(10);
    take();
    LoggedScene* other = make("other");
    scenes().replaceScene(other);
    frames(1);
    EXPECT_EQ(scenes().getRunningScene(), other);
    std::vector<std::string> got = take();
    // Checks membership alone, which leaves the order of the exits and the entry open.
    auto has = [&](const std::string& s) { return std::find(got.begin(), got.end(), s) != got.end(); };
    EXPECT_TRUE(has("enter other"));
    EXPECT_TRUE(has("exit out"));
    EXPECT_TRUE(has("exit in"));
    EXPECT_TRUE(other->isRunning());
    EXPECT_FALSE(in->isRunning());
    EXPECT_TRUE(dispatcher().isEnabled());
    // Well past the 60 frames the finish would have needed, so a timer that outlived its
    // transition would have replaced other by now.
    frames(100);
    EXPECT_EQ(scenes().getRunningScene(), other) << "the dead transition's finish does not fire";
}

TEST_F(TransitionTest, ATransitionCutShortByAnotherTransition) {
    // Needed for the isRunning check at the end, when the transitions have let go of this scene.
    engine::RefPtr<Scene> keepOut(out);
    scenes().replaceScene(CoreTestFade::create(1.0f, in));
    frames(10);
    LoggedScene* third = make("third");
    // The running scene is now the first fade, so a transition becomes the outgoing scene of
    // another, with in and out both still entered beneath it.
    scenes().replaceScene(CoreTestFade::create(0.5f, third));
    frames(1);
    EXPECT_TRUE(third->isRunning()) << "the second transition entered its incoming scene";
    // The second fade needs one frame to enter, 30 to finish and one to hand over: 32 in all,
    // within the 41 run here.
    frames(40);
    EXPECT_EQ(scenes().getRunningScene(), third);
    // Ending the outer transition has to reach through the inner one and exit both of its scenes.
    EXPECT_FALSE(in->isRunning());
    EXPECT_FALSE(out->isRunning());
    EXPECT_TRUE(dispatcher().isEnabled());
}

TEST_F(TransitionTest, ATransitionMayFollowATransition) {
    scenes().replaceScene(CoreTestFade::create(1.0f, in));
    // The hand-over takes 62 frames, so by 70 the first transition is over and in is an ordinary
    // running scene.
    frames(70);
    ASSERT_EQ(scenes().getRunningScene(), in);
    LoggedScene* third = make("third");
    scenes().replaceScene(CoreTestFade::create(0.5f, third));
    frames(1);
    EXPECT_TRUE(third->isRunning());
    frames(40);
    EXPECT_EQ(scenes().getRunningScene(), third);
    // This time in was the outgoing scene, so it has to exit like any other after having arrived
    // by a transition.
    EXPECT_FALSE(in->isRunning());
    EXPECT_TRUE(dispatcher().isEnabled());
}
