#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "SimTestSupport.h"
#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/LevelReach.h"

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
