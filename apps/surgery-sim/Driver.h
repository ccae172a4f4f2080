// The headless driver: one engine, the game launched through its real entry
// point, and a script played frame by frame (exactly 1/60 s each). Input goes
// to the event dispatcher between frames as one finger (touch id 0). Every
// trace event is written as one JSON line and flushed at once, so a run that
// stops early still leaves its trace, and kept in memory for the expect lines.
//
// Gestures: each lasts n = max(1, round(S * 60)) frames. The touch begins,
// then n times one frame passes and the finger moves (a drag along the line,
// landing on its end point; a rub round a circle of radius R, counter-
// clockwise from (X + R, Y), one turn every 0.5 s; a hold does not move), and
// the touch ends where the finger is. A tap is one frame with no move.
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
#include "Script.h"
#include "engine/Engine.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace sim {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an expect failed, or the game did not launch
inline constexpr int kExitUsage = 2;   // bad flags, an unreadable or broken script, an unwritable trace

struct DriverOptions {
    std::string assetsDir;   // empty: findAssetsDir()
    std::string dataDir;     // empty: a fresh temporary folder, removed at the end
    std::uint32_t seed = 1;
    std::string tracePath;   // empty: no trace file
    std::string framesDir;   // empty: no frame pictures
    int every = 10;          // with framesDir: a picture every that many frames
    bool echoLog = false;    // the game's log lines on stderr too
};

// The nearest "assets" folder upward from the executable, then from the
// current folder; "assets" when there is none.
std::string findAssetsDir();
// The nearest "assets" folder in start or above it.
std::optional<std::string> findAssetsUpward(const std::string& start);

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
    // replay (when given) as a script line.
    int playMonkey(long events, std::ostream* replay = nullptr);

    void setFrameSource(FrameSource* source) { frames_ = source; }
    engine::Engine& engine() { return *engine_; }
    ExpectWindow& expects() { return expects_; }
    const std::string& dataDir() const { return dataDir_; }
    bool touchDown() const { return touchDown_; }

private:
    int run(const Command& c, const std::string& origin);
    void stepFrames(long n);
    void touch(engine::TouchPhase phase, engine::Vec2 at);
    void gesture(engine::Vec2 start, double seconds, const std::function<engine::Vec2(long i, long n)>& along);
    void shot(const std::string& file);
    void writeFramePicture();

    DriverOptions options_;
    std::ostream& messages_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::ofstream trace_;
    ExpectWindow expects_;
    std::unique_ptr<engine::Engine> engine_;
    FrameSource* frames_ = nullptr;
    bool noFramesNoted_ = false;
    bool touchDown_ = false;
    engine::Vec2 finger_;
};

}  // namespace sim
