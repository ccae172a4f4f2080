// Sizes and pixels of pictures by bare name: from the file when it exists,
// else from placeholders.tsv, else a default size (logged once per name).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Image.h"

namespace engine {

class FileLocator;

class PictureCatalog {
public:
    explicit PictureCatalog(const FileLocator& files);
    Size sizeOf(const std::string& name);
    bool hasFile(const std::string& name) const;
    std::optional<Image> loadImage(const std::string& name) const;

private:
    const FileLocator& files_;
    std::map<std::string, Size> cache_;
};

}  // namespace engine
