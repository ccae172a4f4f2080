#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "SimTestSupport.h"
#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/LevelReach.h"
#include "apps/surgery-sim/TouchTargets.h"

namespace {

using sim_test::TempDir;

struct Reached {
    long visits = 0;
    int best = 0;
    int of = 0;
    long completed = 0;
};

// The report's line for level n; visits 0 when it was not entered.
Reached reachedIn(const std::string& report, int n) {
    std::smatch m;
    const std::regex line("\nlevel " + std::to_string(n) +
                          " \\w+: (\\d+) visits?(, best (\\d+) of (\\d+) steps, all steps in \\d+)?, completed (\\d+)\n");
    if (!std::regex_search(report, m, line)) return {};
    return {std::stol(m[1]), m[3].matched ? std::stoi(m[3]) : 0, m[4].matched ? std::stoi(m[4]) : 0,
            std::stol(m[5])};
}

// A whole run in a fresh process (the game keeps globals): the script, then
// the monkey; the trace, the monkey's events and the reach report in dir.
int run(const TempDir& dir, const std::string& name, std::uint32_t seed, const std::string& script, long events,
        sim::MonkeyPlan plan) {
    return sim_test::runInChild([&]() {
        std::ostringstream messages;
        sim::DriverOptions o;
        o.assetsDir = sim_test::sourcePath("assets");
        o.dataDir = dir / (name + "-data");
        o.tracePath = dir / (name + ".jsonl");
        o.seed = seed;
        sim::Driver d(o, messages);
        if (int s = d.launch()) return s;
        if (!script.empty()) {
            auto parsed = sim::parseScript(sim_test::readFile(script));
            if (!parsed.ok()) return 10;
            if (int s = d.play(parsed.commands)) return s;
        }
        if (events > 0 || plan.level != 0) {
            std::ofstream replay(dir / (name + ".script"));
            if (int s = d.playMonkey(events, &replay, plan)) return s;
        }
        std::ofstream report(dir / (name + ".reach"));
        report << "\n";
        d.reach().write(report);
        return 0;
    });
}

TEST(AimedMonkey, TheSeedDecidesTheEventsAndTheyReplayAsAScript) {
    TempDir dir;
    const sim::MonkeyPlan plan{.aimed = true, .level = 6};
    ASSERT_EQ(run(dir, "a", 7, "", 300, plan), 0);
    ASSERT_EQ(run(dir, "b", 7, "", 300, plan), 0);
    ASSERT_EQ(run(dir, "c", 8, "", 300, plan), 0);
    const std::string a = sim_test::readFile(dir / "a.jsonl");
    EXPECT_TRUE(a == sim_test::readFile(dir / "b.jsonl")) << "same seed, different traces";
    EXPECT_FALSE(a == sim_test::readFile(dir / "c.jsonl")) << "the seed changed nothing";

    // What it wrote keeps the one-finger rules and replays to the same trace.
    auto parsed = sim::parseScript(sim_test::readFile(dir / "a.script"));
    ASSERT_TRUE(parsed.ok()) << parsed.errors[0].describe();
    ASSERT_EQ(run(dir, "replay", 7, dir / "a.script", 0, {}), 0);
    EXPECT_TRUE(a == sim_test::readFile(dir / "replay.jsonl")) << "the replay played differently";
    EXPECT_GE(reachedIn(sim_test::readFile(dir / "a.reach"), 6).visits, 1);
}

class WayIn : public testing::TestWithParam<int> {};

// Stand-ins too: the way reads the screens, not the level.
TEST_P(WayIn, LeadsFromLaunchIntoTheChosenLevel) {
    TempDir dir;
    ASSERT_EQ(run(dir, "way", 1, "", 0, {.aimed = true, .level = GetParam()}), 0);
    const std::string report = sim_test::readFile(dir / "way.reach");
    EXPECT_EQ(reachedIn(report, GetParam()).visits, 1) << report;
    for (int other = 1; other <= 10; ++other) {
        if (other == GetParam()) continue;
        EXPECT_EQ(reachedIn(report, other).visits, 0) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, WayIn, testing::Range(1, 11));

struct WholePlay {
    const char* script;
    int level;
};

void PrintTo(const WholePlay& p, std::ostream* os) { *os << "level" << p.level; }

class ReachOfAWholePlay : public testing::TestWithParam<WholePlay> {};

// The step readers and counts, pinned to the play scripts that finish each level.
TEST_P(ReachOfAWholePlay, IsEveryStepAndTheCelebration) {
    TempDir dir;
    ASSERT_EQ(run(dir, "whole", 1, sim_test::sourcePath(GetParam().script), 0, {}), 0);
    const Reached r = reachedIn(sim_test::readFile(dir / "whole.reach"), GetParam().level);
    EXPECT_EQ(r.visits, 1);
    EXPECT_EQ(r.of, sim::levelByNumber(GetParam().level)->steps);
    EXPECT_EQ(r.best, r.of);
    EXPECT_EQ(r.completed, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReachOfAWholePlay,
                         testing::Values(WholePlay{"tests/e2e/level1/whole-level.script", 1},
                                         WholePlay{"tests/e2e/level2/whole-level.script", 2},
                                         WholePlay{"tests/e2e/level3/whole-level.script", 3},
                                         WholePlay{"tests/e2e/level4/whole-level.script", 4},
                                         WholePlay{"tests/e2e/heart/whole-level.script", 5},
                                         WholePlay{"tests/e2e/level6/whole-level.script", 6},
                                         WholePlay{"tests/e2e/level7/whole-level.script", 7},
                                         WholePlay{"tests/e2e/level8/whole-level.script", 8},
                                         WholePlay{"tests/e2e/level9/whole-level.script", 9},
                                         WholePlay{"tests/e2e/level10/whole-level.script", 10}));

// A whole-level script up to the comment that opens a step, as a file in dir.
std::string playedUpTo(const TempDir& dir, const std::string& script, const std::string& stepComment) {
    std::ofstream out(dir / "up-to.script");
    for (const std::string& line : sim_test::lines(sim_test::readFile(sim_test::sourcePath(script)))) {
        if (line.rfind(stepComment, 0) == 0) break;
        out << line << "\n";
    }
    return dir / "up-to.script";
}

struct FromAStep {
    const char* name;
    const char* script;
    const char* stepComment;
    int level;
    std::uint32_t seed;
    long events;
    int atLeast;  // steps of the visit, the script's included
};

void PrintTo(const FromAStep& c, std::ostream* os) { *os << c.name; }

class AimFromAStep : public testing::TestWithParam<FromAStep> {};

// The steps a blind aim never passes: a tool's tip (not the finger) on marks
// that stand in a row, tubes joined by colour in a popup over the level, a
// tool standing mostly below the screen's edge. From the step's start, a few
// hundred aimed events get past it.
TEST_P(AimFromAStep, GetsPastTheStep) {
    const FromAStep& c = GetParam();
    TempDir dir;
    const std::string script = playedUpTo(dir, c.script, c.stepComment);
    ASSERT_EQ(run(dir, "step", c.seed, script, c.events, {.aimed = true, .level = c.level}), 0);
    const std::string report = sim_test::readFile(dir / "step.reach");
    EXPECT_GE(reachedIn(report, c.level).best, c.atLeast) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AimFromAStep,
    testing::Values(FromAStep{"elbow_marker_dots", "tests/e2e/level4/whole-level.script", "# 4. The marker", 4, 3, 200, 5},
                    FromAStep{"heart_new_heart_and_tubes", "tests/e2e/heart/whole-level.script", "# Step 9", 5, 2, 200,
                              10},
                    FromAStep{"knee_stitches_to_the_end", "tests/e2e/level2/whole-level.script", "# 14:", 2, 1, 100, 17}),
    sim_test::CaseName());

// What the heart's tube popup offers once it covers the level: its own
// pieces only, and the ends of each tube as a pair to join.
TEST(TouchTargets, APopupOverTheWholeScreenHidesTheLevelAndPairsTheTubeEnds) {
    TempDir dir;
    std::ofstream(playedUpTo(dir, "tests/e2e/heart/whole-level.script", "# Step 9"), std::ios::app)
        << "drag 390 25 450 560 1.0\nwait 1.0\n";
    const int status = sim_test::runInChild([&]() {
        std::ostringstream messages;
        sim::DriverOptions o;
        o.assetsDir = sim_test::sourcePath("assets");
        o.dataDir = dir / "data";
        sim::Driver d(o, messages);
        auto parsed = sim::parseScript(sim_test::readFile(dir / "up-to.script"));
        if (!parsed.ok()) return 10;
        if (int s = d.play(parsed.commands)) return s;
        const sim::TouchTargets t = sim::TouchTargets::survey(d.engine());
        std::ofstream out(dir / "targets");
        for (const auto& [from, to] : t.pairs) out << "pair " << from.x << " " << from.y << " " << to.x << " " << to.y << "\n";
        for (const engine::Rect& r : t.offered) out << "offered " << r.getMidX() << " " << r.getMidY() << "\n";
        return 0;
    });
    ASSERT_EQ(status, 0);
    const std::string targets = sim_test::readFile(dir / "targets");
    // The left ends top to bottom; the right ends stand in another order.
    EXPECT_NE(targets.find("pair 295 678 612 579\npair 154 462 658 739\npair 283 342 567 307\n"), std::string::npos)
        << targets;
    // Nothing of the tray below the popup's frame.
    for (const std::string& line : sim_test::lines(targets)) {
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "offered %f %f", &x, &y) == 2) {
            EXPECT_GT(y, 132) << line;
        }
    }
}

TEST(LevelReach, AVisitCountsEachStepOnceAndEndsWithTheScene) {
    sim::LevelReach reach;
    auto scene = [&](const char* name) { reach.record({{"event", "scene"}, {"name", name}}); };
    scene("Level_Screen");
    scene("Phase9_HeadSurgery2");
    scene("TransitionRoundFade");
    reach.record({{"event", "particle"}, {"file", "PhaseCompleteParticle.plist"}});  // after the level: not its own
    scene("Phase9_HeadSurgery2");
    std::ostringstream out;
    reach.write(out);
    const std::string report = "\n" + out.str();
    EXPECT_NE(report.find("scenes entered: Level_Screen 1 Phase9_HeadSurgery2 2 TransitionRoundFade 1\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(reachedIn(report, 9).visits, 2) << report;
    EXPECT_EQ(reachedIn(report, 9).completed, 0) << report;
    EXPECT_NE(report.find("level 1 Phase1_BabyBornView: not entered"), std::string::npos) << report;
}

}  // namespace
