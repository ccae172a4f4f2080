#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

TextureCache::TextureCache(const FileLocator& files) : pictures_(files), painter_(paintPlaceholder) {}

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
        tex = new Texture(name, size, false, [pics, painter, name, w, h]() {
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

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(name); }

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
