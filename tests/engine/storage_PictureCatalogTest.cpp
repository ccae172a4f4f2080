// Picture sizes: the file's own size first, then placeholders.tsv, then
// 100 x 100; a missing picture gets one log line, the first time it is asked.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "engine/core/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileLocator.h"
#include "engine/storage/PictureCatalog.h"
#include "storage_TestSupport.h"

using engine::FileLocator;
using engine::Image;
using engine::PictureCatalog;
using engine::Size;
using storage_test::RecordingEngine;
using storage_test::writeText;

namespace {

// Checks the sizes PictureCatalog gives for pictures in a temporary assets folder, where each test
// places its own pictures and size tables. The fixture's catalog exists before those files do, so
// the tests rely on tables being read at the first question and not at construction; the files
// must be in place before that. Expected log lines are counted exactly, and many are checked by
// position, because table faults are logged while a table is read, ahead of the line for the
// missing picture that was asked for. Some tests also pass the same locator to a TextureCache to
// see that drawing follows the same sizes.
Image blank(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // The cast comes first so that the whole product is computed in size_t. A 7 x 3 picture takes
    // 84 bytes, four for each pixel.
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 128);
    return img;
}

class PictureCatalogTest : public ::testing::Test {
protected:
    RecordingEngine rec;
    FileLocator files{rec.assets(), rec.dir / "data"};
    // Members are built in the order they are declared, and each needs the one before it: the
    // locator takes its folders from rec, and the catalog takes the locator.
    PictureCatalog catalog{files};
};

}  // namespace

TEST_F(PictureCatalogTest, RealPngGivesItsOwnSize) {
    ASSERT_TRUE(blank(7, 3).savePng(rec.assets("Tool & Tray 01.png")));
    EXPECT_EQ(catalog.sizeOf("Tool & Tray 01.png"), Size(7, 3));
    EXPECT_TRUE(catalog.hasFile("Tool & Tray 01.png"));
    auto img = catalog.loadImage("Tool & Tray 01.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 7);
    EXPECT_EQ(rec.count("log"), 0u);
}

TEST_F(PictureCatalogTest, RealJpegGivesItsOwnSize) {
    Image img = blank(9, 4);
    // The picture has four channels, but the JPEG writer ignores alpha; only the size matters
    // here.
    ASSERT_TRUE(stbi_write_jpg(rec.assets("photo.jpg").c_str(), 9, 4, 4, img.rgba.data(), 90));
    EXPECT_EQ(catalog.sizeOf("photo.jpg"), Size(9, 4));
}

TEST_F(PictureCatalogTest, MissingPictureTakesItsPlaceholderSize) {
    // The comment line, the empty line and the line of spaces are passed over in silence: the two
    // log lines expected at the end are both for missing pictures.
    writeText(rec.assets("placeholders.tsv"),
              "# name\twidth\theight\n"
              "\n"
              "Baby Bed.png\t640\t480\n"
              "half.png\t10.5\t20\r\n"
              "   \n"
              "Listed But Present.png\t1\t1\n");
    ASSERT_TRUE(blank(2, 2).savePng(rec.assets("Listed But Present.png")));
    EXPECT_EQ(catalog.sizeOf("Baby Bed.png"), Size(640, 480));
    EXPECT_EQ(catalog.sizeOf("half.png"), Size(10.5f, 20));  // a CRLF line still reads
    EXPECT_EQ(catalog.sizeOf("Listed But Present.png"), Size(2, 2));  // the file wins
    EXPECT_FALSE(catalog.hasFile("Baby Bed.png"));
    // Asks the table directly, without looking for a picture, and so adds no log line.
    EXPECT_EQ(catalog.placeholderSize("Baby Bed.png"), Size(640, 480));
    EXPECT_EQ(catalog.sizeOf("Baby Bed.png"), Size(640, 480));
    auto logs = rec.logTexts();  // one line for each missing picture, asked once or often
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("Baby Bed.png"), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("half.png"), std::string::npos) << logs[1];
}

TEST_F(PictureCatalogTest, MalformedPlaceholderLinesAreLoggedOnceAndSkipped) {
    writeText(rec.assets("placeholders.tsv"),
              "good.png\t5\t6\n"
              "no tabs 5 6\n"
              "negative.png\t-5\t6\n"
              "word.png\twide\t6\n"
              "extra.png\t5\t6\t7\n"
              "\t5\t6\n"
              "after.png\t8\t9\n");
    EXPECT_EQ(catalog.sizeOf("good.png"), Size(5, 6));
    EXPECT_EQ(catalog.sizeOf("after.png"), Size(8, 9));
    EXPECT_EQ(catalog.sizeOf("good.png"), Size(5, 6));
    auto logs = rec.logTexts();  // five malformed lines, then the two missing pictures
    // Five table lines and two pictures make seven. Asking for good.png again reads no table a
    // second time, or the five would be repeated.
    ASSERT_EQ(logs.size(), 7u);
    EXPECT_NE(logs[0].find("line 2"), std::string::npos) << logs[0];
    EXPECT_NE(logs[4].find("line 6"), std::string::npos) << logs[4];
}

// One mistyped digit asked for gigabytes; 2^31 and more was undefined in the cast to int.
TEST_F(PictureCatalogTest, SidesBeyondTheLargestPictureAreSkippedWithTheirLine) {
    // 8192 is the largest side allowed, and one side over it is enough to drop the line, as with
    // 10 x 8193. 2147483648 is 2^31, one more than an int can hold, and 1e300 is beyond even a
    // float, so the limit has to be tested before any narrowing.
    writeText(rec.assets("placeholders.tsv"),
              "largest.png\t8192\t8192\n"
              "slip.png\t60000\t60000\n"
              "tall.png\t10\t8193\n"
              "cast.png\t2147483648\t5\n"
              "huge.png\t1e300\t1\n");
    EXPECT_EQ(catalog.placeholderSize("largest.png"), Size(8192, 8192));
    for (const char* name : {"slip.png", "tall.png", "cast.png", "huge.png"}) EXPECT_FALSE(catalog.placeholderSize(name)) << name;
    auto logs = rec.logTexts();
    ASSERT_EQ(logs.size(), 4u);
    EXPECT_EQ(logs[0], "placeholders.tsv line 2: slip.png of 60000 x 60000 is larger than 8192 a side; skipped");
    EXPECT_NE(logs[3].find("line 5: huge.png"), std::string::npos) << logs[3];
    engine::TextureCache textures(files);
    EXPECT_EQ(textures.addImage("cast.png")->getContentSize(), Size(100, 100)) << "the default size stands in";
}

// A table cut short in a line gives no size from that line and says so once.
TEST_F(PictureCatalogTest, ATableCutShortSaysSoOnce) {
    // The text ends without a newline, so nothing shows whether the last number is complete.
    writeText(rec.assets("placeholders.tsv"), "whole.png\t5\t6\nbad line\ncut.png\t12\t4");
    EXPECT_EQ(catalog.placeholderSize("whole.png"), Size(5, 6));
    EXPECT_FALSE(catalog.placeholderSize("cut.png")) << "4 may have been 45";
    // A further question after the cut was noticed; it must not log the cut a second time.
    EXPECT_FALSE(catalog.placeholderSize("other.png"));
    auto logs = rec.logTexts();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("line 2 is not"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[1], "placeholders.tsv is cut short: line 3 has no end; skipped, and the sizes after it are missing");
}

TEST_F(PictureCatalogTest, LevelTablesAddToTheMainOneAndTheFirstSizeStands) {
    writeText(rec.assets("placeholders.tsv"), "shared.png\t10\t20\n");
    // Written before a-level.tsv on purpose: the tables are taken in order of name, not in the
    // order they were created, so b.png gets 5 x 6.
    writeText(rec.assets("placeholders/b-level.tsv"), "shared.png\t99\t99\nb.png\t3\t4\n");
    writeText(rec.assets("placeholders/a-level.tsv"), "a.png\t1\t2\nb.png\t5\t6\n");
    writeText(rec.assets("placeholders/notes.txt"), "c.png\t7\t8\n");
    EXPECT_EQ(catalog.placeholderSize("shared.png"), Size(10, 20));  // the main table first
    EXPECT_EQ(catalog.placeholderSize("a.png"), Size(1, 2));
    EXPECT_EQ(catalog.placeholderSize("b.png"), Size(5, 6));  // a-level.tsv is read before b-level.tsv
    EXPECT_FALSE(catalog.placeholderSize("c.png"));           // only .tsv tables count
    auto logs = rec.logTexts();  // each size given twice differently, once
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("placeholders/b-level.tsv line 1 lists shared.png again"), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("placeholders/b-level.tsv line 2 lists b.png again"), std::string::npos) << logs[1];
}

TEST_F(PictureCatalogTest, UnknownPictureIsDefaultSizeWithOneLogLinePerName) {
    EXPECT_EQ(catalog.sizeOf("Nowhere.png"), Size(100, 100));
    EXPECT_EQ(catalog.sizeOf("Nowhere.png"), Size(100, 100));
    EXPECT_EQ(catalog.sizeOf("Also Nowhere.png"), Size(100, 100));
    EXPECT_EQ(catalog.sizeOf("Nowhere.png"), Size(100, 100));
    auto logs = rec.logTexts();
    // Four questions but two names, so two lines: the catalog remembers which names it has already
    // reported.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("Nowhere.png"), std::string::npos);
    EXPECT_NE(logs[1].find("Also Nowhere.png"), std::string::npos);
}

TEST_F(PictureCatalogTest, UndecodablePictureFallsBackWithOneLogLine) {
    writeText(rec.assets("broken.png"), "not a png");
    writeText(rec.assets("placeholders.tsv"), "broken.png\t30\t40\n");
    EXPECT_EQ(catalog.sizeOf("broken.png"), Size(30, 40));
    EXPECT_EQ(catalog.sizeOf("broken.png"), Size(30, 40));
    // The line about the picture that cannot be decoded is the only one; falling back to the table
    // adds no second line for a missing picture.
    EXPECT_EQ(rec.count("log"), 1u);
}

// stb reads no checksum: a header damaged into a giant size (up to stb's own
// limit, a gigabyte of pixels) reads as that size.
TEST_F(PictureCatalogTest, AHeaderClaimingAGiantSizeIsDamage) {
    ASSERT_TRUE(blank(1, 1).savePng(rec.assets("giant.png")));
    std::string png = engine::FileLocator::readFile(rec.assets("giant.png")).value_or("");
    // Makes sure that both four-byte fields replaced below lie inside the file. If the read
    // failed, the empty string stops the test here.
    ASSERT_GT(png.size(), 24u);
    // In a PNG the width is at byte 16 and the height at byte 20, both big-endian, and 0x3e80 is
    // 16000. The length 4 is given because the bytes begin with zeros, which would otherwise end
    // the string at once.
    for (std::size_t at : {16u, 20u}) png.replace(at, 4, std::string("\x00\x00\x3e\x80", 4));  // 16000
    writeText(rec.assets("giant.png"), png);
    writeText(rec.assets("placeholders.tsv"), "giant.png\t30\t40\n");
    EXPECT_EQ(catalog.sizeOf("giant.png"), Size(30, 40));
    auto logs = rec.logTexts();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("16000 x 16000"), std::string::npos) << logs[0];
    // Drawn as a picture of its listed size, not painted at the size its header claims.
    engine::TextureCache cache(files);
    EXPECT_EQ(cache.addImage("giant.png")->image().width, 30);
}

TEST_F(PictureCatalogTest, ANewAssetsFolderIsReadAfresh) {
    writeText(rec.assets("placeholders.tsv"), "a.png\t1\t2\n");
    writeText(rec.dir / "pack/placeholders.tsv", "a.png\t3\t4\n");
    // Asked before the switch so that the first folder's table is already loaded; otherwise the
    // answer after it would prove nothing.
    EXPECT_EQ(catalog.sizeOf("a.png"), Size(1, 2));
    // The catalog is not told of the change. It has to notice through the locator it shares with
    // the test, and drop the sizes it read from the old folder.
    files.setAssetsDir(rec.dir / "pack");
    EXPECT_EQ(catalog.sizeOf("a.png"), Size(3, 4));
}
