/*
 * Runs the game without a player: it builds the engine from the options, launches the game in it
 * and plays commands one frame at a time. Each event the engine reports passes through one sink,
 * set in launch(), to the trace file, the expect checks and the record of the monkey's reach.
 * play() and playMonkey() both end in the same loop, where a ScriptPlayer acts until it needs a
 * frame and stepFrames() supplies it. Both launch first if there is no engine yet. Pictures come
 * from a frame source set from outside; without one the game still plays, but a shot fails.
 */
#include "Driver.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "AimedMonkey.h"
#include "LevelWay.h"
#include "Monkey.h"
#include "engine/render/PlaceholderPainter.h"
#include "engine/render/TextureCache.h"
#include "engine/scenes/Application.h"
#include "engine/storage/FileLocator.h"
#include "host/DesktopHost.h"
#include "jni/LibraryLoad.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Texts from the game may hold broken UTF-8; the trace must still be written.
std::string jsonLine(const engine::TraceFields& event) {
    // The indent of -1 keeps an event on a single line, as JSON Lines needs. The library's default
    // handler would throw on broken UTF-8, here in the middle of an engine event; replace puts a
    // substitute character there instead.
    return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

namespace {

// Looks in start itself and then in each parent, and the nearest match wins: from /a/b it tries
// /a/b, /a and then /. A folder that cannot be examined counts as no match.
std::optional<std::string> findFolderUpward(const std::string& start, const char* folder) {
    std::error_code ec;
    fs::path dir = fs::absolute(start, ec);
    if (ec) return std::nullopt;
    while (!dir.empty()) {
        if (fs::is_directory(dir / folder, ec)) return (dir / folder).string();
        fs::path parent = dir.parent_path();
        // The parent of the root is the root itself, so without this test the loop would never
        // end.
        if (parent == dir) break;
        dir = parent;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> findAssetsUpward(const std::string& start) { return findFolderUpward(start, "assets"); }

// Starts from the program's own location, so the current folder has no influence. An empty result
// means none was found, and launch() passes it on to the engine without complaint.
std::string findGeneratedDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return findFolderUpward(exe.parent_path().string(), "generated").value_or("");
}

// Gives the text of the problem, or nothing when the folder can be used. The folder looked at is
// left in dir in either case, and launch() takes the engine's content path from there.
std::optional<std::string> assetsFolderProblem(const std::string& given, std::string& dir) {
    dir = given.empty() ? findAssetsDir() : given;
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    // findAssetsDir() always returns some path, so a failed search shows up only here, as a folder
    // that does not exist. It gets its own message because the user named no folder.
    if (!fs::exists(st) && given.empty()) return std::string("no assets folder above the program or here (--assets DIR names one)");
    if (!fs::exists(st)) return "the assets folder " + dir + " does not exist";
    if (!fs::is_directory(st)) return "the assets folder " + dir + " is a file, not a folder";
    fs::directory_iterator it(dir, ec);
    if (ec) return "the assets folder " + dir + " cannot be read (" + ec.message() + ")";
    // A fresh iterator equal to the end iterator means the folder holds no entry. Whether the
    // entries are the game's content is not checked.
    if (it == fs::directory_iterator()) return "the assets folder " + dir + " is empty";
    return std::nullopt;
}

std::string findAssetsDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (auto found = findAssetsUpward(exe.parent_path().string())) return *found;
    }
    fs::path cwd = fs::current_path(ec);
    if (!ec) {
        if (auto found = findAssetsUpward(cwd.string())) return *found;
    }
    return "assets";
}

Driver::Driver(DriverOptions options, std::ostream& messages) : options_(std::move(options)), messages_(messages) {}

// The order matters. The input feed works on the engine and goes first, the engine goes while the
// trace is still open, and the data folder is removed only when no engine is left to write there.
// Only a temporary folder made by launch() is removed; one named by the user stays.
Driver::~Driver() {
    // The engine's last events (scenes exiting) still reach the trace file.
    input_.reset();
    engine_.reset();
    if (trace_.is_open()) trace_.close();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

std::ostream& Driver::say() { return messages_ << options_.program << ": "; }

// Paths the user gave are checked before the engine is built, and a bad one returns kExitUsage.
// Once the game's own start is under way, a failure returns kExitFailed instead.
int Driver::launch() {
    if (engine_) return kExitOk;
    // Without its content the game would play black screens to the end.
    std::string assets;
    if (auto problem = assetsFolderProblem(options_.assetsDir, assets)) {
        say() << *problem << "\n";
        return kExitUsage;
    }
    if (!options_.tracePath.empty()) {
        std::error_code made;
        fs::path parent = fs::path(options_.tracePath).parent_path();
        // The result in made is not looked at: if the folder could not be made, opening the file
        // fails and is reported. A bare file name has no parent, and nothing is created for it.
        if (!parent.empty()) fs::create_directories(parent, made);
        trace_.open(options_.tracePath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!trace_) {
            say() << "cannot write the trace file " << options_.tracePath << "\n";
            return kExitUsage;
        }
    }
    std::error_code ec;
    // dataDir_ stays empty here and is filled in from the engine once that exists. ownsDataDir_
    // stays false, so the player's real folder is never removed at the end.
    if (options_.dataDir.empty() && options_.userDataDir) {
        // The engine picks it (and says when it cannot make it).
    } else if (options_.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "surgery-sim-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in pattern itself, so pattern holds the
        // real path afterwards.
        if (ec || !::mkdtemp(pattern.data())) {
            say() << "cannot make a temporary data folder\n";
            return kExitUsage;
        }
        dataDir_ = pattern;
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        fs::create_directories(dataDir_, ec);
        // What decides is whether the folder is there now, not the error from creating it.
        if (!fs::is_directory(dataDir_, ec)) {
            say() << "cannot use the data folder " << dataDir_ << "\n";
            return kExitUsage;
        }
    }
    if (!options_.framesDir.empty()) {
        fs::create_directories(options_.framesDir, ec);
        if (!fs::is_directory(options_.framesDir, ec)) {
            say() << "cannot use the frames folder " << options_.framesDir << "\n";
            return kExitUsage;
        }
    }

    engine::EngineOptions eo;
    eo.assetsDir = assets;
    eo.generatedDir = options_.generatedDir.empty() ? findGeneratedDir() : options_.generatedDir;
    eo.writableDir = dataDir_;
    eo.seed = options_.seed;
    eo.echoLog = options_.echoLog;
    // The engine's constructor may already report events, and engine_ is still null at that time,
    // so the sink uses only other members.
    eo.traceSink = [this](const engine::TraceFields& event) {
        if (trace_.is_open()) {
            trace_ << jsonLine(event) << '\n';
            // Flushed line by line, so a crash of the game loses none of the events before it.
            trace_.flush();
        }
        expects_.record(event);
        // A store that cannot keep what the player does is said where it is seen.
        if (!options_.echoLog && event["event"] == "log" && event.value("tag", "") == "store") {
            say() << event.value("text", "") << "\n" << std::flush;
        }
        reach_.record(event);
    };
    engine_ = std::make_unique<engine::Engine>(eo);
    if (!options_.picturesAskedPath.empty()) {
        picturesAsked_.open(options_.picturesAskedPath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!picturesAsked_) {
            say() << "cannot write " << options_.picturesAskedPath << "\n";
            return kExitUsage;
        }
        // The observer reads engine_->frame(), so it can be set only after engine_ is assigned;
        // set before the game loads, it also hears of the pictures asked for during launch. Each
        // line is the frame number, a tab and the name.
        engine_->textures().setFirstAskObserver([this](const std::string& name) {
            picturesAsked_ << engine_->frame() << '\t' << name << '\n';
        });
    }
    if (dataDir_.empty()) dataDir_ = engine_->files().getWritablePath();
    input_ = std::make_unique<InputFeed>(*engine_);
    // Missing pictures show their names, in frames and in the share picture alike.
    engine::installPlaceholderPainter(*engine_);
    if (options_.prepare) options_.prepare(*engine_);

    // The host declares its methods, then loads the game; the game's entry
    // point makes the application object.
    host::declareDesktopHost();
    host::loadGameLibrary();
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        say() << "launch: the game's entry point made no application\n";
        return kExitFailed;
    }
    app->initContextAttributes();
    if (!app->launch()) {
        say() << "launch: the application's launch step failed\n";
        return kExitFailed;
    }
    return kExitOk;
}

int Driver::play(const std::vector<Command>& commands, const std::string& origin) {
    if (!engine_) {
        int status = launch();
        if (status != kExitOk) return status;
    }
    ScriptPlayer player(commands, origin);
    return play(player);
}

int Driver::playMonkey(long events, std::ostream* replay, MonkeyPlan plan) {
    if (!engine_) {
        int status = launch();
        if (status != kExitOk) return status;
    }
    // A finger the script left down lifts first.
    if (input_->touchDown()) input_->deliver(InputKind::TouchUp, input_->finger());
    // No expect follows the monkey: keeping its events would only grow.
    expects_.setKeeping(false);
    // The event is written to the replay before it is played, so the script also holds the event
    // that stopped the run.
    auto playEvent = [&](std::vector<Command> event) {
        if (replay) {
            for (const Command& c : event) *replay << formatCommand(c) << '\n';
        }
        ScriptPlayer player(std::move(event), "monkey");
        return play(player);
    };
    const LevelInfo* level = levelByNumber(plan.level);
    // The way in: a few stretches of a few seconds each; a screen that never
    // lets it through leaves the monkey to play where it stands.
    for (int stretch = 0; level && stretch < 40; ++stretch) {
        // The way is worked out afresh for each stretch, because the last one changed the running
        // scene. An empty way ends the loop, and a null level skips it altogether.
        std::vector<Command> way = wayIntoLevel(*engine_, plan.level, 0);
        if (way.empty()) break;
        // A status other than 0 ends the run; this short form relies on kExitOk being 0.
        if (int status = playEvent(std::move(way))) return status;
    }
    Monkey blind(options_.seed);
    AimedMonkey aimed(options_.seed, *engine_, plan.level);
    for (long i = 0; i < events; ++i) {
        if (!plan.aimed) {
            if (int status = playEvent(blind.next())) return status;
            continue;
        }
        // One aimed event can take many calls: a drag steered over 90 frames returns from next()
        // about 90 times but counts once towards events. Each part is played before the next is
        // asked for, since the monkey aims by what the scene has become.
        do {
            if (int status = playEvent(aimed.next())) return status;
        } while (aimed.continues());
    }
    if (replay) replay->flush();
    return kExitOk;
}

int Driver::play(ScriptPlayer& player) {
    PlayContext c = context();
    for (;;) {
        switch (player.advance(c)) {
        case ScriptPlayer::Next::Frame: stepFrames(1); break;
        case ScriptPlayer::Next::End: return kExitOk;
        case ScriptPlayer::Next::Failed: return kExitFailed;
        }
    }
}

// Dereferences input_, so launch() must have succeeded before this is called.
PlayContext Driver::context() {
    return PlayContext{*input_, expects_, messages_, [this](const std::string& file) { return shot(file); },
                       options_.program};
}

// The reach is polled after the step, so it sees the state the frame ended in, and the picture is
// taken last, under that same frame's number.
void Driver::stepFrames(long n) {
    for (long i = 0; i < n; ++i) {
        engine_->step();
        reach_.poll(*engine_);
        writeFramePicture();
    }
}

bool Driver::shot(const std::string& file) {
    if (!frames_) {
        say() << "shot: cannot write " << file << ": no renderer here\n";
        return false;
    }
    std::optional<engine::Image> image = frames_->capture();
    if (!image) {
        say() << "shot: cannot write " << file << ": no frame drawn yet\n";
        return false;
    }
    // savePng tells only success or failure. Clearing errno first keeps an older error from being
    // given as the reason; if it is still 0 afterwards, the message names none.
    errno = 0;
    if (!image->savePng(file)) {
        say() << "shot: cannot write " << file << (errno ? std::string(": ") + std::strerror(errno) : "") << "\n";
        return false;
    }
    return true;
}

void Driver::writeFramePicture() {
    if (options_.framesDir.empty()) return;
    if (!frames_) {
        if (!noFramesNoted_) say() << "frames: no renderer here; --frames writes nothing\n";
        noFramesNoted_ = true;
        return;
    }
    const std::uint64_t frame = engine_->frame();
    // With every at 10, frames 10, 20 and 30 are written and 11 to 19 are not. The lower bound of
    // 1 guards against a remainder by zero when the options did not come from the command line.
    if (frame % static_cast<std::uint64_t>(std::max(1, options_.every)) != 0) return;
    std::optional<engine::Image> image = frames_->capture();
    if (!image) return;
    char name[64];
    // Six digits with leading zeros, so frame 40 becomes frame-000040.png and the names sort in
    // play order up to frame 999999. Larger numbers grow wider and still fit the buffer.
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    // A picture that cannot be written does not stop the run, unlike a failed shot. noFramesNoted_
    // is shared with the warning about a missing renderer, so the user is told once and not at
    // every frame.
    if (!image->savePng((fs::path(options_.framesDir) / name).string()) && !noFramesNoted_) {
        say() << "frames: cannot write into " << options_.framesDir << "\n";
        noFramesNoted_ = true;
    }
}

}  // namespace sim
