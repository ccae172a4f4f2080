// Sequences, spawns and repeats: which inner actions they start, update and
// stop, and when; very long repeats; creation checks.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions_TestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/PointArray.h"

namespace {

using namespace engine;
using actions_test::ActionTest;
using actions_test::Counter;
using actions_test::Recorder;
using Lines = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;

TEST_F(ActionTest, SequencePassesInstantAndZeroSecondActionsInOneFrame) {
    makeNode()->runAction(Sequence::create(Recorder::create(journal_, "A", 2 * kFrame),
                                           CallFunc::create([this] { journal_.add("call", "runs"); }),
                                           Recorder::create(journal_, "Z", 0),
                                           Recorder::create(journal_, "B", kFrame)));
    stepFrames(4);
    EXPECT_EQ(journal_.lines(), (Lines{
                                    "f1 A start", "f1 A update 0.50",
                                    "f2 A update 1.00", "f2 A stop",
                                    "f2 call runs",
                                    "f2 Z start", "f2 Z update 1.00", "f2 Z stop",
                                    "f2 B start", "f2 B update 0.00",
                                    "f3 B update 1.00", "f3 B stop",  // the last one: by the sequence's own stop
                                }));
}

TEST_F(ActionTest, SequenceTakenOffItsNodeStopsNothing) {
    Node* node = makeNode();
    node->runAction(Sequence::create(Recorder::create(journal_, "A", 1), Recorder::create(journal_, "B", 1)));
    stepFrames(10);
    node->stopAllActions();
    stepFrames(100);
    EXPECT_EQ(journal_.frames("A", "stop"), std::vector<std::uint64_t>{});
    EXPECT_EQ(journal_.frames("B", "start"), std::vector<std::uint64_t>{});
    EXPECT_EQ(journal_.frames("A", "update").back(), 10u);
}

// An endless repeat restarts its sequence without stop: the last action is never stopped,
// the ones before it are stopped as the sequence passes them.
TEST_F(ActionTest, SequenceInRepeatForeverNeverStopsItsLastAction) {
    makeNode()->runAction(
        RepeatForever::create(Sequence::create(Recorder::create(journal_, "A", 2 * kFrame),
                                               Recorder::create(journal_, "B", 2 * kFrame))));
    stepFrames(12);
    EXPECT_EQ(journal_.frames("A", "start"), (std::vector<std::uint64_t>{1, 4, 8, 12}));
    EXPECT_EQ(journal_.frames("A", "stop"), (std::vector<std::uint64_t>{2, 6, 10}));
    EXPECT_EQ(journal_.frames("B", "start"), (std::vector<std::uint64_t>{2, 6, 10}));
    EXPECT_EQ(journal_.frames("B", "end"), (std::vector<std::uint64_t>{4, 8, 12}));
    EXPECT_TRUE(journal_.frames("B", "stop").empty());
}

TEST_F(ActionTest, SpawnStopsEachActionAtItsOwnEnd) {
    makeNode()->runAction(Spawn::create(Recorder::create(journal_, "short", kFrame),
                                        Recorder::create(journal_, "long", 3 * kFrame),
                                        Recorder::create(journal_, "zero", 0)));
    stepFrames(4);
    EXPECT_EQ(journal_.lines(), (Lines{
                                    "f0 short start", "f0 long start", "f0 zero start",
                                    "f1 short update 1.00", "f1 short stop",
                                    "f1 long update 0.33",
                                    "f1 zero update 1.00", "f1 zero stop",
                                    "f2 long update 0.67",
                                    "f3 long update 1.00", "f3 long stop",
                                }));
}

// Stopped before its end (its holder stops it), a spawn stops only the actions still running.
TEST_F(ActionTest, SpawnStoppedEarlyStopsWhatStillRuns) {
    Node* node = makeNode();
    RefPtr<Spawn> spawn = Spawn::create(Recorder::create(journal_, "short", 0.25f), Recorder::create(journal_, "long", 1));
    spawn->startWithTarget(node);
    spawn->update(0.5);
    spawn->stop();
    EXPECT_EQ(journal_.frames("short", "stop").size(), 1u);
    EXPECT_EQ(journal_.frames("long", "stop").size(), 1u);
    EXPECT_EQ(journal_.lines().back(), "f0 long stop");
}

// Repeat's own stop stops the inner action only while it runs.
TEST_F(ActionTest, RepeatStopsItsInnerActionOncePerPass) {
    struct Row {
        const char* name;
        double stopAt;    // progress at which the repeat is stopped
        int innerStops;   // stop calls the inner action gets in all
    };
    const Row rows[] = {{"midway", 0.5, 2}, {"at its end", 1.0, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto counts = std::make_shared<Counter::Counts>();
        RefPtr<Repeat> repeat = Repeat::create(Counter::create(counts, 1), 3);
        repeat->startWithTarget(makeNode());
        repeat->update(row.stopAt);
        repeat->stop();
        EXPECT_EQ(counts->stops, row.innerStops);
        EXPECT_EQ(counts->starts, row.innerStops);
    }
}

// 2147483647 passes of 1.2 s inside a sequence, stepped frame by frame: every pass ends on its
// frame, and nothing drifts.
TEST_F(ActionTest, LongestRepeatInsideASequenceStepsPassAfterPass) {
    auto inner = Sequence::create(Recorder::create(journal_, "A", 0.6f), Recorder::create(journal_, "B", 0.6f));
    auto* repeat = Repeat::create(inner, INT_MAX);
    ASSERT_NE(repeat, nullptr);
    makeNode()->runAction(Sequence::create(DelayTime::create(0), repeat));
    const int passes = 12;
    stepFrames(72 * passes);
    std::vector<std::uint64_t> aStarts, bStops;
    for (int k = 0; k <= passes; ++k) aStarts.push_back(k == 0 ? 1u : static_cast<std::uint64_t>(72 * k));
    for (int k = 1; k <= passes; ++k) bStops.push_back(static_cast<std::uint64_t>(72 * k));
    EXPECT_EQ(journal_.frames("A", "start"), aStarts);
    EXPECT_EQ(journal_.frames("B", "stop"), bStops);
    EXPECT_EQ(repeat->getCompletedPasses(), passes);
    for (const auto& e : journal_.entries()) {
        if (e.what == "update") {
            ASSERT_TRUE(e.t >= 0 && e.t <= 1) << e.who << " at frame " << e.frame;
        }
    }
}

// Far into the same repeat, a pass splits as exactly as the first one: passes are counted, and
// the time within a pass is not a float fraction of the whole. What follows starts when the
// last pass ends, to the second.
TEST_F(ActionTest, LongestRepeatSplitsPassesExactlyFarIntoIt) {
    auto counts = std::make_shared<Counter::Counts>();
    auto after = std::make_shared<Counter::Counts>();
    auto* repeat = Repeat::create(Counter::create(counts, 1.2f), INT_MAX);
    RefPtr<Sequence> seq = Sequence::create(repeat, Counter::create(after, 10));
    ASSERT_NE(seq, nullptr);
    seq->startWithTarget(makeNode());
    const double pass = static_cast<double>(1.2f);
    const double total = seq->getExactDuration();
    for (std::int64_t k : {std::int64_t{0}, std::int64_t{1}, std::int64_t{1000}, std::int64_t{3000000},
                           std::int64_t{1000000000}, std::int64_t{INT_MAX} - 1}) {
        SCOPED_TRACE(k);
        seq->update((static_cast<double>(k) + 0.25) * pass / total);
        EXPECT_EQ(repeat->getCompletedPasses(), k);
        EXPECT_NEAR(counts->lastT, 0.25, 1e-5);
    }
    EXPECT_EQ(after->starts, 0);
    seq->update((static_cast<double>(INT_MAX) * pass + 5) / total);
    EXPECT_EQ(repeat->getCompletedPasses(), INT_MAX);
    EXPECT_NEAR(after->lastT, 0.5, 1e-5);
    EXPECT_FALSE(counts->badT);
    EXPECT_EQ(counts->starts, counts->stops) << "every started pass is stopped once";
}

// Passes of 0 s all run in the first frame; so many that they would hang are cut short with a log line.
TEST_F(ActionTest, RepeatOfZeroSecondPassesNeverHangs) {
    int calls = 0;
    makeNode()->runAction(Repeat::create(CallFunc::create([&calls] { ++calls; }), 5));
    int logLines = 0;
    int sink = engine().trace().addSink([&logLines](const TraceFields& e) {
        if (e.value("event", "") == "log" && e.value("tag", "") == "actions") ++logLines;
    });
    auto counts = std::make_shared<Counter::Counts>();
    Node* other = makeNode();
    other->runAction(Repeat::create(Counter::create(counts, 0), INT_MAX));
    engine().step();
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_LE(counts->stops, kMaxPassesPerFrame + 1);
    EXPECT_EQ(counts->starts, counts->stops);
    EXPECT_EQ(logLines, 1);
    engine().trace().removeSink(sink);
}

TEST_F(ActionTest, RepeatZeroTimesDoesNothing) {
    Node* node = makeNode();
    node->runAction(Repeat::create(Recorder::create(journal_, "A", 1), 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    engine().step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(journal_.entries().empty());
}

// Every create refuses what it cannot run, giving null.
TEST_F(ActionTest, CreateRefusesBadArguments) {
    FiniteAction* none = nullptr;
    auto* forever = RepeatForever::create(DelayTime::create(1));
    PointArray* empty = PointArray::create(4);
    struct Row {
        const char* name;
        Action* made;
    };
    const Row rows[] = {
        {"sequence with a null action", Sequence::create(DelayTime::create(1), none)},
        {"sequence with an endless action", Sequence::create(DelayTime::create(1), forever)},
        {"empty sequence", Sequence::create(std::vector<FiniteAction*>{})},
        {"spawn with a null action", Spawn::create(none, DelayTime::create(1))},
        {"spawn with an endless action", Spawn::create(forever)},
        {"repeat of null", Repeat::create(none, 3)},
        {"repeat negative times", Repeat::create(DelayTime::create(1), -1)},
        {"repeat forever of null", RepeatForever::create(none)},
        {"ease of null", EaseBackOut::create(none)},
        {"ease rate 0", EaseIn::create(DelayTime::create(1), 0)},
        {"ease rate NaN", EaseOut::create(DelayTime::create(1), std::nanf(""))},
        {"animate of null", Animate::create(nullptr)},
        {"animate without frames", Animate::create(Animation::create())},
        {"spline of null", CardinalSplineTo::create(1, nullptr, 0)},
        {"spline without points", CardinalSplineBy::create(1, empty, 0)},
        {"call of an empty function", CallFunc::create(std::function<void()>{})},
        {"move by NaN", MoveBy::create(1, {std::nanf(""), 0})},
        {"jump with negative hops", JumpBy::create(1, {0, 0}, 10, -1)},
    };
    for (const Row& row : rows) EXPECT_EQ(row.made, nullptr) << row.name;
}

// A literal nullptr ends a list the old way; it is not a null action.
TEST_F(ActionTest, TrailingNullptrEndsAList) {
    auto* seq = Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.25f), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->size(), 2u);
    EXPECT_DOUBLE_EQ(seq->getExactDuration(), 0.75);
    auto* spawn = Spawn::create(DelayTime::create(0.5f), DelayTime::create(0.25f), nullptr);
    ASSERT_NE(spawn, nullptr);
    EXPECT_DOUBLE_EQ(spawn->getExactDuration(), 0.5);
}

// Reversed containers play their reversed actions in reverse order.
TEST_F(ActionTest, ReversedSequenceRetracesItsMoves) {
    Node* node = makeNode();
    RefPtr<Sequence> seq = Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 40}));
    node->runAction(Sequence::create(seq.get(), seq->reverse()));
    stepFrames(60);
    EXPECT_EQ(node->getPosition(), Vec2(100, 40));
    stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

}  // namespace
