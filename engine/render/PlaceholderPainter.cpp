// Text is sampled from the font page with a small box filter (the names are
// drawn well below the font's size), lightened to white and ringed in a dark
// shade of the box's tint so it reads on any tint.
#include "engine/render/PlaceholderPainter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/nodes/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {

// Writes a picture's file name onto its placeholder box. The name loses its folder and extension,
// is laid out as one or two lines at a scale that fits, and is then gathered as coverage in a
// separate buffer before the box's pixels are touched. That buffer gives both the dark ring and
// the white letters. The font is checked against the page's size when it is loaded, but a page
// given as file bytes is decoded only when coverage is first asked for. Where the font or the room
// is lacking, the box stays plain.
constexpr const char* kTag = "render";
constexpr float kMinLineHeight = 12.0f;  // pixels; below this a name is not worth writing
constexpr float kMaxLineHeight = 48.0f;

// The labels' decoding: a broken byte becomes U+FFFD, which the font lacks, so it is drawn as '?'.
std::u32string codePointsOf(const std::string& s) {
    std::vector<std::uint32_t> cps = decodeUtf8(s);
    return std::u32string(cps.begin(), cps.end());
}

std::string withoutExtension(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    // The count includes the dot, so an extension of up to four characters goes: "hero.jpeg" gives
    // 9 - 4 = 5 and becomes "hero", while "level.final" gives 6 and stays. A dot in first place is
    // kept, or ".png" would leave an empty name.
    if (dot != std::string::npos && dot > 0 && base.size() - dot <= 5) base.erase(dot);
    return base;
}

// Where to wrap a name into two lines: the break nearest the middle, at a blank
// (dropped), after '_' or '-', or between a small and a capital letter.
struct Break {
    // An end of npos means that no break was found. The two positions differ only when a blank
    // between them is dropped.
    std::size_t firstEnd = std::u32string::npos, secondStart = 0;
};

// For "BigRedBall" the middle is 5; the breaks at 3 and 6 lie 2 and 1 away, so it splits into
// "BigRed" and "Ball". On a tie the earlier break stays, as only a smaller distance replaces it.
Break middleBreak(const std::u32string& text) {
    Break best;
    double mid = text.size() / 2.0, bestDistance = 1e9;
    auto offer = [&](std::size_t end, std::size_t start) {
        double d = std::fabs(static_cast<double>(end + start) / 2 - mid);
        if (d < bestDistance) bestDistance = d, best = {end, start};
    };
    // The first and last characters are passed over, so neither part is empty before trimming.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U' ') offer(i, i + 1);
        else if (c == U'_' || c == U'-') offer(i + 1, i + 1);
        else if (c >= U'A' && c <= U'Z' && text[i - 1] >= U'a' && text[i - 1] <= U'z') offer(i, i);
    }
    return best;
}

std::u32string trimmed(std::u32string s) {
    while (!s.empty() && s.back() == U' ') s.pop_back();
    while (!s.empty() && s.front() == U' ') s.erase(s.begin());
    return s;
}

}  // namespace

std::shared_ptr<const GlyphFont> GlyphFont::parse(const std::string& fnt, Image page) {
    return fromFont(BitmapFont::parse(fnt, nullptr), std::move(page));
}

std::shared_ptr<const GlyphFont> GlyphFont::fromFont(const BitmapFont& bitmapFont, Image page) {
    // The glyphs are checked against the page's size before the page is moved from. pageBytes_
    // stays empty here, which tells page() that the pixels are already decoded.
    std::shared_ptr<GlyphFont> font = fromGlyphs(bitmapFont, page.width, page.height);
    if (font) font->page_ = std::move(page);
    return font;
}

std::shared_ptr<GlyphFont> GlyphFont::fromGlyphs(const BitmapFont& bitmapFont, int pageWidth, int pageHeight) {
    auto font = std::make_shared<GlyphFont>();
    font->lineHeight_ = static_cast<int>(bitmapFont.lineHeight);
    font->base_ = static_cast<int>(bitmapFont.base);
    if (auto it = bitmapFont.pages.find(0); it != bitmapFont.pages.end()) font->pageFile_ = it->second;
    for (const auto& [id, bg] : bitmapFont.glyphs) {
        // The reader keeps metrics within +-1e6, so they fit an int.
        Glyph g{static_cast<int>(bg.rect.origin.x), static_cast<int>(bg.rect.origin.y),
                static_cast<int>(bg.rect.size.width), static_cast<int>(bg.rect.size.height),
                static_cast<int>(bg.xOffset), static_cast<int>(bg.yOffset), static_cast<int>(bg.xAdvance)};
        // A glyph of zero size is kept, since a blank still needs its advance.
        if (bg.page != 0 || g.width < 0 || g.height < 0) continue;
        // A glyph reaching outside the page would read past it (compared without a sum that could overflow).
        if (g.x < 0 || g.y < 0 || g.width > pageWidth - g.x || g.height > pageHeight - g.y) continue;
        font->glyphs_[static_cast<char32_t>(id)] = g;
    }
    // A font with nothing to draw writes no names.
    bool ink = false;
    for (const auto& [id, g] : font->glyphs_) ink = ink || (g.width > 0 && g.height > 0);
    // layOut divides by the line height, so a font without a positive one must not get through.
    if (font->lineHeight_ <= 0 || !ink) return nullptr;
    return font;
}

const Image& GlyphFont::page() const {
    // The font is shared as const, so the late decoding goes through call_once: one thread decodes
    // while others wait. A page that cannot be decoded is logged once and not tried again.
    std::call_once(decoded_, [this] {
        if (pageBytes_.empty()) return;  // given decoded
        std::optional<Image> decoded = Image::loadFromMemory(pageBytes_);
        if (decoded) page_ = std::move(*decoded);
        else
            logTagged(kTag, "cannot read the page \"%s\" of \"%s\" (not a picture): placeholders carry no names",
                      pageName_.c_str(), fntName_.c_str());
    });
    return page_;
}

std::shared_ptr<const GlyphFont> GlyphFont::load(const FileLocator& files, const std::string& fntName) {
    // Labels read the same file: whoever reads it first says what is wrong with it.
    const bool report = firstReportOf(fontReportKey(fntName));
    auto fnt = files.readAsset(fntName);
    if (!fnt) {
        if (report) logTagged(kTag, "no \"%s\": placeholders carry no names", fntName.c_str());
        return nullptr;
    }
    std::string problem;
    BitmapFont bitmapFont = BitmapFont::parse(*fnt, &problem);
    // The test for page 0 also keeps the at(0) below from throwing.
    if (!bitmapFont.isUsable() || !bitmapFont.pages.count(0)) {
        if (report)
            logTagged(kTag, "\"%s\": %s: placeholders carry no names", fntName.c_str(),
                      problem.empty() ? "no page 0" : problem.c_str());
        return nullptr;
    }
    std::string pageName = bitmapFont.pages.at(0);
    std::size_t slash = fntName.find_last_of('/');
    // The page is named relative to the font file: "fonts/a.fnt" with page "a.png" reads
    // "fonts/a.png".
    if (slash != std::string::npos) pageName = fntName.substr(0, slash + 1) + pageName;
    auto bytes = files.readAsset(pageName);
    int pageWidth = 0, pageHeight = 0;
    // Only the size is needed now, to check the glyphs against; the bytes are kept for page() to
    // decode.
    if (!bytes || !Image::probe(*bytes, pageWidth, pageHeight)) {
        if (report)
            logTagged(kTag, "cannot read the page \"%s\" of \"%s\" (%s): placeholders carry no names",
                      pageName.c_str(), fntName.c_str(), bytes ? "not a picture" : "missing");
        return nullptr;
    }
    std::shared_ptr<GlyphFont> font = fromGlyphs(bitmapFont, pageWidth, pageHeight);
    if (font) {
        font->pageBytes_ = std::move(*bytes);
        font->pageName_ = pageName;
        font->fntName_ = fntName;
    }
    if (!font) {
        if (report) logTagged(kTag, "\"%s\" has no usable glyphs: placeholders carry no names", fntName.c_str());
    } else if (!bitmapFont.damage.empty() && report) {
        logTagged(kTag, "\"%s\" is damaged (%s): some names may lack letters", fntName.c_str(),
                  bitmapFont.damage.c_str());
    }
    return font;
}

const GlyphFont::Glyph* GlyphFont::glyph(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    // Null comes back only when the font lacks '?' as well; measure and the painting loop both
    // skip such a character, so their widths agree.
    if (it == glyphs_.end()) it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

int GlyphFont::measure(const std::u32string& text) const {
    int w = 0;
    for (char32_t c : text)
        if (const Glyph* g = glyph(c)) w += g->xadvance;
    return w;
}

std::uint8_t GlyphFont::coverage(int x, int y) const {
    const Image& p = page();
    // The bounds are those of the decoded page, so a glyph checked against the probed size still
    // cannot read past the pixels.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3];
}

namespace {

// Lines of text and the scale they are drawn at (font pixels to picture pixels).
struct Layout {
    // No lines means the name is not to be written.
    std::vector<std::u32string> lines;
    float scale = 0;
};

Layout layOut(const GlyphFont& font, const std::u32string& text, float areaW, float areaH) {
    const float lh = static_cast<float>(font.lineHeight());
    const float maxScale = kMaxLineHeight / lh, minScale = kMinLineHeight / lh;
    auto fit = [&](const std::vector<std::u32string>& lines) {
        // Starting at 1 keeps a text without any advance from dividing by zero.
        int widest = 1;
        for (const auto& l : lines) widest = std::max(widest, font.measure(l));
        // The tightest of three limits wins. With a line height of 64, a name 1000 wide in a 120 x
        // 60 area gets min(0.75, 0.12, 0.94) = 0.12, under the least scale of 0.1875; as two lines
        // of 500 it gets min(0.75, 0.24, 0.47) = 0.24, which is readable.
        return std::min({maxScale, areaW / static_cast<float>(widest), areaH / (lh * static_cast<float>(lines.size()))});
    };
    Layout best{{text}, fit({text})};
    Break cut = middleBreak(text);
    if (best.scale < minScale && cut.firstEnd != std::u32string::npos) {
        std::vector<std::u32string> two = {trimmed(text.substr(0, cut.firstEnd)), trimmed(text.substr(cut.secondStart))};
        float s = fit(two);
        // Two lines halve the height left for each, so in a low box they can come out smaller than
        // one.
        if (s > best.scale) best = {two, s};
    }
    if (best.scale >= minScale) return best;

    // Still too small: keep a readable size where it fits in height and shorten the lines.
    float s = std::min(minScale, areaH / (lh * static_cast<float>(best.lines.size())));
    // Lines may shrink to 9 pixels to fit the height; below that, or with no height at all,
    // nothing is written.
    if (s * lh < kMinLineHeight * 0.75f) return {};
    // The room is in font pixels, the unit of measure: 120 pixels at a scale of 0.1875 hold 640.
    const int room = static_cast<int>(areaW / s);
    for (auto& l : best.lines) {
        if (font.measure(l) <= room) continue;
        const std::u32string dots = U"..";
        while (!l.empty() && font.measure(l) + font.measure(dots) > room) l.pop_back();
        // Trimming keeps a blank from standing before the dots.
        l = trimmed(l) + dots;
    }
    best.scale = s;
    return best;
}

}  // namespace

Image paintNamedPlaceholder(const std::string& name, int width, int height, const GlyphFont* font) {
    Image img = TextureCache::paintPlaceholder(name, width, height);
    if (!font) return img;
    const std::u32string text = codePointsOf(withoutExtension(name));
    if (text.empty()) return img;
    const float margin = std::max(4.0f, std::min(width, height) * 0.06f);
    Layout layout = layOut(*font, text, width - 2 * margin, height - 2 * margin);
    if (layout.lines.empty() || layout.scale <= 0) return img;

    // Coverage of the text over the picture, 0..1.
    const float s = layout.scale, lh = static_cast<float>(font->lineHeight()) * s;
    std::vector<float> ink(static_cast<std::size_t>(width) * height, 0.0f);
    // One sample spans about one font pixel or less until the limit of 4: a scale of 0.4 takes 3
    // per axis, a scale of 1 or more takes 1.
    const int taps = std::clamp(static_cast<int>(std::ceil(1.0f / s)), 1, 4);  // samples per axis and pixel
    // The box of inked pixels starts inside out, so a maxX still at -1 later means that nothing
    // was inked.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const std::u32string& line = layout.lines[li];
        float penX = (width - font->measure(line) * s) / 2;
        float top = (height - lh * static_cast<float>(layout.lines.size())) / 2 + lh * static_cast<float>(li);
        for (char32_t c : line) {
            const GlyphFont::Glyph* g = font->glyph(c);
            if (!g) continue;
            float gx = penX + g->xoffset * s, gy = top + g->yoffset * s;
            int x0 = std::max(0, static_cast<int>(std::floor(gx))), y0 = std::max(0, static_cast<int>(std::floor(gy)));
            int x1 = std::min(width, static_cast<int>(std::ceil(gx + g->width * s)));
            int y1 = std::min(height, static_cast<int>(std::ceil(gy + g->height * s)));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    int sum = 0;
                    for (int ty = 0; ty < taps; ++ty)
                        for (int tx = 0; tx < taps; ++tx) {
                            // The sample's centre is taken back to font pixels from the glyph's
                            // corner; with 2 taps the samples sit at 0.25 and 0.75 of the pixel.
                            float u = (x + (tx + 0.5f) / taps - gx) / s, v = (y + (ty + 0.5f) / taps - gy) / s;
                            // A sample outside the glyph must not read its neighbour on the page.
                            // It still counts in the divisor below, which softens the edges.
                            if (u < 0 || v < 0 || u >= g->width || v >= g->height) continue;
                            sum += font->coverage(g->x + static_cast<int>(u), g->y + static_cast<int>(v));
                        }
                    float a = static_cast<float>(sum) / (255.0f * taps * taps);
                    float& cell = ink[static_cast<std::size_t>(y) * width + x];
                    // Where glyphs overlap the stronger coverage stays, so the value never passes
                    // 1 and a later glyph cannot erase an earlier one.
                    cell = std::max(cell, a);
                    if (a > 0) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            penX += g->xadvance * s;
        }
    }
    if (maxX < 0) return img;

    // A dark ring around the letters, then the letters in white.
    const int ring = std::max(1, static_cast<int>(std::lround(lh / 16)));
    // Farther out than the ring no ink is in reach, so those pixels would not change.
    for (int y = std::max(0, minY - ring); y <= std::min(height - 1, maxY + ring); ++y)
        for (int x = std::max(0, minX - ring); x <= std::min(width - 1, maxX + ring); ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Fully transparent pixels are left as they are, and alpha is never written, so the
            // box keeps its outline.
            if (p[3] == 0) continue;
            float around = 0;
            for (int dy = -ring; dy <= ring; ++dy)
                for (int dx = -ring; dx <= ring; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                        around = std::max(around, ink[static_cast<std::size_t>(ny) * width + nx]);
                }
            float a = ink[static_cast<std::size_t>(y) * width + x];
            for (int c = 0; c < 3; ++c) {
                float v = p[c];
                // Darkening comes first so that the white covers it. Next to full ink a channel of
                // 160 drops by 120 * 0.85 to 58; under full ink it then rises to 255.
                v += (v * 0.25f - v) * around * 0.85f;
                v += (255.0f - v) * a;
                p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
            }
        }
    return img;
}

void installPlaceholderPainter(Engine& engine) {
    std::shared_ptr<const GlyphFont> font = GlyphFont::load(engine.files());
    // The painter holds its own share of the font, which keeps it alive after this function
    // returns. A null font is passed on too and gives plain boxes.
    engine.textures().setPlaceholderPainter(
        [font](const std::string& name, int w, int h) { return paintNamedPlaceholder(name, w, h, font.get()); });
}

}  // namespace engine
