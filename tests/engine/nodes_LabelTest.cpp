// Bitmap-font labels: the layout follows the font's metrics; a font that
// cannot be read leaves a label without glyphs but with a usable size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/render/Texture.h"
#include "nodes_TestSupport.h"

using namespace engine;
using nodes_test::Stage;

namespace {

// Line height 20. A: 10 x 12 at (0, 0), hangs 2 down, advances 12.
// B: 8 x 12 at (10, 0), hangs 4 down, advances 9. V: advances 11, and A-V kerns by -2.
// The blank advances 5 and draws nothing.
const char* kFont =
    "info face=\"Test Face\" size=20 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"font page.png\"\n"
    "chars count=4\n"
    "char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15\n"
    "char id=65   x=0  y=0  width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66   x=10 y=0  width=8  height=12 xoffset=0 yoffset=4 xadvance=9  page=0 chnl=15\n"
    "char id=86   x=20 y=16 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

class FontStage : public Stage {
public:
    FontStage() {
        writeAsset("font.fnt", kFont);
        writeSolidPicture("font page.png", 64, 64);
    }
};

struct LayoutCase {
    const char* name;
    std::string text;
    TextHAlignment alignment;
    Size size;
    std::vector<Vec2> glyphOrigins;  // bottom left of each drawn glyph, in order
};

class LabelLayout : public ::testing::TestWithParam<LayoutCase> {};

}  // namespace

TEST_P(LabelLayout, FollowsTheFontMetrics) {
    FontStage s;
    const LayoutCase& c = GetParam();
    Label* label = Label::create(c.text, "font.fnt", c.alignment);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), c.size);
    std::vector<Vec2> origins;
    for (const auto& g : label->getGlyphs()) origins.push_back(g.local.origin);
    EXPECT_EQ(origins, c.glyphOrigins);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LabelLayout,
    ::testing::Values(
        LayoutCase{"OneLine", "AB", TextHAlignment::Left, {21, 20}, {{1, 6}, {12, 4}}},
        LayoutCase{"Kerning", "AV", TextHAlignment::Left, {21, 20}, {{1, 6}, {10, 6}}},
        LayoutCase{"BlankAdvancesWithoutAGlyph", "A B", TextHAlignment::Left, {26, 20}, {{1, 6}, {17, 4}}},
        LayoutCase{"MissingCharactersTakeNoRoom", "A?\xC3\xA9" "B", TextHAlignment::Left, {21, 20}, {{1, 6}, {12, 4}}},
        LayoutCase{"LinesLeft", "A\nAB", TextHAlignment::Left, {21, 40}, {{1, 26}, {1, 6}, {12, 4}}},
        LayoutCase{"LinesCentred", "A\nAB", TextHAlignment::Center, {21, 40}, {{5.5f, 26}, {1, 6}, {12, 4}}},
        LayoutCase{"LinesRight", "A\nAB", TextHAlignment::Right, {21, 40}, {{10, 26}, {1, 6}, {12, 4}}},
        LayoutCase{"EmptyLineKeepsItsHeight", "A\n\nB", TextHAlignment::Left, {12, 60}, {{1, 46}, {0, 4}}},
        LayoutCase{"EmptyText", "", TextHAlignment::Left, {0, 0}, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

TEST(Label, DrawsOneQuadPerGlyphFromThePagePicture) {
    FontStage s;
    Label* label = Label::create("AV", "font.fnt");
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(100, 200);
    label->setScale(2);
    label->setOpacity(128);
    label->setColor({10, 20, 30});
    s.scene()->addChild(label);
    auto quads = nodes_test::quadsOf(s.drawScene());
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture->getName(), "font page.png");
    // V sits at (10, 6) with a 10 x 12 box; at scale 2 from (100, 200).
    const auto& v = quads[1].corner;
    EXPECT_EQ(v[0].position, (Vec2{120, 212}));
    EXPECT_EQ(v[2].position, (Vec2{140, 236}));
    // Its picture: x 20..30, y 16..28 of the 64 x 64 page, v counted from the top.
    EXPECT_FLOAT_EQ(v[3].uv.x, 20.0f / 64);
    EXPECT_FLOAT_EQ(v[3].uv.y, 16.0f / 64);
    EXPECT_FLOAT_EQ(v[1].uv.x, 30.0f / 64);
    EXPECT_FLOAT_EQ(v[1].uv.y, 28.0f / 64);
    EXPECT_EQ(v[0].color, (Color4B{10, 20, 30, 128}));

    label->setString("B");
    EXPECT_EQ(label->getContentSize(), (Size{9, 20}));
    EXPECT_EQ(nodes_test::quadsOf(s.drawScene()).size(), 1u);
}

TEST(Label, UnreadableFontGivesNoGlyphsASizeForTheTextAndOneLogLine) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"binary", "BMF\x03\x01\x02"},
        {"no common line", "page id=0 file=\"font page.png\"\nchar id=65 width=10 height=12 xadvance=12\n"},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"p.png\"\nchar id=65 width=10 xadvance=12\n"},
        {"no characters", "common lineHeight=20 base=16\npage id=0 file=\"font page.png\"\n"},
        {"no page", "common lineHeight=20\nchar id=65 width=10 height=12 xadvance=12\n"},
        {"garbage numbers", "common lineHeight=abc\npage id=0 file=\"p.png\"\nchar id=65 width=x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        if (c.contents) s.writeAsset("font.fnt", c.contents);
        // A screen has many labels in one font: the line comes with the first.
        for (int other = 0; other < 3; ++other) ASSERT_NE(Label::create("x", "font.fnt"), nullptr);
        Label* label = Label::create("ABC\nAB", "font.fnt", TextHAlignment::Center);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->hasFont());
        EXPECT_TRUE(label->getGlyphs().empty());
        EXPECT_EQ(label->getContentSize(), (Size{3 * Label::kFallbackAdvance, 2 * Label::kFallbackLineHeight}));
        auto logs = s.logTexts();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("font.fnt"), std::string::npos);
        s.scene()->addChild(label);
        EXPECT_TRUE(s.drawScene().empty());
    }
}

// Damage that leaves a usable font: glyphs go missing, so it is said (once), naming the file.
TEST(Label, ADamagedButReadableFontSaysWhatIsWrongOnce) {
    const std::string font = kFont;
    struct Case {
        const char* name;
        std::string contents;
        const char* says;
    };
    const Case cases[] = {
        {"cut in the characters", font.substr(0, font.find("char id=66")), "cut short: 2 of 4 characters, 0 of 0 kernings"},
        {"cut in a line", font.substr(0, font.size() - 5), "cut short: its last line has no end"},
        {"cut before the kernings", font.substr(0, font.find("kerning first")), "cut short: 4 of 4 characters, 0 of 1 kernings"},
        {"a bad number", font + "char id=67 x=1 y=1 width=12a height=3 xadvance=4 page=0\n",
         "line 11: \"width=12a\" is not a number in range; read as 0"},
        {"a number near INT_MAX", font + "char id=67 x=2147483600 y=0 width=100 height=3 xadvance=4 page=0\n",
         "line 11: \"x=2147483600\" is not a number in range; read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontStage s;
        s.writeAsset("font.fnt", c.contents);
        for (int label = 0; label < 3; ++label) {
            Label* l = Label::create("AB", "font.fnt");
            ASSERT_TRUE(l->hasFont());
        }
        auto logs = s.logTexts();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0], std::string("font \"font.fnt\" is damaged (") + c.says + "); some glyphs may be missing");
    }
}

TEST(Label, Utf8DecodingReplacesBrokenBytes) {
    // a, é, €, an emoji, a lone continuation byte, b, then an overlong '/' and a
    // cut-off sequence, each of whose bytes stands for one replacement character.
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80" "b\xC0\xAF\xE2\x82"),
              (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 'b', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
}

namespace {

// A scene builds many labels: the font is read and parsed once an engine, and a
// font missing at first is found once it is there.
TEST(Label, TheFontIsReadOnceAnEngineAndAMissingOneIsLookedForAgain) {
    Stage s;
    Label* missing = Label::create("AB", "font.fnt");
    EXPECT_FALSE(missing->hasFont());
    s.writeAsset("font.fnt", kFont);
    s.writeSolidPicture("font page.png", 64, 64);
    Label* first = Label::create("AB", "font.fnt");
    ASSERT_TRUE(first->hasFont());
    // The file changes under the engine: its labels keep the font it read.
    s.writeAsset("font.fnt", "common lineHeight=99 base=16\npage id=0 file=\"font page.png\"\nchar id=65 width=10 xadvance=40\n");
    Label* second = Label::create("AB", "font.fnt");
    ASSERT_TRUE(second->hasFont());
    EXPECT_EQ(second->getContentSize(), first->getContentSize());
}

}  // namespace
