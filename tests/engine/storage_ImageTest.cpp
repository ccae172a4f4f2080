// Images: PNG round trips with and without alpha through an atomic write;
// bad input gives nothing rather than a crash.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "storage_TestSupport.h"

using engine::Image;
using storage_test::readText;
using storage_test::TempDir;
using storage_test::writeText;
namespace fs = std::filesystem;

namespace {

// Gives each pixel its own values so that swapped rows, columns or channels show up: pixel (2, 1)
// is 80, 30, 200, 21. The casts would wrap from x = 7 (280 becomes 24), but the tests stay at 4 x
// 6 or smaller.
Image gradient(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.rgba.insert(img.rgba.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 30),
                                             200, static_cast<std::uint8_t>(x * 10 + y)});
        }
    }
    return img;
}

}  // namespace

TEST(Image, PngKeepsAlphaAndPixels) {
    TempDir dir;
    Image img = gradient(3, 5);
    ASSERT_TRUE(img.savePng(dir / "with alpha.png"));
    EXPECT_FALSE(fs::exists(dir / "with alpha.png.tmp"));
    auto back = Image::load(dir / "with alpha.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 5);
    // Pixel (0, 0) has alpha 0 but blue 200, so this also fails if colours are multiplied by alpha
    // or cleared where transparent.
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Image, PngWithoutAlphaIsOpaqueWithTheSameColours) {
    TempDir dir;
    Image img = gradient(4, 2);
    ASSERT_TRUE(img.savePngWithoutAlpha(dir / "opaque.png"));
    auto back = Image::loadFromMemory(readText(dir / "opaque.png"));
    ASSERT_TRUE(back);
    // Four bytes a pixel are expected back even though the file holds no alpha. ASSERT, because
    // the loop below indexes both arrays by the same i.
    ASSERT_EQ(back->rgba.size(), img.rgba.size());
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        EXPECT_EQ(back->rgba[i], img.rgba[i]);
        EXPECT_EQ(back->rgba[i + 1], img.rgba[i + 1]);
        EXPECT_EQ(back->rgba[i + 2], img.rgba[i + 2]);
        // The source alphas here run only from 0 to 31, so 255 cannot be a value carried over from
        // the image.
        EXPECT_EQ(back->rgba[i + 3], 255);
    }
}

TEST(Image, BadInputGivesNothing) {
    TempDir dir;
    writeText(dir / "not a picture.png", "hello");
    EXPECT_FALSE(Image::load(dir / "not a picture.png"));
    EXPECT_FALSE(Image::load(dir / "missing.png"));
    EXPECT_FALSE(Image::loadFromMemory(""));
    // A correct PNG signature followed by text, so the data gets past a check of the first eight
    // bytes and must fail later.
    EXPECT_FALSE(Image::loadFromMemory("\x89PNG\r\n\x1a\n truncated"));
}

TEST(Image, SavingAnInconsistentImageOrIntoAMissingFolderFails) {
    TempDir dir;
    Image empty;
    EXPECT_FALSE(empty.savePng(dir / "empty.png"));
    Image wrong = gradient(2, 2);
    // Leaves 15 bytes where 2 x 2 pixels need 16, so the size and the pixel data disagree.
    wrong.rgba.pop_back();
    EXPECT_FALSE(wrong.savePngWithoutAlpha(dir / "wrong.png"));
    EXPECT_FALSE(gradient(2, 2).savePng(dir / "no/such/folder.png"));
    // Covers all three failed saves: neither a picture nor a temporary file may remain.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A file's size is read without a stdio stream where its header allows; the
// answer must be stb_image's own in every case, good, odd or damaged.
namespace {

// Builds the first 33 bytes of a PNG: 8 of signature, 4 of length, 4 of type, 13 of header data
// and 4 of check. ihdrLength changes only the length that is declared; 13 data bytes follow
// whatever it says.
std::string pngHead(std::uint32_t w, std::uint32_t h, int depth, int color, int interlace = 0,
                    std::uint32_t ihdrLength = 13, const char* type = "IHDR") {
    std::string b = "\x89PNG\r\n\x1a\n";
    auto be = [&](std::uint32_t v) {
        // PNG numbers are stored with the highest byte first: 640 becomes 00 00 02 80.
        for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xff);
    };
    be(ihdrLength);
    b += type;
    be(w);
    be(h);
    // The two zeros between colour type and interlace are the compression and filter methods, for
    // which PNG defines only 0.
    b += {static_cast<char>(depth), static_cast<char>(color), 0, 0, static_cast<char>(interlace)};
    b += std::string(4, '\0');  // the chunk's check, which the header's reader does not read
    return b;
}

}  // namespace

TEST(Image, AFilesSizeIsWhatStbImageSaysOfIt) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The table holds no expected sizes, because stb_image's answer on the same bytes is the
    // expectation. The cut at 30 bytes keeps the whole header, which ends at byte 29, and loses
    // part of the check. The case with too many pixels has 65536 x 32768, or 2^31, while each side
    // alone is within the width limit.
    std::vector<Case> cases = {
        {"rgba", pngHead(640, 480, 8, 6)},
        {"grey", pngHead(3, 7, 8, 0)},
        {"grey and alpha", pngHead(3, 7, 16, 4)},
        {"rgb, interlaced", pngHead(1, 1, 8, 2, 1)},
        {"one bit grey", pngHead(9, 2, 1, 0)},
        {"paletted, cut after its header", pngHead(5, 5, 8, 3)},
        {"odd colour type", pngHead(5, 5, 8, 1)},
        {"bad depth", pngHead(5, 5, 3, 6)},
        {"bad interlace", pngHead(5, 5, 8, 6, 2)},
        {"no width", pngHead(0, 5, 8, 6)},
        {"widest stb reads", pngHead(1u << 24, 1, 8, 0)},
        {"wider", pngHead((1u << 24) + 1, 1, 8, 0)},
        {"too many pixels", pngHead(1u << 16, 1u << 15, 8, 6)},
        {"header of another length", pngHead(5, 5, 8, 6, 0, 12)},
        {"another chunk first", pngHead(5, 5, 8, 6, 0, 13, "CgBI")},
        {"cut short", pngHead(5, 5, 8, 6).substr(0, 30)},
        {"empty", ""},
        {"text", "not a picture at all, but long enough to read"},
    };
    Image real = gradient(4, 6);
    ASSERT_TRUE(real.savePng(dir / "real.png"));
    // The one complete file in the table, written by savePng, so the probe is also tried on a
    // header that real encoding produced.
    cases.push_back({"a real png", readText(dir / "real.png")});
    for (const Case& c : cases) {
        const std::string path = dir / "probe.png";
        // The same path is overwritten on each pass, so both readers see just this case's bytes.
        writeText(path, c.bytes);
        int w = -1, h = -1, sw = -1, sh = -1, n = 0;
        const bool ours = Image::probeFile(path, w, h);
        const bool theirs = stbi_info(path.c_str(), &sw, &sh, &n) != 0;
        EXPECT_EQ(ours, theirs) << c.name;
        // Sizes are compared only when both succeed; after a refusal there is no size to agree on,
        // and a disagreement has already been reported above.
        if (ours && theirs) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(sw, sh)) << c.name;
        }
    }
    // Kept out of the table because its loop writes a file for each case, and here there must be
    // none.
    int w = 0, h = 0;
    EXPECT_FALSE(Image::probeFile(dir / "missing.png", w, h));
}
