/*
 * Checks the simulator's command line from raw arguments to exit status, output and written files.
 * Most tests go through `runSim`, which calls the entry function in place with string streams for
 * stdout and stderr; one calls the parser directly to see where each value lands. Bad flags and
 * unreadable or broken scripts must end with the usage status, while a script that plays but
 * misses an expectation ends with the failed status. Tests that start the game write into a
 * temporary folder, so runs share no saved data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/surgery-sim/CommandLine.h"
#include "SimTestSupport.h"

namespace {

using sim_test::TempDir;

// The two streams are kept apart because the tests check which one a text went to, not only that
// it was printed.
struct Outcome {
    int status;
    std::string out, err;
};

// The arguments start with the first flag; there is no program name in front.
Outcome runSim(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = sim::runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

struct BadFlags {
    std::vector<std::string> args;
    // Looked for as a part of stderr, so a case may give just the start, such as "--seed wants".
    const char* message;
};

// The arguments are joined with a space after each, so `--seed` and `-1` give "--seed -1 " before
// `label` turns it into the case's text.
void PrintTo(const BadFlags& p, std::ostream* os) { *os << sim_test::label([&] { std::string a; for (auto& x : p.args) a += x + " "; return a; }()); }

class BadCommandLines : public testing::TestWithParam<BadFlags> {};

TEST_P(BadCommandLines, ExitTwoWithTheReasonAndTheUsage) {
    Outcome r = runSim(GetParam().args);
    EXPECT_EQ(r.status, sim::kExitUsage);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: surgery-sim"), std::string::npos) << r.err;
    // An error leaves stdout empty, even though the usage is printed; only a request for help
    // writes it there.
    EXPECT_EQ(r.out, "");
}

// Flags that depend on another come both without it and with it. `--every 0` is given along with
// `--frames`, and the levels 0 and 11 along with `--monkey`, so that the range is what gets
// refused and not the missing partner. 4294967296 is 2^32, one more than a 32-bit seed can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLines,
    testing::Values(BadFlags{{"--bogus"}, "unknown flag --bogus"}, BadFlags{{"-x"}, "unknown flag -x"},
                    BadFlags{{"stray.script"}, "unexpected argument \"stray.script\""},
                    BadFlags{{"--seed"}, "--seed needs a value"}, BadFlags{{"--seed="}, "--seed needs a value"},
                    BadFlags{{"--seed", "-1"}, "--seed wants a whole number"},
                    BadFlags{{"--seed", "x"}, "--seed wants"}, BadFlags{{"--seed", "4294967296"}, "--seed wants"},
                    BadFlags{{"--seed", "1.5"}, "--seed wants"},
                    BadFlags{{"--frames", "d", "--every", "0"}, "--every wants"},
                    BadFlags{{"--every", "5"}, "--every goes with --frames"},
                    BadFlags{{"--monkey", "many"}, "--monkey wants"},
                    BadFlags{{"--monkey-script", "m.script"}, "--monkey-script goes with --monkey"},
                    BadFlags{{"--aimed"}, "--aimed goes with --monkey"},
                    BadFlags{{"--monkey-level", "3"}, "--monkey-level goes with --monkey"},
                    BadFlags{{"--monkey", "5", "--monkey-level", "0"}, "--monkey-level wants a level from 1 to 10"},
                    BadFlags{{"--monkey", "5", "--monkey-level", "11"}, "--monkey-level wants"},
                    BadFlags{{"--monkey", "5", "--aimed=yes"}, "--aimed takes no value"},
                    BadFlags{{"--log=yes"}, "--log takes no value"}, BadFlags{{"--script"}, "--script needs a value"}), sim_test::CaseName());

TEST(CommandLine, TakesValuesAfterTheFlagOrAfterAnEqualsSign) {
    std::string error;
    // Mixes both forms in one line. `t=1.jsonl` follows its flag as a separate argument, so its
    // equals sign must stay part of the value.
    auto cl = sim::parseCommandLine({"--seed=4294967295", "--frames", "f", "--every=3", "--monkey", "5",
                                     "--monkey-script=m", "--log", "--trace", "t=1.jsonl", "--data", "d",
                                     "--assets", "a", "--script=s", "--aimed", "--monkey-level=10"},
                                    error);
    // Stops here on a refusal, since the checks below read through `cl`.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->monkeyPlan.aimed);
    EXPECT_EQ(cl->monkeyPlan.level, 10);
    // The largest seed accepted; the table above has the next number refused.
    EXPECT_EQ(cl->driver.seed, 4294967295u);
    EXPECT_EQ(cl->driver.framesDir, "f");
    EXPECT_EQ(cl->driver.every, 3);
    EXPECT_EQ(cl->monkeyEvents, 5);
    EXPECT_EQ(cl->monkeyScriptPath, "m");
    EXPECT_TRUE(cl->driver.echoLog);
    EXPECT_EQ(cl->driver.tracePath, "t=1.jsonl");
    EXPECT_EQ(cl->driver.dataDir, "d");
    EXPECT_EQ(cl->driver.assetsDir, "a");
    EXPECT_EQ(cl->scriptPath, "s");
}

TEST(CommandLine, HelpDescribesEveryCommandAndFlag) {
    Outcome r = runSim({"--help"});
    EXPECT_EQ(r.status, sim::kExitOk);
    // The commands are listed with their arguments, so a change in what a command takes has to
    // reach the help as well.
    for (const char* word : {"wait S", "tap X Y", "down X Y", "move X Y", "up X Y", "drag X1 Y1 X2 Y2 S",
                             "rub X Y R S", "hold X Y S", "key back", "background", "foreground", "host NAME [ARG]",
                             "shot FILE", "expect EVENT", "reject EVENT", "cancel", "--seed", "--script", "--frames", "--every", "--trace",
                             "--data", "--assets", "--monkey", "--monkey-script", "--log", "Exit status"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

TEST(CommandLine, ABrokenScriptStopsBeforeTheGameStarts) {
    TempDir dir;
    { std::ofstream(dir / "bad.script") << "wait 1\ntap 1\njump\n"; }
    // The stream that wrote the script was a temporary, closed at the end of its statement, so the
    // file is complete by now.
    Outcome r = runSim({"--script", dir / "bad.script", "--trace", dir / "trace.jsonl", "--data", dir / "data"});
    EXPECT_EQ(r.status, sim::kExitUsage);
    EXPECT_NE(r.err.find(dir / "bad.script" + ": line 2: `tap` takes 2 arguments"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir / "bad.script" + ": line 3: unknown command `jump`"), std::string::npos) << r.err;
    // A played script leaves a trace, as the repository scripts below show, so its absence means
    // the run never got that far.
    EXPECT_FALSE(std::filesystem::exists(dir / "trace.jsonl"));
}

TEST(CommandLine, AMissingScriptIsAUsageError) {
    TempDir dir;
    Outcome r = runSim({"--script", dir / "none.script"});
    // The same status as for a script with errors in it: neither was played, so neither counts as
    // a failed run.
    EXPECT_EQ(r.status, sim::kExitUsage);
    EXPECT_NE(r.err.find("cannot read the script"), std::string::npos) << r.err;
}

struct ScriptRun {
    const char* script;  // in the repository
    int status;
    const char* message;  // a part of stderr ("" for none)
};

// Cases are printed by their script's path, so a failure names the file to look at.
void PrintTo(const ScriptRun& p, std::ostream* os) { *os << sim_test::label(p.script); }

class RepositoryScripts : public testing::TestWithParam<ScriptRun> {};

// The same files CTest plays through the binary, here with their exact statuses.
TEST_P(RepositoryScripts, ExitWithTheirStatus) {
    TempDir dir;
    const ScriptRun& s = GetParam();
    Outcome r = runSim({"--script", sim_test::sourcePath(s.script), "--assets", sim_test::sourcePath("assets"), "--data",
                 dir / "data", "--trace", dir / "trace.jsonl"});
    EXPECT_EQ(r.status, s.status) << r.err;
    // Finding "" succeeds at position 0 in any text, so the cases without a message pass here and
    // rest on their status.
    EXPECT_NE(r.err.find(s.message), std::string::npos) << r.err;
    // Holds for the failing scripts too: their trace must survive the failure, since it shows what
    // the game did up to then.
    EXPECT_FALSE(sim_test::readFile(dir / "trace.jsonl").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepositoryScripts,
    testing::Values(ScriptRun{"tests/e2e/driver/empty-launch.script", sim::kExitOk, ""},
                    ScriptRun{"tests/e2e/driver/every-command.script", sim::kExitOk, ""},
                    ScriptRun{"tests/sim/scripts/failing-expect.script", sim::kExitFailed, "expect failed"},
                    ScriptRun{"tests/sim/scripts/failing-reject.script", sim::kExitFailed, "line 4: reject failed: log tag=host"}),
    sim_test::CaseName());

TEST(CommandLine, TheMonkeyRunsAloneAndWritesItsReplay) {
    TempDir dir;
    // Neither `--script` nor `--aimed` is given, so the events come from the plain monkey,
    // straight after launch.
    Outcome r = runSim({"--monkey", "50", "--seed", "3", "--monkey-script", dir / "monkey.script", "--data", dir / "data"});
    EXPECT_EQ(r.status, sim::kExitOk) << r.err;
    auto parsed = sim::parseScript(sim_test::readFile(dir / "monkey.script"));
    EXPECT_TRUE(parsed.ok());
    // 50 events with at least two commands each make 100; gestures written as several commands
    // only raise the number.
    EXPECT_GE(parsed.commands.size(), 100u);  // each event is a gesture and a wait at least
}

}  // namespace
