/*
 * Turns the program's arguments into a CommandLine record and carries out the run it describes.
 * Parsing finishes before anything outside is touched, and a wrong flag ends the run with the
 * usage text. runCommandLine then reads the script, opens the replay file, launches the game, sets
 * up drawing if the run needs it, plays the script and last the monkey. One status value passes
 * through these later stages, and each starts only while it is still kExitOk, so the first failure
 * becomes the exit status. Drawing is the exception: a run that cannot get a renderer goes on
 * without one.
 */
#include "CommandLine.h"

#include "RenderedFrames.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "engine/render/TextureCache.h"

namespace sim {

namespace {

// Reads the whole text as one number of type T, or gives nothing. from_chars skips no blanks and
// takes no plus sign, and for an unsigned T no minus either, so " 5", "+5" and a seed of "-1" all
// fail. With the range 1 to 10, "10" gives 10 and "11" gives nothing.
template <typename T>
std::optional<T> parseWhole(const std::string& s, T lo, T hi) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check catches a number followed by other text: "12x" parses as 12 but stops at the
    // x. A number too large for T comes back as an error in ec, not as a wrapped value.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace

// The same flags stand again in helpText, so a change to one belongs in the other too. The text
// ends its own last line, and callers add no newline.
const char* usageText() {
    return "usage: surgery-sim [--seed N] [--script FILE] [--trace FILE] [--data DIR] [--assets DIR]\n"
           "                   [--generated DIR] [--frames DIR [--every N]] [--draw-every-frame] [--monkey EVENTS [--monkey-script FILE]]\n"
           "                   [--aimed] [--monkey-level N] [--log]\n"
           "       surgery-sim --help\n";
}

// A raw string, printed as it stands: the backslashes in it are what the reader sees, and a
// closing parenthesis followed directly by a double quote would end it early. Ranges such as the
// levels 1 to 10 are written out here and checked separately in parseCommandLine.
const char* helpText() {
    return R"(surgery-sim: the game without a window, played by a script.

It launches the game through its real entry point, plays the script one
frame of exactly 1/60 s at a time, then as many random events as --monkey
asks for, and writes everything the game did as JSON Lines.

usage: surgery-sim [--seed N] [--script FILE] [--trace FILE] [--data DIR] [--assets DIR]
                   [--generated DIR] [--frames DIR [--every N]] [--draw-every-frame] [--monkey EVENTS [--monkey-script FILE]]
                   [--aimed] [--monkey-level N] [--log]

  --seed N              seed of the game's random source and of the monkey (default 1);
                        the same seed and script give the same trace, byte for byte
  --script FILE         the play script (below)
  --trace FILE          write every event as one JSON object a line, flushed as it
                        happens: "frame", "t" (seconds since launch), "event", then
                        the event's own fields
  --data DIR            the game's writable folder (default: a fresh temporary
                        folder, removed at the end)
  --assets DIR          the game's content (default: the nearest "assets" folder
                        above the program, else above the current folder)
  --generated DIR       what the build made (pictures, voice-overs, the font;
                        default: the nearest "generated" folder above the program);
                        a folder without them plays on placeholders and silence
  --frames DIR          write frame-NNNNNN.png (768 x 1024) every --every frames
  --every N             with --frames: every N frames (default 10)
  --draw-every-frame    draw every frame, as the window does (to time drawing);
                        otherwise only the frames written or shot are drawn
  --monkey EVENTS       after the script (or alone), play EVENTS random taps, drags,
                        rubs, holds, cancelled touches, back keys and
                        background/foreground pairs over the whole 768 x 1024
                        screen, a short wait after each, none longer than 1.5 s;
                        set by --seed
  --monkey-script FILE  write the monkey's events as a script that replays them
  --aimed               with --monkey: aim each event at what the screen offers
                        (menu items, seen sprites, the tool offered, the nodes the
                        level hit-tests, the hint's drag or tap), steering what
                        the finger carries onto them, with rubs and holds at a
                        drag's end, still set by --seed; an event lasts up to 21 s
  --monkey-level N      with --monkey: first play the way into level N (1 to 10);
                        aimed, the monkey mostly goes back in when it is out
After a monkey run, its reach goes to standard output: the scenes entered, and
per level the visits, the most of its steps one visit reached and the visits
that ended in the celebration.
  --log                 also print the game's log lines on stderr
  -h, --help            this text

Script: one command a line; '#' starts a comment; points in design units
(768 x 1024, origin bottom left, y up); numbers are plain decimals (-12.5);
texts with blanks in double quotes (\" and \\ inside).
  wait S                   S seconds of frames (round(S * 60))
  tap X Y                  touch down, one frame, up
  down X Y | move X Y | up X Y
                           one touch phase, between frames
  cancel                   the touch down is cancelled where the finger is, as the
                           platform does (listeners hear it as cancelled, not ended)
  drag X1 Y1 X2 Y2 S       down, then a move every frame along the line for
                           S seconds, ending on the end point, then up
  rub X Y R S              down at (X + R, Y), then a move every frame round the
                           circle of radius R, one turn every 0.5 s, for S seconds, up
  hold X Y S               down, S seconds of frames without moving, up
  key back                 the device back key, pressed and released
  background | foreground  the host pausing and resuming the app
  host NAME [ARG]          a native callback from the host, e.g. host ScaleMyView 89
  shot FILE                write the current frame as PNG, 768 x 1024
  expect EVENT [FIELD=VALUE ...]
                           an EVENT with those fields happened since the event the
                           previous expect matched (or the start); otherwise stop
                           with status 1
  reject EVENT [FIELD=VALUE ...]
                           no such EVENT may happen from this line until the next
                           expect passes (or the script ends), the event that expect
                           matched aside; otherwise stop with status 1, naming the
                           line and each such event with its frame. Several can
                           stand at once; `reject X` then `expect X` means one X.
A gesture lasts at least one frame. One finger plays: `move`, `up` and
`cancel` need a `down` first.

Expect and reject values: a text field matches the same text; a number
within 1e-4 (relative above 1); a bool true or false; an array a comma list
of items (args=en,13; empty for none) or JSON text for texts with commas
(args="[\"a,b\",1]"); a field the event lacks never matches. FIELD~=PATTERN
matches a glob (* and ?), e.g. text~="Sharing*".

Frames are drawn without a display, in a hidden window of SDL's offscreen
video driver (set unless SDL_VIDEODRIVER names another) with OpenGL, or
SDL's software renderer where no OpenGL can be had (one line says so).

Exit status: 0 played to the end; 1 an expect failed (the line, what was
expected and the recent events of that kind go to stderr), a reject failed
(the line and the events with their frames), a shot could not be written or
the game did not launch; 2 bad flags, an unreadable or broken script (every
error with its line), an unwritable trace, or an --assets folder that is
missing, empty or a file. The trace up to the stop is always written. Every
message starts "surgery-sim: "; a store file that cannot be written or was
damaged is said there too, as well as in the trace.

Example:
  surgery-sim --script tests/e2e/driver/empty-launch.script --trace trace.jsonl
)";
}

// Walks the arguments once from left to right, so a flag given twice keeps its later value. Asking
// for help does not end the walk: a wrong flag after it still makes the result an error.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    // The frame interval has a default, so its value alone cannot tell whether --every was given;
    // the flag is needed for the check after the loop.
    bool everyGiven = false, monkeyScriptGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments that begin with two dashes are split, and at the first equals sign:
        // "--data=a=b" becomes the flag --data with the value "a=b", while a plain "a=b" stays
        // whole.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (flag == "-h" || flag == "--help") {
            cl.help = true;
            continue;
        }
        // These three are switches. The nested conditional below yields the chosen bool itself,
        // not a copy, so the one assignment sets the right field; a further switch needs a place
        // both in this test and in that expression.
        if (flag == "--log" || flag == "--draw-every-frame" || flag == "--aimed") {
            if (inlineValue) {
                error = flag + " takes no value";
                return std::nullopt;
            }
            (flag == "--log" ? cl.driver.echoLog : flag == "--aimed" ? cl.monkeyPlan.aimed : cl.drawEveryFrame) = true;
            continue;
        }
        // A flag listed here takes a value, either its own or the next argument. A new one must be
        // added to this list and to the chain of comparisons below: missing here it is refused as
        // unknown, missing there its value is read and dropped.
        static const char* const kValued[] = {"--seed", "--script", "--trace", "--data", "--assets", "--generated",
                                              "--frames", "--every", "--monkey", "--monkey-script", "--monkey-level"};
        bool known = false;
        for (const char* k : kValued) known = known || flag == k;
        if (!known) {
            // A leading dash marks a mistyped flag; any other word is reported as a stray
            // argument, in quotes.
            error = flag.rfind("-", 0) == 0 ? "unknown flag " + flag : "unexpected argument \"" + flag + "\"";
            return std::nullopt;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--trace --log" names a trace
            // file "--log". Advancing i here keeps the loop from reading the value again as a
            // flag.
            value = args[++i];
        } else {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Catches "--data=" and an empty argument. Further on an empty path means that the flag
        // was not given, so letting one through would silently choose the default.
        if (value.empty()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        if (flag == "--seed") {
            auto n = parseWhole<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
            if (!n) {
                error = "--seed wants a whole number from 0 to 4294967295, got \"" + value + "\"";
                return std::nullopt;
            }
            cl.driver.seed = *n;
        } else if (flag == "--every") {
            // The lower bound is 1 because the driver divides the frame number by this value to
            // choose which frames to write.
            auto n = parseWhole<int>(value, 1, std::numeric_limits<int>::max());
            if (!n) {
                error = "--every wants a whole number of frames from 1, got \"" + value + "\"";
                return std::nullopt;
            }
            cl.driver.every = *n;
            everyGiven = true;
        } else if (flag == "--monkey") {
            // Zero is accepted but counts as no monkey at all: no event is played, and the checks
            // after the loop then refuse the flags that go with it.
            auto n = parseWhole<long>(value, 0, std::numeric_limits<long>::max());
            if (!n) {
                error = "--monkey wants a whole number of events, got \"" + value + "\"";
                return std::nullopt;
            }
            cl.monkeyEvents = *n;
        } else if (flag == "--monkey-level") {
            // Zero is refused because a level of 0 in the plan stands for no chosen level.
            auto n = parseWhole<int>(value, 1, 10);
            if (!n) {
                error = "--monkey-level wants a level from 1 to 10, got \"" + value + "\"";
                return std::nullopt;
            }
            cl.monkeyPlan.level = *n;
        } else if (flag == "--script") {
            cl.scriptPath = value;
        } else if (flag == "--trace") {
            cl.driver.tracePath = value;
        } else if (flag == "--data") {
            cl.driver.dataDir = value;
        } else if (flag == "--assets") {
            cl.driver.assetsDir = value;
        } else if (flag == "--generated") {
            cl.driver.generatedDir = value;
        } else if (flag == "--frames") {
            cl.driver.framesDir = value;
        } else if (flag == "--monkey-script") {
            cl.monkeyScriptPath = value;
            monkeyScriptGiven = true;
        }
    }
    // The flags that depend on one another are checked only after all arguments are read, so their
    // order does not matter: "--every 5 --frames out" is as good as the other way round.
    if (everyGiven && cl.driver.framesDir.empty()) {
        error = "--every goes with --frames DIR";
        return std::nullopt;
    }
    if (monkeyScriptGiven && cl.monkeyEvents == 0) {
        error = "--monkey-script goes with --monkey EVENTS";
        return std::nullopt;
    }
    // The message names one flag only; with both given and no events to play, that is --aimed.
    if ((cl.monkeyPlan.aimed || cl.monkeyPlan.level != 0) && cl.monkeyEvents == 0) {
        error = std::string(cl.monkeyPlan.aimed ? "--aimed" : "--monkey-level") + " goes with --monkey EVENTS";
        return std::nullopt;
    }
    return cl;
}

// Only the help text and the monkey's closing report go to out. Errors and the driver's own
// messages go to err, which leaves standard output clear for a caller that reads the report.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<CommandLine> cl = parseCommandLine(args, error);
    if (!cl) {
        err << "surgery-sim: " << error << "\n" << usageText();
        return kExitUsage;
    }
    // Help is answered before any file is opened or the game launched, so it works beside other
    // flags that name missing files, as long as the flags themselves parse.
    if (cl->help) {
        out << helpText();
        return kExitOk;
    }

    // The whole script is read and checked before the game starts.
    std::vector<Command> commands;
    if (!cl->scriptPath.empty()) {
        std::ifstream in(cl->scriptPath, std::ios::binary);
        if (!in) {
            err << "surgery-sim: cannot read the script " << cl->scriptPath << "\n";
            return kExitUsage;
        }
        std::ostringstream text;
        // Copying an empty file this way sets the fail bit of text, but text.str() still gives an
        // empty string, so an empty script reaches the parser like any other.
        text << in.rdbuf();
        ParseResult parsed = parseScript(text.str());
        if (!parsed.ok()) {
            // Every error found is printed, each with the script's path, so a broken script can be
            // mended in one go.
            for (const ScriptError& e : parsed.errors) {
                err << "surgery-sim: " << cl->scriptPath << ": " << e.describe() << "\n";
            }
            return kExitUsage;
        }
        commands = std::move(parsed.commands);
    }
    std::ofstream replay;
    // Opened before the launch, so a path that cannot be written ends the run before any play. It
    // also empties an existing file at once, even if the launch or the script fails later.
    if (!cl->monkeyScriptPath.empty()) {
        replay.open(cl->monkeyScriptPath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!replay) {
            err << "surgery-sim: cannot write " << cl->monkeyScriptPath << "\n";
            return kExitUsage;
        }
    }

    std::unique_ptr<RenderedFrames> frames;  // outlives the game, which draws with it
    // Locals are destroyed in reverse order, so the driver and its engine go before frames.
    // Swapping the two declarations would destroy the renderer while the engine is still attached
    // to it. The options are copied, which is why cl->driver can still be read below.
    Driver driver(cl->driver, err);
    int status = driver.launch();
    // The whole script is searched ahead of play because the renderer has to be attached before
    // the first command runs, not when a shot comes up.
    const bool wantsShots = std::any_of(commands.begin(), commands.end(),
                                        [](const Command& c) { return c.kind == CommandKind::Shot; });
    // Without a shot, a frames folder or --draw-every-frame no renderer is opened, and the game
    // runs undrawn. Failing to open one leaves status alone: the script still plays, and only a
    // shot in it fails.
    if (status == kExitOk && (wantsShots || !cl->driver.framesDir.empty() || cl->drawEveryFrame)) {
        // The first scene's pictures decode while drawing starts.
        auto ahead = driver.engine().textures().decodeAhead();
        useOffscreenVideo();
        frames = openOutsideTheTrace([] { return RenderedFrames::open(); });
        if (!frames) err << "surgery-sim: cannot draw frames here; a shot fails and --frames writes nothing\n";
    }
    // When there is no renderer the driver keeps no frame source, which is the case Driver::shot
    // and Driver::writeFramePicture test for.
    if (status == kExitOk && frames) {
        frames->attach(driver.engine(), cl->drawEveryFrame);
        driver.setFrameSource(frames.get());
    }
    // A failed expect, reject or shot comes back here as a status other than kExitOk, and the
    // monkey is then skipped.
    if (status == kExitOk) status = driver.play(commands, cl->scriptPath.empty() ? "script" : cl->scriptPath);
    if (status == kExitOk && cl->monkeyEvents > 0) {
        // The replay file is handed over only if it was opened; a null pointer tells the driver to
        // write no script.
        status = driver.playMonkey(cl->monkeyEvents, replay.is_open() ? &replay : nullptr, cl->monkeyPlan);
        if (status == kExitOk) {
            // The seconds come from whole-number division of the engine's frame count, so 3599
            // frames print as 59 s. That count covers the script and the way into the level too,
            // not just the monkey's events.
            out << "monkey: " << cl->monkeyEvents << " events, " << driver.engine().frame() / 60 << " s of play\n";
            driver.reach().write(out);
        }
    }
    return status;
}

}  // namespace sim
