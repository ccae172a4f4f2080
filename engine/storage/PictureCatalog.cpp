// Temporary minimal version (replaced by the storage work).
#include "engine/storage/PictureCatalog.h"

#include <stb/stb_image.h>

#include "engine/storage/FileLocator.h"

namespace engine {

PictureCatalog::PictureCatalog(const FileLocator& files) : files_(files) {}

Size PictureCatalog::sizeOf(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    Size s{100, 100};
    std::string path = files_.fullPathForFilename(name);
    int w, h, n;
    if (!path.empty() && stbi_info(path.c_str(), &w, &h, &n)) s = {float(w), float(h)};
    cache_[name] = s;
    return s;
}

bool PictureCatalog::hasFile(const std::string& name) const { return !files_.fullPathForFilename(name).empty(); }

std::optional<Image> PictureCatalog::loadImage(const std::string& name) const {
    std::string path = files_.fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return Image::load(path);
}

}  // namespace engine
