// What the fuzz targets share. libFuzzer calls a target many times in one
// process, so the engine and its scratch folder are made once and kept; a
// target writes its input where the parser reads it (an asset, the store file)
// when the parser is reached only through a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace fuzz {

inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A scratch folder removed when the process ends, with assets/ and data/ inside.
const std::filesystem::path& scratchDir();
// One engine over the scratch folder's assets/ and data/, made on first use.
engine::Engine& sharedEngine();
// Writes (or replaces) a file, its folder made when missing.
void writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace fuzz
