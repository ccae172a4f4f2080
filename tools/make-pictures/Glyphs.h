// The two fonts the pictures use: colour emoji (a bitmap font, read with
// FreeType's colour loading) for objects, and a TrueType face (stb_truetype)
// for the few words. Emoji are loaded once, before the pictures are drawn in
// parallel; the word face is read-only after loading.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace pictures {

struct GlyphImage {
    int width = 0, height = 0;
    std::vector<float> premultiplied;  // RGBA, rows top down
};

class EmojiFont {
public:
    // Null with a message when the font cannot be read.
    static std::unique_ptr<EmojiFont> open(const std::string& path, std::string& error);
    ~EmojiFont();
    // Loads each codepoint's picture once; false for one the font lacks.
    bool load(char32_t codepoint);
    const GlyphImage* find(char32_t codepoint) const;

private:
    EmojiFont() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<char32_t, GlyphImage> glyphs_;
};

class WordFont {
public:
    static std::unique_ptr<WordFont> open(const std::string& path, std::string& error);
    ~WordFont();
    // Coverage of the text, `pixelHeight` from ascent to descent, in a mask of
    // the canvas's size with the text's box centred on (cx, cy) and no wider
    // than maxWidth (shrunk to fit).
    Mask text(const std::u32string& text, float cx, float cy, float pixelHeight, float maxWidth, int canvasW,
              int canvasH) const;

private:
    WordFont() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::u32string decodeUtf8(const std::string& s);

}  // namespace pictures
