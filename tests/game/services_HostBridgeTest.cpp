// The host bridge: calls by class, name and signature, the four native
// callbacks, and the localisation lookup the launch loads.
#include <gtest/gtest.h>

#include <climits>

#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "OrbaMultiLanguageString.h"
#include "demoClass.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "host/NativeCallbacks.h"
#include "services_TestSupport.h"

using services_test::GameFixture;

namespace {

// Reduces the recorded "host.call" events to their method names, in the order the game reports
// them, so a test can compare a whole sequence of calls at once. An empty result means that no
// host call was recorded.
std::vector<std::string> calledMethods(const services_test::GameEngine& game) {
    std::vector<std::string> out;
    for (const auto& e : game.events("host.call")) out.push_back(e["method"]);
    return out;
}

// One row of the call table. The call is a plain function pointer, so the lambda in a row must not
// capture anything. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct HostCallCase {
    const char* name;
    void (*call)();
    const char* className;
    const char* method;
    const char* signature;
    std::vector<std::string> args;
};

class DemoClassCalls : public ::testing::TestWithParam<HostCallCase> {};

// Each row runs against its own fixture, so the single recorded event can only come from the call
// under test. Class, method, signature and arguments are all compared, since the host lookup
// depends on the first three.
TEST_P(DemoClassCalls, ReachTheHostMethodWithItsSignature) {
    GameFixture f;
    const HostCallCase& c = GetParam();
    c.call();
    auto calls = f.game.events("host.call");
    // Stops the test here when the count is wrong, because the checks below index the first event.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["class"], c.className);
    EXPECT_EQ(calls[0]["method"], c.method);
    EXPECT_EQ(calls[0]["signature"], c.signature);
    // Starts as an array so that a row without arguments is compared with an empty list, and the
    // order of the arguments counts.
    engine::TraceFields args = engine::TraceFields::array();
    for (const auto& a : c.args) args.push_back(a);
    EXPECT_EQ(calls[0]["args"], args);
}

// The class path uses slashes, as JNI expects. The descriptor below names the same class as its
// return type, so the two strings have to change together.
constexpr const char* kActivity = "org/surgery/game/AppActivity";
constexpr const char* kReturnsActivity = "()Lorg/surgery/game/AppActivity;";

// The two home popup rows show that the bool selects a different host method and is not passed as
// an argument. In the language row the number 13 reaches the host as the string "13", which its
// signature of one String requires.
INSTANTIATE_TEST_SUITE_P(
    Calls, DemoClassCalls,
    ::testing::Values(
        HostCallCase{"getInstance", [] { demoClass::getInstance(); }, kActivity, "getInstance", kReturnsActivity, {}},
        HostCallCase{"showMore", [] { demoClass::ORBAPromotion_ShowMoreButton(); }, kActivity, "showMore",
                     kReturnsActivity, {}},
        HostCallCase{"hideMore", [] { demoClass::ORBAPromotion_HideMoreButton(); }, kActivity, "hideMore",
                     kReturnsActivity, {}},
        HostCallCase{"homeShown", [] { demoClass::ORBAPromotion_ShowHomeScreenPopup(true); }, kActivity,
                     "mainScreenTrue", kReturnsActivity, {}},
        HostCallCase{"homeHidden", [] { demoClass::ORBAPromotion_ShowHomeScreenPopup(false); }, kActivity,
                     "mainScreenFalse", kReturnsActivity, {}},
        HostCallCase{"fullScreenAd", [] { demoClass::ShowFullScreenAd(); }, "org/surgery/engine/EngineActivity",
                     "showInterstitialAd", "()V", {}},
        HostCallCase{"language", [] { demoClass::My_LanguageCodeIs(13); }, kActivity, "call_multilang",
                     "(Ljava/lang/String;)V", {"13"}},
        HostCallCase{"share", [] { demoClass::Open_Share_Sheet(); }, "org/surgery/game/HostBridge",
                     "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {"Image_Save.png"}},
        HostCallCase{"tracker", [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1"); },
                     "org/surgery/game/Analytics", "setTrackerWithTrackingId", "(Ljava/lang/String;)V", {"UA-1"}},
        HostCallCase{"screen", [] { GoogleAnalytics::sendScreen("ui : TRV_Mainscreen"); },
                     "org/surgery/game/Analytics", "sendScreen", "(Ljava/lang/String;)V", {"ui : TRV_Mainscreen"}}),
    [](const ::testing::TestParamInfo<HostCallCase>& p) { return std::string(p.param.name); });

// A failed lookup must not stop later calls: with showMore removed, the first call leaves no event
// and the second is still recorded, so the list holds one name.
TEST(HostBridge, AMissingMethodIsSkippedAndTheNextCallStillGoes) {
    GameFixture f;
    host::MethodCallBridge::instance().forget(kActivity, "showMore");
    demoClass::ORBAPromotion_ShowMoreButton();
    demoClass::ShowFullScreenAd();
    EXPECT_EQ(calledMethods(f.game), std::vector<std::string>{"showInterstitialAd"});
}

// The signature is part of the lookup. The name exists here, but only with "()V", while
// getInstance asks for a method that returns the activity, so nothing is recorded.
TEST(HostBridge, AMethodDeclaredWithAnotherSignatureIsNotFound) {
    GameFixture f;
    // The fixture starts with the expected signature declared, so it has to be removed first;
    // otherwise the call could still find it.
    host::MethodCallBridge::instance().forget(kActivity, "getInstance");
    host::MethodCallBridge::instance().declare(kActivity, "getInstance", "()V");
    demoClass::getInstance();
    EXPECT_TRUE(calledMethods(f.game).empty());
}

// With every declaration cleared, both analytics calls fail their lookup and report it under their
// own log tag. Filtering on that tag keeps other log lines out of the comparison, and the order of
// the three lines is checked as well.
TEST(HostBridge, AnalyticsLogsItsOwnLookupFailures) {
    GameFixture f;
    host::MethodCallBridge::instance().clear();
    GoogleAnalytics::setTrackerWithTrackingId("UA-1");
    GoogleAnalytics::sendScreen("Bravadoc : Level_Screen");
    std::vector<std::string> lines;
    for (const auto& e : f.game.events("log"))
        if (e["tag"] == "GoogleAnalyticsJni") lines.push_back(e["text"]);
    std::vector<std::string> expected = {"Failed to find static method of setTrackerWithTrackingId", "called",
                                         "Failed to find static method of sendScreen"};
    EXPECT_EQ(lines, expected);
    // Only a call that found its method is recorded, so two failed attempts count as zero.
    EXPECT_EQ(f.game.count("host.call"), 0u);
}

struct NumberCase {
    const char* text;
    int number;
};

class HostNumbers : public ::testing::TestWithParam<NumberCase> {};

// Leading blanks are skipped, one sign is accepted, and digits are read up to the first other
// character. For "  +12px" that gives 12. Text without a digit in that place gives 0, so "- 5" is
// 0 because a blank follows the sign.
TEST_P(HostNumbers, ReadAsTextToIntegerDoesWithoutOverflow) {
    EXPECT_EQ(demoClass::readHostNumber(GetParam().text), GetParam().number);
}

// The long rows pin the limits: 2147483648 is one above INT_MAX and is held at INT_MAX, and far
// larger values end at the same limit or, when negative, at INT_MIN.
INSTANTIATE_TEST_SUITE_P(Texts, HostNumbers,
                         ::testing::Values(NumberCase{"89", 89}, NumberCase{"-90", -90}, NumberCase{"  +12px", 12},
                                           NumberCase{"\t 7 8", 7}, NumberCase{"banner", 0}, NumberCase{"", 0},
                                           NumberCase{"-", 0}, NumberCase{"- 5", 0}, NumberCase{"007", 7},
                                           NumberCase{"2147483647", INT_MAX}, NumberCase{"2147483648", INT_MAX},
                                           NumberCase{"99999999999999999999999", INT_MAX},
                                           NumberCase{"-2147483648", INT_MIN},
                                           NumberCase{"-99999999999999999999", INT_MIN}));

// The expected value is the parsed number plus one: "89" gives 90, "-90" gives -89, and text
// without a number gives 0 + 1. The last row is first held at 2147483647, which a float can only
// hold as 2147483648, and adding one does not move it.
struct ScaleReport {
    const char* text;
    float scalePixels;
};

class ScaleMyViewReports : public ::testing::TestWithParam<ScaleReport> {};

TEST_P(ScaleMyViewReports, StoreTheNumberPlusOneAndLogIt) {
    GameFixture f;
    // These tests do not launch the game, so the callbacks have to be registered by hand before
    // one can be delivered.
    demoClass::registerNativeCallbacks();
    ASSERT_TRUE(host::deliverNativeCallback("ScaleMyView", GetParam().text));
    EXPECT_EQ(ScalePixels, GetParam().scalePixels);
    EXPECT_TRUE(f.game.logged(std::to_string(demoClass::readHostNumber(GetParam().text)) + " View Scale"));
    // ScalePixels is a global shared by all tests in the process, so it goes back to its load
    // value.
    ScalePixels = 100.0f;
}

INSTANTIATE_TEST_SUITE_P(Reports, ScaleMyViewReports,
                         ::testing::Values(ScaleReport{"89", 90.0f}, ScaleReport{"-90", -89.0f},
                                           ScaleReport{"no number", 1.0f},
                                           ScaleReport{"99999999999", 2147483648.0f}));

// A report that arrives with no running scene still updates the global, but writes nothing to the
// store.
TEST(ScaleMyView, BeforeAnySceneRunsChangesNoScene) {
    GameFixture f;
    demoClass::registerNativeCallbacks();
    f.game.engine().store().setFloatForKey("Scale_Ratio", 1.0f);
    // Drops the event of the write just above, which would otherwise be counted as a write by the
    // callback.
    f.game.clearEvents();
    host::deliverNativeCallback("ScaleMyView", "89");
    EXPECT_EQ(ScalePixels, 90.0f);
    EXPECT_EQ(engine::SceneManager::getInstance().getRunningScene(), nullptr);
    EXPECT_EQ(f.game.count("store.set"), 0u);
    ScalePixels = 100.0f;
}

// The two callbacks work on one stored flag: the first sets it and the second clears it, each
// showing a box. Both are delivered with a null text, so neither may depend on one.
TEST(VideoAdCallbacks, AvailableThenShownLeavesTheFlagFalseWithTwoBoxes) {
    GameFixture f;
    demoClass::registerNativeCallbacks();
    host::deliverNativeCallback("isAdColonyAdAvailable", nullptr);
    EXPECT_TRUE(f.game.engine().store().getBoolForKey("isAdColonyAdAvailable"));
    host::deliverNativeCallback("AdColonyVideoShown", nullptr);
    EXPECT_FALSE(f.game.engine().store().getBoolForKey("isAdColonyAdAvailable"));
    auto boxes = f.game.events("messageBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]["title"], "AdColony ad Available");
    EXPECT_EQ(boxes[0]["text"], "AdColony ad Available");
    EXPECT_EQ(boxes[1]["title"], "AdColony Video Compelte");
    EXPECT_EQ(boxes[1]["text"], "AdColony Video Compelte");
}

TEST(ShareCallback, LogsThatSharingIsDone) {
    GameFixture f;
    demoClass::registerNativeCallbacks();
    host::deliverNativeCallback("saveShareCallback", nullptr);
    EXPECT_TRUE(f.game.logged("Sharing Done"));
}

// Unlike the tests above, this one registers nothing itself, so the four names can only come from
// the launch.
TEST(EntryPoint, RegistersTheFourCallbacksWhenTheLibraryLoads) {
    GameFixture f;
    f.game.launch();
    for (const char* name : {"ScaleMyView", "isAdColonyAdAvailable", "AdColonyVideoShown", "saveShareCallback"})
        EXPECT_TRUE(host::hasNativeCallback(name)) << name;
    bool logged = false;
    for (const auto& e : f.game.events("log")) logged = logged || e["tag"] == "main";
    EXPECT_TRUE(logged);
}

// Covers 10 levels with 3 lines each, 30 keys in all. A failed lookup also returns an empty text,
// so the first check catches both a missing key and a blank entry.
TEST(Localisation, EveryStoryLineHasItsEnglishText) {
    GameFixture f;
    f.game.launch();
    for (int level = 1; level <= 10; ++level)
        for (int line = 1; line <= 3; ++line) {
            std::string key = "Story_" + std::to_string(level) + "_" + std::to_string(line);
            EXPECT_STRNE(OrbaMultiLanguageString(key), "") << key;
            // Must come before at(), which throws for a missing key.
            ASSERT_NE(towerPositions->find(key), towerPositions->end());
            EXPECT_EQ(towerPositions->at(key).size(), 55u) << key;
        }
}

// Positions count from zero. The "short" entry has 13 texts, so its last position is 12 and the
// lookup just misses; it must then return an empty text rather than read past the end. An empty
// entry, an unknown key and a null dictionary give the same result.
TEST(Localisation, ReadsPositionThirteenOnly) {
    GameFixture f;
    f.game.launch();
    LanguageDictionary dictionary;
    std::vector<std::string> texts(20, "other");
    texts[13] = "english";
    dictionary["k"] = texts;
    dictionary["short"] = std::vector<std::string>(13, "x");
    dictionary["empty"] = {};
    // The global is pointed at a local dictionary, so the old pointer must be put back before this
    // function ends, or later lookups would read a destroyed object.
    const LanguageDictionary* saved = towerPositions;
    towerPositions = &dictionary;
    EXPECT_STREQ(OrbaMultiLanguageString("k"), "english");
    EXPECT_STREQ(OrbaMultiLanguageString("short"), "");
    EXPECT_STREQ(OrbaMultiLanguageString("empty"), "");
    EXPECT_STREQ(OrbaMultiLanguageString("missing"), "");
    towerPositions = nullptr;
    EXPECT_STREQ(OrbaMultiLanguageString("k"), "");
    towerPositions = saved;
}

// Callers may keep the returned pointer, so a reload must not free or change the text behind it.
TEST(Localisation, TextsStayValidAfterAReload) {
    GameFixture f;
    f.game.launch();
    const char* first = OrbaMultiLanguageString("Story_1_1");
    std::string copy = first;
    // Compares the addresses, not the texts: asking twice for one key gives the same pointer.
    EXPECT_EQ(OrbaMultiLanguageString("Story_1_1"), first);
    loadMultiLanguageDictionary();
    EXPECT_EQ(std::string(first), copy);
}

}  // namespace
