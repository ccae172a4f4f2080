// Asset lookup by bare name and the writable folder. Names come from data files:
// they are kept exact (blanks, '&', case), and a name with a ".." part or a
// leading '/' is refused (empty path). Writes go through a temporary file and a rename.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileLocator {
public:
    // writableDir empty: $XDG_DATA_HOME/surgery (or ~/.local/share/surgery). Created with
    // its parents when missing. generatedDir: what the build made, looked in after
    // the assets folder, so an art pack's own pictures win; empty: nowhere else.
    FileLocator(std::string assetsDir, std::string writableDir, std::string generatedDir = {});

    const std::string& assetsDir() const { return assetsDir_; }
    void setAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
    const std::string& generatedDir() const { return generatedDir_; }

    // Full path of an asset by bare name; empty when it does not exist or the name is refused.
    std::string fullPathForFilename(const std::string& name) const;
    // The same, and when found, when the file last changed (nanoseconds since the epoch).
    std::string fullPathForFilename(const std::string& name, std::int64_t& modifiedNs) const;
    bool isAssetPresent(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Contents of an asset; nullopt when missing or unreadable.
    std::optional<std::string> readAsset(const std::string& name) const;

    // The writable folder, ending in '/'.
    const std::string& getWritablePath() const { return writablePath_; }
    // Writes a file of the writable folder through a temporary file and a rename,
    // and reports it in the trace as "file.write". False when it fails or the name is refused.
    bool writeFile(const std::string& relativeName, const std::string& data) const;
    // A full path inside the writable folder written by someone else (an image writer):
    // reports the "file.write" event.
    void noteWritten(const std::string& fullPath) const;

    // A name taken from data: not empty, no leading '/', no ".." part.
    static bool isSafeName(const std::string& name);
    static std::optional<std::string> readFile(const std::string& path);
    // A regular file (links followed), and when it last changed (nanoseconds since the epoch).
    static bool isRegularFile(const std::string& path, std::int64_t& modifiedNs);
    // Writes "<path>.tmp", syncs it and renames it over path; the old file stays whole
    // until the rename. False (and no temporary left) when any step fails.
    static bool writeFileAtomically(const std::string& path, const std::string& data);

private:
    std::string assetsDir_;
    std::string generatedDir_;
    std::string writablePath_;
};

}  // namespace engine
