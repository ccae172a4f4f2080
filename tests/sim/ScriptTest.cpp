/*
 * Runs the script parser and its formatter over tables of short scripts. Good lines must give the
 * exact command and survive being formatted and parsed again; bad lines must give one error with
 * the right line and wording. A third table covers rules that span lines, where a touch has to be
 * down or up before a command is allowed. The closing tests check line counting over whole scripts
 * and that written numbers read back exactly. Nothing is played here: every check works on the
 * result of parseScript.
 */
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "apps/surgery-sim/Script.h"

namespace {

using sim::CommandKind;
using sim::FieldCheck;
using sim::parseScript;

// One line and the command it must become. The numbers stand in the order they are written, and
// text holds the host call's name, the shot's path or the expected event's name.
struct GoodLine {
    const char* line;
    CommandKind kind;
    std::vector<double> numbers;
    std::string text;
    std::string argument;
    // Tells an empty argument from none: `host Name ""` has one, `host isAdColonyAdAvailable` does
    // not, though argument is empty for both.
    bool hasArgument;
    // Each is name, value and a flag that is true when the line used `~=` and false for `=`.
    std::vector<FieldCheck> fields;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes. The same goes for the two
// overloads further down.
void PrintTo(const GoodLine& p, std::ostream* os) { *os << sim_test::label(p.line); }

class GoodLines : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToTheirCommandAndFormatBackToIt) {
    const GoodLine& g = GetParam();
    auto parsed = parseScript(g.line);
    // What follows << is evaluated only when the check fails, so errors[0] is not read from an
    // empty list after a successful parse.
    ASSERT_TRUE(parsed.ok()) << g.line << ": " << parsed.errors[0].describe();
    ASSERT_EQ(parsed.commands.size(), 1u);
    const sim::Command& c = parsed.commands[0];
    EXPECT_EQ(c.kind, g.kind);
    EXPECT_EQ(c.line, 1);
    EXPECT_EQ(c.numbers, g.numbers);
    EXPECT_EQ(c.text, g.text);
    EXPECT_EQ(c.argument, g.argument);
    EXPECT_EQ(c.hasArgument, g.hasArgument);
    EXPECT_EQ(c.fields, g.fields);

    // The monkey writes its events with formatCommand; they must replay as they were.
    auto again = parseScript(sim::formatCommand(c));
    // A text that formatCommand writes but the parser refuses, say for a missing quote around "a b
    // # c", stops here and shows that text.
    ASSERT_TRUE(again.ok()) << sim::formatCommand(c);
    ASSERT_EQ(again.commands.size(), 1u);
    EXPECT_EQ(again.commands[0], c) << sim::formatCommand(c);
}

// The cases pin down the syntax. A `#` starts a comment even straight after a word, but not inside
// quotes. Inside quotes `\"` and `\\` stand for a quote and a backslash. A field splits at its
// first `=`, so `text=a=b` has the value `a=b`, and `text=` is a valid field with an empty value.
// Numbers may carry a plus sign or leave out the digits on one side of the point: `.5` is 0.5 and
// `4.` is 4. A trailing carriage return is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodLines,
    testing::Values(
        GoodLine{"wait 1.5", CommandKind::Wait, {1.5}, "", "", false, {}},
        GoodLine{"wait 0", CommandKind::Wait, {0}, "", "", false, {}},
        GoodLine{"  tap 100 -20.5   # a comment after it", CommandKind::Tap, {100, -20.5}, "", "", false, {}},
        GoodLine{"tap 1 2#no blank before the comment", CommandKind::Tap, {1, 2}, "", "", false, {}},
        GoodLine{"\tdown 1 2\r", CommandKind::Down, {1, 2}, "", "", false, {}},
        GoodLine{"tap .5 -.5", CommandKind::Tap, {0.5, -0.5}, "", "", false, {}},
        GoodLine{"down +3 4.", CommandKind::Down, {3, 4}, "", "", false, {}},
        GoodLine{"drag 10 20 30 40 0.5", CommandKind::Drag, {10, 20, 30, 40, 0.5}, "", "", false, {}},
        GoodLine{"rub 384 512 40 2", CommandKind::Rub, {384, 512, 40, 2}, "", "", false, {}},
        GoodLine{"hold 1 2 3", CommandKind::Hold, {1, 2, 3}, "", "", false, {}},
        GoodLine{"key back", CommandKind::KeyBack, {}, "", "", false, {}},
        GoodLine{"background", CommandKind::Background, {}, "", "", false, {}},
        GoodLine{"foreground  # comment", CommandKind::Foreground, {}, "", "", false, {}},
        GoodLine{"host ScaleMyView 89", CommandKind::Host, {}, "ScaleMyView", "89", true, {}},
        GoodLine{"host isAdColonyAdAvailable", CommandKind::Host, {}, "isAdColonyAdAvailable", "", false, {}},
        GoodLine{"host saveShareCallback \"a b # c\"", CommandKind::Host, {}, "saveShareCallback", "a b # c", true, {}},
        GoodLine{"host Name \"\"", CommandKind::Host, {}, "Name", "", true, {}},
        GoodLine{"shot \"out dir/a.png\"", CommandKind::Shot, {}, "out dir/a.png", "", false, {}},
        GoodLine{"expect scene", CommandKind::Expect, {}, "scene", "", false, {}},
        GoodLine{"expect log tag=main", CommandKind::Expect, {}, "log", "", false, {{"tag", "main", false}}},
        GoodLine{"expect log text=\"hello world # kept\" tag=main", CommandKind::Expect, {}, "log", "", false,
                 {{"text", "hello world # kept", false}, {"tag", "main", false}}},
        GoodLine{"expect log text~=Shar*", CommandKind::Expect, {}, "log", "", false, {{"text", "Shar*", true}}},
        GoodLine{"expect host.call args=en,13", CommandKind::Expect, {}, "host.call", "", false,
                 {{"args", "en,13", false}}},
        GoodLine{R"(expect log text="say \"hi\" \\o/")", CommandKind::Expect, {}, "log", "", false,
                 {{"text", R"(say "hi" \o/)", false}}},
        GoodLine{"expect log text=a=b", CommandKind::Expect, {}, "log", "", false, {{"text", "a=b", false}}},
        GoodLine{"expect log text=", CommandKind::Expect, {}, "log", "", false, {{"text", "", false}}},
        GoodLine{"expect log \"my field\"=x", CommandKind::Expect, {}, "log", "", false, {{"my field", "x", false}}},
        GoodLine{"reject scene", CommandKind::Reject, {}, "scene", "", false, {}},
        GoodLine{"reject effect.play file=\"tap button.mp3\" loop~=f*", CommandKind::Reject, {}, "effect.play", "", false,
                 {{"file", "tap button.mp3", false}, {"loop", "f*", true}}}), sim_test::CaseName());

struct BadLine {
    const char* line;
    // Matched as a substring, so a case may give the full wording or just the part that matters to
    // it.
    const char* message;  // a part of the error
};

void PrintTo(const BadLine& p, std::ostream* os) { *os << sim_test::label(p.line); }

class BadLines : public testing::TestWithParam<BadLine> {};

// Comments and blank lines before it count: the error names line 4.
TEST_P(BadLines, NameTheirLineAndWhatIsWrong) {
    const BadLine& b = GetParam();
    std::string script = std::string("wait 1\n# a note\n\n") + b.line + "\nwait 1\n";
    auto parsed = parseScript(script);
    ASSERT_EQ(parsed.errors.size(), 1u) << b.line;
    EXPECT_EQ(parsed.errors[0].line, 4) << b.line;
    EXPECT_NE(parsed.errors[0].message.find(b.message), std::string::npos)
        << b.line << " gave: " << parsed.errors[0].message;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(parsed.errors[0].describe().rfind("line 4: ", 0), 0u);
}

// Numbers are plain decimals: exponents, hex, nan and inf are refused. Durations and the radius
// may not be negative, while coordinates may, as `tap 100 -20.5` above shows. Command names are
// case-sensitive. The `=` of a field has to stand outside the quotes: `"my field"=x` is accepted
// above, `"tag=main"` is not. An open quote is reported as such and not as a wrong argument count,
// as in `tap "1 2`.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLines,
    testing::Values(BadLine{"jump 1 2", "unknown command `jump`"}, BadLine{"Tap 1 2", "unknown command `Tap`"},
                    BadLine{"wait", "`wait` takes 1 argument (wait S), got 0"},
                    BadLine{"wait 1 2", "`wait` takes 1 argument"}, BadLine{"tap 1", "`tap` takes 2 arguments"},
                    BadLine{"drag 1 2 3 4", "`drag` takes 5 arguments (drag X1 Y1 X2 Y2 S)"},
                    BadLine{"tap 1 x", "bad number \"x\" for Y"}, BadLine{"tap 1e3 1", "bad number \"1e3\" for X"},
                    BadLine{"tap 0x10 1", "bad number"}, BadLine{"tap nan 1", "bad number"},
                    BadLine{"tap inf 1", "bad number"}, BadLine{"tap . 1", "bad number"},
                    BadLine{"tap 1.2.3 1", "bad number"}, BadLine{"tap --2 1", "bad number"},
                    BadLine{"tap - 1", "bad number"}, BadLine{"rub 1 2 3 4s", "bad number \"4s\" for S"},
                    BadLine{"wait -1", "S may not be negative"}, BadLine{"rub 1 2 -3 1", "R may not be negative"},
                    BadLine{"hold 1 2 -0.5", "S may not be negative"}, BadLine{"key home", "unknown key \"home\""},
                    BadLine{"key", "`key` takes 1 argument"}, BadLine{"background now", "takes no arguments"},
                    BadLine{"host", "`host` takes 1 or 2 arguments"}, BadLine{"host a b c", "got 3"},
                    BadLine{"shot", "`shot` takes 1 argument"}, BadLine{"expect", "`expect` needs an event"},
                    BadLine{"expect \"\"", "event name is empty"},
                    BadLine{"expect log tag", "\"tag\" is not FIELD=VALUE"},
                    BadLine{"expect log \"tag=main\"", "is not FIELD=VALUE"},
                    BadLine{"expect log =x", "no field name"}, BadLine{"expect log ~=x", "no field name"},
                    BadLine{"expect log text=\"open", "unterminated quote"},
                    BadLine{"tap \"1 2", "unterminated quote"}, BadLine{"cancel 1 2", "`cancel` takes no arguments, got 2"},
                    BadLine{"reject", "`reject` needs an event (reject EVENT [FIELD=VALUE ...])"},
                    BadLine{"reject \"\"", "`reject`: the event name is empty"},
                    BadLine{"reject scene name", "`reject`: \"name\" is not FIELD=VALUE"},
                    BadLine{"reject scene =x", "no field name"}), sim_test::CaseName());

// One finger plays: the touch model is checked before anything runs.
struct TouchCase {
    const char* script;
    // Counted from 1, with blank lines included.
    int line;  // 0: no error
    const char* message;
};

void PrintTo(const TouchCase& p, std::ostream* os) { *os << sim_test::label(p.script); }

class TouchModel : public testing::TestWithParam<TouchCase> {};

TEST_P(TouchModel, RefusesMovesWithoutADownAndASecondFinger) {
    const TouchCase& t = GetParam();
    auto parsed = parseScript(t.script);
    // A valid script has no error to look at, so message is unused and the checks below are
    // skipped.
    if (t.line == 0) {
        EXPECT_TRUE(parsed.ok()) << parsed.errors[0].describe();
        return;
    }
    ASSERT_EQ(parsed.errors.size(), 1u) << t.script;
    EXPECT_EQ(parsed.errors[0].line, t.line);
    EXPECT_NE(parsed.errors[0].message.find(t.message), std::string::npos) << parsed.errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TouchModel,
    testing::Values(TouchCase{"down 1 2\nwait 1\nmove 3 4\nup 3 4\ntap 1 1\ndown 5 5\nup 5 5\n", 0, ""},
                    TouchCase{"down 1 2\nkey back\nbackground\nforeground\nup 1 2", 0, ""},
                    TouchCase{"move 1 2", 1, "`move` with no touch down"},
                    TouchCase{"up 1 2", 1, "`up` with no touch down"},
                    TouchCase{"down 1 2\nup 1 2\nup 1 2", 3, "`up` with no touch down"},
                    TouchCase{"down 1 2\n\ndown 3 4\nup 3 4", 3, "`down` while the touch of line 1 is still down"},
                    TouchCase{"down 1 2\ntap 3 4\nup 1 2", 2, "`tap` while the touch of line 1"},
                    TouchCase{"down 1 2\ndrag 1 2 3 4 1\nup 1 2", 2, "`drag` while"},
                    TouchCase{"down 1 2\nrub 1 2 3 4\nup 1 2", 2, "`rub` while"},
                    TouchCase{"down 1 2\nhold 1 2 3\nup 1 2", 2, "`hold` while"},
                    // A cancel ends the touch as an up does.
                    TouchCase{"down 1 2\nmove 3 4\ncancel\ndown 5 6\nup 5 6\n", 0, ""},
                    TouchCase{"cancel", 1, "`cancel` with no touch down"},
                    TouchCase{"down 1 2\ncancel\nmove 1 2", 3, "`move` with no touch down"},
                    TouchCase{"down 1 2\ncancel\ncancel", 3, "`cancel` with no touch down"}), sim_test::CaseName());

TEST(ScriptParser, ReportsEveryErrorWithItsOwnLine) {
    auto parsed = parseScript("jump\nwait 1\nwait x\n# fine\ntap 1\n");
    ASSERT_EQ(parsed.errors.size(), 3u);
    EXPECT_EQ(parsed.errors[0].line, 1);
    EXPECT_EQ(parsed.errors[1].line, 3);
    EXPECT_EQ(parsed.errors[2].line, 5);
}

TEST(ScriptParser, KeepsLineNumbersOfCommandsAcrossCommentsAndBlankLines) {
    auto parsed = parseScript("# header\n\n   \nwait 1\n  # indented comment\r\ntap 1 2\r\n\nkey back");
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed.commands.size(), 3u);
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].line, 6);
    EXPECT_EQ(parsed.commands[2].line, 8);
}

// The parser refuses exponents, so formatNumber has to write every digit: 1e70 takes 71 of them,
// and the smallest double has over 300 zeros after its point. Values such as 1.0 / 60.0 have no
// short decimal form and need enough digits to give the same double again.
TEST(ScriptFormat, WritesNumbersThatReadBackExactly) {
    // Past 64 digits the writer once gave "0": 1e70, the largest double and the smallest are the long forms.
    for (double v : {0.05, 1.0 / 60.0, 13.0 / 60.0, -0.0, 1e-9, 123456789.125, -2.5, 1e70, -1.7976931348623157e308,
                     4.9406564584124654e-324, 2.2250738585072014e-308}) {
        // The value goes in as a tap's X because some are negative, which `wait` would refuse. The
        // leading wait makes the tap commands[1].
        auto parsed = parseScript("wait 0\ntap " + sim::formatNumber(v) + " 0");
        ASSERT_TRUE(parsed.ok()) << sim::formatNumber(v);
        // Compared with no tolerance, since a replay has to get the very number that was written.
        EXPECT_EQ(parsed.commands[1].numbers[0], v) << sim::formatNumber(v);
    }
}

}  // namespace
