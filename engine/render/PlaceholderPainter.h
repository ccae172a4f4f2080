// Placeholders that say what they stand for: the tinted rounded box of the
// texture cache with the picture's name (extension dropped) written on it in
// the bitmap font (read as the labels read it), shrunk to fit, wrapped to two
// lines or shortened when it is long. Without the font the plain box is
// painted. All on CPU pixels, so it needs no renderer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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
    // The page's pixels are decoded when a name is first written: a launch
    // whose first scene has all its pictures does not wait for them. (A page
    // that is broken past its header says so then.)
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
    static std::shared_ptr<GlyphFont> fromGlyphs(const BitmapFont& font, int pageWidth, int pageHeight);
    const Image& page() const;

    int lineHeight_ = 0, base_ = 0;
    std::string pageFile_;
    std::map<char32_t, Glyph> glyphs_;
    std::string pageBytes_;  // decoded on first use, on whichever thread paints first
    std::string pageName_, fntName_;  // for the line a page broken past its header gives
    mutable std::once_flag decoded_;
    mutable Image page_;
};

Image paintNamedPlaceholder(const std::string& name, int width, int height, const GlyphFont* font);

// Missing pictures of this engine are painted with their names, in "font.fnt" from its assets.
void installPlaceholderPainter(Engine& engine);

}  // namespace engine
