/*
 * Checks the random player first as a generator and then through the driver. The generator tests
 * pull events straight from a Monkey, measure them with framesOf, turn them into script text with
 * joined and parse that text again. The later tests launch a Driver with a Probe attached after
 * launch, so that delivered input can be compared. Whole runs go through monkeyRun, one child
 * process each, and are judged by comparing their trace files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/Monkey.h"
#include "SimTestSupport.h"

namespace {

using sim::CommandKind;
using sim_test::TempDir;

// Counts frames at 60 a second, rounded to the nearest. A gesture with a duration takes at least
// one frame: a drag of 0.5 s gives 30, while one of 0.005 s rounds to 0 and is raised to 1. Kinds
// not listed, such as Down or KeyBack, take no time themselves.
long framesOf(const sim::Command& c) {
    auto frames = [](double s) { return std::lround(s * 60); };
    switch (c.kind) {
    case CommandKind::Wait: return frames(c.numbers[0]);
    case CommandKind::Tap: return 1;
    case CommandKind::Drag: return std::max(1L, frames(c.numbers[4]));
    case CommandKind::Rub: return std::max(1L, frames(c.numbers[3]));
    case CommandKind::Hold: return std::max(1L, frames(c.numbers[2]));
    default: return 0;
    }
}

// Both upper bounds are exclusive: x = 767.9 is on the screen, x = 768 is not.
bool onScreen(double x, double y) { return x >= 0 && x < 768 && y >= 0 && y < 1024; }

std::string joined(const std::vector<sim::Command>& commands) {
    std::string out;
    for (const auto& c : commands) out += sim::formatCommand(c) + "\n";
    return out;
}

class MonkeySeeds : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MonkeySeeds, PlaysShortValidEventsOverTheWholeScreen) {
    sim::Monkey monkey(GetParam());
    std::set<CommandKind> kinds;
    // The bounds start inverted, so the first touch replaces all four.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 5000; ++i) {
        std::vector<sim::Command> event = monkey.next();
        // Stops the test here if the event is too short, since front, back and event[1] are read
        // below.
        ASSERT_GE(event.size(), 2u);
        long frames = 0;
        for (const auto& c : event) frames += framesOf(c);
        EXPECT_LE(frames, std::lround(sim::Monkey::kLongestEventSeconds * 60)) << joined(event);
        EXPECT_EQ(event.back().kind, CommandKind::Wait) << joined(event);

        const sim::Command& g = event.front();
        kinds.insert(g.kind);
        // With the closing wait checked above, the four are background, wait, foreground, wait.
        if (g.kind == CommandKind::Background) {
            ASSERT_EQ(event.size(), 4u) << joined(event);
            EXPECT_EQ(event[1].kind, CommandKind::Wait);
            EXPECT_EQ(event[2].kind, CommandKind::Foreground) << "every background is paired";
        } else if (g.kind == CommandKind::Down) {
            // Down, wait, move, wait, cancel: the touch it starts, it ends.
            ASSERT_EQ(event.size(), 6u) << joined(event);
            // The sixth command is the closing wait that ends every event.
            EXPECT_EQ(event[2].kind, CommandKind::Move) << joined(event);
            EXPECT_TRUE(onScreen(event[2].numbers[0], event[2].numbers[1])) << joined(event);
            EXPECT_EQ(event[4].kind, CommandKind::Cancel) << joined(event);
        } else {
            EXPECT_EQ(event.size(), 2u) << joined(event);
        }
        if (g.kind == CommandKind::Tap || g.kind == CommandKind::Drag || g.kind == CommandKind::Rub ||
            g.kind == CommandKind::Hold || g.kind == CommandKind::Down) {
            EXPECT_TRUE(onScreen(g.numbers[0], g.numbers[1])) << joined(event);
            minX = std::min(minX, g.numbers[0]);
            maxX = std::max(maxX, g.numbers[0]);
            minY = std::min(minY, g.numbers[1]);
            maxY = std::max(maxY, g.numbers[1]);
        }
        if (g.kind == CommandKind::Drag) {
            EXPECT_TRUE(onScreen(g.numbers[2], g.numbers[3])) << joined(event);
        }
        // What the monkey plays must be a script that replays it.
        auto parsed = sim::parseScript(joined(event));
        // Each event is parsed alone, so a move or cancel that relied on a touch from an earlier
        // event would be refused here.
        ASSERT_TRUE(parsed.ok()) << joined(event) << parsed.errors[0].describe();
    }
    // Equality works both ways: a kind that never came up in 5000 events fails, and so does an
    // unexpected one.
    EXPECT_EQ(kinds, (std::set<CommandKind>{CommandKind::Tap, CommandKind::Drag, CommandKind::Rub, CommandKind::Hold,
                                            CommandKind::Down, CommandKind::KeyBack, CommandKind::Background}));
    // It reaches every corner, not a band of the screen.
    EXPECT_LT(minX, 20);
    EXPECT_GT(maxX, 748);
    EXPECT_LT(minY, 20);
    EXPECT_GT(maxY, 1004);
}

// Includes 0 and 4294967295, the two ends of the 32-bit seed range.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeeds, testing::Values(0u, 1u, 7u, 4294967295u));

TEST(Monkey, TheSeedAloneDecidesTheEvents) {
    // Each call builds a new Monkey, so nothing but the seed carries over between the compared
    // texts.
    auto play = [](std::uint32_t seed) {
        sim::Monkey m(seed);
        std::string out;
        for (int i = 0; i < 200; ++i) out += joined(m.next());
        return out;
    };
    EXPECT_EQ(play(5), play(5));
    EXPECT_NE(play(5), play(6));
}

// The script leaves its touch down for 0.1 s, which is 6 frames. The probe must therefore see that
// touch end at frame 6, where it began, ahead of any input from the monkey.
TEST(Monkey, LiftsAFingerTheScriptLeftDownBeforeItPlays) {
    TempDir dir;
    sim_test::Probe probe;
    std::ostringstream messages;
    sim::DriverOptions o;
    o.assetsDir = sim_test::sourcePath("assets");
    o.dataDir = dir / "data";
    sim::Driver d(o, messages);
    ASSERT_EQ(d.launch(), sim::kExitOk);
    probe.attach(d.engine());
    ASSERT_EQ(d.play(sim::parseScript("down 10 10\nwait 0.1").commands), sim::kExitOk);
    ASSERT_EQ(d.playMonkey(1), sim::kExitOk);
    ASSERT_GE(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0], "began 0 10.00 10.00");
    EXPECT_EQ(probe.seen[1], "ended 6 10.00 10.00");
}

// A whole run in a fresh process, as the binary would make it, with the probe
// writing every delivered input into the trace so the trace shows the play.
int monkeyRun(const TempDir& dir, const std::string& name, std::uint32_t seed, long events,
              const std::string& replayScript = "") {
    return sim_test::runInChild([&]() {
        std::ostringstream messages;
        sim_test::Probe probe;
        probe.toTrace = true;
        sim::DriverOptions o;
        o.assetsDir = sim_test::sourcePath("assets");
        // Data folder, trace and script are all named after the run, so runs sharing one TempDir
        // do not read each other's saved state.
        o.dataDir = dir / (name + "-data");
        o.tracePath = dir / (name + ".jsonl");
        o.seed = seed;
        sim::Driver d(o, messages);
        if (int s = d.launch()) return s;
        probe.attach(d.engine());
        // Given a replay script, the run plays it and ignores events; otherwise the monkey plays
        // and writes its events to NAME.script.
        if (!replayScript.empty()) {
            auto parsed = sim::parseScript(sim_test::readFile(replayScript));
            if (!parsed.ok()) return 10;
            return d.play(parsed.commands);
        }
        std::ofstream replay(dir / (name + ".script"));
        return d.playMonkey(events, &replay);
    });
}

TEST(MonkeyRun, ThousandsOfEventsEndCleanlyAndTheSameSeedGivesTheSameTrace) {
    TempDir dir;
    constexpr long kEvents = 3000;
    ASSERT_EQ(monkeyRun(dir, "a", 7, kEvents), 0);
    ASSERT_EQ(monkeyRun(dir, "b", 7, kEvents), 0);
    ASSERT_EQ(monkeyRun(dir, "c", 8, kEvents), 0);
    const std::string a = sim_test::readFile(dir / "a.jsonl");
    EXPECT_GT(sim_test::lines(a).size(), static_cast<std::size_t>(kEvents)) << "the probe saw the play";
    EXPECT_TRUE(a == sim_test::readFile(dir / "b.jsonl")) << "same seed, different traces";
    EXPECT_FALSE(a == sim_test::readFile(dir / "c.jsonl")) << "the seed changed nothing";

    // The monkey's written events replay as a script to the same trace.
    ASSERT_EQ(monkeyRun(dir, "replay", 7, 0, dir / "a.script"), 0);
    // The replay keeps seed 7, so what differs from run a is where the input comes from.
    EXPECT_TRUE(a == sim_test::readFile(dir / "replay.jsonl")) << "the replay played differently";
}

}  // namespace
