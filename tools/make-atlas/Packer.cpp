// Skyline packing, tallest first (ties by width, then name), on the first page
// with room: placements depend only on the pictures, never on their order.
#include "Packer.h"

#include <algorithm>
#include <limits>

namespace atlas {

namespace {

// The ring and the clear texel after it; the page's first row and column are clear too.
constexpr int kRing = 1, kGap = 1;

// The free edge of one page, as steps from left to right that cover x from kGap to wide without
// holes. A step's y is the first free row in its columns; rows are filled from the top down.
// usedWide and usedHigh grow with each box and later become the page's size.
struct Skyline {
    struct Step {
        int x, y, width;
    };
    int wide, high;
    std::vector<Step> steps;
    int usedWide = 0, usedHigh = 0;

    Skyline(int w, int h) : wide(w), high(h), steps{{kGap, kGap, w - kGap}} {}

    // The lowest spot (then leftmost) for a w x h box, or false.
    bool find(int w, int h, int& bestX, int& bestY, std::size_t& bestIndex) const {
        bestY = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            int x = steps[i].x;
            // Steps run in rising x, so once the box passes the right side here it does so at
            // every later step too.
            if (x + w > wide) break;
            int y = 0, reach = 0;
            for (std::size_t j = i; j < steps.size() && reach < w; ++j) {
                // The box rests on the deepest step it spans, so y is the largest y among them;
                // free texels over the shallower ones are given up.
                y = std::max(y, steps[j].y);
                reach = steps[j].x + steps[j].width - x;
            }
            if (reach < w || y + h > high) continue;
            if (y < bestY || (y == bestY && x < bestX)) bestX = x, bestY = y, bestIndex = i;
        }
        return bestY != std::numeric_limits<int>::max();
    }

    // Takes the spot and index that find gave for the same box. Steps wholly covered by the box
    // go, and the one its right side cuts keeps its remainder. A 30 x 20 box at (1, 1) on the
    // single step {1, 1, 99} leaves {1, 21, 30} and {31, 1, 69}.
    void add(int x, int y, int w, int h, std::size_t index) {
        Step top{x, y + h, w};
        std::vector<Step> next(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(index));
        next.push_back(top);
        for (std::size_t j = index; j < steps.size(); ++j) {
            int end = steps[j].x + steps[j].width;
            if (end <= x + w) continue;
            Step rest = steps[j];
            if (rest.x < x + w) rest.width = end - (x + w), rest.x = x + w;
            next.push_back(rest);
        }
        // Neighbours at one height are one step.
        steps.clear();
        for (const Step& s : next) {
            if (!steps.empty() && steps.back().y == s.y) steps.back().width += s.width;
            else steps.push_back(s);
        }
        usedWide = std::max(usedWide, x + w);
        usedHigh = std::max(usedHigh, y + h);
    }
};

}  // namespace

// Grows a half-open box round every texel whose alpha is not 0, while opaque is judged over the
// whole picture, borders included. A picture with no visible texel keeps the default zero box,
// which is what clear() reports. The rgba vector must hold width * height * 4 bytes.
Trim measureTrim(const Picture& p) {
    Trim t;
    t.opaque = true;
    int x0 = p.width, y0 = p.height, x1 = 0, y1 = 0;
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = &p.rgba[static_cast<std::size_t>(y) * p.width * 4];
        for (int x = 0; x < p.width; ++x) {
            std::uint8_t a = row[x * 4 + 3];
            if (a != 255) t.opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    }
    if (x1 > x0) t.x0 = x0, t.y0 = y0, t.x1 = x1, t.y1 = y1;
    return t;
}

// Sorts the usable pictures once, lays them all out at several page widths, keeps the cheapest
// layout and only then copies texels. Items point into the caller's pictures, which must stay put
// until the call returns.
Packed pack(const std::vector<Picture>& pictures, int maxSide) {
    struct Item {
        const Picture* picture;
        Trim trim;
    };
    Packed out;
    std::vector<Item> items;
    for (const Picture& p : pictures) {
        bool whole = p.width > 0 && p.height > 0 &&
                     p.rgba.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
        Trim t = whole ? measureTrim(p) : Trim{};
        // The trim needs a ring on both sides, the page's clear first row or column and the clear
        // texel after it: 4 texels in all, so a maxSide of 1024 admits trims up to 1020. Whatever
        // passes is sure to fit an empty page.
        if (!whole || t.clear() || t.width() + 2 * kRing + 2 * kGap > maxSide ||
            t.height() + 2 * kRing + 2 * kGap > maxSide) {
            out.left.push_back(p.name);
            continue;
        }
        items.push_back({&p, t});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.trim.height() != b.trim.height()) return a.trim.height() > b.trim.height();
        if (a.trim.width() != b.trim.width()) return a.trim.width() > b.trim.width();
        return a.picture->name < b.picture->name;
    });

    // Every page as wide as the widest picture needs up to maxSide, in steps of
    // 64; the width that needs the fewest texels in all stands.
    auto place = [&](int wide, std::vector<Skyline>& lines, std::vector<Placed>& placed) {
        for (const Item& item : items) {
            // Only the trailing gap is counted, since the leading one is the page's clear border
            // or the neighbour's own gap. A 10 x 6 trim takes a 13 x 9 box.
            int w = item.trim.width() + 2 * kRing + kGap, h = item.trim.height() + 2 * kRing + kGap;
            int x = 0, y = 0;
            std::size_t index = 0, page = 0;
            for (; page < lines.size(); ++page)
                if (lines[page].find(w, h, x, y, index)) break;
            if (page == lines.size()) {
                lines.emplace_back(wide, maxSide);
                lines.back().find(w, h, x, y, index);
            }
            lines[page].add(x, y, w, h, index);
            // The box starts with the ring, so the trim itself lies one texel further in: a box at
            // (1, 1) records (2, 2).
            placed.push_back({item.picture->name, static_cast<int>(page), x + kRing, y + kRing, item.trim,
                              item.picture->width, item.picture->height});
        }
    };
    int narrowest = kGap;
    for (const Item& item : items) narrowest = std::max(narrowest, kGap + item.trim.width() + 2 * kRing + kGap);
    std::vector<Skyline> lines;
    std::uint64_t bestTexels = std::numeric_limits<std::uint64_t>::max();
    // With narrowest 900 and maxSide 1024 the widths tried are 900, 964 and 1024. The cap makes
    // the last try land exactly on maxSide, which ends the loop, and the strict comparison below
    // keeps the narrower width on a tie.
    for (int wide = narrowest;; wide = std::min(maxSide, wide + 64)) {
        std::vector<Skyline> tried;
        std::vector<Placed> placed;
        place(wide, tried, placed);
        std::uint64_t texels = 0;
        for (const Skyline& line : tried) texels += std::uint64_t(line.usedWide) * std::uint64_t(line.usedHigh);
        if (texels < bestTexels) {
            bestTexels = texels;
            lines = std::move(tried);
            out.placed = std::move(placed);
        }
        if (wide >= maxSide) break;
    }

    for (const Skyline& line : lines) {
        Page page;
        page.width = line.usedWide;
        page.height = line.usedHigh;
        page.rgba.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4, 0);
        out.pages.push_back(std::move(page));
    }
    std::size_t at = 0;
    // place adds one entry per item in the items' order, so the two lists run in step here. The
    // sort by name has to wait until after this loop.
    for (const Item& item : items) {
        const Placed& spot = out.placed[at++];
        const Picture& p = *item.picture;
        Page& page = out.pages[static_cast<std::size_t>(spot.page)];
        // The ring takes the texel a clamped texture would read there.
        for (int j = -kRing; j < item.trim.height() + kRing; ++j) {
            // A trim starting at row 5 takes row 4 for its ring, which is clear; one starting at
            // row 0 has -1 clamped to 0 and repeats its first row.
            int sy = std::clamp(item.trim.y0 + j, 0, p.height - 1);
            for (int i = -kRing; i < item.trim.width() + kRing; ++i) {
                int sx = std::clamp(item.trim.x0 + i, 0, p.width - 1);
                const std::uint8_t* from = &p.rgba[(static_cast<std::size_t>(sy) * p.width + sx) * 4];
                std::uint8_t* to =
                    &page.rgba[(static_cast<std::size_t>(spot.y + j) * page.width + (spot.x + i)) * 4];
                std::copy(from, from + 4, to);
            }
        }
    }
    std::sort(out.placed.begin(), out.placed.end(), [](const Placed& a, const Placed& b) { return a.name < b.name; });
    std::sort(out.left.begin(), out.left.end());
    return out;
}

const char* const kIndexHeader = "# name\tpage\tx\ty\tleft\ttop\tright\tbottom\twidth\theight\topaque\n";

// The values follow the columns of kIndexHeader, so a change to one needs the same change in the
// other. Nothing is escaped: names must hold no tab or line break.
std::string indexLine(const Placed& p, const std::string& pageFile) {
    std::string line = p.name + '\t' + pageFile;
    for (int v : {p.x, p.y, p.trim.x0, p.trim.y0, p.trim.x1, p.trim.y1, p.width, p.height, p.trim.opaque ? 1 : 0})
        line += '\t' + std::to_string(v);
    return line + '\n';
}

}  // namespace atlas
