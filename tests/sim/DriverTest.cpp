/*
 * Plays short command scripts through a sim::Driver and checks what comes out: touches at the
 * dispatcher, life-cycle calls, host callbacks, pictures, the trace file, messages and exit
 * status. Tests that listen to touches go through playWithProbe(), which launches first so the
 * probe can attach to the running engine before the script plays; others call play() on their own.
 * The fixture holds the temporary folder, the probe and the message stream, so these outlive the
 * drivers declared inside the test bodies. Expected frame numbers follow from 60 frames a second:
 * a wait of 0.1 is 6 frames, and a tap takes one more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "apps/surgery-sim/Driver.h"
#include "SimTestSupport.h"
#include "engine/core/Image.h"
#include "engine/scenes/Application.h"
#include "host/NativeCallbacks.h"

namespace {

using sim_test::Probe;
using sim_test::TempDir;

// GoogleTest builds a new fixture object for each test, so the folder, the list of seen touches
// and the messages start out fresh and no test depends on another having run.
class DriverFixture : public testing::Test {
protected:
    // Each call returns a new value with the same paths under dir. Tests change their own copy
    // before passing it to the driver, and can call options() again to compare with the unchanged
    // paths.
    sim::DriverOptions options() {
        sim::DriverOptions o;
        o.assetsDir = sim_test::sourcePath("assets");
        o.dataDir = dir / "data";
        o.tracePath = dir / "trace.jsonl";
        return o;
    }
    // A script that does not parse marks the test as failed but still returns the commands that
    // were read. EXPECT is needed here because GoogleTest's ASSERT macros work only in functions
    // returning void. The streamed errors[0] is evaluated only on failure, so an empty error list
    // is not indexed.
    std::vector<sim::Command> script(const std::string& text) {
        auto parsed = sim::parseScript(text);
        EXPECT_TRUE(parsed.ok()) << parsed.errors[0].describe();
        return parsed.commands;
    }
    // Launches, attaches the probe and plays; returns the status.
    int playWithProbe(sim::Driver& d, const std::string& text) {
        // The order matters: the probe needs the launched engine, and it must be attached before
        // play() or the touches of frame 0 would go unheard. A failed launch returns its own
        // status and leaves the probe unattached.
        int status = d.launch();
        if (status != sim::kExitOk) return status;
        probe.attach(d.engine());
        return d.play(script(text));
    }

    TempDir dir;
    Probe probe;  // outlives the drivers, whose listeners call it
    // One stream gathers all messages of a test. Comparing the whole text, with "" or with one
    // exact line, also proves that nothing further was said.
    std::ostringstream messages;
};

// A touch entry in delivered reads phase, frame, x and y, with two decimals for the position, such
// as "ended 1 10.00 20.00".
struct GestureCase {
    const char* script;
    std::vector<std::string> delivered;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GestureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GestureCase& p, std::ostream* os) { *os << sim_test::label(p.script); }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one DriverFixture already has.
class Gestures : public DriverFixture, public testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, ReachTheDispatcherOnTheirFrames) {
    sim::Driver d(options(), messages);
    ASSERT_EQ(playWithProbe(d, GetParam().script), sim::kExitOk) << messages.str();
    // The whole list is compared, so an extra, missing or reordered touch fails as well as a wrong
    // position.
    EXPECT_EQ(probe.seen, GetParam().delivered) << GetParam().script;
}

// A tap ends one frame after it began, and so does a hold of 0 seconds; a hold of 0.5 ends 30
// frames after. A drag of 0.1 makes 6 moves, each a sixth of (60, 30), so (10, 5), and ends on the
// frame of its last move; a drag of 0 still makes one move. The lines down, move, up and cancel
// take no frame themselves: after "wait 0.1" both the cancel and the next tap's start fall on
// frame 6. Positions are not clamped, as -5 and 2000 show.
INSTANTIATE_TEST_SUITE_P(
    Table, Gestures,
    testing::Values(
        GestureCase{"tap 10 20", {"began 0 10.00 20.00", "ended 1 10.00 20.00"}},
        GestureCase{"tap -5 2000", {"began 0 -5.00 2000.00", "ended 1 -5.00 2000.00"}},
        GestureCase{"wait 0.5\ntap 1 1", {"began 30 1.00 1.00", "ended 31 1.00 1.00"}},
        // round(S * 60) frames: 0.6 of a frame is one, 0.48 is none.
        GestureCase{"wait 0.01\ntap 1 1", {"began 1 1.00 1.00", "ended 2 1.00 1.00"}},
        GestureCase{"wait 0.008\ntap 1 1", {"began 0 1.00 1.00", "ended 1 1.00 1.00"}},
        GestureCase{"hold 10 20 0.5", {"began 0 10.00 20.00", "ended 30 10.00 20.00"}},
        GestureCase{"hold 10 20 0", {"began 0 10.00 20.00", "ended 1 10.00 20.00"}},
        GestureCase{"drag 0 0 60 30 0.1",
                    {"began 0 0.00 0.00", "moved 1 10.00 5.00", "moved 2 20.00 10.00", "moved 3 30.00 15.00",
                     "moved 4 40.00 20.00", "moved 5 50.00 25.00", "moved 6 60.00 30.00", "ended 6 60.00 30.00"}},
        GestureCase{"drag 0 0 60 30 0", {"began 0 0.00 0.00", "moved 1 60.00 30.00", "ended 1 60.00 30.00"}},
        GestureCase{"down 5 5\nmove 6 6\nwait 0.1\nup 7 7",
                    {"began 0 5.00 5.00", "moved 0 6.00 6.00", "ended 6 7.00 7.00"}},
        GestureCase{"wait 0.05\nkey back", {"key-pressed 6 3", "key-released 6 3"}},
        // The platform's cancel: where the finger is, heard as a cancel, not an end.
        GestureCase{"down 5 5\nmove 6 7\nwait 0.1\ncancel\ntap 8 8",
                    {"began 0 5.00 5.00", "moved 0 6.00 7.00", "cancelled 6 6.00 7.00", "began 6 8.00 8.00",
                     "ended 7 8.00 8.00"}}), sim_test::CaseName());

// The last move of a drag lands on the end point exactly, whatever the steps.
TEST_F(DriverFixture, DragEndsExactlyOnItsEndPoint) {
    sim::Driver d(options(), messages);
    ASSERT_EQ(playWithProbe(d, "drag 0.1 0.2 700.3 1000.7 0.7"), sim::kExitOk);
    // Guards the size() - 2 index below, and asks for at least a start, one move and an end.
    ASSERT_GE(probe.seen.size(), 3u);
    // 0.7 seconds is 42 frames, so the last move and the end both fall on frame 42. The end point
    // is compared as the probe prints it, with two decimals.
    EXPECT_EQ(probe.seen[probe.seen.size() - 2], "moved 42 700.30 1000.70");
    EXPECT_EQ(probe.seen.back(), "ended 42 700.30 1000.70");
}

TEST_F(DriverFixture, RubCirclesOnceEveryHalfSecond) {
    sim::Driver d(options(), messages);
    ASSERT_EQ(playWithProbe(d, "rub 100 200 10 1"), sim::kExitOk);
    ASSERT_EQ(probe.seen.size(), 62u);  // began, 60 moves, ended
    // The circle has its centre at (100, 200) and radius 10, and starts at angle 0, so the finger
    // goes down at x = 110. One second is two full turns, which brings it back there on frame 60.
    EXPECT_EQ(probe.seen.front(), "began 0 110.00 200.00");
    EXPECT_EQ(probe.seen.back(), "ended 60 110.00 200.00");
    // The start sits at index 0, so i is both the index of a move and the frame it belongs to.
    for (int i = 1; i <= 60; ++i) {
        char phase[16];
        unsigned long long frame = 0;
        float x = 0, y = 0;
        // The width 15 leaves room for the terminating zero in phase. All four conversions must
        // succeed before the values are used.
        ASSERT_EQ(std::sscanf(probe.seen[static_cast<std::size_t>(i)].c_str(), "%15s %llu %f %f", phase, &frame, &x, &y), 4);
        EXPECT_STREQ(phase, "moved");
        EXPECT_EQ(frame, static_cast<unsigned long long>(i));
        const double a = 2 * std::numbers::pi * i / 30.0;  // 30 frames a turn
        // The probe's text is rounded to two decimals, so the position is compared with a
        // tolerance. Halfway round, at i = 15, the expected point is (90, 200).
        EXPECT_NEAR(x, 100 + 10 * std::cos(a), 0.01) << "move " << i;
        EXPECT_NEAR(y, 200 + 10 * std::sin(a), 0.01) << "move " << i;
    }
}

// A fake application stands in for the game's, to see the life-cycle calls.
class LifeCycleRecorder : public engine::Application {
public:
    explicit LifeCycleRecorder(std::vector<std::string>& calls) : calls_(calls) {}
    bool launch() override { return true; }
    // The frame is read at the moment of the call, so the recorded text shows where between frames
    // the driver made it.
    void enterBackground() override { calls_.push_back("background " + std::to_string(engine::Engine::current().frame())); }
    void enterForeground() override { calls_.push_back("foreground " + std::to_string(engine::Engine::current().frame())); }

private:
    std::vector<std::string>& calls_;
};

TEST_F(DriverFixture, BackgroundAndForegroundCallTheApplicationBetweenFrames) {
    // Declared before the driver, so it is destroyed after it: the recorder keeps a reference to
    // this list and the engine owns the recorder.
    std::vector<std::string> calls;
    sim::Driver d(options(), messages);
    ASSERT_EQ(d.launch(), sim::kExitOk);
    // It must come after launch(), which sets up the game's own application, and before play(),
    // whose calls it is to record.
    new LifeCycleRecorder(calls);  // the engine owns it, in place of the game's
    ASSERT_EQ(d.play(script("wait 0.1\nbackground\nwait 0.5\nforeground")), sim::kExitOk);
    // 0.1 seconds is 6 frames and 0.5 adds 30, so the frame count goes on rising while the
    // application is in the background.
    EXPECT_EQ(calls, (std::vector<std::string>{"background 6", "foreground 36"}));
}

// The callback registered below captures nothing, so it needs a place outside the test to leave
// its results.
std::vector<std::string> g_hostCalls;

TEST_F(DriverFixture, HostCommandsDeliverNativeCallbacksWithOrWithoutTheirArgument) {
    host::registerNativeCallback("DriverTestCallback", [](host::NativeEnvironment*, void*, const char* argument) {
        // Keeps a missing argument apart from an empty one: null is recorded as the bare word, an
        // empty argument as two quote marks. Building a std::string from the null pointer would be
        // undefined behaviour.
        g_hostCalls.push_back(argument ? std::string("\"") + argument + "\"" : "null");
    });
    // The list outlives the test, so results of an earlier round, as with --gtest_repeat, must be
    // dropped first.
    g_hostCalls.clear();
    sim::Driver d(options(), messages);
    // The last host line names a callback nobody registered. That does not stop the play; it
    // leaves a log event under the tag host, which the closing expect looks for.
    ASSERT_EQ(d.play(script("host DriverTestCallback 89\nhost DriverTestCallback\nhost DriverTestCallback \"a b\"\n"
                            "host DriverTestCallback \"\"\n"
                            "host NoSuchCallbackHere 1\nexpect log tag=host text~=*NoSuchCallbackHere*")),
              sim::kExitOk)
        << messages.str();
    EXPECT_EQ(g_hostCalls, (std::vector<std::string>{"\"89\"", "null", "\"a b\"", "\"\""}));
}

// A picture asked for and not written fails the run, as a failed expect does.
TEST_F(DriverFixture, ShotWithoutARendererFailsThePlayInOneLine) {
    sim::Driver d(options(), messages);
    ASSERT_EQ(d.play(script("wait 0.1\nshot a.png\nwait 0.1")), sim::kExitFailed);
    EXPECT_EQ(messages.str(), "surgery-sim: shot: cannot write a.png: no renderer here\n");
    // The first wait is 6 frames. The count stays at 6, so the wait after the failed shot was not
    // played.
    EXPECT_EQ(d.engine().frame(), 6u);
}

// What the renderer will plug in: a source of pictures.
class SolidFrames : public sim::FrameSource {
public:
    std::optional<engine::Image> capture() override {
        engine::Image image;
        image.width = 4;
        image.height = 2;
        // Four bytes a pixel: 4 * 2 * 4 = 32 bytes, which must agree with the width and height set
        // above.
        image.rgba.assign(4 * 2 * 4, 200);
        ++captures;
        return image;
    }
    int captures = 0;
};

TEST_F(DriverFixture, FramesAndShotsGoThroughTheFrameSource) {
    // Declared before the driver, which is given just a pointer to it, so the source is still
    // there while the driver is being destroyed.
    SolidFrames frames;
    sim::DriverOptions o = options();
    o.framesDir = dir / "frames";
    // "wait 0.5" runs 30 frames, so every fifth frame gives six files, from 5 to 30. Frame 0 is
    // not written.
    o.every = 5;
    sim::Driver d(o, messages);
    ASSERT_EQ(d.launch(), sim::kExitOk);
    d.setFrameSource(&frames);
    ASSERT_EQ(d.play(script("wait 0.5\nshot " + (dir / "shot.png"))), sim::kExitOk) << messages.str();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "frames"))
        written.push_back(entry.path().filename().string());
    // directory_iterator lists entries in no fixed order, so the names are sorted before they are
    // compared. The zero padding makes text order the same as frame order.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"frame-000005.png", "frame-000010.png", "frame-000015.png",
                                                 "frame-000020.png", "frame-000025.png", "frame-000030.png"}));
    // Reading the file back shows that it is a picture the engine can load, with the size the
    // source delivered.
    auto shot = engine::Image::load(dir / "shot.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 4);
    EXPECT_EQ(shot->height, 2);
    EXPECT_EQ(messages.str(), "");
}

TEST_F(DriverFixture, FramesWithoutARendererSayItOnce) {
    sim::DriverOptions o = options();
    o.framesDir = dir / "frames";
    sim::Driver d(o, messages);
    // Unlike a shot, a missing frame source does not fail the run. The 60 frames of this wait
    // still give a single message, which the exact comparison below proves.
    ASSERT_EQ(d.play(script("wait 1")), sim::kExitOk);
    EXPECT_EQ(messages.str(), "surgery-sim: frames: no renderer here; --frames writes nothing\n");
}

// The trace file is read while the driver still runs: it is written as events happen.
TEST_F(DriverFixture, TraceLinesStartWithFrameTimeAndEvent) {
    // Has the probe write its touches into the trace too, so they can be compared with the frame
    // numbers the trace itself gives.
    probe.toTrace = true;
    sim::Driver d(options(), messages);
    ASSERT_EQ(playWithProbe(d, "expect log tag=main\nwait 0.1\ntap 10 10\nwait 0.05\n"), sim::kExitOk)
        << messages.str();
    const std::string text = sim_test::readFile(dir / "trace.jsonl");
    ASSERT_FALSE(text.empty());
    // A closing newline shows that the last line was written whole, although the driver still has
    // the file open.
    EXPECT_EQ(text.back(), '\n');
    auto lines = sim_test::lines(text);
    std::uint64_t lastFrame = 0;
    std::vector<std::string> probes;
    for (const std::string& line : lines) {
        // ordered_json keeps the keys as they stand in the text. Plain nlohmann::json would sort
        // them, and the checks on the first three keys would mean nothing.
        auto e = nlohmann::ordered_json::parse(line);
        ASSERT_TRUE(e.is_object()) << line;
        ASSERT_GE(e.size(), 3u) << line;
        auto it = e.begin();
        EXPECT_EQ(it.key(), "frame") << line;
        ASSERT_TRUE(it.value().is_number_unsigned()) << line;
        const auto frame = it.value().get<std::uint64_t>();
        ++it;
        EXPECT_EQ(it.key(), "t") << line;
        // The value is the frame divided by 60 and rounded to four decimals: frame 1 gives 0.0167
        // and frame 6 gives 0.1.
        EXPECT_DOUBLE_EQ(it.value().get<double>(), std::round(frame / 60.0 * 10000.0) / 10000.0) << line;
        ++it;
        EXPECT_EQ(it.key(), "event") << line;
        EXPECT_TRUE(it.value().is_string()) << line;
        // Several events may share a frame, so the numbers may repeat but must not go back.
        EXPECT_GE(frame, lastFrame) << line;
        lastFrame = frame;
        if (e["event"] == "probe") probes.push_back(std::to_string(frame) + " " + e["input"].get<std::string>());
    }
    auto first = nlohmann::ordered_json::parse(lines.front());
    EXPECT_EQ(first["event"], "log");
    EXPECT_EQ(first["tag"], "main");
    EXPECT_EQ(first["frame"], 0);
    // The first number is the frame of the trace line, the second the one in the probe's own text.
    // Both must agree.
    EXPECT_EQ(probes, (std::vector<std::string>{"6 began 6 10.00 10.00", "7 ended 7 10.00 10.00"}));
}

TEST_F(DriverFixture, FailedExpectStopsThePlayAndLeavesTheTraceUpToIt) {
    probe.toTrace = true;
    sim::Driver d(options(), messages);
    EXPECT_EQ(playWithProbe(d, "wait 0.1\ntap 1 1\n\nexpect no.such.event\ntap 2 2\n"), sim::kExitFailed);
    EXPECT_NE(messages.str().find("script: line 4: expect failed: no.such.event\n"), std::string::npos)
        << messages.str();
    // Six frames of waiting and one for the tap. The second tap, which would have added another,
    // was not played, and its position is missing from the trace below.
    EXPECT_EQ(d.engine().frame(), 7u);
    const std::string text = sim_test::readFile(dir / "trace.jsonl");
    EXPECT_NE(text.find("began 6 1.00 1.00"), std::string::npos) << text;
    EXPECT_NE(text.find("ended 7 1.00 1.00"), std::string::npos) << text;
    EXPECT_EQ(text.find("2.00 2.00"), std::string::npos) << text;
}

// One script with the status, the final frame and the message it must give. The message is a part
// of the text, so it can leave out the event's JSON that follows the frame number.
struct RejectRun {
    const char* script;
    int status;
    std::uint64_t frames;   // where the play stopped
    const char* message;    // a part of the messages ("" for none)
};

void PrintTo(const RejectRun& p, std::ostream* os) { *os << sim_test::label(p.script); }

class RejectRuns : public DriverFixture, public testing::WithParamInterface<RejectRun> {};

// The probe writes each delivered touch as a "probe" event: the forbidden events here.
TEST_P(RejectRuns, StopThePlayWhereTheirStretchClosesAndNameTheEvent) {
    probe.toTrace = true;
    sim::Driver d(options(), messages);
    EXPECT_EQ(playWithProbe(d, GetParam().script), GetParam().status) << messages.str();
    EXPECT_EQ(d.engine().frame(), GetParam().frames);
    EXPECT_NE(messages.str().find(GetParam().message), std::string::npos) << messages.str();
    // find("") succeeds on any text, so the check above proves nothing for passing rows. They must
    // leave the messages empty.
    if (GetParam().status == sim::kExitOk) {
        EXPECT_EQ(messages.str(), "");
    }
}

// Frames in the rows: a tap is 1 and "wait 0.5" is 30, so the first row ends at 31. In the second
// the touch ends at 61 but the play runs on to 91, since a reject is reported where its stretch
// closes. The third stops at 31 because its expect closes the stretch and the last wait is not
// played. In the fifth the cancel is heard as cancelled, so neither ended nor moved is broken.
INSTANTIATE_TEST_SUITE_P(
    Table, RejectRuns,
    testing::Values(
        RejectRun{"reject probe input~=cancelled*\ntap 1 1\nwait 0.5", sim::kExitOk, 31, ""},
        RejectRun{"reject probe input~=ended*\nwait 1\ntap 1 1\nwait 0.5", sim::kExitFailed, 91,
                  "script: line 1: reject failed: probe input~=ended*\n  1 such event from that line until the script "
                  "ended:\n    frame 61: "},
        // It stands over the expect's wait and closes there; the play stops at that line.
        RejectRun{"reject probe input~=ended*\ntap 1 1\nwait 0.5\nexpect probe input~=began*\nwait 1", sim::kExitFailed,
                  31, "line 1: reject failed: probe input~=ended*\n  1 such event from that line until the expect of "
                      "line 4 matched:\n    frame 1: "},
        // Closed by the expect, it does not see the touch that follows.
        RejectRun{"reject probe input~=ended*\ntap 1 1\nexpect probe input~=ended*\ntap 2 2\nwait 0.1", sim::kExitOk, 8,
                  ""},
        RejectRun{"down 1 1\nreject probe input~=ended*\nreject probe input~=moved*\nwait 0.1\ncancel\nwait 0.1",
                  sim::kExitOk, 12, ""}),
    sim_test::CaseName());

TEST_F(DriverFixture, AFreshDataFolderIsMadeAndRemoved) {
    sim::DriverOptions o = options();
    // With an empty data folder in the options the driver makes one of its own, and removes it
    // when it is destroyed. The inner scope is there to destroy the driver before the last check.
    o.dataDir.clear();
    std::string made;
    {
        sim::Driver d(o, messages);
        ASSERT_EQ(d.launch(), sim::kExitOk);
        made = d.dataDir();
        EXPECT_TRUE(std::filesystem::is_directory(made));
        EXPECT_NE(made, options().dataDir);
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST_F(DriverFixture, AnUnwritableTraceIsAUsageError) {
    sim::DriverOptions o = options();
    { std::ofstream(dir / "file-not-folder") << "x"; }
    // The parent of this path is a regular file, so opening it fails for every user. A
    // write-protected folder would not stop a run as root.
    o.tracePath = dir / "file-not-folder/trace.jsonl";
    sim::Driver d(o, messages);
    EXPECT_EQ(d.launch(), sim::kExitUsage);
    EXPECT_NE(messages.str().find("cannot write the trace file"), std::string::npos) << messages.str();
}

// What the atlas tool learns a scene uses: each picture once, on the frame it was first asked for.
TEST_F(DriverFixture, PicturesAskedAreWrittenOnceEachWithTheirFrame) {
    sim::DriverOptions o = options();
    // This file is read after the inner scope has destroyed the driver, not while it runs as with
    // the trace.
    o.picturesAskedPath = dir / "asked.tsv";
    {
        sim::Driver d(o, messages);
        ASSERT_EQ(d.launch(), sim::kExitOk);
        ASSERT_EQ(d.play(script("wait 2")), sim::kExitOk);  // the splash, then the main screen
    }
    std::ifstream in(dir / "asked.tsv");
    std::set<std::string> names;
    // Starting at -1 lets a first picture on frame 0 pass. If the file is missing or empty the
    // loop does not run, and the checks after it fail.
    long last = -1;
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        // Each line is the frame, a tab and the picture's name.
        std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        long frame = std::stol(line.substr(0, tab));
        EXPECT_GE(frame, last) << "frames in order";
        last = frame;
        // insert() reports false for a name already in the set, which would be a picture written
        // twice.
        EXPECT_TRUE(names.insert(line.substr(tab + 1)).second) << line << ": asked for again";
    }
    EXPECT_TRUE(names.count("Splash.png"));
    EXPECT_GT(last, 1) << "the main screen's pictures come after the splash's";
    EXPECT_GT(lines, 5u);
}

// The search starts in the given folder itself and climbs. From repo/build/apps it passes
// "assets-not-this", since the name must match whole, and stops at repo/assets; from repo/tools
// the nearer tools/assets wins over the one in repo.
TEST(FindAssets, TakesTheNearestAssetsFolderAtOrAboveTheStart) {
    TempDir dir;
    std::filesystem::create_directories(dir / "repo/assets");
    std::filesystem::create_directories(dir / "repo/build/apps/assets-not-this");
    std::filesystem::create_directories(dir / "repo/tools/assets");
    std::filesystem::create_directories(dir / "elsewhere/deep");
    { std::ofstream(dir / "elsewhere/assets") << "a file, not a folder"; }
    EXPECT_EQ(sim::findAssetsUpward(dir / "repo/build/apps"), dir / "repo/assets");
    EXPECT_EQ(sim::findAssetsUpward(dir / "repo"), dir / "repo/assets");
    EXPECT_EQ(sim::findAssetsUpward(dir / "repo/tools"), dir / "repo/tools/assets");
    auto none = sim::findAssetsUpward(dir / "elsewhere/deep");
    // Only a folder above the temporary folder could answer; never the file.
    EXPECT_NE(none, std::optional<std::string>(dir / "elsewhere/assets"));
}

}  // namespace
