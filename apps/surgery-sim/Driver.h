// The headless driver: one engine, the game launched through its real entry
// point, and a script played frame by frame (exactly 1/60 s each; see
// ScriptPlayer.h for how commands meet frames). Input goes through one
// InputFeed between frames. Every trace event is written as one JSON line and
// flushed at once, so a run that stops early still leaves its trace, and kept
// in memory for the expect lines. The window program launches the game
// through a driver too and plays scripts with the same player.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Expect.h"
#include "FrameSource.h"
#include "InputFeed.h"
#include "LevelReach.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace sim {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an expect failed, or the game did not launch
inline constexpr int kExitUsage = 2;   // bad flags, an unreadable or broken script, an unwritable trace

struct MonkeyPlan {
    bool aimed = false;
    int level = 0;
};

struct DriverOptions {
    std::string program = "surgery-sim";  // names every message
    std::string assetsDir;   // empty: findAssetsDir()
    std::string generatedDir;  // empty: findGeneratedDir()
    std::string dataDir;     // empty: a fresh temporary folder, removed at the end
    bool userDataDir = false;  // with dataDir empty: the engine's own folder for the user, kept
    std::uint32_t seed = 1;
    std::string tracePath;   // empty: no trace file
    std::string framesDir;   // empty: no frame pictures
    std::string picturesAskedPath;  // empty: not written; else frame<TAB>name of each picture first asked for
    int every = 10;          // with framesDir: a picture every that many frames
    bool echoLog = false;    // the game's log lines on stderr too
    // Runs on the new engine before the game launches (e.g. a real audio player).
    std::function<void(engine::Engine&)> prepare;
};

// The nearest "assets" folder upward from the executable, then from the
// current folder; "assets" when there is none.
std::string findAssetsDir();
// The assets folder for a --assets value (empty: findAssetsDir()) into dir, and
// why it cannot be the game's content (missing, a file, empty), or nothing.
std::optional<std::string> assetsFolderProblem(const std::string& given, std::string& dir);
// The nearest "assets" folder in start or above it.
std::optional<std::string> findAssetsUpward(const std::string& start);
// What the build made (pictures, voice-overs, the font): the nearest
// "generated" folder upward from the executable; empty when there is none.
std::string findGeneratedDir();

class Driver {
public:
    explicit Driver(DriverOptions options, std::ostream& messages);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Opens the trace, makes the engine and launches the game. An exit status.
    int launch();
    // Plays commands until one fails; origin names them in messages.
    int play(const std::vector<Command>& commands, const std::string& origin = "script");
    // Random events after whatever was played; each one is also written to
    // replay (when given) as a script line. Aimed, they aim at what the scene
    // offers; with a level (1 to 10), the way into it is played first.
    int playMonkey(long events, std::ostream* replay = nullptr, MonkeyPlan plan = {});
    // Scenes entered and steps reached since launch.
    const LevelReach& reach() const { return reach_; }

    void setFrameSource(FrameSource* source) { frames_ = source; }
    engine::Engine& engine() { return *engine_; }
    ExpectWindow& expects() { return expects_; }
    const std::string& dataDir() const { return dataDir_; }
    bool touchDown() const { return input_ && input_->touchDown(); }
    // After launch: the game's one input stream, and what a script player needs.
    InputFeed& input() { return *input_; }
    PlayContext context();
    // Writes the frame source's picture of the current frame; false (with a line) when it cannot.
    bool shot(const std::string& file);
    // The stream for one message line, opened with the program's name.
    std::ostream& say();

private:
    int play(ScriptPlayer& player);
    void stepFrames(long n);
    void writeFramePicture();

    DriverOptions options_;
    std::ostream& messages_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::ofstream trace_;
    std::ofstream picturesAsked_;
    ExpectWindow expects_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<InputFeed> input_;
    FrameSource* frames_ = nullptr;
    bool noFramesNoted_ = false;
    LevelReach reach_;
};

}  // namespace sim
