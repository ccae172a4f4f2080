// Images: PNG round trips with and without alpha through an atomic write;
// bad input gives nothing rather than a crash.
#include <gtest/gtest.h>

#include "engine/core/Image.h"
#include "storage_TestSupport.h"

using engine::Image;
using storage_test::readText;
using storage_test::TempDir;
using storage_test::writeText;
namespace fs = std::filesystem;

namespace {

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
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Image, PngWithoutAlphaIsOpaqueWithTheSameColours) {
    TempDir dir;
    Image img = gradient(4, 2);
    ASSERT_TRUE(img.savePngWithoutAlpha(dir / "opaque.png"));
    auto back = Image::loadFromMemory(readText(dir / "opaque.png"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->rgba.size(), img.rgba.size());
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        EXPECT_EQ(back->rgba[i], img.rgba[i]);
        EXPECT_EQ(back->rgba[i + 1], img.rgba[i + 1]);
        EXPECT_EQ(back->rgba[i + 2], img.rgba[i + 2]);
        EXPECT_EQ(back->rgba[i + 3], 255);
    }
}

TEST(Image, BadInputGivesNothing) {
    TempDir dir;
    writeText(dir / "not a picture.png", "hello");
    EXPECT_FALSE(Image::load(dir / "not a picture.png"));
    EXPECT_FALSE(Image::load(dir / "missing.png"));
    EXPECT_FALSE(Image::loadFromMemory(""));
    EXPECT_FALSE(Image::loadFromMemory("\x89PNG\r\n\x1a\n truncated"));
}

TEST(Image, SavingAnInconsistentImageOrIntoAMissingFolderFails) {
    TempDir dir;
    Image empty;
    EXPECT_FALSE(empty.savePng(dir / "empty.png"));
    Image wrong = gradient(2, 2);
    wrong.rgba.pop_back();
    EXPECT_FALSE(wrong.savePngWithoutAlpha(dir / "wrong.png"));
    EXPECT_FALSE(gradient(2, 2).savePng(dir / "no/such/folder.png"));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}
