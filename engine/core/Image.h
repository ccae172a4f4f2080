// A decoded picture: width x height pixels of 8-bit RGBA, rows top first.
// Loading forces four channels; saving writes a temporary file and renames it,
// so a reader never sees half a PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    // PNG, JPEG and whatever else stb_image reads; nullopt when missing, undecodable or of no pixels.
    static std::optional<Image> load(const std::string& path);
    static std::optional<Image> loadFromMemory(const std::string& bytes);
    // The size a picture's header gives, without decoding it; false when it is no picture stb reads.
    static bool probe(const std::string& bytes, int& width, int& height);
    // The size a picture file's header gives, as stb_image's info reads it
    // (its failure reason set when it fails); a plain PNG's is read from its
    // first 33 bytes, without a stdio stream.
    static bool probeFile(const std::string& path, int& width, int& height);
    // width x height clear (transparent) pixels.
    static Image clear(int width, int height);

    // False when the image is empty, its pixels do not match its size, or the write fails.
    bool savePngWithoutAlpha(const std::string& path) const;
    bool savePng(const std::string& path) const;

    bool isValid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
    }
};

}  // namespace engine
