// The game's picture tables: a level's table that lists a shared picture at
// another size loses to the earlier table (the first size stands) and so
// moves another level's tools; each picture is to have one size.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/FileLocator.h"
#include "engine/storage/PictureCatalog.h"
#include "tests/engine/storage_TestSupport.h"

TEST(PictureTables, TheGamesTablesGiveEachPictureOneSize) {
    storage_test::RecordingEngine rec;
    engine::FileLocator game{std::string(SURGERY_SOURCE_DIR) + "/assets", rec.dir / "data"};
    engine::PictureCatalog catalog{game};
    EXPECT_EQ(catalog.placeholderSize("needle.png"), engine::Size(120, 220));  // the elbow's and the head's
    for (const std::string& line : rec.logTexts()) ADD_FAILURE() << line;
}
