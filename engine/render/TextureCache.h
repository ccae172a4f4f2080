// Textures by bare file name. Every name gives a texture: a missing picture is a
// placeholder of its listed size (one log line per name). Emptying the cache
// leaves textures in use with their sprites; the engine drops the unused ones
// whenever the running scene changes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/storage/PictureCatalog.h"

namespace engine {

class FileLocator;

// The pictures of the textures made so far, decoded on a worker: the launch
// decodes the first scene's while the window opens. Each texture takes its
// pixels from here the first time it needs them; a picture that fails to
// decode is left to its texture, which says so when it is drawn, as before.
class DecodeAhead {
public:
    struct Shelf {
        std::mutex mutex;
        std::map<std::string, Image> ready;
        std::optional<Image> take(const std::string& name);
    };
    DecodeAhead(std::shared_ptr<Shelf> shelf, std::vector<std::pair<std::string, std::string>> namesAndPaths);
    // Waits for the worker.
    ~DecodeAhead();
    void wait();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

private:
    std::thread worker_;
};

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

    // Starts decoding the pictures of the textures made so far that have no pixels yet.
    std::unique_ptr<DecodeAhead> decodeAhead();

    PictureCatalog& pictures() { return pictures_; }
    void setPlaceholderPainter(PlaceholderPainter painter) { painter_ = std::move(painter); }
    // The default placeholder: a rounded box tinted from the name.
    static Image paintPlaceholder(const std::string& name, int width, int height);

private:
    const FileLocator& files_;
    PictureCatalog pictures_;
    PlaceholderPainter painter_;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::shared_ptr<DecodeAhead::Shelf> ahead_ = std::make_shared<DecodeAhead::Shelf>();
    void dropAheadOfGone();
};

}  // namespace engine
