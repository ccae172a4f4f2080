/*
 * Turns font files into pixels by two separate routes. EmojiFont::load has FreeType render a glyph
 * and keeps a float RGBA copy under its codepoint; find only looks in that store, so a codepoint
 * has to be loaded before it can be drawn. WordFont::text rasterises letters with stb_truetype
 * into one canvas-sized coverage mask and leaves the colour to the caller. decodeUtf8 turns recipe
 * bytes into the code points both fonts take.
 */
#include "Glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace pictures {

struct EmojiFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library that made it. Either can still be null when open gives up
    // half way.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<EmojiFont> EmojiFont::open(const std::string& path, std::string& error) {
    std::unique_ptr<EmojiFont> font(new EmojiFont);
    font->impl_ = std::make_unique<Impl>();
    if (FT_Init_FreeType(&font->impl_->library)) {
        error = "FreeType does not start";
        return nullptr;
    }
    if (FT_New_Face(font->impl_->library, path.c_str(), 0, &font->impl_->face)) {
        error = "cannot read the emoji font " + path;
        return nullptr;
    }
    FT_Face face = font->impl_->face;
    // A bitmap font: take its largest strike.
    if (face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
        // FreeType needs a size before it loads glyphs; this one holds for each later load.
        FT_Select_Size(face, best);
    } else {
        FT_Set_Pixel_Sizes(face, 0, 128);
    }
    return font;
}

EmojiFont::~EmojiFont() = default;

bool EmojiFont::load(char32_t codepoint) {
    if (glyphs_.count(codepoint)) return true;
    FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's missing glyph. A false return stores nothing, so find gives null for
    // that codepoint.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        return false;
    // The bitmap belongs to the face's one glyph slot, which the next load overwrites, hence the
    // copy.
    const FT_Bitmap& bm = face->glyph->bitmap;
    GlyphImage g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // resize fills with zeros, so a pixel mode not handled below leaves the image transparent.
    g.premultiplied.resize(static_cast<std::size_t>(g.width) * g.height * 4);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            float* out = &g.premultiplied[(static_cast<std::size_t>(y) * g.width + x) * 4];
            // Rows are stepped by pitch, since a row can be padded beyond its pixels.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                // Already premultiplied, blue first.
                const unsigned char* p = row + x * 4;
                out[0] = p[2] / 255.0f, out[1] = p[1] / 255.0f, out[2] = p[0] / 255.0f, out[3] = p[3] / 255.0f;
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const float a = row[x] / 255.0f;
                out[0] = out[1] = out[2] = 0, out[3] = a;
            }
        }
    glyphs_[codepoint] = std::move(g);
    return true;
}

// The pointer is to a map node, so it stays good while load adds other glyphs.
const GlyphImage* EmojiFont::find(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

struct WordFont::Impl {
    // stb_truetype keeps a pointer into these bytes, so they must stay unchanged and in place as
    // long as info is used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
};

std::unique_ptr<WordFont> WordFont::open(const std::string& path, std::string& error) {
    std::unique_ptr<WordFont> font(new WordFont);
    font->impl_ = std::make_unique<Impl>();
    std::ifstream in(path, std::ios::binary);
    font->impl_->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto& ttf = font->impl_->ttf;
    if (ttf.empty() || !stbtt_InitFont(&font->impl_->info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    return font;
}

WordFont::~WordFont() = default;

Mask WordFont::text(const std::u32string& text, float cx, float cy, float pixelHeight, float maxWidth, int canvasW,
                    int canvasH) const {
    Mask m{canvasW, canvasH, std::vector<float>(static_cast<std::size_t>(canvasW) * canvasH, 0.0f)};
    const stbtt_fontinfo* info = &impl_->info;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    float scale = pixelHeight / static_cast<float>(ascent - descent);
    // Sums the same advances and kerning as the drawing loop below; if the two differ, the text is
    // no longer centred.
    auto widthAt = [&](float s) {
        float w = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(info, static_cast<int>(text[i]), &adv, &lsb);
            w += adv * s;
            if (i + 1 < text.size())
                w += stbtt_GetCodepointKernAdvance(info, static_cast<int>(text[i]), static_cast<int>(text[i + 1])) * s;
        }
        return w;
    };
    float width = widthAt(scale);
    if (maxWidth > 0 && width > maxWidth) {
        scale *= maxWidth / width;
        width = maxWidth;
    }
    // descent is negative. With ascent 800, descent -200 and pixelHeight 100 the scale is 0.1 and
    // the baseline cy + 30, so the box runs from cy - 50 to cy + 50.
    const float baseline = cy + (ascent + descent) * scale / 2;
    float pen = cx - width / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cp = static_cast<int>(text[i]);
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, cp, &adv, &lsb);
        // The fraction of the pen goes into the rasteriser and its floor into ox, so letter
        // spacing is not rounded to whole pixels. The baseline is rounded instead.
        const float shiftX = pen - std::floor(pen);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(info, cp, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> bitmap(static_cast<std::size_t>(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(info, bitmap.data(), gw, gh, gw, scale, scale, shiftX, 0, cp);
            const int ox = static_cast<int>(std::floor(pen)) + x0;
            const int oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    const int px = ox + x, py = oy + y;
                    if (px < 0 || py < 0 || px >= canvasW || py >= canvasH) continue;
                    float& c = m.cover[static_cast<std::size_t>(py) * canvasW + px];
                    // Boxes of neighbouring letters can overlap, so coverage adds up, capped at 1.
                    c = std::min(1.0f, c + bitmap[static_cast<std::size_t>(y) * gw + x] / 255.0f);
                }
        }
        pen += adv * scale;
        if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(info, cp, static_cast<int>(text[i + 1])) * scale;
    }
    return m;
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A stray continuation byte, or a sequence cut off by the end of the string, becomes '?'
        // and decoding goes on at the next byte.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out += U'?';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82
        // AC gives 2, then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace pictures
