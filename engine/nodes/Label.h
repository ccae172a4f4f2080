// Text in a bitmap font: an AngelCode BMFont text file (".fnt": info, common,
// page, char and kerning lines) whose page pictures come through the texture
// cache by bare name. Lines break at '\n'; each line is as wide as its pen
// advances (xadvance plus kerning) and lineHeight high; lines are aligned
// left, centred or right within the widest one, and the content size is the
// widest line by the number of lines (an empty text is 0 x 0). Glyphs hang
// from their line's top by yoffset. A missing or unusable font gives no glyphs,
// but the size of the text in a stand-in metric (32 units a line, 16 a
// character), so layouts built on it still hold. A font file that is missing,
// unusable or damaged gets one log line, for the first label that uses it.
// Text is UTF-8; characters the font lacks take no room.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class Texture;

enum class TextHAlignment { Left, Center, Right };

// The metrics of one font file.
struct BitmapFont {
    struct Glyph {
        Rect rect;  // in the page picture, pixels, origin top left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };
    float lineHeight = 0;
    float base = 0;
    std::map<int, std::string> pages;  // id -> bare picture name
    std::map<std::uint32_t, Glyph> glyphs;
    std::map<std::uint64_t, float> kernings;  // (first << 32 | second) -> amount
    // Empty, or what is wrong with a font that still reads: the first field that
    // is not a number, or fewer characters or kernings than it lists (cut short).
    std::string damage;

    // Not usable (see isUsable) when the text is not a font; `problem` then says
    // why, and what could be read is kept.
    static BitmapFont parse(const std::string& text, std::string* problem);
    bool isUsable() const { return lineHeight > 0 && !glyphs.empty() && !pages.empty(); }
    float kerning(std::uint32_t first, std::uint32_t second) const;
};

class Label : public Node {
public:
    static constexpr float kFallbackLineHeight = 32;
    static constexpr float kFallbackAdvance = 16;

    static Label* create(const std::string& text, const std::string& fontFile,
                         TextHAlignment alignment = TextHAlignment::Left);
    bool initWithFont(const std::string& text, const std::string& fontFile, TextHAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    const std::string& getFontFile() const { return fontFile_; }
    bool hasFont() const { return font_ && font_->isUsable(); }

    struct PlacedGlyph {
        std::uint32_t codePoint = 0;
        Rect local;    // in the label's space
        Rect texRect;  // in the page picture
        Texture* page = nullptr;
    };
    const std::vector<PlacedGlyph>& getGlyphs() const { return placed_; }

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

    Label();
    ~Label() override;

private:
    void layout();

    std::string text_;
    std::string fontFile_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<const BitmapFont> font_;
    std::map<int, RefPtr<Texture>> pageTextures_;
    std::vector<PlacedGlyph> placed_;
};

// What labels and the placeholder painter report a font file's trouble under
// (see firstReportOf): one line a file, whoever reads it first.
inline std::string fontReportKey(const std::string& fontFile) { return "font " + fontFile; }

// Code points of UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
std::vector<std::uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
