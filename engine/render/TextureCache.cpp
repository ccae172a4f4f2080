#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

TextureCache::TextureCache(const FileLocator& files) : files_(files), pictures_(files), painter_(paintPlaceholder) {}

TextureCache::~TextureCache() = default;

Texture* TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.get();
    Size size = pictures_.sizeOf(name);
    int w = std::max(1, static_cast<int>(size.width));
    int h = std::max(1, static_cast<int>(size.height));
    Texture* tex;
    if (pictures_.hasFile(name)) {
        const PictureCatalog* pics = &pictures_;
        PlaceholderPainter painter = painter_;
        tex = new Texture(name, size, false, [pics, painter, name, w, h, ahead = ahead_]() {
            if (auto img = ahead->take(name)) return std::move(*img);
            if (auto img = pics->loadImage(name)) return std::move(*img);
            logTagged("textures", "cannot decode \"%s\"; drawing a placeholder", name.c_str());
            return painter(name, w, h);
        });
    } else {
        PlaceholderPainter painter = painter_;
        tex = new Texture(name, size, true, [painter, name, w, h]() { return painter(name, w, h); });
    }
    textures_[name] = tex;
    tex->release();  // the cache's RefPtr holds it
    return tex;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    dropAheadOfGone();
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
    dropAheadOfGone();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
    dropAheadOfGone();
}

void TextureCache::dropAheadOfGone() {
    std::lock_guard lock(ahead_->mutex);
    std::erase_if(ahead_->ready, [this](const auto& entry) { return !textures_.count(entry.first); });
}

std::unique_ptr<DecodeAhead> TextureCache::decodeAhead() {
    std::vector<std::pair<std::string, std::string>> work;
    for (const auto& [name, tex] : textures_) {
        if (tex->isPlaceholder() || tex->hasPixels() || !tex->pixelSource()) continue;
        // Paths are looked up here: the worker touches nothing but the files.
        std::string path = files_.fullPathForFilename(name);
        if (!path.empty()) work.emplace_back(name, std::move(path));
    }
    return std::make_unique<DecodeAhead>(ahead_, std::move(work));
}

std::optional<Image> DecodeAhead::Shelf::take(const std::string& name) {
    std::lock_guard lock(mutex);
    auto it = ready.find(name);
    if (it == ready.end()) return std::nullopt;
    Image img = std::move(it->second);
    ready.erase(it);
    return img;
}

DecodeAhead::DecodeAhead(std::shared_ptr<Shelf> shelf, std::vector<std::pair<std::string, std::string>> work)
    : worker_([shelf = std::move(shelf), work = std::move(work)] {
          for (const auto& [name, path] : work) {
              std::optional<Image> img = Image::load(path);
              if (!img) continue;
              std::lock_guard lock(shelf->mutex);
              shelf->ready.emplace(name, std::move(*img));
          }
      }) {}

DecodeAhead::~DecodeAhead() { wait(); }

void DecodeAhead::wait() {
    if (worker_.joinable()) worker_.join();
}

Image TextureCache::paintPlaceholder(const std::string& name, int width, int height) {
    // Tint from a hash of the name, bright enough to tell boxes apart.
    std::size_t hash = std::hash<std::string>{}(name);
    std::uint8_t r = static_cast<std::uint8_t>(80 + (hash & 0x7f));
    std::uint8_t g = static_cast<std::uint8_t>(80 + ((hash >> 8) & 0x7f));
    std::uint8_t b = static_cast<std::uint8_t>(80 + ((hash >> 16) & 0x7f));
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    float radius = std::min({12.0f, width / 4.0f, height / 4.0f});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float dx = std::max({0.0f, radius - x - 0.5f, x + 0.5f - (width - radius)});
            float dy = std::max({0.0f, radius - y - 0.5f, y + 0.5f - (height - radius)});
            if (dx * dx + dy * dy > radius * radius) continue;
            bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2 ||
                        (dx * dx + dy * dy > (radius - 2) * (radius - 2) && (dx > 0 || dy > 0));
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = edge ? static_cast<std::uint8_t>(r / 2) : r;
            p[1] = edge ? static_cast<std::uint8_t>(g / 2) : g;
            p[2] = edge ? static_cast<std::uint8_t>(b / 2) : b;
            p[3] = 255;
        }
    }
    return img;
}

}  // namespace engine
