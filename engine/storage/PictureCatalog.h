// Picture sizes by bare name: from the file's header when the picture exists,
// else from the assets' "placeholders.tsv", else 100 x 100. A missing (or
// undecodable) picture gets one log line, the first time its name is asked.
// Each answer is cached; a change of assets folder starts afresh.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Image.h"

namespace engine {

class FileLocator;

class PictureCatalog {
public:
    static constexpr const char* kPlaceholderFile = "placeholders.tsv";
    static constexpr float kDefaultSide = 100;
    // A side beyond this, listed or in a picture's header, is a slip or damage
    // (the picture or its placeholder is made in memory).
    static constexpr int kMaxSide = 8192;

    explicit PictureCatalog(const FileLocator& files);

    Size sizeOf(const std::string& name);
    // The same, for a name whose full path was just looked up (empty: missing).
    Size sizeOf(const std::string& name, const std::string& fullPath);
    bool hasFile(const std::string& name) const;
    std::optional<Image> loadImage(const std::string& name) const;
    // The size listed in placeholders.tsv, if any.
    std::optional<Size> placeholderSize(const std::string& name);
    // Forgets the cached sizes and the placeholder table (read again on the next ask).
    void clearCache();

private:
    void refreshLocked();
    void loadPlaceholdersLocked();
    void readPlaceholderTable(const std::string& text, const std::string& tableName);

    const FileLocator& files_;
    std::mutex mutex_;
    std::string cachedFor_;  // the assets folder the caches belong to
    bool placeholdersLoaded_ = false;
    std::map<std::string, Size> placeholders_;
    std::map<std::string, Size> sizes_;
};

}  // namespace engine
