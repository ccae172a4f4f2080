// make-font TTF OUTDIR [LINE_HEIGHT]: rasterises a TrueType font into a text
// BMFont, OUTDIR/font.fnt, with one page picture OUTDIR/font_0.png (white
// glyphs, coverage in alpha). Printable ASCII and Latin-1. Each glyph's rect
// carries 2 px of clear padding; its offsets are moved to match, so a reader
// that ignores the padding field still places it right.
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Clear texels on each side of a glyph's ink. The packed rects, the bitmap's start and the offsets
// in the font file all count on the same value.
constexpr int kPad = 2;
constexpr int kPageWidth = 512;

// One character's measures in pixels and its place on the page. A glyph without ink, such as the
// space, has a 0 x 0 rect and takes no room on the page, but still carries its advance.
struct Glyph {
    int codepoint = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink box from the pen, y down
    int advance = 0;
    int pageX = 0, pageY = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int rectWidth() const { return empty() ? 0 : x1 - x0 + 2 * kPad; }
    int rectHeight() const { return empty() ? 0 : y1 - y0 + 2 * kPad; }
};

// Gives 1 for 0 and below, so a page without any ink still has one row; 600 gives 1024.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

// Measures the wanted glyphs, shelves their rects on a page of fixed width, draws them there and
// writes the picture before the text that refers to it. Returns 2 for missing arguments and 1 when
// the font cannot be read or an output cannot be written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-font TTF OUTDIR [LINE_HEIGHT]\n");
        return 2;
    }
    const std::string outDir = argv[2];
    const float lineHeightWanted = argc > 3 ? std::stof(argv[3]) : 48.0f;

    std::ifstream in(argv[1], std::ios::binary);
    // stb_truetype keeps a pointer to these bytes rather than a copy, so the vector must stay
    // alive and unchanged as long as font is used.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "make-font: cannot read the font %s\n", argv[1]);
        return 1;
    }
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // The descent is negative in usual fonts, so subtracting it adds its depth. With ascent 1900,
    // descent -500, no gap and a wanted height of 48, scale is 48 / 2400 = 0.02 and base is 38.
    const float scale = lineHeightWanted / static_cast<float>(ascent - descent + lineGap);
    const int base = static_cast<int>(std::lround(ascent * scale));
    const int lineHeight = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));

    std::vector<Glyph> glyphs;
    auto want = [&](int cp) {
        // Index 0 means the font has no such glyph; leaving it out keeps the missing-glyph box off
        // the page. The two spaces are let through regardless, because their advance is needed.
        if (cp != ' ' && cp != 0xA0 && stbtt_FindGlyphIndex(&font, cp) == 0) return;
        Glyph g;
        g.codepoint = cp;
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font, cp, &adv, &lsb);
        g.advance = static_cast<int>(std::lround(adv * scale));
        stbtt_GetCodepointBitmapBox(&font, cp, scale, scale, &g.x0, &g.y0, &g.x1, &g.y1);
        glyphs.push_back(g);
    };
    for (int cp = 0x20; cp <= 0x7E; ++cp) want(cp);
    for (int cp = 0xA0; cp <= 0xFF; ++cp) want(cp);

    // Shelves, tallest glyphs first so rows waste little.
    std::vector<Glyph*> order;
    // These pointers lead into glyphs, which must not grow from here on. Sorting them instead of
    // the glyphs keeps the character list in code point order.
    for (Glyph& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->rectHeight() > b->rectHeight(); });
    int x = 0, y = 0, rowHeight = 0;
    for (Glyph* g : order) {
        if (g->empty()) continue;
        // A rect that would pass the right side opens a new shelf below the tallest rect of the
        // current one. As heights only fall along the order, that is the shelf's first.
        if (x + g->rectWidth() > kPageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        g->pageX = x;
        g->pageY = y;
        x += g->rectWidth();
        rowHeight = std::max(rowHeight, g->rectHeight());
    }
    const int pageHeight = nextPowerOfTwo(y + rowHeight);

    std::vector<unsigned char> coverage(static_cast<std::size_t>(kPageWidth) * pageHeight, 0);
    for (const Glyph& g : glyphs) {
        if (g.empty()) continue;
        // Points past the padding to the first ink texel. With the page width as the stride, stb
        // draws straight into the page and leaves the padding at 0.
        unsigned char* at = &coverage[static_cast<std::size_t>(g.pageY + kPad) * kPageWidth + g.pageX + kPad];
        stbtt_MakeCodepointBitmap(&font, at, g.x1 - g.x0, g.y1 - g.y0, kPageWidth, scale, scale, g.codepoint);
    }
    std::vector<unsigned char> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Clear texels are white too, so filtering at a glyph's edge changes only the alpha and
        // mixes in no dark colour.
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    const std::string pngPath = outDir + "/font_0.png";
    if (!stbi_write_png(pngPath.c_str(), kPageWidth, pageHeight, 4, rgba.data(), kPageWidth * 4)) {
        std::fprintf(stderr, "make-font: cannot write %s\n", pngPath.c_str());
        return 1;
    }

    std::string fnt;
    char line[256];
    std::snprintf(line, sizeof line,
                  "info face=\"DejaVu Sans Bold\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
                  "aa=1 padding=%d,%d,%d,%d spacing=0,0\n",
                  lineHeight, kPad, kPad, kPad, kPad);
    fnt += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, kPageWidth, pageHeight);
    fnt += line;
    fnt += "page id=0 file=\"font_0.png\"\n";
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Glyph& g : glyphs) {
        int xoffset = g.empty() ? 0 : g.x0 - kPad;
        // The ink's top is measured from the baseline, while the file wants it from the line's
        // top, hence base. With base 38 and y0 -30, the padded rect starts at 38 - 30 - 2 = 6.
        int yoffset = g.empty() ? 0 : base + g.y0 - kPad;
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      g.codepoint, g.empty() ? 0 : g.pageX, g.empty() ? 0 : g.pageY, g.rectWidth(), g.rectHeight(),
                      xoffset, yoffset, g.advance);
        fnt += line;
    }
    // Pairs the font's kerning table knows (printable ASCII).
    std::vector<std::string> kernings;
    for (int a = 0x21; a <= 0x7E; ++a)
        for (int b = 0x21; b <= 0x7E; ++b) {
            // Rounded to whole pixels, so slight pairs drop out: at scale 0.02, -20 units give
            // -0.4 and are skipped, while -40 give -0.8 and become -1. The lines are gathered
            // first because their count must precede them.
            int k = static_cast<int>(std::lround(stbtt_GetCodepointKernAdvance(&font, a, b) * scale));
            if (k == 0) continue;
            std::snprintf(line, sizeof line, "kerning first=%d second=%d amount=%d\n", a, b, k);
            kernings.push_back(line);
        }
    std::snprintf(line, sizeof line, "kernings count=%zu\n", kernings.size());
    fnt += line;
    for (const std::string& k : kernings) fnt += k;

    const std::string fntPath = outDir + "/font.fnt";
    std::ofstream out(fntPath, std::ios::binary | std::ios::trunc);
    out << fnt;
    if (!out) {
        std::fprintf(stderr, "make-font: cannot write %s\n", fntPath.c_str());
        return 1;
    }
    std::printf("make-font: %zu glyphs, line height %d, page %dx%d, %zu kerning pairs\n", glyphs.size(), lineHeight,
                kPageWidth, pageHeight, kernings.size());
    return 0;
}
