/*
 * Hands out one shared texture per picture name and makes its pixels only when something reads
 * them. A request finds the file, settles the size, builds a texture around a decoding closure,
 * then tries to tie it to a page of the build's atlas. A worker can decode files in advance onto a
 * mutex-guarded shelf, which the closures try before reading a file themselves. Removal runs in a
 * fixed order: pictures first, then the pages they kept alive, then shelf entries that belong to
 * neither.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>

#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace fs = std::filesystem;

TextureCache::TextureCache(const FileLocator& files) : files_(files), pictures_(files), painter_(paintPlaceholder) {}

TextureCache::~TextureCache() = default;

// The returned pointer is borrowed: the cache holds the reference, so a caller that keeps the
// texture must retain it. A name without a file gets a painted placeholder, which is cached too,
// so later requests return it without looking for the file again.
Texture* TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.get();
    // Looked up once: a scene asks for a hundred pictures or more in its first frame.
    std::int64_t modifiedNs = 0;
    const std::string path = files_.fullPathForFilename(name, modifiedNs);
    // The index made from the build's own pictures knows their sizes: no header to open.
    const AtlasIndex::Entry* drawn = drawnByTheBuild(name, path, modifiedNs);
    Size size = drawn ? Size(static_cast<float>(drawn->width), static_cast<float>(drawn->height))
                      : pictures_.sizeOf(name, path);
    int w = std::max(1, static_cast<int>(size.width));
    int h = std::max(1, static_cast<int>(size.height));
    Texture* tex;
    if (!path.empty()) {
        // The closure keeps a bare pointer to the cache's catalogue, so the cache must outlive any
        // decoding through it. The painter is copied, so changing painter_ later leaves existing
        // textures alone, and the shelf is held by shared ownership.
        const PictureCatalog* pics = &pictures_;
        PlaceholderPainter painter = painter_;
        tex = new Texture(name, size, false, [pics, painter, name, w, h, ahead = ahead_]() {
            // Taking empties the shelf entry, so pixels that were released and are needed again
            // come from the file.
            if (auto img = ahead->take(name)) return std::move(*img);
            if (auto img = pics->loadImage(name)) return std::move(*img);
            logTagged("textures", "cannot decode \"%s\"; drawing a placeholder", name.c_str());
            return painter(name, w, h);
        });
        placeOnPage(tex, name, path);
    } else {
        PlaceholderPainter painter = painter_;
        tex = new Texture(name, size, true, [painter, name, w, h]() { return painter(name, w, h); });
    }
    // Storing must come before release: the map's reference has to exist before the creator's is
    // given up, or the texture would be destroyed here.
    textures_[name] = tex;
    tex->release();  // the cache's RefPtr holds it
    if (firstAsk_) firstAsk_(name);
    return tex;
}

// Reads the index once, on first call. A missing folder or file leaves an empty index that is
// remembered as well, so neither the disk access nor the log line repeats.
const AtlasIndex& TextureCache::atlasIndex() {
    if (atlas_) return *atlas_;
    atlas_.emplace();
    const std::string& generated = files_.generatedDir();
    std::error_code ec;
    // No generated folder: nothing was drawn, and each picture says so itself.
    if (generated.empty() || !fs::is_directory(generated, ec)) return *atlas_;
    const fs::path file = fs::path(generated) / AtlasIndex::kFolder / AtlasIndex::kFile;
    // Stamped before it is read: a picture changed after this instant is not trusted to it.
    if (!FileLocator::isRegularFile(file.string(), atlasModifiedNs_)) atlasModifiedNs_ = 0;
    if (std::optional<std::string> text = FileLocator::readFile(file.string()))
        *atlas_ = AtlasIndex::parse(*text, std::string(AtlasIndex::kFolder) + "/" + AtlasIndex::kFile);
    else
        logTagged("textures", "no atlas index %s; every picture is drawn from its own file", file.c_str());
    return *atlas_;
}

// Compares plain strings, without normalising: with a generated folder "gen", the name "a.png"
// matches only the path "gen/a.png".
bool TextureCache::isTheBuilds(const std::string& name, const std::string& path) const {
    const std::string& generated = files_.generatedDir();
    return !generated.empty() && path == generated + (generated.back() == '/' ? "" : "/") + name;
}

// Null means the size must come from the picture itself. That is so for the first picture with a
// file, since placeOnPage loads the index only afterwards. A picture stamped at the same instant
// as the index is refused too, and a failed index stamp of 0 refuses any picture with a time of 0
// or later.
const AtlasIndex::Entry* TextureCache::drawnByTheBuild(const std::string& name, const std::string& path,
                                                       std::int64_t modifiedNs) const {
    // Not before the index is read, so its log lines keep their place.
    if (!atlas_ || path.empty() || modifiedNs >= atlasModifiedNs_) return nullptr;
    const AtlasIndex::Entry* e = atlas_->find(name);
    if (!e || !isTheBuilds(name, path)) return nullptr;
    if (e->width > PictureCatalog::kMaxSide || e->height > PictureCatalog::kMaxSide) return nullptr;
    return e;
}

// Each early return leaves the texture drawn from its own file. On success the coverage is set
// before any pixels exist, so Texture::image() need not measure it.
void TextureCache::placeOnPage(Texture* texture, const std::string& name, const std::string& path) {
    const AtlasIndex::Entry* e = atlasIndex().find(name);
    if (!e) return;
    // The page holds what the build drew: a picture of the assets folder (an art pack's) wins.
    if (!isTheBuilds(name, path)) return;
    if (e->width != texture->getPixelsWide() || e->height != texture->getPixelsHigh()) return;
    Texture* on = page(e->page);
    if (!on) return;
    // The ring round the coverage must lie on the page.
    std::int64_t w = on->getPixelsWide(), h = on->getPixelsHigh();
    // With x = 1, left = 10 and right = 50, the covered part is 40 wide and the page must be at
    // least 1 + 40 + 1 = 42 wide. The 64-bit sums keep large index values from overflowing.
    if (e->x + std::int64_t(e->right - e->left) + 1 > w || e->y + std::int64_t(e->bottom - e->top) + 1 > h) {
        if (brokenPages_.insert(e->page).second)
            logTagged("textures", "atlas page %s is smaller than its index says; its pictures are drawn from their own files",
                      e->page.c_str());
        return;
    }
    Texture::Coverage c;
    c.known = true;
    c.opaque = e->opaque;
    c.x0 = e->left, c.y0 = e->top, c.x1 = e->right, c.y1 = e->bottom;
    texture->setCoverage(c);
    // The spot is where the untrimmed picture's corner would fall, so it can be negative: x = 1
    // and left = 10 give -9, and picture column 10 lands on page column 1.
    texture->setAtlasSpot({on, e->x - e->left, e->y - e->top});
}

// Opens only the page's header here. A failed page is noted in brokenPages_, so it is neither
// probed nor logged again for every picture on it.
Texture* TextureCache::page(const std::string& file) {
    if (auto it = pages_.find(file); it != pages_.end()) return it->second.get();
    if (brokenPages_.count(file)) return nullptr;
    const std::string path = (fs::path(files_.generatedDir()) / AtlasIndex::kFolder / file).string();
    int w = 0, h = 0;
    if (!Image::probeFile(path, w, h) || w <= 0 || h <= 0) {
        brokenPages_.insert(file);
        logTagged("textures", "atlas page %s is missing or unreadable; its pictures are drawn from their own files",
                  file.c_str());
        return nullptr;
    }
    auto* made = new Texture(file, Size(float(w), float(h)), false, [path, file, ahead = ahead_]() {
        if (auto img = ahead->take(aheadKeyOfPage(file))) return std::move(*img);
        if (auto img = Image::load(path)) return std::move(*img);
        logTagged("textures", "cannot decode atlas page %s; its pictures are drawn from their own files", file.c_str());
        // The empty image fails the size check in Texture::image(), which marks the source as
        // failed; dropUnusedPages reads that mark.
        return Image{};
    });
    pages_[file] = made;
    made->release();
    return made;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

namespace {

// Drops what only the cache holds.
void dropUnused(std::map<std::string, RefPtr<Texture>>& textures) {
    std::erase_if(textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

}  // namespace

// A page goes with the last picture on it; one that would not decode is not read again.
void TextureCache::dropUnusedPages() {
    // A picture's atlas spot holds a reference to its page, so a count of 1 means no living
    // picture uses it. Callers therefore drop pictures before calling this.
    std::erase_if(pages_, [this](const auto& entry) {
        if (entry.second->referenceCount() != 1) return false;
        if (entry.second->sourceFailed()) brokenPages_.insert(entry.first);
        return true;
    });
}

// Textures still held elsewhere live on outside the map, and asking for such a name again makes a
// second texture.
void TextureCache::removeAllTextures() {
    textures_.clear();
    dropUnusedPages();
    dropAheadOfGone();
}

void TextureCache::removeUnusedTextures() {
    dropUnused(textures_);
    dropUnusedPages();
    dropAheadOfGone();
}

// Pictures on a page are passed over, so no page can lose its last picture here and the pages need
// no check.
void TextureCache::removeUnusedLargeTextures() {
    const auto gone = std::erase_if(textures_, [](const auto& entry) {
        const Texture& t = *entry.second;
        return t.referenceCount() == 1 && !t.atlasSpot() && t.getPixelsWide() * t.getPixelsHigh() >= kLargePixels;
    });
    // Called every frame: the shelf is looked at only when something went.
    if (gone) dropAheadOfGone();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
    dropUnusedPages();
    dropAheadOfGone();
}

// The lock is needed because a worker may be adding to the shelf meanwhile.
void TextureCache::dropAheadOfGone() {
    std::lock_guard lock(ahead_->mutex);
    std::erase_if(ahead_->ready, [this](const auto& entry) {
        return !textures_.count(entry.first) &&
               std::none_of(pages_.begin(), pages_.end(),
                            [&](const auto& page) { return aheadKeyOfPage(page.first) == entry.first; });
    });
}

// The caller owns the running worker; destroying the returned object blocks until the whole list
// is decoded.
std::unique_ptr<DecodeAhead> TextureCache::decodeAhead() {
    std::vector<std::pair<std::string, std::string>> work;
    for (const auto& [name, tex] : textures_) {
        // A picture on a page is drawn from the page: its own file is not read.
        if (tex->isPlaceholder() || tex->hasPixels() || !tex->pixelSource() || tex->atlasSpot()) continue;
        // Paths are looked up here: the worker touches nothing but the files.
        std::string path = files_.fullPathForFilename(name);
        if (!path.empty()) work.emplace_back(name, std::move(path));
    }
    for (const auto& [file, tex] : pages_)
        if (!tex->hasPixels())
            work.emplace_back(aheadKeyOfPage(file), (fs::path(files_.generatedDir()) / AtlasIndex::kFolder / file).string());
    return std::make_unique<DecodeAhead>(ahead_, std::move(work));
}

// Never waits for a decode in progress: a picture not yet on the shelf gives nullopt, and the
// closure decodes it itself.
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
              // A failed decode is left off the shelf, so the texture's own closure tries the file
              // again and does the logging.
              if (!img) continue;
              // Locked only after decoding, so a reader calling take() waits for a move and not
              // for a file.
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
    // Seven bits of the hash give 80 to 207, which fits a byte; halved for the border, that is 40
    // to 103.
    std::uint8_t r = static_cast<std::uint8_t>(80 + (hash & 0x7f));
    std::uint8_t g = static_cast<std::uint8_t>(80 + ((hash >> 8) & 0x7f));
    std::uint8_t b = static_cast<std::uint8_t>(80 + ((hash >> 16) & 0x7f));
    Image img = Image::clear(width, height);
    // A 100 x 40 box gets min(12, 25, 10) = 10, so the corners never take more than half of a
    // side.
    float radius = std::min({12.0f, width / 4.0f, height / 4.0f});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance from the pixel's centre to the box shrunk by the radius, and 0 inside it.
            // With width 100 and radius 10, columns 0 and 99 both give 9.5. Pixel (0, 0) then has
            // 9.5² + 9.5² = 180.5 > 100 and stays clear, while (3, 3) has 84.5, which is inside
            // but above 8² = 64, so it is border.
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
