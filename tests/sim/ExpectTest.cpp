#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "apps/surgery-sim/Expect.h"

namespace {

using sim::Event;
using sim::FieldCheck;

struct FieldCase {
    const char* actual;  // JSON of the event's field
    const char* value;   // as written after '=' (or '~=')
    bool glob;
    bool matches;
};

void PrintTo(const FieldCase& p, std::ostream* os) { *os << sim_test::label(std::string(p.actual) + (p.glob ? " glob " : " is ") + p.value); }

class FieldMatching : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldMatching, FollowsTheFieldsType) {
    const FieldCase& c = GetParam();
    Event actual = Event::parse(c.actual);
    EXPECT_EQ(sim::fieldMatches(actual, FieldCheck{"f", c.value, c.glob}), c.matches)
        << c.actual << (c.glob ? " ~= " : " = ") << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldMatching,
    testing::Values(FieldCase{"\"Level_Screen\"", "Level_Screen", false, true},
                    // No implicit prefix or substring: only ~= is loose.
                    FieldCase{"\"Level_Screen\"", "Level", false, false},
                    FieldCase{"\"Level_Screen\"", "level_screen", false, false},
                    FieldCase{"\"Level_Screen\"", "Level*", false, false},
                    FieldCase{"\"13\"", "13.0", false, false}, FieldCase{"\"\"", "", false, true},
                    FieldCase{"\"a b\"", "a b", false, true}), sim_test::CaseName());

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

INSTANTIATE_TEST_SUITE_P(
    Objects, FieldMatching,
    testing::Values(FieldCase{"{\"a\":1,\"b\":\"x\"}", "{\"b\":\"x\",\"a\":1.00001}", false, true},
                    FieldCase{"{\"a\":1}", "{\"a\":1,\"b\":2}", false, false},
                    FieldCase{"{\"a\":1}", "{\"a\":2}", false, false}, FieldCase{"{\"a\":1}", "a=1", false, false}), sim_test::CaseName());

Event event(const char* json) { return Event::parse(json); }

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
    EXPECT_TRUE(sim::eventMatches(e, "log", {{"frame", "3", false}}));
    EXPECT_FALSE(sim::eventMatches(e, "lo", {}));
    EXPECT_FALSE(sim::eventMatches(e, "scene", {}));
    EXPECT_FALSE(sim::eventMatches(e, "log", {{"tag", "main", false}, {"text", "bye", false}}));
    EXPECT_FALSE(sim::eventMatches(e, "log", {{"missing", "", false}}));
    EXPECT_FALSE(sim::eventMatches(e, "log", {{"missing", "*", true}}));
}

TEST(ExpectWindow, PassesOnAnEventSinceTheStart) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":0,"t":0.0,"event":"log","tag":"main","text":"up"})"));
    w.record(event(R"({"frame":1,"t":0.0167,"event":"scene","name":"A"})"));
    EXPECT_FALSE(w.check(expectLine(1, "log", {{"tag", "main", false}})));
}

// Each expect starts a new window, passed or not.
TEST(ExpectWindow, AnEventBeforeThePreviousMatchDoesNotSatisfyTheNext) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":1,"t":0.0167,"event":"scene","name":"B"})"));
    w.record(event(R"({"frame":2,"t":0.0333,"event":"scene","name":"A"})"));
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
    EXPECT_FALSE(w.check(expectLine(2, "store.set", {{"key", "k", false}})));
    EXPECT_FALSE(w.check(expectLine(3, "log", {{"text", "second", false}})));
    // Out of order: the store write came before the second line.
    sim::ExpectWindow again;
    again.record(event(R"({"frame":3,"t":0.05,"event":"log","tag":"main","text":"first"})"));
    again.record(event(R"({"frame":3,"t":0.05,"event":"store.set","key":"k","type":"int","value":1})"));
    again.record(event(R"({"frame":3,"t":0.05,"event":"log","tag":"main","text":"second"})"));
    EXPECT_FALSE(again.check(expectLine(1, "log", {{"text", "second", false}})));
    EXPECT_TRUE(again.check(expectLine(2, "store.set", {{"key", "k", false}})));
}

TEST(ExpectWindow, FailureShowsTheRecentEventsOfThatKindAndWhyEachMissed) {
    sim::ExpectWindow w;
    for (int i = 0; i < 15; ++i) {
        w.record(Event{{"frame", i}, {"t", i / 60.0}, {"event", "scene"}, {"name", "S" + std::to_string(i)}});
        w.record(Event{{"frame", i}, {"t", i / 60.0}, {"event", "log"}, {"tag", "x"}, {"text", "noise"}});
    }
    auto failure = w.check(expectLine(12, "scene", {{"name", "Level_Screen", false}}));
    ASSERT_TRUE(failure);
    const std::string& r = *failure;
    EXPECT_EQ(r.rfind("line 12: expect failed: scene name=Level_Screen\n", 0), 0u) << r;
    EXPECT_NE(r.find("since the start"), std::string::npos) << r;
    EXPECT_NE(r.find("the last 10 of 15"), std::string::npos) << r;
    EXPECT_NE(r.find(R"("name":"S14")"), std::string::npos) << r;
    EXPECT_NE(r.find(R"("name":"S5")"), std::string::npos) << r;
    EXPECT_EQ(r.find(R"("name":"S4")"), std::string::npos) << r;
    EXPECT_NE(r.find("<- name is \"S14\""), std::string::npos) << r;
    EXPECT_EQ(r.find("noise"), std::string::npos) << "other kinds stay out of the report:\n" << r;
}

TEST(ExpectWindow, ReportsAMissingFieldAndQuotesValuesWithBlanks) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":1,"t":0.0167,"event":"messageBox","title":"Hi"})"));
    auto failure = w.check(expectLine(3, "messageBox", {{"text", "two words", false}}));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("expect failed: messageBox text=\"two words\""), std::string::npos) << *failure;
    EXPECT_NE(failure->find("<- no field text"), std::string::npos) << *failure;
}

TEST(ExpectWindow, KeepsNothingWhileKeepingIsOff) {
    sim::ExpectWindow w;
    w.record(event(R"({"frame":1,"t":0.0,"event":"log","tag":"a","text":"b"})"));
    w.setKeeping(false);
    w.record(event(R"({"frame":2,"t":0.0,"event":"log","tag":"a","text":"c"})"));
    EXPECT_EQ(w.windowSize(), 0u);
    w.setKeeping(true);
    EXPECT_TRUE(w.check(expectLine(1, "log")));
}

TEST(ExpectWindow, ReportsBrokenUtf8WithoutThrowing) {
    sim::ExpectWindow w;
    w.record(Event{{"frame", 1}, {"t", 0.0}, {"event", "log"}, {"tag", "x"}, {"text", std::string("bad \xff byte")}});
    std::optional<std::string> failure;
    EXPECT_NO_THROW(failure = w.check(expectLine(2, "log", {{"text", "good", false}})));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("bad "), std::string::npos);
}

}  // namespace
