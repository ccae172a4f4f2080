#include "engine/render/Texture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Runs on every picture before its first draw (a full-screen one on the way to
// the first frame): each row is read as whole pixels, from its ends inward.
Texture::Coverage measureCoverage(const Image& img) {
    static_assert(std::endian::native == std::endian::little, "alpha is the high byte of a pixel read whole");
    Texture::Coverage c;
    c.known = true;
    c.opaque = true;
    if (img.width <= 0 || img.height <= 0) return c;
    std::uint32_t all = 0xffffffffu;
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    const auto alpha = [](std::uint32_t px) { return px >> 24; };  // RGBA bytes, little-endian
    std::vector<std::uint32_t> row(static_cast<std::size_t>(img.width));
    for (int y = 0; y < img.height; ++y) {
        std::memcpy(row.data(), &img.rgba[static_cast<std::size_t>(y) * img.width * 4], row.size() * 4);
        for (std::uint32_t px : row) all &= px;
        int first = 0, last = img.width - 1;
        while (first < img.width && alpha(row[first]) == 0) ++first;
        if (first == img.width) continue;
        while (alpha(row[last]) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    c.opaque = alpha(all) == 255;
    if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
    c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
    return c;
}

}  // namespace

Texture::Texture(std::string name, Size size, bool placeholder, PixelSource source)
    : name_(std::move(name)), size_(size), placeholder_(placeholder), source_(std::move(source)) {}

Texture::Texture(std::string name, Image image)
    : name_(std::move(name)),
      size_{static_cast<float>(image.width), static_cast<float>(image.height)},
      image_(std::move(image)),
      loaded_(true) {}

const Image& Texture::image() const {
    if (!loaded_) {
        loaded_ = true;
        if (source_) image_ = source_();
        int w = getPixelsWide(), h = getPixelsHigh();
        // A source that failed or disagrees on size gives a clear picture of the right size.
        if (image_.width != w || image_.height != h ||
            image_.rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
            failed_ = true;
            image_ = Image::clear(w, h);
        }
        if (source_ && !coverage_.known) coverage_ = measureCoverage(image_);
    }
    return image_;
}

void Texture::releasePixels() const {
    if (!canReleasePixels() || !loaded_) return;
    image();  // the coverage is learnt before the pixels go
    image_ = Image{};
    loaded_ = false;
}

const Texture::Coverage& Texture::coverage() const {
    if (version_ != 1) coverage_ = Coverage{};
    else if (!coverage_.known) image();
    return coverage_;
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    loaded_ = true;
    size_ = {static_cast<float>(image_.width), static_cast<float>(image_.height)};
    ++version_;
}

Image& Texture::mutableImage() {
    image();
    ++version_;
    return image_;
}

}  // namespace engine
