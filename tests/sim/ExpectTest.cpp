/*
 * Checks the matching behind expect and reject lines without running a driver: one field against a
 * written value, one event against a kind and its fields, and the ExpectWindow that applies both
 * to a run of events. Tables cover the value rules by JSON type; the window tests record events by
 * hand and then play lines against them. check() and finish() return an empty optional on a pass
 * and the report text on a failure, so EXPECT_FALSE means the line passed. The window carries
 * state from call to call: each check moves its start, so the order of record(), reject() and
 * check() is part of each test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "SimTestSupport.h"
#include "apps/surgery-sim/Expect.h"

namespace {

using sim::Event;
using sim::FieldCheck;

// The actual side is parsed as JSON, so a text carries its own quotes: "\"13\"" is the text 13,
// while "13" is a number. The value side is the bare text of a script line.
struct FieldCase {
    const char* actual;  // JSON of the event's field
    const char* value;   // as written after '=' (or '~=')
    bool glob;
    bool matches;
};

// The label tells a glob case from an exact one, since the same pair of texts can appear in both
// tables with different results.
void PrintTo(const FieldCase& p, std::ostream* os) { *os << sim_test::label(std::string(p.actual) + (p.glob ? " glob " : " is ") + p.value); }

class FieldMatching : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldMatching, FollowsTheFieldsType) {
    const FieldCase& c = GetParam();
    Event actual = Event::parse(c.actual);
    // The name "f" plays no part in the result: the field's value is handed over directly, and
    // looking a field up by name is tested with eventMatches() below.
    EXPECT_EQ(sim::fieldMatches(actual, FieldCheck{"f", c.value, c.glob}), c.matches)
        << c.actual << (c.glob ? " ~= " : " = ") << c.value;
}

// Texts are compared character by character, so case counts and a star without the glob flag is an
// ordinary character. A text that looks like a number stays a text: "13" does not equal 13.0.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldMatching,
    testing::Values(FieldCase{"\"Level_Screen\"", "Level_Screen", false, true},
                    // No implicit prefix or substring: only ~= is loose.
                    FieldCase{"\"Level_Screen\"", "Level", false, false},
                    FieldCase{"\"Level_Screen\"", "level_screen", false, false},
                    FieldCase{"\"Level_Screen\"", "Level*", false, false},
                    FieldCase{"\"13\"", "13.0", false, false}, FieldCase{"\"\"", "", false, true},
                    FieldCase{"\"a b\"", "a b", false, true}), sim_test::CaseName());

// A pattern must cover the whole text; a star may stand for nothing, a question mark needs exactly
// one character. "a*bd" on "abcbd" needs a second try: the first b is followed by c, so the star
// has to take "bc" before "bd" fits. In "abcbe" no such place exists.
INSTANTIATE_TEST_SUITE_P(
    Globs, FieldMatching,
    testing::Values(FieldCase{"\"Level_Screen\"", "Level*", true, true},
                    FieldCase{"\"Level_Screen\"", "*Screen", true, true},
                    FieldCase{"\"Level_Screen\"", "L?vel_*n", true, true},
                    FieldCase{"\"Level_Screen\"", "Level", true, false},
                    FieldCase{"\"Level_Screen\"", "*Level", true, false},
                    FieldCase{"\"Level_Screen\"", "*", true, true}, FieldCase{"\"\"", "*", true, true},
                    FieldCase{"\"\"", "?", true, false}, FieldCase{"\"aXbXc\"", "a*b*c", true, true},
                    FieldCase{"\"abcbd\"", "a*bd", true, true}, FieldCase{"\"abcbe\"", "a*bd", true, false},
                    // Non-text fields are globbed as their JSON text.
                    FieldCase{"42", "4*", true, true}, FieldCase{"[\"en\",13]", "[\"en\"*", true, true}), sim_test::CaseName());

// The tolerance is 1e-4 for small numbers and grows with the value above 1. So 13.001 fits 13
// (0.001 is under 0.0013) and 13.002 does not; 0.01666 fits 0.0167 (0.00004 off) and 0.0169 does
// not (0.0002 off). The whole text must be a number, which rules out "13abc" and the empty text,
// and nan and inf match nothing here. The long value is the largest 64-bit unsigned integer.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FieldMatching,
    testing::Values(FieldCase{"13", "13", false, true}, FieldCase{"13", "13.00001", false, true},
                    FieldCase{"13", "13.002", false, false}, FieldCase{"13", "1.3e1", false, true},
                    FieldCase{"13", "+13", false, true}, FieldCase{"13", "abc", false, false},
                    FieldCase{"13", "", false, false}, FieldCase{"13", "13abc", false, false},
                    FieldCase{"0.0167", "0.01666", false, true}, FieldCase{"0.0167", "0.0169", false, false},
                    FieldCase{"-2.5", "-2.5", false, true}, FieldCase{"-2.5", "2.5", false, false},
                    // Relative above 1: 1e-4 of 13 is 0.0013, of 100000 is 10.
                    FieldCase{"13", "13.001", false, true},
                    FieldCase{"100000", "100005", false, true}, FieldCase{"100000", "100020", false, false},
                    FieldCase{"18446744073709551615", "18446744073709551615", false, true},
                    FieldCase{"1", "nan", false, false}, FieldCase{"1", "inf", false, false}), sim_test::CaseName());

// These match their JSON spelling and nothing looser: 1 is not true, and an empty value does not
// stand for null.
INSTANTIATE_TEST_SUITE_P(
    BoolsAndNull, FieldMatching,
    testing::Values(FieldCase{"true", "true", false, true}, FieldCase{"true", "false", false, false},
                    FieldCase{"true", "1", false, false}, FieldCase{"true", "True", false, false},
                    FieldCase{"false", "false", false, true}, FieldCase{"null", "null", false, true},
                    FieldCase{"null", "", false, false}), sim_test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Arrays, FieldMatching,
    testing::Values(FieldCase{"[\"en\",13]", "en,13", false, true}, FieldCase{"[\"en\",13]", "en,13.0", false, true},
                    FieldCase{"[\"en\",13]", "en", false, false}, FieldCase{"[\"en\",13]", "en,13,", false, false},
                    FieldCase{"[\"en\",13]", "en,14", false, false}, FieldCase{"[\"en\",13]", "13,en", false, false},
                    // Items are taken exactly as written, blanks included.
                    FieldCase{"[\"en\",13]", "en, 13", false, false},
                    FieldCase{"[\"en\",\"x\"]", "en, x", false, false},
                    FieldCase{"[]", "", false, true}, FieldCase{"[\"\"]", "", false, false},
                    FieldCase{"[\"\",\"\"]", ",", false, true},
                    FieldCase{"[\"a,b\",1]", "[\"a,b\",1]", false, true}, FieldCase{"[\"a,b\",1]", "a,b,1", false, false},
                    FieldCase{"[1,2]", "[1,2.00001]", false, true}, FieldCase{"[1,2]", "[1,2,3]", false, false},
                    FieldCase{"[1,2]", "[1,", false, false}, FieldCase{"[true]", "true", false, true},
                    FieldCase{"[[1]]", "[[1]]", false, true}), sim_test::CaseName());

// An object is written as JSON. Key order is free and the number tolerance holds inside it, but
// both sides must have the same keys.
INSTANTIATE_TEST_SUITE_P(
    Objects, FieldMatching,
    testing::Values(FieldCase{"{\"a\":1,\"b\":\"x\"}", "{\"b\":\"x\",\"a\":1.00001}", false, true},
                    FieldCase{"{\"a\":1}", "{\"a\":1,\"b\":2}", false, false},
                    FieldCase{"{\"a\":1}", "{\"a\":2}", false, false}, FieldCase{"{\"a\":1}", "a=1", false, false}), sim_test::CaseName());

Event event(const char* json) { return Event::parse(json); }

// Builds the command directly, so these tests do not depend on the script parser and can choose
// the line number that the report will quote. With no fields the event's kind alone decides.
sim::Command expectLine(int line, std::string kind, std::vector<FieldCheck> fields = {}) {
    sim::Command c;
    c.kind = sim::CommandKind::Expect;
    c.line = line;
    c.text = std::move(kind);
    c.fields = std::move(fields);
    return c;
}


TEST(EventMatching, NeedsTheKindAndEveryField) {
    Event e = event(R"({"frame":3,"t":0.05,"event":"log","tag":"main","text":"hello"})");
    EXPECT_TRUE(sim::eventMatches(e, "log", {}));
    EXPECT_TRUE(sim::eventMatches(e, "log", {{"tag", "main", false}, {"text", "hel*", true}}));
    // The frame is a field like the others, so a script can test it: the number 3 is compared with
    // the written "3".
    EXPECT_TRUE(sim::eventMatches(e, "log", {{"frame", "3", false}}));
    // The kind must be equal, not merely start with the given text.
    EXPECT_FALSE(sim::eventMatches(e, "lo", {}));
    EXPECT_FALSE(sim::eventMatches(e, "scene", {}));
    EXPECT_FALSE(sim::eventMatches(e, "log", {{"tag", "main", false}, {"text", "bye", false}}));
    // A field the event lacks fails the match, even against an empty value or the glob "*", which
    // would match any text that was there.
    EXPECT_FALSE(sim::eventMatches(e, "log", {{"missing", "", false}}));
    EXPECT_FALSE(sim::eventMatches(e, "log", {{"missing", "*", true}}));
}

TEST(ExpectWindow, PassesOnAnEventSinceTheStart) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":0,"t":0.0,"event":"log","tag":"main","text":"up"})"));
    w.record(event(R"({"frame":1,"t":0.0167,"event":"scene","name":"A"})"));
    // The match need not be the latest event: the scene recorded after the log does not get in its
    // way.
    EXPECT_FALSE(w.check(expectLine(1, "log", {{"tag", "main", false}})));
}

// Each expect starts a new window, passed or not.
TEST(ExpectWindow, AnEventBeforeThePreviousMatchDoesNotSatisfyTheNext) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":1,"t":0.0167,"event":"scene","name":"B"})"));
    w.record(event(R"({"frame":2,"t":0.0333,"event":"scene","name":"A"})"));
    // Matches the second event, so the next window starts after it and the scene B of frame 1
    // falls outside.
    EXPECT_FALSE(w.check(expectLine(4, "scene", {{"name", "A", false}})));
    auto failure = w.check(expectLine(5, "scene", {{"name", "B", false}}));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("line 5: expect failed: scene name=B"), std::string::npos) << *failure;
    EXPECT_NE(failure->find("no \"scene\" event since the previous expect (line 4)"), std::string::npos) << *failure;
    // The report still shows what came before, marked as such.
    EXPECT_NE(failure->find("before that window"), std::string::npos) << *failure;
    EXPECT_NE(failure->find(R"("name":"B")"), std::string::npos) << *failure;

    w.record(event(R"({"frame":9,"t":0.15,"event":"scene","name":"B"})"));
    EXPECT_FALSE(w.check(expectLine(7, "scene", {{"name", "B", false}})));
}

TEST(ExpectWindow, ExpectsInARowCheckTheOrderOfEventsOfOneFrame) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":3,"t":0.05,"event":"log","tag":"main","text":"first"})"));
    w.record(event(R"({"frame":3,"t":0.05,"event":"store.set","key":"k","type":"int","value":1})"));
    w.record(event(R"({"frame":3,"t":0.05,"event":"log","tag":"main","text":"second"})"));
    // In order: each expect looks after the event the one before it matched.
    EXPECT_FALSE(w.check(expectLine(1, "log", {{"text", "first", false}})));
    // The next window begins right after the matched event, not after everything recorded so far.
    // Otherwise the store write, recorded before the first check ran, would already be lost here.
    EXPECT_FALSE(w.check(expectLine(2, "store.set", {{"key", "k", false}})));
    EXPECT_FALSE(w.check(expectLine(3, "log", {{"text", "second", false}})));
    // Out of order: the store write came before the second line.
    sim::ExpectWindow again;
    again.record(event(R"({"frame":3,"t":0.05,"event":"log","tag":"main","text":"first"})"));
    again.record(event(R"({"frame":3,"t":0.05,"event":"store.set","key":"k","type":"int","value":1})"));
    again.record(event(R"({"frame":3,"t":0.05,"event":"log","tag":"main","text":"second"})"));
    // This match is the last of the three events, so the window that follows is empty and the
    // store write lies before it. The next check must therefore fail.
    EXPECT_FALSE(again.check(expectLine(1, "log", {{"text", "second", false}})));
    EXPECT_TRUE(again.check(expectLine(2, "store.set", {{"key", "k", false}})));
}

TEST(ExpectWindow, FailureShowsTheRecentEventsOfThatKindAndWhyEachMissed) {
    sim::ExpectWindow w;
    // Scenes S0 to S14 alternate with log events. The report shows the last 10 of the 15 scenes,
    // so S5 is the oldest one in it and S4 is left out.
    for (int i = 0; i < 15; ++i) {
        w.record(Event{{"frame", i}, {"t", i / 60.0}, {"event", "scene"}, {"name", "S" + std::to_string(i)}});
        w.record(Event{{"frame", i}, {"t", i / 60.0}, {"event", "log"}, {"tag", "x"}, {"text", "noise"}});
    }
    auto failure = w.check(expectLine(12, "scene", {{"name", "Level_Screen", false}}));
    ASSERT_TRUE(failure);
    const std::string& r = *failure;
    // rfind() with position 0 can match at the very start and nowhere else, so this asks that the
    // report begins with this line.
    EXPECT_EQ(r.rfind("line 12: expect failed: scene name=Level_Screen\n", 0), 0u) << r;
    EXPECT_NE(r.find("since the start"), std::string::npos) << r;
    EXPECT_NE(r.find("the last 10 of 15"), std::string::npos) << r;
    EXPECT_NE(r.find(R"("name":"S14")"), std::string::npos) << r;
    EXPECT_NE(r.find(R"("name":"S5")"), std::string::npos) << r;
    // The closing quote is part of the text looked for, so it stands for S4 alone and a longer
    // name such as S40 would not be taken for it.
    EXPECT_EQ(r.find(R"("name":"S4")"), std::string::npos) << r;
    // Beside each event stands the reason it did not match, here the value the field really had.
    EXPECT_NE(r.find("<- name is \"S14\""), std::string::npos) << r;
    EXPECT_EQ(r.find("noise"), std::string::npos) << "other kinds stay out of the report:\n" << r;
}

TEST(ExpectWindow, ReportsAMissingFieldAndQuotesValuesWithBlanks) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":1,"t":0.0167,"event":"messageBox","title":"Hi"})"));
    auto failure = w.check(expectLine(3, "messageBox", {{"text", "two words", false}}));
    ASSERT_TRUE(failure);
    // A value with a blank is quoted in the report, as it would have to be in a script.
    EXPECT_NE(failure->find("expect failed: messageBox text=\"two words\""), std::string::npos) << *failure;
    // A missing field is reported as missing, not as a field with an empty value.
    EXPECT_NE(failure->find("<- no field text"), std::string::npos) << *failure;
}

TEST(ExpectWindow, KeepsNothingWhileKeepingIsOff) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":1,"t":0.0,"event":"log","tag":"a","text":"b"})"));
    w.setKeeping(false);
    w.record(event(R"({"frame":2,"t":0.0,"event":"log","tag":"a","text":"c"})"));
    // Turning keeping off also drops what was already held: the event of frame 1 was recorded
    // while it was on, yet the window is empty.
    EXPECT_EQ(w.windowSize(), 0u);
    w.setKeeping(true);
    // Turning it on again does not bring earlier events back, so an expect for any log fails until
    // a new one is recorded.
    EXPECT_TRUE(w.check(expectLine(1, "log")));
}

TEST(ExpectWindow, ReportsBrokenUtf8WithoutThrowing) {
    sim::ExpectWindow w;
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump() throws on it by default. A report
    // has to print the event, so it needs another way to handle such bytes. The event is built in
    // place because the parser would refuse the same text.
    w.record(Event{{"frame", 1}, {"t", 0.0}, {"event", "log"}, {"tag", "x"}, {"text", std::string("bad \xff byte")}});
    std::optional<std::string> failure;
    // The result is assigned inside the macro, so the optional is declared outside it for the
    // checks that follow.
    EXPECT_NO_THROW(failure = w.check(expectLine(2, "log", {{"text", "good", false}})));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("bad "), std::string::npos);
}

// Reject lines, as the player drives them: record() as frames pass, reject()
// and check() as their lines play, finish() at the script's end. Each step of
// a case is "frame F EVENT [FIELD=VALUE]" (an event recorded), "reject N ..."
// or "expect N ..." (line N plays), or "end".
struct RejectCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> failures;  // parts each failure report must hold, in step order; "" passes
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class Rejects : public testing::TestWithParam<RejectCase> {};

// Acts out the steps of a case on one window. Each expect or end step adds one entry to reports,
// empty for a pass, and the entries are then compared with the case's failures by position.
TEST_P(Rejects, FailOnTheForbiddenEventWhileTheyStand) {
    sim::ExpectWindow w;
    std::vector<std::string> reports;
    for (const std::string& step : GetParam().steps) {
        std::istringstream in(step);
        std::string verb;
        in >> verb;
        if (verb == "frame") {
            int frame = 0;
            std::string kind, field;
            in >> frame >> kind;
            // Further words of the step become fields split at the first '=', with their values
            // stored as text: "text=1" gives the text "1", not a number.
            Event e{{"frame", frame}, {"t", frame / 60.0}, {"event", kind}};
            while (in >> field) e[field.substr(0, field.find('='))] = field.substr(field.find('=') + 1);
            w.record(e);
            continue;
        }
        if (verb == "end") {
            // An empty optional becomes an empty string, so a pass still takes its place in the
            // list and later reports keep their index.
            reports.push_back(w.finish().value_or(""));
            continue;
        }
        int line = 0;
        in >> line;
        std::string rest;
        std::getline(in, rest);
        // The line number has been read off before this, so "expect 4 log" reaches the parser as
        // "expect log".
        auto command = sim::parseScript(verb + rest);
        ASSERT_TRUE(command.ok() && command.commands.size() == 1) << step;
        sim::Command c = command.commands[0];
        // The parser saw a script of a single line, so the number the step asked for is put in its
        // place. Reports quote this number.
        c.line = line;
        // A reject gives no result of its own. If it is broken, that shows in the report of the
        // next expect or of the end.
        if (verb == "reject") w.reject(c);
        else reports.push_back(w.check(c).value_or(""));
    }
    const auto& wanted = GetParam().failures;
    // The loop below indexes both lists with the same i, so a difference in length must end the
    // test here.
    ASSERT_EQ(reports.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i].empty()) {
            EXPECT_EQ(reports[i], "") << "check " << i;
            continue;
        }
        // Where the search for the next part begins. It moves past each part found, so the parts
        // must appear in the given order and one stretch of the report cannot serve for two.
        std::size_t from = 0;
        // Several parts, split by '|', in that order.
        std::string parts = wanted[i];
        // Takes one part a round: "a|b" gives "a" and leaves "b"; the next round finds no bar,
        // takes "b" whole and empties the text, which ends the loop. The body sets bar before the
        // step expression reads it.
        for (std::size_t bar; !parts.empty(); parts = bar == std::string::npos ? "" : parts.substr(bar + 1)) {
            bar = parts.find('|');
            const std::string part = parts.substr(0, bar);
            const std::size_t at = reports[i].find(part, from);
            EXPECT_NE(at, std::string::npos) << "check " << i << " lacks \"" << part << "\":\n" << reports[i];
            if (at != std::string::npos) from = at + part.size();
        }
    }
}

// A reject stands from its line to the next expect line, or to the end. The event that this expect
// matches is spared, so rejecting and expecting the same event asks for exactly one: a second, at
// frame 9, fails. A broken reject is reported even when the expect itself matched; when the expect
// fails too, one report holds both, the reject first. With 11 forbidden events the count says 11
// and the list shows the first 10, where a failed expect lists the last 10.
INSTANTIATE_TEST_SUITE_P(
    Table, Rejects,
    testing::Values(
        RejectCase{"PassesWithoutTheEvent",
                   {"reject 3 scene", "frame 1 log text=a", "frame 2 effect.play file=x", "expect 4 effect.play"},
                   {""}},
        RejectCase{"FailsOnTheEventNamingLineFrameAndEvent",
                   {"reject 3 scene name=A", "frame 1 log text=a", "frame 2 scene name=A", "frame 5 effect.play file=x",
                    "expect 4 effect.play"},
                   {"line 3: reject failed: scene name=A\n|1 such event from that line until the expect of line 4 "
                    "matched|frame 2: {\"frame\":2,|\"event\":\"scene\",\"name\":\"A\"}"}},
        RejectCase{"OnlyItsFieldsCount",
                   {"reject 3 scene name=A", "frame 2 scene name=B", "expect 4 scene"},
                   {""}},
        RejectCase{"HoldsAcrossFramesUntilTheNextExpectMatches",
                   {"reject 3 scene", "frame 1 log text=a", "frame 30 log text=b", "frame 61 scene name=late",
                    "frame 62 effect.play file=x", "expect 9 effect.play", "frame 63 scene name=after"},
                   {"line 3: reject failed: scene|frame 61: "}},
        // What an expect line passes at ends the reject: a later scene is free.
        RejectCase{"EndsWhereTheNextExpectPasses",
                   {"reject 3 scene", "frame 5 effect.play file=x", "expect 4 effect.play", "frame 6 scene name=A",
                    "expect 5 scene name=A", "end"},
                   {"", "", ""}},
        // The events after the match, before the expect line, still count: the reject stood then.
        RejectCase{"CountsEventsUpToTheExpectLineNotOnlyToItsMatch",
                   {"reject 3 scene", "frame 5 effect.play file=x", "frame 6 scene name=A", "expect 4 effect.play"},
                   {"line 3: reject failed: scene|frame 6: "}},
        RejectCase{"IgnoresWhatCameBeforeItsLine",
                   {"frame 1 scene name=A", "reject 3 scene", "frame 2 log text=a", "expect 4 log"},
                   {""}},
        // Reject and expect of one event: exactly one.
        RejectCase{"SparesTheEventTheExpectMatched",
                   {"frame 1 log text=a", "expect 1 log", "reject 3 effect.play file=v", "frame 4 effect.play file=v", "expect 4 effect.play file=v"},
                   {"", ""}},
        RejectCase{"ASecondOfTheExpectedEventFails",
                   {"reject 3 effect.play file=v", "frame 4 effect.play file=v", "frame 9 effect.play file=v",
                    "expect 4 effect.play file=v"},
                   {"line 3: reject failed: effect.play file=v|frame 9: "}},
        RejectCase{"SeveralStandAtOnceAndEachIsNamed",
                   {"reject 3 scene", "reject 4 effect.stopAll", "reject 5 log text=never", "frame 2 effect.stopAll",
                    "frame 3 scene name=A", "frame 4 log text=fine", "expect 6 log"},
                   {"line 3: reject failed: scene|frame 3: |line 4: reject failed: effect.stopAll|frame 2: "}},
        RejectCase{"StandsToTheEndOfTheScript",
                   {"reject 3 scene", "frame 2 log text=a", "frame 100 scene name=A", "end"},
                   {"line 3: reject failed: scene\n|until the script ended|frame 100: "}},
        RejectCase{"AFailedExpectReportsTheBrokenRejectToo",
                   {"reject 3 scene", "frame 3 scene name=A", "expect 4 effect.play"},
                   {"line 3: reject failed: scene|until the expect of line 4, which failed|frame 3: |"
                    "line 4: expect failed: effect.play"}},
        // After a failure the rejects are gone: the next stretch starts clean.
        RejectCase{"AreClosedByTheExpectThatReportedThem",
                   {"reject 3 scene", "frame 3 scene name=A", "expect 4 scene", "frame 4 scene name=B", "end"},
                   {"", ""}},
        RejectCase{"ManyEventsShowTheFirstTen",
                   {"reject 3 log", "frame 1 log text=1", "frame 2 log text=2", "frame 3 log text=3", "frame 4 log text=4",
                    "frame 5 log text=5", "frame 6 log text=6", "frame 7 log text=7", "frame 8 log text=8",
                    "frame 9 log text=9", "frame 10 log text=10", "frame 11 log text=11", "end"},
                   {"11 such events|(the first 10)|frame 1: |frame 10: "}}),
    sim_test::CaseName());

}  // namespace
