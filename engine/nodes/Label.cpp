/*
 * Turns text and a bitmap font into placed glyph quads. The parser reads the font line by line
 * into lookup tables, noting damage without giving up on the rest. A label takes the parsed font
 * from the engine's cache, loads its page pictures, and then layout() decodes the text and fixes
 * each glyph's place in the label's space. Drawing only replays those places, so a change of text,
 * font or alignment has to go through layout() before it shows.
 */
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/nodes/FontCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {

constexpr const char* kTag = "label";
// The limit also keeps the casts of ids, pages and counts within int and long, and lies below
// 2^24, up to which a float holds whole numbers exactly.
constexpr float kMaxMetric = 1e6f;  // beyond any real font; keeps layouts finite

// key=value pairs of one line; values may be quoted (and then hold blanks).
std::map<std::string, std::string> fieldsOf(const std::string& line, std::size_t from) {
    std::map<std::string, std::string> out;
    std::size_t i = from, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // No endless loop here: i now stands at a blank or the end, and the next round skips the
        // blanks.
        if (i >= n || line[i] != '=') continue;  // a bare word: skip it
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // A quote that is never closed takes the rest of the line; i then lands past n and
            // ends the loop.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) out[key] = value;
    }
    return out;
}

// A number field; 0 when missing, not a number or out of any sensible range.
// What is wrong with a present field is noted in *bad (the first one only).
float number(const std::map<std::string, std::string>& fields, const char* key, std::string* bad = nullptr) {
    auto it = fields.find(key);
    if (it == fields.end()) return 0;
    const char* text = it->second.c_str();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // end == text means nothing could be read. strtod also accepts "inf" and "nan", which isfinite
    // refuses before they can reach a cast.
    bool inRange = end != text && std::isfinite(v) && std::fabs(v) <= kMaxMetric;
    if ((!inRange || *end != '\0') && bad && bad->empty()) *bad = std::string(key) + "=" + it->second;
    return inRange ? static_cast<float>(v) : 0;
}

// Cuts at the last slash of either kind, so "fonts\a.png" and "fonts/a.png" both give "a.png".
std::string bareName(const std::string& file) {
    std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; -1 marks a byte that cannot lead. For E2 82
        // AC, extra is 2 and cp starts as 2, then becomes 0x82 and finally 0x20AC.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        std::uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
        // The sequence must fit in the text. The test for extra >= 0 comes first, since casting -1
        // to size_t would give a huge number.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static const std::uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        // ok also guards the table index, as extra may be -1. C0 80 decodes to 0, below the
        // minimum 0x80 for two bytes, and is refused.
        if (ok && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so that a good character right after a broken lead byte is
            // still read: E2 followed by "A" gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

BitmapFont BitmapFont::parse(const std::string& text, std::string* problem) {
    BitmapFont font;
    // What is read stays in the font even when it is not usable (the caller checks).
    auto fail = [&](const std::string& why) {
        // Returns a copy of the font as read so far, so each caller of fail() must return at once.
        if (problem) *problem = why;
        return font;
    };
    if (text.rfind("BMF", 0) == 0) return fail("a binary font file, not the text format");
    bool sawCommon = false;
    int lineNo = 0;
    // -1 means that no count line was seen; the comparison at the end then cannot report missing
    // lines.
    long listedChars = -1, listedKernings = -1, chars = 0, kernings = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t tagEnd = line.find_first_of(" \t");
        std::string tag = line.substr(0, tagEnd);
        // Done after the tag is cut, because substr needs npos to take the whole line. With the
        // line's size here, fieldsOf() finds no fields.
        if (tagEnd == std::string::npos) tagEnd = line.size();
        // Fresh for each line and filled by the first bad field only, so the report names one
        // field.
        std::string bad;
        if (tag == "common") {
            auto f = fieldsOf(line, tagEnd);
            font.lineHeight = number(f, "lineHeight", &bad);
            font.base = number(f, "base", &bad);
            sawCommon = true;
        } else if (tag == "page") {
            auto f = fieldsOf(line, tagEnd);
            auto file = f.find("file");
            if (f.count("id") && file != f.end() && !file->second.empty())
                font.pages[static_cast<int>(number(f, "id", &bad))] = bareName(file->second);
        } else if (tag == "chars" || tag == "kernings") {
            float n = number(fieldsOf(line, tagEnd), "count", &bad);
            (tag == "chars" ? listedChars : listedKernings) = static_cast<long>(std::max(0.0f, n));
        } else if (tag == "char") {
            auto f = fieldsOf(line, tagEnd);
            if (!f.count("id")) continue;
            float id = number(f, "id", &bad);
            if (id < 0) continue;
            Glyph g;
            float width = number(f, "width", &bad), height = number(f, "height", &bad);
            // A negative size is a valid number to number(), so it is noted here and then clamped
            // to 0 below, which leaves a glyph that advances but draws nothing.
            if ((width < 0 || height < 0) && bad.empty()) bad = width < 0 ? "width=" + f["width"] : "height=" + f["height"];
            g.rect = Rect{number(f, "x", &bad), number(f, "y", &bad), std::max(0.0f, width), std::max(0.0f, height)};
            g.xOffset = number(f, "xoffset", &bad);
            g.yOffset = number(f, "yoffset", &bad);
            g.xAdvance = number(f, "xadvance", &bad);
            g.page = static_cast<int>(number(f, "page", &bad));
            // A repeated id replaces the earlier glyph, while chars still counts both lines, as
            // the file's own count is compared with lines.
            font.glyphs[static_cast<std::uint32_t>(id)] = g;
            ++chars;
        } else if (tag == "kerning") {
            auto f = fieldsOf(line, tagEnd);
            float first = number(f, "first", &bad), second = number(f, "second", &bad);
            float amount = number(f, "amount", &bad);
            if (first < 0 || second < 0) continue;
            // The first character fills the upper 32 bits: "A" then "V" gives 65 << 32 | 86, a
            // different key from "V" then "A". kerning() must build its key the same way.
            std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(first)} << 32) | static_cast<std::uint32_t>(second);
            font.kernings[key] = amount;
            ++kernings;
        }
        if (!bad.empty() && font.damage.empty())
            font.damage = "line " + std::to_string(lineNo) + ": \"" + bad + "\" is not a number in range; read as 0";
    }
    // The counts say how many lines follow: fewer, or a last line with no end, means the file was cut short.
    if (!text.empty() && text.back() != '\n') font.damage = "cut short: its last line has no end";
    // Being cut short replaces an earlier note about a bad field. It does not make the font
    // unusable by itself; the checks below decide that.
    if (chars < listedChars || kernings < listedKernings)
        font.damage = "cut short: " + std::to_string(chars) + " of " + std::to_string(listedChars) + " characters, " +
                      std::to_string(kernings) + " of " + std::to_string(std::max(0L, listedKernings)) + " kernings";
    if (!sawCommon) return fail("no common line");
    if (font.lineHeight <= 0) return fail("no line height");
    if (font.pages.empty()) return fail("no page picture");
    if (font.glyphs.empty()) return fail("no characters");
    return font;
}

float BitmapFont::kerning(std::uint32_t first, std::uint32_t second) const {
    auto it = kernings.find((std::uint64_t{first} << 32) | second);
    return it == kernings.end() ? 0 : it->second;
}

Label::Label() { anchor_ = {0.5f, 0.5f}; }
Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontFile, TextHAlignment alignment) {
    auto* l = new Label();
    if (l->initWithFont(text, fontFile, alignment)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, TextHAlignment alignment) {
    if (!init()) return false;
    fontFile_ = fontFile;
    alignment_ = alignment;
    text_ = text;
    FontCache::Entry cached = engine_->fonts().font(fontFile);
    const BitmapFont& font = *cached.font;
    // Forty labels of one missing font say so once; the placeholder painter shares the line.
    if (font.isUsable()) {
        for (const auto& [id, file] : font.pages) pageTextures_[id] = engine_->textures().addImage(file);
        // The damage test stands first, so a sound font does not use up its one report.
        if (!font.damage.empty() && firstReportOf(fontReportKey(fontFile)))
            logTagged(kTag, "font \"%s\" is damaged (%s); some glyphs may be missing", fontFile.c_str(),
                      font.damage.c_str());
    } else if (firstReportOf(fontReportKey(fontFile))) {
        logTagged(kTag, "font \"%s\": %s; the text shows no glyphs", fontFile.c_str(), cached.problem.c_str());
    }
    // layout() reads font_ and pageTextures_, so both must be set before it runs.
    font_ = std::move(cached.font);
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    layout();
}

// Works in two passes, because alignment needs the widest line and y needs the number of lines,
// both known only once the whole text has been walked.
void Label::layout() {
    placed_.clear();
    if (text_.empty()) {
        setContentSize(Size{});
        return;
    }
    const bool usable = hasFont();
    const float lineHeight = usable ? font_->lineHeight : kFallbackLineHeight;

    struct Pending {
        PlacedGlyph glyph;
        std::size_t line;
    };
    std::vector<Pending> pending;
    std::vector<float> widths(1, 0.0f);
    std::uint32_t previous = 0;
    for (std::uint32_t cp : decodeUtf8(text_)) {
        // Dropped so that "\r\n" counts as one line break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            widths.push_back(0);
            // Kerning must not reach across a line break.
            previous = 0;
            continue;
        }
        // Taken anew for each character, as push_back at a line break may move the vector's
        // storage.
        float& pen = widths.back();
        if (!usable) {
            // Counts code points, not bytes: five characters on one line measure 80 x 32.
            pen += kFallbackAdvance;
            continue;
        }
        auto it = font_->glyphs.find(cp);
        if (it == font_->glyphs.end()) continue;  // takes no room
        const BitmapFont::Glyph& g = it->second;
        // A character the font lacks leaves previous alone, so its neighbours are kerned as if
        // they stood side by side.
        if (previous) pen += font_->kerning(previous, cp);
        previous = cp;
        auto page = pageTextures_.find(g.page);
        // A glyph with no area, such as a space, or with an unknown page is not drawn but still
        // advances the pen below.
        if (g.rect.size.width > 0 && g.rect.size.height > 0 && page != pageTextures_.end()) {
            PlacedGlyph placed;
            placed.codePoint = cp;
            // x for now from the line's start, y from the line's top.
            placed.local = Rect{pen + g.xOffset, -g.yOffset - g.rect.size.height, g.rect.size.width, g.rect.size.height};
            placed.texRect = g.rect;
            // A bare pointer; the reference in pageTextures_ keeps the texture alive for as long
            // as the glyph is placed.
            placed.page = page->second.get();
            pending.push_back({placed, widths.size() - 1});
        }
        pen += g.xAdvance;
    }

    const float width = *std::max_element(widths.begin(), widths.end());
    const float height = lineHeight * static_cast<float>(widths.size());
    // The part of the spare width put to the left of a line. With a widest line of 100, a line of
    // 60 moves by 0, 20 or 40.
    const float share = alignment_ == TextHAlignment::Left ? 0.0f : alignment_ == TextHAlignment::Center ? 0.5f : 1.0f;
    for (Pending& p : pending) {
        // Turns line tops into y-up space. Two lines of 40 give tops 80 and 40; a glyph 20 high
        // with yOffset 5 on the second line gets y = 40 - 25 = 15.
        float top = height - lineHeight * static_cast<float>(p.line);
        p.glyph.local.origin.x += (width - widths[p.line]) * share;
        p.glyph.local.origin.y += top;
        placed_.push_back(p.glyph);
    }
    // Negative advances or kerning can pull a single line's width below 0. A closing '\n' counts
    // as one more, empty line in the height.
    setContentSize(Size{std::max(0.0f, width), height});
}

// Colour and opacity are read at each draw, so changing them needs no new layout.
void Label::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    const Color4B color{color_.r, color_.g, color_.b, opacity_};
    for (const PlacedGlyph& g : placed_)
        addPictureQuad(list, g.page, g.texRect, g.local, nodeToWorld, color, BlendFunc::alpha());
}

}  // namespace engine
