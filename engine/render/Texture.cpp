#include "engine/render/Texture.h"

namespace engine {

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
            image_.width = w;
            image_.height = h;
            image_.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        }
    }
    return image_;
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
