// Textures by bare file name. Every name gives a texture: a missing picture is a
// placeholder of its listed size (one log line per name). Emptying the cache
// leaves textures in use with their sprites; the engine drops the unused ones
// whenever the running scene changes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/storage/PictureCatalog.h"

namespace engine {

class FileLocator;

class TextureCache {
public:
    using PlaceholderPainter = std::function<Image(const std::string& name, int width, int height)>;

    explicit TextureCache(const FileLocator& files);
    ~TextureCache();

    // Never null.
    Texture* addImage(const std::string& name);
    Texture* getTextureForKey(const std::string& name) const;
    void removeAllTextures();
    void removeTextureForKey(const std::string& name);
    // Drops the textures only the cache still holds (a scene that went took its pictures along).
    void removeUnusedTextures();

    PictureCatalog& pictures() { return pictures_; }
    void setPlaceholderPainter(PlaceholderPainter painter) { painter_ = std::move(painter); }
    // The default placeholder: a rounded box tinted from the name.
    static Image paintPlaceholder(const std::string& name, int width, int height);

private:
    PictureCatalog pictures_;
    PlaceholderPainter painter_;
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
