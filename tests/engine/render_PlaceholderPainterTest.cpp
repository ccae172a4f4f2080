// Placeholders carry their tint and their name. A font of solid blocks makes
// the written text easy to find: every letter is a white rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/nodes/Label.h"
#include "engine/render/PlaceholderPainter.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileLocator.h"
#include "tests/engine/render_TestSupport.h"

namespace {

using render_test::Rgb;

// Glyphs 10 x 16 on a line of 20, advancing 12; every glyph is the same opaque block.
void writeBlockFont(render_test::TestEngine& env) {
    // The 66 characters make a page of 660 x 16. The blank is left out because it has no ink and
    // gets its own entry below.
    const std::string chars = "?._-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    engine::Image page = render_test::paint(static_cast<int>(chars.size()) * 10, 16,
                                            [](int, int) { return engine::Color4B{255, 255, 255, 255}; });
    ASSERT_TRUE(page.savePng(env.assets("font_0.png")));
    std::ofstream fnt(env.assets("font.fnt"));
    fnt << "info face=\"Blocks\" size=20\ncommon lineHeight=20 base=16 scaleW=" << page.width
        << " scaleH=16 pages=1\npage id=0 file=\"font_0.png\"\nchars count=" << chars.size() + 1 << "\n";
    // The blank has no pixels and just moves the pen by 12, so it never counts as ink when a test
    // looks for white.
    fnt << "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=12 page=0 chnl=15\n";
    for (std::size_t i = 0; i < chars.size(); ++i)
        fnt << "char id=" << int(chars[i]) << " x=" << i * 10
            << " y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n";
}

// The box of the picture's white pixels (the letters), or an empty box.
struct Ink {
    // The minimums start above and the maximums below any pixel position, so the first white pixel
    // sets all four.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
    // Both edges are part of the box, hence the + 1: white from x = 3 to x = 12 is 10 wide.
    int width() const { return any() ? maxX - minX + 1 : 0; }
};

// The limit of 250 leaves room for small rounding in drawing. A tinted box must stay below it in
// at least one channel, or its background would count as letters.
bool isWhite(const engine::Image& img, int x, int y) {
    Rgb p = render_test::pixel(img, x, y);
    return p.r >= 250 && p.g >= 250 && p.b >= 250;
}

Ink inkOf(const engine::Image& img) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (isWhite(img, x, y)) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// Bands of rows holding white pixels: the lines of text.
int lineCount(const engine::Image& img) {
    // Counts the changes from a row without white to a row with white. White rows 10 to 25 and 30
    // to 45 give 2. This works because the block glyphs have no gap from top to bottom; real
    // letters, such as an 'i' with its dot, could split one line into two bands.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < img.height; ++y) {
        bool white = false;
        for (int x = 0; x < img.width && !white; ++x) white = isWhite(img, x, y);
        if (white && !inBand) ++bands;
        inBand = white;
    }
    return bands;
}

// The font is loaded from files in the test engine's asset folder, so SetUp has to write them
// before it calls load. The paint helper calls the painting function directly, without the texture
// cache or an installed painter.
class PlaceholderPainter : public ::testing::Test {
protected:
    void SetUp() override {
        writeBlockFont(env);
        font = engine::GlyphFont::load(env.engine().files());
        ASSERT_TRUE(font);
    }
    engine::Image paint(const std::string& name, int w, int h) {
        return engine::paintNamedPlaceholder(name, w, h, font.get());
    }

    render_test::TestEngine env;
    std::shared_ptr<const engine::GlyphFont> font;
};

TEST_F(PlaceholderPainter, BoxKeepsItsTintAroundTheCentredName) {
    engine::Image img = paint("AB.png", 300, 120);
    // The same box without a name is the reference for every pixel that the text does not touch.
    engine::Image plain = engine::TextureCache::paintPlaceholder("AB.png", 300, 120);
    Ink ink = inkOf(img);
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 150, 2);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 60, 2);
    // Away from the letters and their ring, the pixels are the plain box's, corners clear.
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x) {
            // Six pixels around the ink are left out of the comparison, because the ring round the
            // letters is not white and so lies outside the ink box.
            bool nearText = x >= ink.minX - 6 && x <= ink.maxX + 6 && y >= ink.minY - 6 && y <= ink.maxY + 6;
            if (nearText) continue;
            for (int c = 0; c < 4; ++c) differing += img.rgba[(y * 300 + x) * 4 + c] != plain.rgba[(y * 300 + x) * 4 + c];
        }
    EXPECT_EQ(differing, 0);
    // Index 3 is the alpha of the top left pixel.
    EXPECT_EQ(img.rgba[3], 0) << "rounded corner";
}

TEST_F(PlaceholderPainter, ExtensionIsNotWritten) {
    const int w = 400, h = 100;
    // All glyphs are equally wide, so equal ink widths in equal boxes mean equally many letters
    // were written. The comparison with the shorter "Hear.png" shows that the width does follow
    // the number of letters.
    EXPECT_EQ(inkOf(paint("Heart.png", w, h)).width(), inkOf(paint("Heart", w, h)).width());
    EXPECT_EQ(inkOf(paint("Heart.jpeg", w, h)).width(), inkOf(paint("Heart", w, h)).width());
    EXPECT_GT(inkOf(paint("Heart.png", w, h)).width(), inkOf(paint("Hear.png", w, h)).width());
    // Only a short ending counts as an extension.
    EXPECT_GT(inkOf(paint("Heart.transplant", w, h)).width(), inkOf(paint("Heart", w, h)).width());
}

struct FitCase {
    const char* name;
    int width, height;
    int lines;  // 0: no text at all
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PlaceholderFit : public PlaceholderPainter, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PlaceholderFit, NameFitsInsideTheBox) {
    const FitCase& c = GetParam();
    engine::Image img = paint(c.name, c.width, c.height);
    EXPECT_EQ(lineCount(img), c.lines);
    Ink ink = inkOf(img);
    // A box without text must match the plain box byte for byte. The test ends here because there
    // is no ink to measure.
    if (c.lines == 0) {
        engine::Image plain = engine::TextureCache::paintPlaceholder(c.name, c.width, c.height);
        EXPECT_EQ(img.rgba, plain.rgba);
        return;
    }
    // An empty Ink would pass all four bounds, so the line count above is what proves there is
    // text. For a width of 300 the last white column may be 295, which leaves columns 296 to 299
    // free.
    const int margin = 4;
    EXPECT_GE(ink.minX, margin);
    EXPECT_LT(ink.maxX, c.width - margin);
    EXPECT_GE(ink.minY, margin);
    EXPECT_LT(ink.maxY, c.height - margin);
}

// At the font's own 12 a letter, "MovePoint" needs 108 in a box of 60 and is expected on two
// lines; the 36 letters in a row need 432 in a box of 120 and are still expected on one. Tests are
// named by index, since the picture names hold dots and blanks that a test name may not have.
INSTANTIATE_TEST_SUITE_P(
    Names, PlaceholderFit,
    ::testing::Values(FitCase{"Short.png", 300, 120, 1}, FitCase{"Left_Right_Side_Panel.png", 110, 110, 2},
                      FitCase{"MovePoint.png", 60, 60, 2}, FitCase{"words with blanks.png", 90, 90, 2},
                      FitCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ.png", 120, 40, 1},
                      FitCase{"Way_too_long_for_two_lines_of_a_small_box_indeed.png", 80, 60, 2},
                      FitCase{"tiny.png", 20, 10, 0}, FitCase{"Huge_Background.png", 768, 1024, 1}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(PlaceholderInstall, MissingPicturesCarryTheirNames) {
    render_test::TestEngine env;
    writeBlockFont(env);
    // The painter has to be installed before the picture is asked for, as the placeholder's pixels
    // are checked straight after addImage.
    engine::installPlaceholderPainter(env.engine());
    engine::Texture* tex = env.engine().textures().addImage("Nowhere_To_Be_Found.png");
    ASSERT_TRUE(tex->isPlaceholder());
    EXPECT_GT(lineCount(tex->image()), 0);
}

TEST(PlaceholderInstall, WithoutTheFontTheBoxIsPlainAndSaidOnce) {
    render_test::TestEngine env;
    engine::installPlaceholderPainter(env.engine());
    // The missing font is reported during installation, before any picture is requested.
    EXPECT_EQ(env.logsTagged("render"), 1u);
    engine::Texture* tex = env.engine().textures().addImage("Nowhere.png");
    // The size comes from the texture itself, so the plain box to compare with is painted at
    // whatever size the cache chose.
    int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    EXPECT_EQ(tex->image().rgba, engine::TextureCache::paintPlaceholder("Nowhere.png", w, h).rgba);
}

// The page's pixels wait for the first name written; a page broken past its
// header is said then, once, and the boxes stay plain.
TEST(PlaceholderInstall, APageBrokenPastItsHeaderIsSaidWhenTheFirstNameIsWritten) {
    render_test::TestEngine env;
    writeBlockFont(env);
    // A PNG's signature and header chunk take 33 bytes, so 60 bytes still give the size while the
    // pixel data cannot be complete.
    std::filesystem::resize_file(env.assets("font_0.png"), 60);  // the header and a little more
    engine::installPlaceholderPainter(env.engine());
    EXPECT_EQ(env.logsTagged("render"), 0u);
    // Two names are needed here: a report for each picture would show up as a second log line.
    for (const char* name : {"Nowhere.png", "Elsewhere.png"}) {
        engine::Texture* tex = env.engine().textures().addImage(name);
        EXPECT_EQ(lineCount(tex->image()), 0) << name;
    }
    const std::pair<std::string, std::string> said{
        "render", "cannot read the page \"font_0.png\" of \"font.fnt\" (not a picture): placeholders carry no names"};
    // The total and the count of the exact text together show that this message came once and
    // nothing else was logged under the tag.
    EXPECT_EQ(env.logsTagged("render"), 1u);
    EXPECT_EQ(std::count(env.logs().begin(), env.logs().end(), said), 1);
}

// The painter and the labels read one font file: its trouble is one line, whoever reads it first.
TEST(PlaceholderInstall, AFontsTroubleIsOneLineForThePainterAndTheLabels) {
    struct Case {
        const char* name;
        const char* page;  // the page picture's bytes; null: the block font's own
        const char* extra;  // appended to the block font
        const char* line;
    };
    const Case cases[] = {
        {"a 2-byte page", "\x89P", "", "cannot read the page \"font_0.png\" of \"font.fnt\" (not a picture): placeholders carry no names"},
        {"a bad number", nullptr, "char id=126 x=2147483647 y=0 width=10 height=16 xadvance=12 page=0\n",
         "\"font.fnt\" is damaged (line 72: \"x=2147483647\" is not a number in range; read as 0): some names may lack letters"},
        {"cut short", nullptr, "char id=12",
         "\"font.fnt\" is damaged (cut short: its last line has no end): some names may lack letters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render_test::TestEngine env;
        writeBlockFont(env);
        std::ofstream(env.assets("font.fnt"), std::ios::app) << c.extra;
        if (c.page) std::ofstream(env.assets("font_0.png"), std::ios::binary | std::ios::trunc) << c.page;
        engine::installPlaceholderPainter(env.engine());
        // Three labels follow the painter, so a report by each reader of the font would raise the
        // log count.
        for (int label = 0; label < 3; ++label) engine::Label::create("AB", "font.fnt");
        ASSERT_EQ(env.logs().size(), c.page ? 2u : 1u) << "a broken page is also a broken picture to the labels";
        EXPECT_EQ(env.logs()[0].second, c.line);
    }
}

struct BrokenFont {
    const char* name;
    const char* fnt;
};

class BrokenFonts : public ::testing::TestWithParam<BrokenFont> {};

TEST_P(BrokenFonts, AreRefused) {
    // The page is 20 x 20, so the glyph in GlyphOutsideThePage, from x = 15 and 10 wide, ends at
    // 25 and must be refused.
    engine::Image page = render_test::paint(20, 20, [](int, int) { return engine::Color4B{255, 255, 255, 255}; });
    EXPECT_FALSE(engine::GlyphFont::parse(GetParam().fnt, page));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, BrokenFonts,
    ::testing::Values(
        BrokenFont{"Empty", ""},
        BrokenFont{"NoLineHeight", "common base=16\nchar id=65 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n"},
        BrokenFont{"GlyphOutsideThePage",
                   "common lineHeight=20\nchar id=65 x=15 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n"},
        BrokenFont{"NegativeSize",
                   "common lineHeight=20\nchar id=65 x=0 y=0 width=-4 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n"},
        BrokenFont{"NotNumbers", "common lineHeight=tall\nchar id=A x=0 y=0 width=1 height=1 page=0\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// The font the asset tools make: every printable ASCII letter, about 48 px a line, ink on its page.
TEST(GeneratedFont, HasEveryPrintableLetter) {
    engine::FileLocator files(std::string(SURGERY_SOURCE_DIR) + "/assets", ::testing::TempDir(), SURGERY_GENERATED_DIR);
    auto font = engine::GlyphFont::load(files);
    ASSERT_TRUE(font) << "generated/font.fnt is made by the build's assets target";
    EXPECT_NEAR(font->lineHeight(), 48, 4);
    EXPECT_GT(font->base(), 0);
    EXPECT_LT(font->base(), font->lineHeight());
    // A letter without a glyph of its own is recognised by getting the very same pointer as '?'.
    // The loop therefore leaves '?' out of that comparison.
    const engine::GlyphFont::Glyph* question = font->glyph(U'?');
    ASSERT_TRUE(question);
    for (char32_t c = 0x21; c <= 0x7E; ++c) {
        const engine::GlyphFont::Glyph* g = font->glyph(c);
        ASSERT_TRUE(g);
        if (c != U'?') {
            EXPECT_NE(g, question) << "no glyph for '" << char(c) << "'";
        }
        int ink = 0;
        for (int y = g->y; y < g->y + g->height; ++y)
            for (int x = g->x; x < g->x + g->width; ++x) ink += font->coverage(x, y) > 128;
        // More than four well covered pixels is low enough for a full stop and still catches an
        // empty cell. The blank, which has no ink, is outside the loop and just has its advance
        // checked.
        EXPECT_GT(ink, 4) << "'" << char(c) << "' has no ink";
        EXPECT_GT(g->xadvance, 0);
    }
    EXPECT_GT(font->glyph(U' ')->xadvance, 0);
    EXPECT_NE(font->glyph(U'é'), question) << "Latin-1 letters for the other languages";
}

}  // namespace
