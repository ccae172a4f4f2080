// Placeholders that say what they stand for: the tinted rounded box of the
// texture cache with the picture's name (extension dropped) written on it in
// the bitmap font (read as the labels read it), shrunk to fit, wrapped to two
// lines or shortened when it is long. Without the font the plain box is
// painted. All on CPU pixels, so it needs no renderer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Image.h"

namespace engine {

class Engine;
class FileLocator;
struct BitmapFont;

// A text BMFont's glyphs and page, enough to write short labels into pictures.
class GlyphFont {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels
        int xoffset = 0, yoffset = 0, xadvance = 0;
    };

    // Null (with one log line) when the font or its page is missing or broken.
    static std::shared_ptr<const GlyphFont> load(const FileLocator& files, const std::string& fntName = "font.fnt");
    // Null when the description has no usable line height or glyphs.
    static std::shared_ptr<const GlyphFont> parse(const std::string& fnt, Image page);
    // The glyphs of page 0 that lie inside the page picture.
    static std::shared_ptr<const GlyphFont> fromFont(const BitmapFont& font, Image page);

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const Glyph* glyph(char32_t codepoint) const;
    // Sum of advances, in font pixels; characters the font lacks count as '?'.
    int measure(const std::u32string& text) const;
    // Page alpha at a point, 0 outside.
    std::uint8_t coverage(int x, int y) const;
    const std::string& pageFile() const { return pageFile_; }

private:
    int lineHeight_ = 0, base_ = 0;
    std::string pageFile_;
    std::map<char32_t, Glyph> glyphs_;
    Image page_;
};

Image paintNamedPlaceholder(const std::string& name, int width, int height, const GlyphFont* font);

// Missing pictures of this engine are painted with their names, in "font.fnt" from its assets.
void installPlaceholderPainter(Engine& engine);

}  // namespace engine
