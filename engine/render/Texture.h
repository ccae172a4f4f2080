// A picture the renderer can draw. Its pixels are made on first use: decoded
// from the asset file, or painted as a placeholder of the listed size. Pixels
// that can be made again are dropped once uploaded (releasePixels) and made
// again when something reads them; given or changed pixels are kept.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Image.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture : public Ref {
public:
    using PixelSource = std::function<Image()>;

    Texture(std::string name, Size size, bool placeholder, PixelSource source);
    // A texture of given pixels (render targets, generated pictures).
    Texture(std::string name, Image image);

    const std::string& getName() const { return name_; }
    Size getContentSize() const { return size_; }
    int getPixelsWide() const { return static_cast<int>(size_.width); }
    int getPixelsHigh() const { return static_cast<int>(size_.height); }
    bool isPlaceholder() const { return placeholder_; }

    // The pixels, made on first call (and again after releasePixels).
    const Image& image() const;
    // What makes them (empty for a texture of given pixels): another thread may run a copy.
    const PixelSource& pixelSource() const { return source_; }
    bool hasPixels() const { return loaded_; }
    // Frees the pixels when they can be made again from the source unchanged.
    void releasePixels() const;
    bool canReleasePixels() const { return source_ && version_ == 1; }

    // What drawing may skip, learnt from the source's pixels when they are made.
    // Pixels given or changed later are taken as neither trimmed nor opaque.
    struct Coverage {
        bool known = false;
        bool opaque = false;  // every pixel's alpha is 255
        // The pixels with any alpha, [x0, x1) x [y0, y1) from the top left; empty when all are clear.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool clear() const { return known && (x1 <= x0 || y1 <= y0); }
    };
    const Coverage& coverage() const;
    // Known without making the pixels (an atlas index measured them at build time).
    void setCoverage(const Coverage& known) { coverage_ = known; }
    // Whether the source gave no pixels of the right size (a clear picture stands in).
    bool sourceFailed() const { return failed_; }

    // Where the same pixels lie on an atlas page: the picture's top left at
    // (left, top) of the page. A draw that stays inside the picture's coverage
    // (plus one texel) reads the page as it would the picture; the page has
    // nothing of it elsewhere.
    struct AtlasSpot {
        RefPtr<Texture> page;
        int left = 0, top = 0;
    };
    const AtlasSpot* atlasSpot() const { return spot_.page ? &spot_ : nullptr; }
    void setAtlasSpot(AtlasSpot spot) { spot_ = std::move(spot); }
    // Replaces the pixels; the renderer uploads them again.
    void setImage(Image image);
    Image& mutableImage();
    void markChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

    // Whatever the drawing backend keeps for this texture (freed with it).
    mutable std::shared_ptr<void> backendHandle;
    mutable std::uint64_t backendVersion = 0;

private:
    std::string name_;
    Size size_;
    bool placeholder_ = false;
    PixelSource source_;
    mutable Image image_;
    mutable bool loaded_ = false;
    mutable Coverage coverage_;
    mutable bool failed_ = false;
    AtlasSpot spot_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
