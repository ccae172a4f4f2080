// A picture the renderer can draw. Its pixels are made on first use: decoded
// from the asset file, or painted as a placeholder of the listed size.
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

    // The pixels, made on first call.
    const Image& image() const;
    // What makes them (empty for a texture of given pixels): another thread may run a copy.
    const PixelSource& pixelSource() const { return source_; }
    bool hasPixels() const { return loaded_; }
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
    std::uint64_t version_ = 1;
};

}  // namespace engine
