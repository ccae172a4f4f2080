// Packs pictures, trimmed of their see-through borders, into pages. Each
// picture keeps a ring of one texel round what it shows (its own clear texels,
// or its edge repeated where it shows up to the edge) and one clear texel
// beyond, so a draw filtered inside the ring reads what the picture's own
// texture gives it. The same pictures give the same pages, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace atlas {

struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first
};

// The texels with any alpha, [x0, x1) x [y0, y1) from the top left.
struct Trim {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool opaque = false;  // every texel's alpha is 255
    bool clear() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};
Trim measureTrim(const Picture& picture);

struct Placed {
    std::string name;
    int page = 0;
    int x = 0, y = 0;  // where the trim's top left lies on its page
    Trim trim;
    int width = 0, height = 0;  // the whole picture
};

struct Page {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

struct Packed {
    std::vector<Page> pages;
    std::vector<Placed> placed;    // in name order
    std::vector<std::string> left;  // wholly clear, or too big for a page: drawn from their own files
};

// Pages are at most maxSide a side, cut to what they hold.
Packed pack(const std::vector<Picture>& pictures, int maxSide);

// The index the engine reads: a header line, then one line a picture.
extern const char* const kIndexHeader;
std::string indexLine(const Placed& placed, const std::string& pageFile);

}  // namespace atlas
