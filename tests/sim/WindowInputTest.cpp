// The window's events as inputs: the mouse mapped by exact fit, the back
// keys, focus and minimising as one background and one foreground per
// change; the fixed-step clock; and a run recorded from the feed replays to
// the same inputs on the same frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/surgery-sim/InputFeed.h"
#include "apps/surgery-sim/Script.h"
#include "apps/surgery-sim/ScriptPlayer.h"
#include "apps/surgery-sim/WindowInput.h"
#include "SimTestSupport.h"
#include "engine/Engine.h"

namespace {

using sim::InputKind;
using sim_test::TempDir;

std::string describe(const sim::Input& in) {
    static const char* const kNames[] = {"down", "move", "up", "back", "background", "foreground", "cancel"};
    char buf[96];
    if (in.kind == InputKind::TouchDown || in.kind == InputKind::TouchMove || in.kind == InputKind::TouchUp ||
        in.kind == InputKind::TouchCancel)
        std::snprintf(buf, sizeof buf, "%s %.1f %.1f @%llu", kNames[static_cast<int>(in.kind)], in.at.x, in.at.y,
                      static_cast<unsigned long long>(in.frame));
    else
        std::snprintf(buf, sizeof buf, "%s @%llu", kNames[static_cast<int>(in.kind)],
                      static_cast<unsigned long long>(in.frame));
    return buf;
}

// An engine without the game: the feed's observer shows what reached it.
class FeedFixture : public testing::Test {
protected:
    FeedFixture() : engine_(options()), feed_(engine_) {
        feed_.setObserver([this](const sim::Input& in) { seen.push_back(describe(in)); });
    }
    engine::EngineOptions options() {
        engine::EngineOptions o;
        o.assetsDir = dir / "assets";
        o.writableDir = dir / "data";
        return o;
    }
    TempDir dir;
    engine::Engine engine_;
    sim::InputFeed feed_;
    std::vector<std::string> seen;
};

// Events are written as: "press X Y", "release X Y", "rpress X Y" (right button), "motion X Y",
// "key escape|backspace|a|escape-repeat", "focus-lost", "focus-gained", "minimized", "restored",
// "player-off", "player-on", "step" (one frame passes), "quit".
struct EventCase {
    const char* name;
    std::vector<std::string> events;
    std::vector<std::string> delivered;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class WindowEvents : public FeedFixture, public testing::WithParamInterface<EventCase> {};

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button;
    }
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST_P(WindowEvents, BecomeTheseInputs) {
    sim::WindowInput input(feed_);
    input.setWindowSize(384, 512);  // half the design size each way
    for (const std::string& line : GetParam().events) {
        char verb[32] = {};
        int x = 0, y = 0;
        std::sscanf(line.c_str(), "%31s %d %d", verb, &x, &y);
        const std::string v = verb;
        if (v == "press") input.handle(mouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT));
        else if (v == "rpress") input.handle(mouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_RIGHT));
        else if (v == "release") input.handle(mouse(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT));
        else if (v == "motion") input.handle(mouse(SDL_MOUSEMOTION, x, y, 0));
        else if (line == "key escape") input.handle(key(SDLK_ESCAPE, false));
        else if (line == "key escape-repeat") input.handle(key(SDLK_ESCAPE, true));
        else if (line == "key backspace") input.handle(key(SDLK_BACKSPACE, false));
        else if (line == "key a") input.handle(key(SDLK_a, false));
        else if (v == "focus-lost") input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        else if (v == "focus-gained") input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        else if (v == "minimized") input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
        else if (v == "restored") input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
        else if (v == "player-off") input.setPlayerInput(false);
        else if (v == "player-on") input.setPlayerInput(true);
        else if (v == "step") engine_.step();
        else FAIL() << "unknown event " << line;
    }
    EXPECT_EQ(seen, GetParam().delivered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowEvents,
    testing::Values(
        // Pixel centres, stretched twice each way, y up: the corners stay on the screen.
        EventCase{"MouseIsTheFingerInDesignSpace",
                  {"press 0 0", "step", "motion 100 200", "step", "release 383 511"},
                  {"down 1.0 1023.0 @0", "move 201.0 623.0 @1", "up 767.0 1.0 @2"}},
        EventCase{"DragsOutsideTheWindowStayOnTheScreen",
                  {"press 10 10", "motion -50 900", "release 5000 -3"},
                  {"down 21.0 1003.0 @0", "move 0.0 0.0 @0", "up 768.0 1024.0 @0"}},
        EventCase{"MovesWithoutTheButtonAndOtherButtonsReachNobody",
                  {"motion 10 10", "rpress 10 10", "release 10 10", "press 1 1", "motion 1 1", "rpress 2 2",
                   "press 3 3", "release 4 4"},
                  {"down 3.0 1021.0 @0", "up 9.0 1015.0 @0"}},
        EventCase{"EscapeAndBackspaceAreTheBackKeyOnceAPress",
                  {"key escape", "key escape-repeat", "step", "key backspace", "key a"},
                  {"back @0", "back @1"}},
        EventCase{"MinimisingBackgroundsOnceAndRestoringForegroundsOnce",
                  {"step", "focus-lost", "minimized", "step", "restored", "focus-gained", "step"},
                  {"background @1", "foreground @2"}},
        EventCase{"FocusAloneGoesBackAndForth",
                  {"focus-lost", "focus-lost", "focus-gained", "focus-gained"},
                  {"background @0", "foreground @0"}},
        // Still minimised: the focus coming back is not enough.
        EventCase{"ForegroundWaitsForBothFocusAndRestore",
                  {"minimized", "focus-lost", "focus-gained", "restored"},
                  {"background @0", "foreground @0"}},
        EventCase{"FocusAtStartIsNoForeground", {"focus-gained", "restored"}, {}},
        // Sent away, the app's touch is cancelled where the finger was, before the background.
        EventCase{"AFingerDownIsCancelledBeforeTheBackground",
                  {"press 100 100", "motion 110 100", "focus-lost", "motion 120 100", "release 120 100",
                   "press 50 50", "key escape"},
                  {"down 201.0 823.0 @0", "move 221.0 823.0 @0", "cancel 221.0 823.0 @0", "background @0"}},
        EventCase{"MinimisingCancelsAFingerDownToo",
                  {"press 100 100", "step", "minimized", "restored", "press 50 50", "release 50 50"},
                  {"down 201.0 823.0 @0", "cancel 201.0 823.0 @1", "background @1", "foreground @1",
                   "down 101.0 923.0 @1", "up 101.0 923.0 @1"}},
        EventCase{"WhileAScriptPlaysTheMouseAndKeysWait",
                  {"press 10 10", "player-off", "motion 20 20", "release 20 20", "press 30 30", "key escape",
                   "focus-lost", "player-on", "focus-gained", "press 0 0"},
                  {"down 21.0 1003.0 @0", "cancel 21.0 1003.0 @0", "background @0", "foreground @0",
                   "down 1.0 1023.0 @0"}}),
    sim_test::CaseName());

TEST_F(FeedFixture, QuitAndResizeAreTheLoopsToAct) {
    sim::WindowInput input(feed_);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.handle(quit), sim::WindowInput::Outcome::Quit);
    SDL_Event resized = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    resized.window.data1 = 768 * 2;
    resized.window.data2 = 1024;
    EXPECT_EQ(input.handle(resized), sim::WindowInput::Outcome::Resized);
    // Exact fit after the resize: twice as wide, as high as the design.
    EXPECT_EQ(input.toDesign(767, 511), engine::Vec2(383.75f, 512.5f));
    EXPECT_TRUE(seen.empty());
}

struct ClockCase {
    const char* name;
    std::vector<double> elapsed;
    std::vector<int> steps;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class Clock : public testing::TestWithParam<ClockCase> {};

TEST_P(Clock, CutsRealTimeIntoFixedSteps) {
    sim::StepClock clock(1.0 / 60.0, 5);
    std::vector<int> got;
    for (double s : GetParam().elapsed) got.push_back(clock.advance(s));
    EXPECT_EQ(got, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Clock,
    testing::Values(
        ClockCase{"WholeFrames", {1.0 / 60, 2.0 / 60, 0}, {1, 2, 0}},
        // Remainders add up; sixty sixtieths of a second are sixty frames, not fifty-nine.
        ClockCase{"RemaindersCarry", {0.01, 0.01, 0.01, 0.02}, {0, 1, 0, 2}},
        ClockCase{"ManySmallSteps", std::vector<double>(60, 1.0 / 60), std::vector<int>(60, 1)},
        // A stall of a second runs five frames and drops the rest; time goes on from there.
        ClockCase{"StallsAreCappedAndForgotten", {1.0, 1.0 / 60, 0.5 / 60}, {5, 1, 0}},
        ClockCase{"BackwardsTimeIsNoTime", {-1.0, 1.0 / 60}, {0, 1}}),
    sim_test::CaseName());

TEST(ClockSum, SixtySixtiethsMakeSixtyFrames) {
    sim::StepClock clock(1.0 / 60.0, 5);
    int total = 0;
    for (int i = 0; i < 600; ++i) total += clock.advance(0.1 / 6);
    EXPECT_EQ(total, 600);
}

// Inputs fed by hand, recorded as a script, and the script played again on a
// fresh engine: the same inputs reach the game on the same frames.
// The window closes right after the last frame of a script that ends waiting;
// it must never close a frame early, with a gesture's up or an expect still to come.
TEST_F(FeedFixture, AScriptEndsAfterItsLastFrameOnlyWhenNothingIsLeft) {
    struct Case {
        const char* script;
        std::vector<bool> lastFrame;  // asked after each frame the script asks for
    };
    const Case cases[] = {
        {"wait 0.02\n", {true}},
        {"wait 0.05\n", {false, false, true}},
        {"wait 0.02\nwait 0.02\n", {false, true}},
        {"tap 10 10\n", {false}},  // the up comes with the next advance
        {"wait 0.02\nexpect scene\n", {false}},
        {"hold 10 10 0.05\n", {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        sim::ParseResult parsed = sim::parseScript(c.script);
        ASSERT_TRUE(parsed.ok());
        std::ostringstream messages;
        sim::ExpectWindow expects;
        sim::PlayContext context{feed_, expects, messages, nullptr};
        sim::ScriptPlayer player(parsed.commands, "case");
        std::vector<bool> seenLast;
        while (player.advance(context) == sim::ScriptPlayer::Next::Frame) {
            engine_.step();
            seenLast.push_back(player.endsAfterThisFrame());
            if (seenLast.back()) {
                EXPECT_NE(player.advance(context), sim::ScriptPlayer::Next::Frame);
                break;
            }
        }
        EXPECT_EQ(seenLast, c.lastFrame);
    }
}

TEST(InputRecording, ReplaysToTheSameInputsOnTheSameFrames) {
    TempDir dir;
    auto run = [&](const std::function<void(engine::Engine&, sim::InputFeed&)>& feed) {
        engine::EngineOptions o;
        o.assetsDir = dir / "assets";
        o.writableDir = dir / "data";
        engine::Engine e(o);
        sim::InputFeed input(e);
        std::vector<std::string> seen;
        std::string script;
        sim::InputRecorder recorder([&](const std::string& line) { script += line + "\n"; });
        input.setObserver([&](const sim::Input& in) {
            seen.push_back(describe(in));
            recorder.record(in);
        });
        feed(e, input);
        return std::make_pair(seen, script);
    };
    auto [byHand, script] = run([](engine::Engine& e, sim::InputFeed& input) {
        e.step();
        input.deliver(InputKind::TouchDown, {100.25f, 200.1f});
        for (int i = 0; i < 7; ++i) e.step();
        input.deliver(InputKind::TouchMove, {1.0f / 3, 767.9f});
        input.deliver(InputKind::TouchUp, {1.0f / 3, 767.9f});
        e.step();
        input.deliver(InputKind::TouchDown, {5, 6});
        input.deliver(InputKind::TouchMove, {7.5f, 8});
        e.step();
        input.deliver(InputKind::TouchCancel, input.finger());
        input.deliver(InputKind::BackKey);
        for (int i = 0; i < 100; ++i) e.step();
        input.deliver(InputKind::Background);
        e.step();
        input.deliver(InputKind::Foreground);
    });
    sim::ParseResult parsed = sim::parseScript(script);
    ASSERT_TRUE(parsed.ok()) << script;
    std::string replayScript;
    auto [replayed, again] = run([&](engine::Engine& e, sim::InputFeed& input) {
        std::ostringstream messages;
        sim::ExpectWindow expects;
        sim::PlayContext context{input, expects, messages, nullptr};
        sim::ScriptPlayer player(parsed.commands, "recorded");
        while (player.advance(context) == sim::ScriptPlayer::Next::Frame) e.step();
    });
    EXPECT_EQ(replayed, byHand) << script;
    EXPECT_EQ(again, script);
}

}  // namespace
