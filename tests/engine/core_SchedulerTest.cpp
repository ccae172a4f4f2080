// The scheduler's time and order rules: when a callback first runs, how a
// pending key reacts to a second schedule, catch-up of short intervals, the
// order of one frame's work, and changes made while the frame walks.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core_TestSupport.h"

using core_test::CoreTest;
using core_test::Probe;
using engine::Node;
using engine::Scheduler;

namespace {

class SchedulerTest : public CoreTest {
protected:
    // Frames (since the test's start) on which a callback ran.
    std::vector<std::uint64_t> calls;
    // Two distinct addresses stand for two targets; the scheduler groups and pauses callbacks by
    // them.
    int targetA = 0, targetB = 0;  // addresses only

    engine::SchedulerFunc recorder() {
        // The frame number is read when the callback runs and is already that of the frame in
        // progress, so a call in the first frame records 1.
        return [this](float) { calls.push_back(eng().frame()); };
    }
};

// The repeat counts the calls after the first, so 2 gives three calls. A delay replaces the first
// interval instead of adding to it: interval 0.25 with delay 1 lands on 60, 75 and 90, not first
// on 75.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<std::uint64_t> frames;  // every call within 200 frames
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerLanding : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

}  // namespace

// A callback scheduled between frames is first stepped on the next frame; a
// delay or interval of d seconds lands on the first frame at or after d.
TEST_P(TimerLanding, CallsLandOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    frames(7);  // not from frame 0: the rule is relative to the call
    scheduler().schedule(recorder(), &targetA, c.interval, c.repeat, c.delay, false, "k");
    frames(200);
    std::vector<std::uint64_t> relative;
    // Calls hold absolute frames, so the 7 frames run beforehand are taken off; none was recorded
    // before them, which keeps the unsigned difference from wrapping.
    for (auto f : calls) relative.push_back(f - 7);
    EXPECT_EQ(relative, c.frames);
}

// The frames follow from 60 a second: 0.02 s is 1.2 frames and rounds up to 2, a third of a second
// is 20. Whole results such as 1/60 s also check that float rounding does not push a call one
// frame late.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerLanding,
    ::testing::Values(TimerCase{"OnceWithoutDelayRunsNextFrame", 0, 0, 0, {1}},
                      TimerCase{"OnceAfterOneFrame", 0, 0, 1.0f / 60, {1}},
                      TimerCase{"OnceBetweenFramesRoundsUp", 0, 0, 0.02f, {2}},
                      TimerCase{"OnceAfterHalfASecond", 0, 0, 0.5f, {30}},
                      TimerCase{"OnceAfterOneAndAHalfSeconds", 0, 0, 1.5f, {90}},
                      TimerCase{"OnceAfterTwoPointFiveSeconds", 0, 0, 2.5f, {150}},
                      TimerCase{"IntervalZeroIsOnceAFrame", 0, 2, 0, {1, 2, 3}},
                      TimerCase{"IntervalWithRepeat", 0.5f, 2, 0, {30, 60, 90}},
                      TimerCase{"IntervalAfterDelay", 0.25f, 2, 1.0f, {60, 75, 90}},
                      // After its delay a frame-rate timer still runs once a frame, not twice in the delay's frame.
                      TimerCase{"IntervalZeroAfterDelay", 0, 2, 0.5f, {30, 31, 32}},
                      TimerCase{"ThirdOfASecond", 1.0f / 3, 1, 0, {20, 40}}),
    core_test::ByName{});

// 40 ticks of 0.01 s take 0.4 s: 24 frames, catching up one or two a frame.
TEST_F(SchedulerTest, IntervalShorterThanAFrameFiresAsOftenAsFits) {
    scheduler().schedule(recorder(), &targetA, 0.01f, 39, 0, false, "tick");
    // 23 frames are about 0.383 s, which holds 38 intervals. The next frame reaches 0.4 s and has
    // to deliver both remaining calls, the last exactly on its boundary.
    frames(23);
    EXPECT_EQ(calls.size(), 38u);
    frames(1);
    EXPECT_EQ(calls.size(), 40u);
    EXPECT_EQ(calls.back(), 24u);
    frames(10);
    EXPECT_EQ(calls.size(), 40u) << "repeat 39 means 40 calls in all";
    for (std::uint64_t f = 1; f <= 24; ++f) {
        // A frame holds 1.67 intervals on average, so a fair catch-up gives one or two calls and
        // leaves no frame empty.
        auto n = std::count(calls.begin(), calls.end(), f);
        EXPECT_TRUE(n == 1 || n == 2) << "frame " << f << " had " << n;
    }
    // A timer that has used up its repeats removes itself, so its key counts as free again.
    EXPECT_FALSE(scheduler().isScheduled("tick", &targetA));
}

TEST_F(SchedulerTest, ForeverShortIntervalKeepsItsRate) {
    scheduler().schedule(recorder(), &targetA, 0.01f, Scheduler::kRepeatForever, 0, false, "tick");
    frames(600);  // 10 s
    // 10 s at 0.01 s is 1000 calls. Dropping the time left over at each frame would give about
    // 600; the tolerance of one allows for rounding at the last boundary.
    EXPECT_NEAR(static_cast<double>(calls.size()), 1000.0, 1.0);
}

// A second schedule of a pending one-shot keeps the first call's time and
// callback; a caller that stores its arguments sees the latest ones fire.
TEST_F(SchedulerTest, PendingOneShotKeepsItsTimeAndTheLatestStoredArgumentsFire) {
    std::string stored;
    std::vector<std::pair<std::uint64_t, std::string>> bursts;
    // Stores the argument before scheduling. When the key is already pending the new callback is
    // not used, but the first one reads the same variable and so picks up the latest value.
    auto request = [&](const std::string& what, float delay) {
        stored = what;
        scheduler().schedule([&](float) { bursts.emplace_back(eng().frame(), stored); }, &targetA, 0, 0, delay,
                             false, "burst");
    };
    request("first", 1.0f);
    frames(30);
    request("second", 0.2f);  // would land at 42 if it restarted
    frames(100);
    ASSERT_EQ(bursts.size(), 1u);
    // The first request's time stands, 60 frames from the start, while the text is that of the
    // second.
    EXPECT_EQ(bursts[0].first, 60u);
    EXPECT_EQ(bursts[0].second, "second");
}

TEST_F(SchedulerTest, RescheduledPendingIntervalKeepsElapsedTimeAndTakesTheNewInterval) {
    scheduler().schedule(recorder(), &targetA, 1.0f, Scheduler::kRepeatForever, 0, false, "beat");
    frames(10);
    // 10 of the old 60 frames have passed and still count, so with the new 30-frame interval the
    // first call is 20 frames away, at frame 30, and the next at 60.
    scheduler().schedule(recorder(), &targetA, 0.5f, Scheduler::kRepeatForever, 0, false, "beat");
    frames(60);
    // Restarted it would first run at 40; ignoring the new interval, at 60.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{30, 60}));
}

// Cancelling first makes the latest call decide, even when it is shorter.
TEST_F(SchedulerTest, UnscheduleThenScheduleLetsTheLatestCallWin) {
    // Without the unschedule the pending one-shot would keep its old time. The first call cancels
    // a key that is not there yet, which must do nothing.
    auto hold = [&](float seconds) {
        scheduler().unschedule("release", &targetA);
        scheduler().schedule(recorder(), &targetA, 0, 0, seconds, false, "release");
    };
    hold(2.0f);
    frames(30);
    // Replaces a call due at frame 120 with one at 30 + 30 = 60, and the old one must not show up
    // within the 200 frames that follow.
    hold(0.5f);
    frames(200);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{60}));

    calls.clear();
    frames(5);  // now frame 235
    hold(0.5f);
    frames(15);
    // The reverse case: the short hold would have fired at 265 but is cancelled at 250, and the
    // longer one then runs its full 120 frames.
    hold(2.0f);
    frames(200);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{235 + 15 + 120}));
}

// A node's key given as text, a literal or a constant, cancels that key: it
// is not taken for a member function's.
TEST_F(SchedulerTest, NodeUnscheduleByATextKeyCancelsIt) {
    Node* node = addNode(runNewScene());
    // A pointer constant and a literal have different types, pointer and array, so overload
    // resolution may treat them differently. That is why both forms are cancelled below.
    constexpr const char* kKey = "later";
    node->scheduleOnce(recorder(), 0.5f, kKey);
    node->scheduleOnce(recorder(), 0.5f, "literal");
    EXPECT_TRUE(node->isScheduled(kKey));
    EXPECT_TRUE(node->isScheduled("literal"));
    node->unschedule(kKey);
    node->unschedule("literal");
    EXPECT_FALSE(node->isScheduled(kKey));
    EXPECT_FALSE(node->isScheduled("literal"));
    // Twice the 30 frames of the delay, so a key that merely looked unscheduled would still have
    // fired.
    frames(60);
    EXPECT_TRUE(calls.empty());
}

// One frame: the action manager, then updates by priority (equal ones in the
// order scheduled), then timers by target in the order first scheduled.
TEST_F(SchedulerTest, OneFrameRunsActionsThenUpdatesByPriorityThenTimers) {
    Node* actor = addNode(runNewScene());  // actions run on nodes of the running scene
    calls.clear();
    std::vector<std::string> order;
    // Long enough to be still running in the single frame the test looks at.
    Probe* probe = Probe::create(10);
    probe->onStep = [&](Probe&) { order.push_back("action"); };
    actor->runAction(probe);

    int u1 = 0, u2 = 0, u3 = 0, u4 = 0;
    auto mark = [&](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    // The calls are made out of the expected order on purpose: timers before updates, B before A,
    // priority 5 before -3. Running things simply in the order scheduled would fail.
    scheduler().schedule(mark("timer B"), &targetB, 0, false, "t");
    scheduler().schedule(mark("timer A"), &targetA, 0, false, "t");
    scheduler().scheduleUpdate(&u1, 5, false, mark("update 5"));
    scheduler().scheduleUpdate(&u2, 0, false, mark("update 0 first"));
    scheduler().scheduleUpdate(&u3, -3, false, mark("update -3"));
    scheduler().scheduleUpdate(&u4, 0, false, mark("update 0 second"));

    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update -3", "update 0 first", "update 0 second",
                                               "update 5", "timer B", "timer A"}));
}

namespace {

// A change made by a callback while the frame walks. Everything is scheduled
// between frames; the log holds "name@frame" for every call over three frames.
struct WalkCase {
    const char* name;
    // The callbacks run after setup has returned, so they refer to the scheduler and to a log that
    // both live on in the test body, and copy the target pointers.
    std::function<void(Scheduler& s, std::vector<std::string>& log, int* a, int* b)> setup;
    std::vector<std::string> expected;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ChangesDuringTheWalk : public SchedulerTest, public ::testing::WithParamInterface<WalkCase> {};

// The name is copied into the callback and the log is held by reference. The frame comes from the
// current engine because the cases are built outside the fixture.
engine::SchedulerFunc logAs(std::vector<std::string>& log, std::string name) {
    return [&log, name](float) { log.push_back(name + "@" + std::to_string(engine::Engine::current().frame())); };
}

}  // namespace

TEST_P(ChangesDuringTheWalk, TakeEffectAsTheRulesSay) {
    std::vector<std::string> log;
    GetParam().setup(scheduler(), log, &targetA, &targetB);
    // The first frame makes the change; the other two show that whatever was cancelled stays away
    // and whatever was added keeps its schedule.
    frames(3);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, ChangesDuringTheWalk,
    ::testing::Values(
        WalkCase{"TimerUnschedulesItself",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int*) {
                     // This overload takes no repeat count and goes on until unscheduled, so a
                     // single entry over three frames proves the cancel worked.
                     s.schedule(
                         [&s, &log, a](float) {
                             log.push_back("a@" + std::to_string(engine::Engine::current().frame()));
                             s.unschedule("a", a);
                         },
                         a, 0, false, "a");
                 },
                 {"a@1"}},
        WalkCase{"CatchingUpTimerUnschedulesItself",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int*) {
                     // About 16 intervals of 0.001 s fit into one frame. The cancel in the first
                     // call must also end the catch-up, or the same frame would log more entries.
                     s.schedule(
                         [&s, &log, a](float) {
                             log.push_back("a@" + std::to_string(engine::Engine::current().frame()));
                             s.unschedule("a", a);
                         },
                         a, 0.001f, false, "a");
                 },
                 {"a@1"}},
        WalkCase{"TimerUnschedulesALaterTargetsTimer",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int* b) {
                     s.schedule(
                         [&s, &log, b](float) {
                             log.push_back("a@" + std::to_string(engine::Engine::current().frame()));
                             // Timers run by target in the order scheduled, so b is due later in
                             // this same frame and has to be skipped, not merely dropped from the
                             // next one.
                             s.unschedule("b", b);
                         },
                         a, 0, 0, 0, false, "a");
                     s.schedule(logAs(log, "b"), b, 0, false, "b");
                 },
                 {"a@1"}},
        WalkCase{"TimerUnschedulesAllOfALaterTarget",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int* b) {
                     s.schedule(
                         [&s, &log, b](float) {
                             log.push_back("a@" + std::to_string(engine::Engine::current().frame()));
                             s.unscheduleAllForTarget(b);
                         },
                         a, 0, 0, 0, false, "a");
                     s.schedule(logAs(log, "b1"), b, 0, false, "b1");
                     s.schedule(logAs(log, "b2"), b, 0, false, "b2");
                     // Scheduled last but run first, since updates come before timers. It
                     // therefore logs once before the timer cancels it along with b1 and b2.
                     s.scheduleUpdate(b, 0, false, logAs(log, "bu"));
                 },
                 {"bu@1", "a@1"}},
        WalkCase{"TimerUnschedulesTheOneBeforeIt",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int* b) {
                     s.schedule(logAs(log, "a"), a, 0, false, "a");
                     s.schedule(
                         [&s, &log, a](float) {
                             log.push_back("b@" + std::to_string(engine::Engine::current().frame()));
                             // The entry removed has already been passed in this walk: a keeps its
                             // call in frame 1 and has none in frame 2, and the walk must not lose
                             // its place.
                             s.unschedule("a", a);
                         },
                         b, 0, 0, 0, false, "b");
                 },
                 {"a@1", "b@1"}},
        WalkCase{"UpdateUnschedulesItselfAndALaterUpdate",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int* b) {
                     s.scheduleUpdate(a, 0, false, [&s, &log, a, b](float) {
                         log.push_back("ua@" + std::to_string(engine::Engine::current().frame()));
                         // The callback goes on reading its captures on the next line, so the
                         // function object has to survive its own cancellation until it returns.
                         s.unscheduleUpdate(a);
                         s.unscheduleUpdate(b);
                     });
                     // Priority 1 comes after 0, so b is cancelled before its first turn and logs
                     // nothing.
                     s.scheduleUpdate(b, 1, false, logAs(log, "ub"));
                 },
                 {"ua@1"}},
        WalkCase{"TimerSchedulesAnotherKeyThatWaitsForTheNextFrame",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int*) {
                     s.schedule(
                         [&s, &log, a](float) {
                             log.push_back("a@" + std::to_string(engine::Engine::current().frame()));
                             // With no delay the new key would be due at once, and it joins the
                             // very target being walked. It must still wait for frame 2.
                             s.schedule(logAs(log, "late"), a, 0, 0, 0, false, "late");
                         },
                         a, 0, 0, 0, false, "a");
                 },
                 {"a@1", "late@2"}},
        WalkCase{"UpdateSchedulesATimerThatWaitsForTheNextFrame",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int* b) {
                     s.scheduleUpdate(a, 0, false, [&s, &log, a, b](float) {
                         log.push_back("ua@" + std::to_string(engine::Engine::current().frame()));
                         s.unscheduleUpdate(a);
                         // Timers come after updates, so this one could still be reached in frame
                         // 1; a new timer is first stepped in the frame after it was scheduled.
                         s.schedule(logAs(log, "tb"), b, 0, 0, 0, false, "tb");
                     });
                 },
                 {"ua@1", "tb@2"}},
        WalkCase{"UpdateSchedulesAnUpdateThatWaitsForTheNextFrame",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int* b) {
                     s.scheduleUpdate(a, 0, false, [&s, &log, a, b](float) {
                         log.push_back("ua@" + std::to_string(engine::Engine::current().frame()));
                         s.unscheduleUpdate(a);
                         // A lower priority than the running one: it would run at once if inserted.
                         s.scheduleUpdate(b, 5, false, logAs(log, "ub"));
                     });
                 },
                 {"ua@1", "ub@2", "ub@3"}},
        // Its last call is no longer pending, so scheduling the key again makes a new one-shot.
        WalkCase{"OneShotSchedulesItsOwnKeyAgain",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int*) {
                     // The lambda is not mutable, so its counter lives behind a pointer. It goes
                     // from 1 to 0 on the first call, and a second run of this callback would
                     // schedule nothing more.
                     auto again = std::make_shared<int>(1);
                     s.schedule(
                         [&s, &log, a, again](float) {
                             log.push_back("a@" + std::to_string(engine::Engine::current().frame()));
                             if ((*again)-- > 0) s.schedule(logAs(log, "again"), a, 0, 0, 0, false, "a");
                         },
                         a, 0, 0, 0, false, "a");
                 },
                 {"a@1", "again@2"}},
        WalkCase{"TimerUnschedulesAllOfItsTargetAndSchedulesAfresh",
                 [](Scheduler& s, std::vector<std::string>& log, int* a, int*) {
                     s.schedule(
                         [&s, &log, a](float) {
                             log.push_back("a@" + std::to_string(engine::Engine::current().frame()));
                             // Cancels the timer now running as well, so the key scheduled next
                             // must become a fresh entry and not be lost with the old one. Its
                             // delay of one frame lands on frame 2.
                             s.unscheduleAllForTarget(a);
                             s.schedule(logAs(log, "fresh"), a, 0, 0, 1.0f / 60, false, "a");
                         },
                         a, 0, 0, 0, false, "a");
                 },
                 {"a@1", "fresh@2"}}),
    core_test::ByName{});

TEST_F(SchedulerTest, PausedTargetKeepsItsRemainingTime) {
    scheduler().schedule(recorder(), &targetA, 0, 0, 0.5f, false, "k");
    frames(10);
    // 10 of 30 frames have passed. The 30 paused frames do not count, so after the resume at frame
    // 40 the remaining 20 lead to 60.
    scheduler().pauseTarget(&targetA);
    frames(30);
    EXPECT_TRUE(calls.empty());
    scheduler().resumeTarget(&targetA);
    frames(30);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{60}));
}

TEST_F(SchedulerTest, PauseBeforeAnythingIsScheduledHoldsLaterCallbacks) {
    // The target has no callbacks yet, so the pause has to be remembered for the target itself and
    // not as a flag on existing entries.
    scheduler().pauseTarget(&targetA);
    // The false here asks for no pause of its own; it does not lift the one already on the target.
    scheduler().schedule(recorder(), &targetA, 0, false, "k");
    scheduler().scheduleUpdate(&targetA, 0, false, recorder());
    EXPECT_TRUE(scheduler().isTargetPaused(&targetA));
    frames(5);
    EXPECT_TRUE(calls.empty());
    scheduler().resumeTarget(&targetA);
    frames(1);
    // Two entries for frame 6, one from the update and one from the timer, both released by the
    // single resume.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{6, 6}));
}

TEST_F(SchedulerTest, ScheduledPausedWaitsForResume) {
    // The true starts the target paused. The call was due in frame 1, waits out the three paused
    // frames and comes once, in frame 4.
    scheduler().schedule(recorder(), &targetA, 0, 0, 0, true, "k");
    frames(3);
    EXPECT_TRUE(calls.empty());
    scheduler().resumeTarget(&targetA);
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{4}));
}

// Unscheduling a target's callbacks is not resuming it.
TEST_F(SchedulerTest, UnscheduleAllKeepsTheTargetPaused) {
    scheduler().schedule(recorder(), &targetA, 0, false, "k");
    scheduler().pauseTarget(&targetA);
    // Leaves the target without any callback, the point at which a scheduler that keeps the pause
    // with its entries would forget it.
    scheduler().unscheduleAllForTarget(&targetA);
    scheduler().schedule(recorder(), &targetA, 0, false, "k");
    frames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(scheduler().isTargetPaused(&targetA));
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunAtTheEndOfTheNextFrame) {
    std::vector<std::string> order;
    scheduler().schedule([&](float) { order.push_back("timer"); }, &targetA, 0, false, "k");
    // Joining before the frame ensures the function is queued by the time the frame starts. It
    // then runs inside frames, on the test's own thread, so the unguarded vector is not shared
    // between running threads.
    std::thread([&] { scheduler().runOnEngineThread([&] { order.push_back("queued"); }); }).join();
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "queued"}));
    frames(1);
    // The timer repeats and adds the third entry; a queued function that stayed in the list would
    // have added a fourth.
    EXPECT_EQ(order.size(), 3u) << "a queued function runs once";
}
