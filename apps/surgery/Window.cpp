// One loop iteration: the window's events (between frames, into the input
// feed), then as many fixed frames as real time owes (a playing script gives
// its commands before each), then one drawing of the frame. Only this loop
// reads a clock; the game sees nothing but whole frames.
#include "Window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "apps/surgery-sim/InputFeed.h"
#include "apps/surgery-sim/RenderedFrames.h"
#include "apps/surgery-sim/Script.h"
#include "apps/surgery-sim/ScriptPlayer.h"
#include "apps/surgery-sim/WindowInput.h"
#include "engine/Engine.h"
#include "engine/audio/MixerAudioPlayer.h"
#include "engine/core/MessageBox.h"
#include "engine/render/TextureCache.h"
#include "engine/scenes/GLView.h"
#include "engine/scenes/SceneManager.h"
#include "host/NativeCallbacks.h"

namespace window {

namespace {

constexpr const char* kTitle = "Surgery";
constexpr double kScreenShare = 0.9;  // of the display's usable height (or width)
// Counted in game frames, so 240 of them last 4 s at normal speed and 1 s with --speed 4.
constexpr int kMessageTitleFrames = 240;

// The whole string has to be the number: "12x", "+5" and "" all fail, because from_chars takes no
// plus sign and must stop at the end of the text. A number that parses but lies outside lo..hi has
// already been written to out, so callers use out only after a true result.
bool wholeNumber(const std::string& s, long lo, long hi, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// The 3:4 design shape, as large as a share of the display allows.
void windowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 768, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
    }
    // Height decides first, and width takes over when the result is too wide. A 1920 x 1080
    // display gives 972 high and 729 wide; an upright 1080 x 1920 one first gives 1296 x 1728,
    // wider than the 972 allowed, and so ends at 972 x 1296.
    h = static_cast<int>(usable.h * kScreenShare);
    w = h * 3 / 4;
    if (w > usable.w * kScreenShare) {
        w = static_cast<int>(usable.w * kScreenShare);
        h = w * 4 / 3;
    }
    // The same floor is set as the window's minimum size in runWindow, so the window never opens
    // smaller than it may later be dragged.
    w = std::max(w, 192), h = std::max(h, 256);
}

// The display the window was to open on, by name, for the line that says it cannot.
std::string displayName() {
    // Follows the order in which the driver is chosen: an explicit SDL_VIDEODRIVER wins, then
    // Wayland, then X.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) return std::string("SDL's ") + driver + " video driver";
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY")) return std::string("the Wayland display ") + wayland;
    const char* x = std::getenv("DISPLAY");
    return std::string("the X display ") + (x ? x : "");
}

// Runs f with stderr sent nowhere: SDL and ALSA say aloud every sound system
// they try and fail, before the one line that matters, which is ours.
template <class F>
auto withoutStderr(F f) {
    // Flushed before the switch so that text already buffered still reaches the real stderr, and
    // again before switching back so that what f wrote does not. If either descriptor cannot be
    // had, f still runs, just not silenced. f must return a value, as it is held in a variable
    // while stderr is restored.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
    auto result = f();
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    return result;
}

// Restores the headless presenter however the run ends.
struct MessageBoxes {
    // The presenter set in runWindow captures that function's locals by reference, so it must not
    // stay installed once the function returns, whichever return is taken.
    ~MessageBoxes() { engine::setMessageBoxPresenter(nullptr); }
};

}  // namespace

const char* windowHelpText() {
    return R"(surgery: the game in a window, with sound.

usage: surgery [--seed N] [--script FILE [--exit-at-end]] [--banner N] [--record FILE]
               [--trace FILE] [--data DIR] [--assets DIR] [--software] [--speed N]
               [--draw-every-frame] [--log]

The window has the game's 3:4 shape, 90% of the screen's height, and can be
resized: the game is stretched over it (exact fit). The left mouse button is
the finger; Escape or Backspace is the device back key; losing the focus or
minimising the window sends the game to the background, coming back brings
it to the foreground. A touch still held then is cancelled, as a device
cancels the touches of an app it sends away (a script's `cancel`). Time runs in the same fixed 1/60 s frames as in
surgery-sim, so a script plays the same here as there, in real time.

  --seed N          seed of the game's random source (default 1)
  --script FILE     play a surgery-sim script in the window (mouse and keys
                    wait until it ends); `shot FILE` writes the window's frame
  --exit-at-end     with --script: close when the script ends (status 1 when
                    an expect failed or a shot could not be written)
  --banner N        deliver the host's `ScaleMyView N` once the first screen runs
  --record FILE     write the input of this run as a script that replays it
                    (with the same --seed and --banner), to the run's last frame
  --trace FILE      write every event as JSON Lines, as surgery-sim does
  --data DIR        the game's writable folder (default: the user's, kept)
  --assets DIR      the game's content (default: the nearest "assets" folder)
  --software        draw with SDL's software renderer instead of OpenGL
  --speed N         run N frames of game time per frame of real time (1 to 64;
                    the frames are the same, only sooner: for tests)
  --draw-every-frame  draw every frame of game time, as a play in real time
                    does, however many a real frame runs (for measuring)
  --log             also print the game's log lines on stderr
  -h, --help        this text

Without a display, or with one that cannot be opened, it says so naming it
and exits with status 2 (surgery-sim runs the game headless); so it does for
an --assets folder that is missing, empty or a file. Without a sound device
one line says so and the game plays silent. Every message starts "surgery: ".
)";
}

// Stops at the first mistake, putting one sentence in error and returning nothing; error is left
// alone on success. Values may follow as the next argument or after an equals sign, and a flag
// given twice keeps its last value.
std::optional<WindowOptions> parseWindowCommandLine(int argc, char** argv, std::string& error) {
    WindowOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::optional<std::string> inlineValue;
        // Only an argument that starts with two dashes is split, at its first equals sign, so a
        // value may itself contain one: --script=a=b.txt gives the value "a=b.txt".
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        bool* toggle = flag == "-h" || flag == "--help" ? &o.help
                       : flag == "--exit-at-end"        ? &o.exitAtEnd
                       : flag == "--software"           ? &o.software
                       : flag == "--draw-every-frame"   ? &o.drawEveryFrame
                       : flag == "--log"                ? &o.driver.echoLog
                                                        : nullptr;
        if (toggle) {
            if (inlineValue) {
                error = flag + " takes no value";
                return std::nullopt;
            }
            *toggle = true;
            continue;
        }
        // Unknown names are turned away before a value is taken, so the message names the flag
        // itself. A valued flag has to be listed here as well as in the chain below, or it is
        // reported as unknown.
        static const char* const kValued[] = {"--seed", "--script", "--banner", "--record", "--trace", "--data", "--assets", "--speed"};
        if (std::none_of(std::begin(kValued), std::end(kValued), [&](const char* k) { return flag == k; })) {
            error = flag.rfind("-", 0) == 0 ? "unknown flag " + flag : "unexpected argument \"" + flag + "\"";
            return std::nullopt;
        }
        std::string value;
        if (inlineValue) value = *inlineValue;
        else if (i + 1 < argc) value = argv[++i];
        if (value.empty()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        long n = 0;
        if (flag == "--seed") {
            // The upper bound is the largest 32-bit unsigned number, so the cast below loses
            // nothing.
            if (!wholeNumber(value, 0, 4294967295L, n)) {
                error = "--seed wants a whole number from 0 to 4294967295, got \"" + value + "\"";
                return std::nullopt;
            }
            o.driver.seed = static_cast<std::uint32_t>(n);
        } else if (flag == "--banner") {
            if (!wholeNumber(value, 0, 100000, n)) {
                error = "--banner wants a whole number of pixels, got \"" + value + "\"";
                return std::nullopt;
            }
            // Kept as the text given, since the host callback takes its argument as a string; the
            // parsed number serves only as the check.
            o.banner = value;
        } else if (flag == "--speed") {
            if (!wholeNumber(value, 1, 64, n)) {
                error = "--speed wants a whole number from 1 to 64, got \"" + value + "\"";
                return std::nullopt;
            }
            o.speed = static_cast<int>(n);
        } else if (flag == "--script") {
            o.scriptPath = value;
        } else if (flag == "--record") {
            o.recordPath = value;
        } else if (flag == "--trace") {
            o.driver.tracePath = value;
        } else if (flag == "--data") {
            o.driver.dataDir = value;
        } else if (flag == "--assets") {
            o.driver.assetsDir = value;
        }
    }
    // Checked after the loop so that the two flags may come in either order.
    if (o.exitAtEnd && o.scriptPath.empty()) {
        error = "--exit-at-end goes with --script FILE";
        return std::nullopt;
    }
    return o;
}

// Returns the exit status. Everything that can fail on bad input is tried first, then the display,
// then the sound, which is optional, then the game and its window. The order of the locals matters
// too: they are destroyed in reverse, so an object used by another through a reference or pointer
// has to be declared before it.
int runWindow(const WindowOptions& o, std::ostream& err) {
    // The script is read and checked before anything opens.
    std::vector<sim::Command> commands;
    if (!o.scriptPath.empty()) {
        std::ifstream in(o.scriptPath, std::ios::binary);
        if (!in) {
            err << "surgery: cannot read the script " << o.scriptPath << "\n";
            return sim::kExitUsage;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sim::ParseResult parsed = sim::parseScript(text.str());
        if (!parsed.ok()) {
            // All the script's errors are printed, not just the first, so they can be mended in
            // one go.
            for (const sim::ScriptError& e : parsed.errors) {
                err << "surgery: " << o.scriptPath << ": " << e.describe() << "\n";
            }
            return sim::kExitUsage;
        }
        commands = std::move(parsed.commands);
    }
    std::ofstream record;
    if (!o.recordPath.empty()) {
        record.open(o.recordPath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!record) {
            err << "surgery: cannot write " << o.recordPath << "\n";
            return sim::kExitUsage;
        }
    }

    // Before any window opens: without its content the game would play black screens.
    std::string assets;
    if (auto problem = sim::assetsFolderProblem(o.driver.assetsDir, assets)) {
        err << "surgery: " << *problem << "\n";
        return sim::kExitUsage;
    }

    // Checked first: SDL would otherwise try each of its drivers aloud before giving up.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        err << "surgery: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "surgery-sim plays headless\n";
        return kExitNoDisplay;
    }
    // Only the display named: SDL would otherwise fall back to showing nothing,
    // and libwayland says aloud that it found no Wayland either.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    if (withoutStderr([] { return SDL_InitSubSystem(SDL_INIT_VIDEO); }) != 0) {
        err << "surgery: cannot open " << displayName() << " (" << SDL_GetError() << "); surgery-sim plays headless\n";
        return kExitNoDisplay;
    }
    // SDL_VIDEODRIVER can name a driver that starts without trouble yet shows nothing, so a
    // successful start is not enough and the driver in use is checked by name.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0)) {
        err << "surgery: no display to open a window on (SDL's " << video
            << " video driver shows nothing); surgery-sim plays headless\n";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return kExitNoDisplay;
    }
    // Opened before the game, quietly: without a sound card one line says so.
    auto audio = std::make_shared<std::unique_ptr<engine::AudioPlayer>>(
        withoutStderr([] { return engine::MixerAudioPlayer::open(); }));
    // Taken before the game launches, because prepare moves the player out of *audio and a later
    // cast would find it empty. The loop polls through this plain pointer, so it relies on the
    // engine keeping the player it was given. It is null when no mixer could be opened.
    auto* mixer = dynamic_cast<engine::MixerAudioPlayer*>(audio->get());
    if (!mixer) {
        const std::string why = SDL_GetError();
        err << "surgery: no sound device; the game plays silent" << (why.empty() ? "" : " (" + why + ")") << "\n";
    }

    // Blocking boxes would stop the frames: the box is said on stderr and in the title bar.
    MessageBoxes restorePresenter;
    int titleFrames = 0;
    SDL_Window* win = nullptr;
    // win is captured by reference and is still null during launch, so a box shown that early goes
    // to stderr alone. Once the window exists the title shows it too, and a second box restarts
    // the countdown.
    engine::setMessageBoxPresenter([&](const std::string& title, const std::string& text) {
        err << "surgery: message box: " << title << ": " << text << "\n";
        if (!win) return;
        SDL_SetWindowTitle(win, (std::string(kTitle) + " - " + title + ": " + text).c_str());
        titleFrames = kMessageTitleFrames;
    });

    // The game launches first, and its first scene's pictures decode while the window opens.
    std::unique_ptr<sim::RenderedFrames> frames;  // outlives the game, which draws with it
    sim::DriverOptions d = o.driver;
    d.program = "surgery";
    if (d.dataDir.empty()) d.userDataDir = true;
    // A std::function must be copyable and a unique_ptr is not, hence the shared_ptr around it.
    // The player can be handed over only once.
    d.prepare = [audio](engine::Engine& e) { e.setAudio(std::move(*audio)); };
    sim::Driver driver(d, err);
    int status = driver.launch();
    if (status != sim::kExitOk) return status;
    engine::Engine& eng = driver.engine();
    auto ahead = eng.textures().decodeAhead();

    int width = 0, height = 0;
    windowSize(width, height);
    auto renderer = sim::openOutsideTheTrace([&] {
        return engine::SdlRenderer::createWindowed(
            kTitle, width, height, true, o.software ? engine::RenderDriver::Software : engine::RenderDriver::OpenGL);
    });
    if (!renderer) {
        err << "surgery: cannot open a window on " << displayName() << " (" << SDL_GetError() << ")\n";
        return kExitNoDisplay;
    }
    win = renderer->window();
    SDL_SetWindowMinimumSize(win, 192, 256);
    frames = std::make_unique<sim::RenderedFrames>(std::move(renderer));
    // The decoding begun above overlaps with opening the window; whatever is left of it is waited
    // for here, before the renderer is attached to the engine.
    ahead->wait();
    frames->attach(eng);
    driver.setFrameSource(frames.get());

    sim::WindowInput input(driver.input());
    // Run once at the start and again on each resize. Input mapping, the view and the renderer
    // must agree on the sizes, or clicks would land away from what is drawn. SDL_GetWindowSize
    // reports in the same units as the mouse events. Without a view, the input keeps the design
    // size it already has.
    auto fitView = [&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(win, &w, &h);
        input.setWindowSize(w, h);
        if (engine::GLView* view = eng.sceneManager().getOpenGLView()) {
            view->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
            input.setDesignSize(view->getDesignResolutionSize());
            frames->renderer().setDesignSize(view->getDesignResolutionSize());
        }
    };
    fitView();

    std::optional<sim::InputRecorder> recorder;
    if (record.is_open()) {
        // Flushed line by line, so a run that is cut short still leaves the inputs recorded up to
        // then.
        recorder.emplace([&record](const std::string& line) { record << line << '\n' << std::flush; });
        driver.input().setObserver([&recorder](const sim::Input& in) { recorder->record(in); });
    }

    std::optional<sim::ScriptPlayer> script;
    if (!o.scriptPath.empty()) {
        script.emplace(std::move(commands), o.scriptPath);
        // Done before the loop polls its first event, so no click or key can slip in ahead of the
        // script.
        input.setPlayerInput(false);
    }
    sim::PlayContext context = driver.context();
    bool bannerPending = o.banner.has_value();

    // Faster runs take more steps per real frame, never other steps.
    sim::StepClock clock(engine::Engine::kFrameSeconds, 5 * o.speed);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame is due at once: the first scene shows without an empty frame before it.
    Uint64 last = SDL_GetPerformanceCounter() -
                  static_cast<Uint64>(std::ceil(ticksPerSecond * engine::Engine::kFrameSeconds / o.speed));
    bool running = true, redraw = true;
    // What comes before a frame: the banner once the first screen runs, the script's next step.
    auto beforeFrame = [&] {
        // Without a running scene the banner stays pending and is tried again before the next
        // frame.
        if (bannerPending && eng.sceneManager().getRunningScene()) {
            host::deliverNativeCallback("ScaleMyView", o.banner->c_str());
            bannerPending = false;
        }
        // A finished script is not advanced again, which matters when the window stays open after
        // it and this still runs before each frame.
        if (!script || script->done()) return;
        switch (script->advance(context)) {
        case sim::ScriptPlayer::Next::Frame: break;
        case sim::ScriptPlayer::Next::End:
            input.setPlayerInput(true);
            running = !o.exitAtEnd;
            break;
        case sim::ScriptPlayer::Next::Failed:
            // The status is kept even when the window stays open, so a failed script still decides
            // the exit code after the player has gone on and closed the window.
            status = sim::kExitFailed;
            running = !o.exitAtEnd;
            input.setPlayerInput(true);
            break;
        }
    };
    while (running) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
            switch (input.handle(e)) {
            // Quitting does not cut the polling short: events already queued are still handled,
            // but no further frame is stepped or drawn.
            case sim::WindowInput::Outcome::Quit: running = false; break;
            case sim::WindowInput::Outcome::Resized: fitView(), redraw = true; break;
            case sim::WindowInput::Outcome::None: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const int steps = clock.advance(o.speed * static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        for (int i = 0; i < steps && running; ++i) {
            beforeFrame();
            // A script that has just ended with --exit-at-end gets no extra frame, so the run
            // stops on the script's own last frame.
            if (!running) break;
            eng.step();
            if (mixer) mixer->poll();
            if (titleFrames > 0 && --titleFrames == 0) SDL_SetWindowTitle(win, kTitle);
            redraw = true;
            // Draws all the steps of this round but the last, which is left to the drawing after
            // the loop: with 4 steps owed, 3 are drawn here and 1 there.
            if (o.drawEveryFrame && i + 1 < steps && !input.inBackground()) {
                frames->renderer().drawFrame(eng.sceneManager().getRunningScene());
                redraw = false;
            }
        }
        if (!running) break;
        // While in the background nothing is drawn and redraw stays set, so the picture is brought
        // up to date on the first round after coming back.
        if (redraw && !input.inBackground()) {
            frames->renderer().drawFrame(eng.sceneManager().getRunningScene());
            redraw = false;
        }
        // A script that ends with the frame just drawn closes the window now, not a frame later.
        if (o.exitAtEnd && script && script->endsAfterThisFrame()) {
            // The frame the script asked for has passed, so this advance gets its End or Failed at
            // once, and either one clears running here.
            beforeFrame();
            if (!running) break;
        }
        const double wait = clock.untilNext();
        // The cast drops the fraction of a millisecond, so 0.0159 s sleeps 15 ms and rounding does
        // not make it oversleep. For 2 ms or less the loop goes round again without sleeping.
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    // The time after the last input is part of the run: a replay ends on the same frame.
    if (recorder) recorder->finish(eng.frame());
    return status;
}

}  // namespace window
