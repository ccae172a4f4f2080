// Textures by bare file name. Every name gives a texture: a missing picture is a
// placeholder of its listed size (one log line per name). A picture the build
// drew may also lie on an atlas page (the generated folder's atlas index says
// where, and how large the picture is, trusted for a file older than the index):
// the page is made ready when such a picture is first asked for and read
// when one is first drawn, and goes when its last picture does. Emptying the
// cache leaves textures in use with their sprites; the engine drops the unused
// ones whenever the running scene changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/render/AtlasIndex.h"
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
    // Drops the large pictures of their own (not on a page) that only the cache
    // still holds: a close-up or a backdrop shown once need not wait for its
    // scene to go. The engine calls it every frame.
    void removeUnusedLargeTextures();
    static constexpr int kLargePixels = 512 * 512;

    // Starts decoding the pictures of the textures made so far that have no pixels yet.
    std::unique_ptr<DecodeAhead> decodeAhead();

    PictureCatalog& pictures() { return pictures_; }
    void setPlaceholderPainter(PlaceholderPainter painter) { painter_ = std::move(painter); }
    // The default placeholder: a rounded box tinted from the name.
    static Image paintPlaceholder(const std::string& name, int width, int height);

    // The atlas pages made ready (for tests and the bench).
    std::size_t atlasPagesHeld() const { return pages_.size(); }
    // Runs on every name asked for the first time (what a scene uses, for the atlas tool).
    void setFirstAskObserver(std::function<void(const std::string&)> observer) { firstAsk_ = std::move(observer); }

private:
    const AtlasIndex& atlasIndex();
    // The path is the generated folder's picture of that name (not an assets folder's).
    bool isTheBuilds(const std::string& name, const std::string& path) const;
    // The index's line of a picture the build drew, when the file is older than the index.
    const AtlasIndex::Entry* drawnByTheBuild(const std::string& name, const std::string& path,
                                             std::int64_t modifiedNs) const;
    void placeOnPage(Texture* texture, const std::string& name, const std::string& path);
    Texture* page(const std::string& file);
    static std::string aheadKeyOfPage(const std::string& file) { return "atlas/" + file; }

    const FileLocator& files_;
    PictureCatalog pictures_;
    PlaceholderPainter painter_;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::shared_ptr<DecodeAhead::Shelf> ahead_ = std::make_shared<DecodeAhead::Shelf>();
    void dropAheadOfGone();
    void dropUnusedPages();
    std::optional<AtlasIndex> atlas_;  // read on the first picture asked for
    std::int64_t atlasModifiedNs_ = 0;
    std::map<std::string, RefPtr<Texture>> pages_;
    std::set<std::string> brokenPages_;
    std::function<void(const std::string&)> firstAsk_;
};

}  // namespace engine
