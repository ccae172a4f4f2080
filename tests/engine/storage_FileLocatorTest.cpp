// The file locator: exact asset names, refusal of names that leave the assets
// folder, the writable folder's place, and traced atomic writes.
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "engine/storage/FileLocator.h"
#include "storage_TestSupport.h"

using engine::FileLocator;
using storage_test::readText;
using storage_test::RecordingEngine;
using storage_test::TempDir;
using storage_test::writeText;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the old value, then sets the new one; a null value removes the variable for the scope.
    // setenv copies its text, so a temporary's c_str() is enough for value.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // An empty old_ means the variable did not exist, so it is removed again rather than left as
    // an empty string.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the tests pass literals.
    const char* name_;
    // A copy, because the pointer from getenv may no longer hold the old text once setenv has run.
    std::optional<std::string> old_;
};

}  // namespace

TEST(FileLocator, FindsAssetsByTheirExactNames) {
    TempDir dir;
    writeText(dir / "assets/Baby Bear & Friends.png", "x");
    writeText(dir / "assets/sub/Tool.plist", "y");
    FileLocator files(dir / "assets", dir / "data");
    EXPECT_EQ(files.fullPathForFilename("Baby Bear & Friends.png"), dir / "assets/Baby Bear & Friends.png");
    EXPECT_EQ(files.fullPathForFilename("sub/Tool.plist"), dir / "assets/sub/Tool.plist");
    // A name that does not match exactly gives an empty path, the same answer as for a folder or
    // an empty name.
    EXPECT_EQ(files.fullPathForFilename("baby bear & friends.png"), "");  // case is part of the name
    EXPECT_EQ(files.fullPathForFilename("Baby Bear & Friends.png "), "");
    EXPECT_EQ(files.fullPathForFilename("sub"), "");  // a folder is not an asset
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_EQ(files.readAsset("sub/Tool.plist"), std::optional<std::string>("y"));
    EXPECT_EQ(files.readAsset("missing.png"), std::nullopt);
}

// Joining folder and name must give one slash either way, as the paths are compared as plain text.
TEST(FileLocator, AssetsFolderWithOrWithoutTrailingSlashAgree) {
    TempDir dir;
    writeText(dir / "assets/a.png", "x");
    FileLocator withSlash(dir / "assets/", dir / "data");
    EXPECT_EQ(withSlash.fullPathForFilename("a.png"), dir / "assets/a.png");
}

TEST(FileLocator, RefusesNamesThatLeaveTheAssetsFolder) {
    TempDir dir;
    // The file really exists outside assets, so an empty answer below comes from the refusal and
    // not from a missing file.
    writeText(dir / "secret.txt", "s");
    writeText(dir / "assets/inner/x.txt", "x");
    FileLocator files(dir / "assets", dir / "data");
    EXPECT_EQ(files.fullPathForFilename("../secret.txt"), "");
    EXPECT_EQ(files.fullPathForFilename("inner/../../secret.txt"), "");
    // This path would resolve to a file inside assets that exists, which shows that the parts of
    // the name are judged, not where it ends up.
    EXPECT_EQ(files.fullPathForFilename("inner/../inner/x.txt"), "");  // any ".." part is refused
    EXPECT_EQ(files.fullPathForFilename(dir / "secret.txt"), "");     // a leading '/'
    EXPECT_EQ(files.readAsset("../secret.txt"), std::nullopt);
    EXPECT_FALSE(FileLocator::isSafeName(".."));
    EXPECT_FALSE(FileLocator::isSafeName("a/.."));
    EXPECT_TRUE(FileLocator::isSafeName("Well..done.png"));  // dots inside a name are fine
    EXPECT_TRUE(FileLocator::isSafeName("..hidden"));
}

TEST(FileLocator, GivenWritableFolderIsCreatedWithParentsAndEndsInSlash) {
    TempDir dir;
    // Neither deep nor er exists yet, and the folder is given without the closing slash that
    // getWritablePath must return.
    FileLocator files(dir / "assets", dir / "deep/er/data");
    EXPECT_EQ(files.getWritablePath(), dir / "deep/er/data/");
    EXPECT_TRUE(fs::is_directory(dir / "deep/er/data"));
}

TEST(FileLocator, DefaultWritableFolderFollowsXdgThenHome) {
    TempDir dir;
    {
        // An empty second argument to FileLocator asks for the default folder. Pointing the
        // variable into the temporary folder keeps the test out of the user's real data folder.
        ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
        FileLocator files("assets", "");
        EXPECT_EQ(files.getWritablePath(), dir / "xdg/surgery/");
        EXPECT_TRUE(fs::is_directory(dir / "xdg/surgery"));
    }
    {
        // Removed on purpose: a value inherited from the shell running the tests would be taken
        // before HOME.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (dir / "home").c_str());
        FileLocator files("assets", "");
        EXPECT_EQ(files.getWritablePath(), dir / "home/.local/share/surgery/");
        EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/surgery"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");  // XDG: relative paths are invalid
        // A fresh home, so the path expected below can come only from falling back to HOME in this
        // block.
        ScopedEnv home("HOME", (dir / "home2").c_str());
        FileLocator files("assets", "");
        EXPECT_EQ(files.getWritablePath(), dir / "home2/.local/share/surgery/");
    }
}

// The locator here is a separate object from the engine's own, yet its write shows up among the
// events that rec gathers.
TEST(FileLocator, WriteFileIsAtomicAndTracedRelativeToTheWritableFolder) {
    RecordingEngine rec;
    FileLocator files(rec.dir / "assets", rec.dir / "out");
    // Nothing in the test makes the shots folder, so writeFile has to create it inside the
    // writable folder.
    ASSERT_TRUE(files.writeFile("shots/My Picture.png", "data"));
    EXPECT_EQ(readText(rec.dir / "out/shots/My Picture.png"), "data");
    // The temporary file beside the target must be gone once the write has succeeded.
    EXPECT_FALSE(fs::exists(rec.dir / "out/shots/My Picture.png.tmp"));
    auto writes = rec.events("file.write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["name"], "shots/My Picture.png");

    // A second write to the same name must replace the contents, not fail because the file exists
    // or append to it.
    ASSERT_TRUE(files.writeFile("shots/My Picture.png", "new"));
    EXPECT_EQ(readText(rec.dir / "out/shots/My Picture.png"), "new");
}

TEST(FileLocator, WriteFileRefusesNamesOutsideTheWritableFolder) {
    RecordingEngine rec;
    FileLocator files(rec.dir / "assets", rec.dir / "out");
    EXPECT_FALSE(files.writeFile("../escaped.txt", "x"));
    EXPECT_FALSE(files.writeFile("/tmp/escaped.txt", "x"));
    // From out, "../escaped.txt" would land here, directly in the temporary folder.
    EXPECT_FALSE(fs::exists(rec.dir / "escaped.txt"));
    EXPECT_EQ(rec.count("file.write"), 0u);
    // One log event for each of the two refused names, and no file.write event, since nothing was
    // written.
    EXPECT_EQ(rec.count("log"), 2u);
}

TEST(FileLocator, NoteWrittenReportsTheNameRelativeToTheWritableFolder) {
    RecordingEngine rec;
    FileLocator files(rec.dir / "assets", rec.dir / "out");
    // The full path is passed in; the writable path already ends in a slash, so the name is simply
    // appended. No file is made here: the call only reports one.
    files.noteWritten(files.getWritablePath() + "erase layer.png");
    auto writes = rec.events("file.write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["name"], "erase layer.png");
}

TEST(FileLocator, ReadFileOfMissingFileOrFolderIsEmpty) {
    TempDir dir;
    EXPECT_EQ(FileLocator::readFile(dir / "missing"), std::nullopt);
    // On Linux a folder can be opened for reading and fail only at the read itself, so this case
    // is separate from the missing file.
    EXPECT_EQ(FileLocator::readFile(dir.path().string()), std::nullopt);
    writeText(dir / "empty", "");
    // An empty file gives a string of length 0, not nullopt, so callers can tell it from a failed
    // read.
    EXPECT_EQ(FileLocator::readFile(dir / "empty"), std::optional<std::string>(""));
}

// Unlike writeFile, which makes the folders in its name, this function leaves a missing parent
// missing and returns false.
TEST(FileLocator, AtomicWriteIntoMissingFolderFailsAndLeavesNothing) {
    TempDir dir;
    EXPECT_FALSE(FileLocator::writeFileAtomically(dir / "nope/file", "x"));
    EXPECT_FALSE(fs::exists(dir / "nope"));
}

// Uses the locator the engine itself owns, which checks that the engine passes on both its assets
// and its data folder.
TEST(FileLocator, EngineLocatesAssetsInItsAssetsFolder) {
    RecordingEngine rec;
    writeText(rec.assets("Level 1.plist"), "<plist/>");
    EXPECT_EQ(rec.engine().files().fullPathForFilename("Level 1.plist"), rec.assets("Level 1.plist"));
    EXPECT_EQ(rec.engine().files().getWritablePath(), rec.dir / "data/");
}
