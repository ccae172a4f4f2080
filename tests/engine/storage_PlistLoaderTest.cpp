// Property lists: every kind of value, nested, read exactly; anything damaged
// or out of place gives an empty dictionary and one log line naming the file.
#include <gtest/gtest.h>

#include "engine/storage/PlistLoader.h"
#include "storage_TestSupport.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using storage_test::RecordingEngine;
using storage_test::writeText;

namespace {

// The declaration has to be the first characters of the raw string, since XML allows nothing
// before it. Adding or removing a top-level key changes the size of 15 expected below; keys inside
// nested do not count towards it.
const char* kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>title</key>
    <string>Bear &amp; Bunny's  "check-up"</string>
    <key>blank</key>
    <string> </string>
    <key>empty</key>
    <string></string>
    <key>selfClosed</key>
    <string/>
    <key>cdata</key>
    <string><![CDATA[<b>bold</b>]]></string>
    <key>count</key>
    <integer>-42</integer>
    <key>big</key>
    <integer>9000000000</integer>
    <key>speed</key>
    <real>2.5</real>
    <key>exp</key>
    <real>-1e-3</real>
    <key>yes</key>
    <true/>
    <key>no</key>
    <false/>
    <key>when</key>
    <date>2013-05-01T10:00:00Z</date>
    <key>blob</key>
    <data>
        aGVs
        bG8=
    </data>
    <key>1000</key>
    <string>integer-looking key</string>
    <key>nested</key>
    <dict>
        <key>list</key>
        <array>
            <integer>1</integer>
            <string>two</string>
            <dict>
                <key>deep</key>
                <array><real>3</real><true/></array>
            </dict>
            <array/>
        </array>
        <key>emptyDict</key>
        <dict/>
    </dict>
</dict>
</plist>
)";

}  // namespace

TEST(PlistLoader, ReadsEveryKindNested) {
    RecordingEngine rec;
    ValueMap m = engine::parsePlist(kGood, "good.plist");
    EXPECT_EQ(rec.count("log"), 0u);
    EXPECT_EQ(m.size(), 15u);
    EXPECT_EQ(m["title"], Value("Bear & Bunny's  \"check-up\""));
    // A lone space is a value here and must survive, unlike the indentation between elements.
    EXPECT_EQ(m["blank"], Value(" "));
    EXPECT_EQ(m["empty"], Value(""));
    EXPECT_EQ(m["selfClosed"], Value(""));
    EXPECT_EQ(m["cdata"], Value("<b>bold</b>"));
    EXPECT_EQ(m["count"], Value(-42));
    // Above the 32-bit limit of 2147483647, so the value has to pass through a 64-bit integer.
    EXPECT_EQ(m["big"], Value(std::int64_t{9000000000}));
    EXPECT_EQ(m["speed"], Value(2.5));
    EXPECT_EQ(m["exp"], Value(-1e-3));
    EXPECT_EQ(m["yes"], Value(true));
    EXPECT_EQ(m["no"], Value(false));
    EXPECT_EQ(m["when"], Value("2013-05-01T10:00:00Z"));
    // The line break and indentation inside the data element are dropped, which joins aGVs and
    // bG8= into one string; the base64 text itself stays undecoded.
    EXPECT_EQ(m["blob"], Value("aGVsbG8="));
    EXPECT_EQ(m["1000"], Value("integer-looking key"));

    const ValueMap& nested = m["nested"].asMap();
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested.at("emptyDict").type(), Value::Type::Map);
    const ValueVector& list = nested.at("list").asVector();
    // A wrong length ends the test here, because the checks below index up to list[3]. The
    // self-closed array counts as that fourth element.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1], Value("two"));
    EXPECT_EQ(list[2]["deep"], Value(ValueVector{Value(3.0), Value(true)}));
    EXPECT_EQ(list[3].type(), Value::Type::Vector);
    EXPECT_TRUE(list[3].asVector().empty());
}

// The loader takes no engine argument, so rec must be alive before the call for the bare name to
// resolve in its assets folder. The same file read by full path must give an equal dictionary, and
// the blanks and ampersand in the name must not matter.
TEST(PlistLoader, LoadsAnAssetByBareNameThroughTheEngine) {
    RecordingEngine rec;
    writeText(rec.assets("Particle & Sparkle.plist"), kGood);
    ValueMap m = engine::loadPlistAsset("Particle & Sparkle.plist");
    EXPECT_EQ(m["count"], Value(-42));
    EXPECT_EQ(engine::loadPlistFile(rec.assets("Particle & Sparkle.plist")), m);
    EXPECT_EQ(rec.count("log"), 0u);
}

// The name also becomes the suffix of the generated test's name, so it must be unique and hold
// only letters, digits or underscores, as GoogleTest requires.
struct DamagedPlist {
    const char* name;
    const char* text;
};
// Names the case in test listings instead of its bytes.
inline void PrintTo(const DamagedPlist& c, std::ostream* os) { *os << c.name; }


class DamagedPlistFile : public ::testing::TestWithParam<DamagedPlist> {};

TEST_P(DamagedPlistFile, GivesAnEmptyDictionaryAndOneLogLineNamingTheFile) {
    RecordingEngine rec;
    writeText(rec.assets("broken one.plist"), GetParam().text);
    // A level loads its particle files again for every burst: the line comes once.
    for (int load = 0; load < 3; ++load) EXPECT_TRUE(engine::loadPlistAsset("broken one.plist").empty());
    auto logs = rec.logTexts();
    // Three failed loads leave one line, not three. The assertion also guards logs[0] against an
    // empty list.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("broken one.plist"), std::string::npos) << logs[0];
}

// The cases run from broken XML, through well-formed XML of the wrong shape, to values that do not
// fit their element. Numbers must match to the end: 12abc is not read as 12, nor 1.5 as the
// integer 1. A single bad entry, even inside a nested array, empties the whole dictionary instead
// of dropping just its key.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPlistFile,
    ::testing::Values(
        DamagedPlist{"Empty", ""},
        DamagedPlist{"NotXml", "this is { not xml"},
        DamagedPlist{"Truncated", "<plist><dict><key>a</key><string>half"},
        DamagedPlist{"RootNotPlist", "<dict><key>a</key><true/></dict>"},
        DamagedPlist{"RootArray", "<plist><array><true/></array></plist>"},
        DamagedPlist{"EmptyPlist", "<plist/>"},
        DamagedPlist{"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
        DamagedPlist{"ValueWithoutKey", "<plist><dict><string>x</string></dict></plist>"},
        DamagedPlist{"BadInteger", "<plist><dict><key>a</key><integer>12abc</integer></dict></plist>"},
        DamagedPlist{"FractionalInteger", "<plist><dict><key>a</key><integer>1.5</integer></dict></plist>"},
        DamagedPlist{"BadReal", "<plist><dict><key>a</key><real>fast</real></dict></plist>"},
        DamagedPlist{"UnknownElement", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
        DamagedPlist{"UnknownInArray", "<plist><dict><key>a</key><array><nil/></array></dict></plist>"}),
    [](const auto& c) { return std::string(c.param.name); });

// Four loads of three different paths give three lines: the second request for No Such.plist adds
// none. The lines are checked in the order in which each path first failed.
TEST(PlistLoader, MissingFileGivesOneLogLineNamingIt) {
    RecordingEngine rec;
    EXPECT_TRUE(engine::loadPlistAsset("No Such.plist").empty());
    EXPECT_TRUE(engine::loadPlistFile(rec.dir / "elsewhere.plist").empty());
    EXPECT_TRUE(engine::loadPlistAsset("../escape.plist").empty());
    EXPECT_TRUE(engine::loadPlistAsset("No Such.plist").empty());
    auto logs = rec.logTexts();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_NE(logs[0].find("No Such.plist"), std::string::npos);
    EXPECT_NE(logs[1].find("elsewhere.plist"), std::string::npos);
    EXPECT_NE(logs[2].find("../escape.plist"), std::string::npos);
}

// Whitespace around a number is accepted, unlike the trailing letters of the BadInteger case:
// blanks round +7 still give 7, and a line break before 3 still gives 3.0, with nothing logged.
TEST(PlistLoader, NumbersAllowBlanksAndALeadingPlus) {
    RecordingEngine rec;
    ValueMap m = engine::parsePlist(
        "<plist><dict><key>i</key><integer> +7 </integer><key>r</key><real>\n3</real></dict></plist>", "t");
    EXPECT_EQ(m["i"], Value(7));
    EXPECT_EQ(m["r"], Value(3.0));
    EXPECT_EQ(rec.count("log"), 0u);
}
