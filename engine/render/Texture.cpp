#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {

Texture::Coverage measureCoverage(const Image& img) {
    Texture::Coverage c;
    c.known = true;
    c.opaque = true;
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    for (int y = 0; y < img.height; ++y) {
        const std::uint8_t* row = &img.rgba[static_cast<std::size_t>(y) * img.width * 4];
        int first = -1, last = -1;
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t a = row[x * 4 + 3];
            if (a != 255) c.opaque = false;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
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
            image_.width = w;
            image_.height = h;
            image_.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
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
