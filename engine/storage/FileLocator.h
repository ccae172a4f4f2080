// Asset lookup by bare name and the writable folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileLocator {
public:
    // writableDir empty: $XDG_DATA_HOME/surgery (or ~/.local/share/surgery). Created when missing.
    FileLocator(std::string assetsDir, std::string writableDir);

    const std::string& assetsDir() const { return assetsDir_; }
    void setAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }

    // Full path of an asset by bare name; empty when it does not exist.
    std::string fullPathForFilename(const std::string& name) const;
    bool isAssetPresent(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Contents of an asset; nullopt when missing or unreadable.
    std::optional<std::string> readAsset(const std::string& name) const;

    // The writable folder, ending in '/'.
    const std::string& getWritablePath() const { return writablePath_; }
    // Writes a file of the writable folder through a temporary file and a rename,
    // and reports it in the trace as "file.write". False when it fails.
    bool writeFile(const std::string& relativeName, const std::string& data) const;
    // A full path inside the writable folder written by someone else (an image writer):
    // reports the "file.write" event.
    void noteWritten(const std::string& fullPath) const;

    static std::optional<std::string> readFile(const std::string& path);
    static bool writeFileAtomically(const std::string& path, const std::string& data);

private:
    std::string assetsDir_;
    std::string writablePath_;
};

}  // namespace engine
