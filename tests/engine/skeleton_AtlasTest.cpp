// The text atlas: pages, regions with their rotate flag and trimming, and the
// damaged files that must be refused rather than half read.
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/Atlas.h"

namespace {

using engine::Atlas;

const char* const kTwoPages =
    "\n"
    "first.png\n"
    "size: 64,32\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "box\n"
    "  rotate: false\n"
    "  xy: 2, 4\n"
    "  size: 20, 10\n"
    "  orig: 24, 16\n"
    "  offset: 1, 3\n"
    "  index: -1\n"
    "turned\n"
    "  rotate: true\n"
    "  xy: 30, 2\n"
    "  size: 8, 12\n"
    "  orig: 8, 12\n"
    "  offset: 0, 0\n"
    "  index: 2\n"
    "\n"
    "second.png\n"
    "size: 16,16\n"
    "format: RGBA8888\n"
    "filter: Nearest,Nearest\n"
    "repeat: xy\n"
    "dot\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 16, 16\n"
    "  orig: 16, 16\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

void expectTwoPages(const Atlas& atlas) {
    ASSERT_EQ(atlas.pages().size(), 2u);
    EXPECT_EQ(atlas.pages()[0].name, "first.png");
    EXPECT_EQ(atlas.pages()[0].width, 64);
    EXPECT_EQ(atlas.pages()[0].height, 32);
    EXPECT_EQ(atlas.pages()[0].filter, "Linear,Linear");
    EXPECT_EQ(atlas.pages()[1].name, "second.png");
    EXPECT_EQ(atlas.pages()[1].repeat, "xy");
    ASSERT_EQ(atlas.regions().size(), 3u);

    const engine::AtlasRegion* box = atlas.findRegion("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->page, 0);
    EXPECT_FALSE(box->rotate);
    EXPECT_EQ(box->x, 2);
    EXPECT_EQ(box->y, 4);
    EXPECT_EQ(box->width, 20);
    EXPECT_EQ(box->height, 10);
    EXPECT_EQ(box->originalWidth, 24);
    EXPECT_EQ(box->originalHeight, 16);
    EXPECT_EQ(box->offsetX, 1);
    EXPECT_EQ(box->offsetY, 3);

    const engine::AtlasRegion* turned = atlas.findRegion("turned");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->rotate);
    EXPECT_EQ(turned->page, 0);
    EXPECT_EQ(turned->index, 2);

    const engine::AtlasRegion* dot = atlas.findRegion("dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->page, 1) << "a region belongs to the page above it";
    EXPECT_EQ(atlas.findRegion("missing"), nullptr);
}

// The same atlas however its lines end and whether it opens with a blank line.
TEST(SkeletonAtlas, ReadsPagesAndRegionsInEveryLayout) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"as written", kTwoPages},
        {"CRLF line ends", replaceAll(kTwoPages, "\n", "\r\n")},
        {"no blank first line", std::string(kTwoPages).substr(1)},
        {"blank lines at the end", std::string(kTwoPages) + "\n\n\n"},
        {"tab indents", replaceAll(kTwoPages, "\n  ", "\n\t")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto atlas = Atlas::parse(c.text, &error);
        ASSERT_TRUE(atlas) << error;
        expectTwoPages(*atlas);
    }
}

TEST(SkeletonAtlas, UntrimmedRegionsTakeTheirSizeAsOriginalAndNewerKeysRead) {
    auto atlas = Atlas::parse(
        "page.png\nsize: 32,32\n"
        "plain\n  xy: 1, 1\n  size: 5, 6\n"
        "newer\n  bounds: 2, 3, 10, 12\n  offsets: 1, 2, 14, 16\n");
    ASSERT_TRUE(atlas);
    const engine::AtlasRegion* plain = atlas->findRegion("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->originalWidth, 5);
    EXPECT_EQ(plain->originalHeight, 6);
    const engine::AtlasRegion* newer = atlas->findRegion("newer");
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->x, 2);
    EXPECT_EQ(newer->y, 3);
    EXPECT_EQ(newer->width, 10);
    EXPECT_EQ(newer->height, 12);
    EXPECT_EQ(newer->offsetX, 1);
    EXPECT_EQ(newer->offsetY, 2);
    EXPECT_EQ(newer->originalWidth, 14);
    EXPECT_EQ(newer->originalHeight, 16);
}

TEST(SkeletonAtlas, RefusesDamagedFilesNamingTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* errorPart;
    };
    const Case cases[] = {
        {"empty", "", "no page"},
        {"only blank lines", "\n\n\n", "no page"},
        {"region values with no region", "\npage.png\n  xy: 1, 2\n", "line 3"},
        {"words for numbers", "\npage.png\nsize: 8,8\nr\n  xy: a, 2\n", "line 5: bad xy"},
        {"one number for two", "\npage.png\nsize: 8,8\nr\n  size: 4\n", "line 5: bad region size"},
        {"three numbers for two", "\npage.png\nsize: 8,8\nr\n  size: 1, 2, 3\n", "line 5"},
        {"negative place", "\npage.png\nsize: 8,8\nr\n  xy: -1, 0\n", "line 5"},
        {"unknown rotate", "\npage.png\nsize: 8,8\nr\n  rotate: maybe\n", "line 5: bad rotate"},
        {"bad page size", "\npage.png\nsize: 0,8\n", "line 3: bad page size"},
        {"indented line without a key", "\npage.png\nsize: 8,8\nr\n  orphan\n", "line 5"},
        {"page name with a colon", "\nsize: 8,8\n", "line 2"},
        {"region outside its page", "\npage.png\nsize: 8,8\nr\n  xy: 4, 4\n  size: 8, 2\n", "outside its page"},
        {"turned region outside its page", "\npage.png\nsize: 8,16\nr\n  rotate: true\n  xy: 0, 0\n  size: 2, 12\n",
         "outside its page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Atlas::parse(c.text, &error), nullptr);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// Two numbers are two parts between commas, each trimmed; a final comma adds no part.
TEST(SkeletonAtlas, NumberPairsAreSplitAtTheirCommas) {
    struct Case {
        const char* xy;
        bool read;
        int x, y;
    };
    const Case cases[] = {
        {"1, 2", true, 1, 2},  {" 3 ,4", true, 3, 4}, {"5,6,", true, 5, 6}, {"7,,8", false, 0, 0},
        {",7, 8", false, 0, 0}, {"7", false, 0, 0},    {"1,2,3", false, 0, 0}, {"1,2,,", false, 0, 0},
        {"1 2, 3", false, 0, 0}, {",", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xy);
        const std::string text = std::string("\npage.png\nsize: 16,16\nr\n  xy: ") + c.xy + "\n  size: 1, 1\n";
        auto atlas = Atlas::parse(text);
        ASSERT_EQ(atlas != nullptr, c.read);
        if (!atlas) continue;
        ASSERT_EQ(atlas->regions().size(), 1u);
        EXPECT_EQ(atlas->regions()[0].x, c.x);
        EXPECT_EQ(atlas->regions()[0].y, c.y);
    }
}

}  // namespace
