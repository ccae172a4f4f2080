// The atlas packer: trimmed rects, pages without overlap whose rings read as
// the pictures do, the same bytes whatever the order, and how groups form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/make-atlas/Groups.h"
#include "tools/make-atlas/Packer.h"

namespace {

using atlas::Picture;

// Alpha where inside(x, y) holds, a colour made from the place elsewhere too,
// so a ring that reads the wrong texel shows it.
Picture picture(const std::string& name, int w, int h, const std::function<std::uint8_t(int, int)>& alpha) {
    Picture p{name, w, h, {}};
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // Red steps by 7 for each column and green by 13 for each row. Both are odd, so after
            // wrapping at 256 no value repeats within 256 columns or rows, and a copy shifted by
            // one texel cannot match. The name's length shifts red, so names of different lengths
            // also differ.
            px[0] = static_cast<std::uint8_t>(x * 7 + name.size());
            px[1] = static_cast<std::uint8_t>(y * 13);
            px[2] = static_cast<std::uint8_t>(x ^ y);
            px[3] = alpha(x, y);
        }
    return p;
}

// The box is half open: x0 and y0 are inside, x1 and y1 are one past. Equal corners therefore give
// a wholly clear picture. Alpha is 200, not 255, so even a box that fills its picture is expected
// to be not opaque.
Picture box(const std::string& name, int w, int h, int x0, int y0, int x1, int y1) {
    return picture(name, w, h, [=](int x, int y) -> std::uint8_t { return x >= x0 && x < x1 && y >= y0 && y < y1 ? 200 : 0; });
}

struct TrimCase {
    // Becomes part of the gtest name, so it must be unique in the table and hold letters, digits
    // or underscores only.
    const char* name;
    Picture picture;
    // In the order x0, y0, x1, y1, opaque, with the far edges one past the last texel that has
    // alpha.
    atlas::Trim expected;
};

class Trimmed : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trimmed, CoversExactlyTheTexelsWithAlpha) {
    const TrimCase& c = GetParam();
    atlas::Trim t = atlas::measureTrim(c.picture);
    EXPECT_EQ(t.x0, c.expected.x0);
    EXPECT_EQ(t.y0, c.expected.y0);
    EXPECT_EQ(t.x1, c.expected.x1);
    EXPECT_EQ(t.y1, c.expected.y1);
    EXPECT_EQ(t.opaque, c.expected.opaque);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Trimmed,
    ::testing::Values(
        TrimCase{"ClearBorder", box("a", 10, 8, 2, 3, 7, 5), {2, 3, 7, 5, false}},
        TrimCase{"TouchingEveryEdge", box("b", 6, 6, 0, 0, 6, 6), {0, 0, 6, 6, false}},
        TrimCase{"Opaque", picture("c", 5, 4, [](int, int) -> std::uint8_t { return 255; }), {0, 0, 5, 4, true}},
        TrimCase{"OneTexelInACorner", box("d", 9, 9, 8, 8, 9, 9), {8, 8, 9, 9, false}},
        // Two specks far apart: the rect spans both.
        TrimCase{"TwoSpecks", picture("e", 12, 10, [](int x, int y) -> std::uint8_t {
                     // Alpha 1 is enough to count. The specks at (1, 7) and (10, 2) give x from 1
                     // to 10 and y from 2 to 7, hence the rect 1, 2, 11, 8.
                     return (x == 1 && y == 7) || (x == 10 && y == 2) ? 1 : 0;
                 }), {1, 2, 11, 8, false}},
        TrimCase{"WhollyClear", box("f", 4, 4, 0, 0, 0, 0), {0, 0, 0, 0, false}}),
    [](const auto& p) { return std::string(p.param.name); });

// Each picture brings its own edge case: edge.png touches the top and both sides but not the
// bottom, tall.png touches top and bottom only, solid.png touches all four, and speck.png trims to
// a single texel. The last two are the ones that must be left out at a page limit of 100.
std::vector<Picture> fixture() {
    return {box("wide.png", 60, 20, 5, 2, 55, 18),      box("edge.png", 16, 16, 0, 0, 16, 9),
            box("tall.png", 12, 40, 3, 0, 9, 40),       picture("solid.png", 8, 8, [](int, int) -> std::uint8_t { return 255; }),
            box("speck.png", 30, 30, 14, 14, 15, 15),    box("clear.png", 10, 10, 0, 0, 0, 0),
            box("huge.png", 200, 20, 0, 0, 200, 20)};
}

const std::uint8_t* texel(const atlas::Page& page, int x, int y) {
    return &page.rgba[(static_cast<std::size_t>(y) * page.width + x) * 4];
}

TEST(AtlasPack, RingsReadAsTheirPicturesAndNothingOverlaps) {
    std::vector<Picture> pictures = fixture();
    atlas::Packed packed = atlas::pack(pictures, 100);
    EXPECT_EQ(packed.left, (std::vector<std::string>{"clear.png", "huge.png"}))
        << "a clear picture has nothing to show, and one wider than a page cannot go on one";
    ASSERT_EQ(packed.placed.size(), 5u);
    // Points into pictures, which must not be resized or reordered while the map is in use.
    std::map<std::string, const Picture*> byName;
    for (const Picture& p : pictures) byName[p.name] = &p;

    std::map<int, std::vector<std::vector<bool>>> taken;
    for (const auto& spot : packed.placed) {
        SCOPED_TRACE(spot.name);
        const Picture& p = *byName.at(spot.name);
        EXPECT_EQ(spot.trim.x0, atlas::measureTrim(p).x0);
        // The spot keeps the size of the whole picture, not of the trimmed rect; trim tells where
        // the rect lies in it.
        EXPECT_EQ(spot.width, p.width);
        EXPECT_EQ(spot.height, p.height);
        ASSERT_LT(spot.page, static_cast<int>(packed.pages.size()));
        const atlas::Page& page = packed.pages[static_cast<std::size_t>(spot.page)];
        ASSERT_LE(page.width, 100);
        ASSERT_LE(page.height, 100);
        auto& used = taken[spot.page];
        // Only the first spot on a page builds the grid. For later spots the row count is
        // unchanged, so resize does nothing and the earlier marks stay, which is what lets the
        // overlap show.
        used.resize(static_cast<std::size_t>(page.height), std::vector<bool>(static_cast<std::size_t>(page.width)));
        // The ring and the clear texel round it stay on the page.
        ASSERT_GE(spot.x - 2, 0);
        // The ring sits at offset -1 and the clear texel at -2. These four bounds must hold before
        // the loops below index the page, so they are ASSERTs that end the test.
        ASSERT_GE(spot.y - 2, 0);
        ASSERT_LE(spot.x + spot.trim.width() + 2, page.width);
        ASSERT_LE(spot.y + spot.trim.height() + 2, page.height);
        // Runs from -1 to the trimmed size inclusive, so the ring counts as taken too. The clear
        // texel beyond it is not marked, and neighbours may share it.
        for (int j = -1; j <= spot.trim.height(); ++j)
            for (int i = -1; i <= spot.trim.width(); ++i) {
                int px = spot.x + i, py = spot.y + j;
                EXPECT_FALSE(used[py][px]) << "two pictures share the page texel (" << px << ", " << py << ")";
                used[py][px] = true;
                // What a texture clamped at its edges reads there.
                int sx = std::clamp(spot.trim.x0 + i, 0, p.width - 1), sy = std::clamp(spot.trim.y0 + j, 0, p.height - 1);
                // For solid.png, i = -1 clamps to column 0 and repeats the edge. For speck.png it
                // gives 14 - 1 = 13, a real clear texel of the picture, whose colour must match as
                // well as its alpha.
                const std::uint8_t* want = &p.rgba[(static_cast<std::size_t>(sy) * p.width + sx) * 4];
                ASSERT_TRUE(std::equal(want, want + 4, texel(page, px, py)))
                    << "ring texel (" << i << ", " << j << ") is not the picture's";
            }
    }
    // Beyond every ring lies alpha 0, so filtering just outside a ring adds nothing.
    for (const auto& spot : packed.placed) {
        const atlas::Page& page = packed.pages[static_cast<std::size_t>(spot.page)];
        for (int j = -2; j <= spot.trim.height() + 1; ++j)
            for (int i = -2; i <= spot.trim.width() + 1; ++i) {
                // Only the outermost frame, two texels out; everything inside it was compared
                // above.
                bool border = i == -2 || j == -2 || i == spot.trim.width() + 1 || j == spot.trim.height() + 1;
                if (border) {
                    EXPECT_EQ(texel(page, spot.x + i, spot.y + j)[3], 0) << spot.name << " at " << i << ", " << j;
                }
            }
    }
}

TEST(AtlasPack, TheSameBytesWhateverTheOrderAndMorePagesWhenOneIsFull) {
    std::vector<Picture> pictures = fixture();
    atlas::Packed first = atlas::pack(pictures, 100);
    std::reverse(pictures.begin(), pictures.end());
    atlas::Packed again = atlas::pack(pictures, 100);
    ASSERT_EQ(first.pages.size(), again.pages.size());
    for (std::size_t i = 0; i < first.pages.size(); ++i) {
        EXPECT_EQ(first.pages[i].width, again.pages[i].width);
        EXPECT_EQ(first.pages[i].height, again.pages[i].height);
        EXPECT_TRUE(first.pages[i].rgba == again.pages[i].rgba) << "page " << i;
    }
    // Compared index by index, so the order of the placed list must not depend on the input order
    // either.
    for (std::size_t i = 0; i < first.placed.size(); ++i) {
        EXPECT_EQ(first.placed[i].name, again.placed[i].name);
        EXPECT_EQ(first.placed[i].x, again.placed[i].x);
        EXPECT_EQ(first.placed[i].y, again.placed[i].y);
    }

    // Four 40 x 40 pictures need 43 x 43 each with their rings: two fit a 90 page's width, and two rows its height.
    std::vector<Picture> many;
    // A picture takes 40 texels, 2 for its ring and 1 clear texel, after one leading clear texel
    // on the page. Two make 1 + 2 * 43 = 87, within 90, while three would need 130. Four fill the
    // first page and the fifth opens a second.
    for (int i = 0; i < 5; ++i) many.push_back(box("p" + std::to_string(i), 40, 40, 0, 0, 40, 40));
    atlas::Packed full = atlas::pack(many, 90);
    ASSERT_EQ(full.pages.size(), 2u);
    EXPECT_EQ(full.pages[1].width, 1 + 43) << "a page is cut to what it holds";
    EXPECT_EQ(full.pages[1].height, 1 + 43);
}

TEST(AtlasGroups, ScenesShareAPageOnlyWhenLittleIsLoadedForNothing) {
    std::map<std::string, std::set<std::string>> uses = {
        {"a-own.png", {"A"}},           {"a-own2.png", {"A"}},          {"b-own.png", {"B"}},
        {"c-own.png", {"C"}},           {"ab-small.png", {"A", "B"}},   {"abc-tiny.png", {"A", "B", "C"}},
        {"bc-big.png", {"B", "C"}},     {"unused.png", {}}};
    std::map<std::string, std::uint64_t> bytes = {{"a-own.png", 5000},   {"a-own2.png", 5000},  {"b-own.png", 5000},
                                                  {"c-own.png", 5000},   {"ab-small.png", 20},  {"abc-tiny.png", 10},
                                                  {"bc-big.png", 5000}};
    // The last argument bounds the bytes a scene may load without using them: 20 passes under 100,
    // 5000 does not.
    std::vector<atlas::Group> groups = atlas::groupPictures(uses, bytes, 100);
    std::map<std::string, std::vector<std::string>> byName;
    // Looking up a missing group below yields an empty list, so the comparison fails instead of
    // throwing.
    for (const auto& g : groups) byName[g.name] = g.pictures;
    EXPECT_EQ(byName["A"], (std::vector<std::string>{"a-own.png", "a-own2.png"}));
    EXPECT_EQ(byName["B"], (std::vector<std::string>{"b-own.png"}));
    EXPECT_EQ(byName["C"], (std::vector<std::string>{"c-own.png"}));
    // C loads the small pair's 20 bytes for nothing: cheap enough. The big pair
    // would cost A 5000 bytes, and a scene's own pictures would cost the others theirs.
    EXPECT_EQ(byName["shared-1"], (std::vector<std::string>{"ab-small.png", "abc-tiny.png"}));
    EXPECT_EQ(byName["shared-2"], (std::vector<std::string>{"bc-big.png"}));
    // Counts the groups themselves, since the map would hide two with the same name.
    EXPECT_EQ(groups.size(), 5u) << "a picture no scene uses goes on no page";
}

}  // namespace
