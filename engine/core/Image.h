// RGBA pictures in memory; PNG and JPEG in, PNG out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    static std::optional<Image> load(const std::string& path);
    static std::optional<Image> loadFromMemory(const std::string& bytes);
    bool savePngWithoutAlpha(const std::string& path) const;
    bool savePng(const std::string& path) const;
};

}  // namespace engine
