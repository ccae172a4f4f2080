// What a bench needs of the assets folder to time the game and not an empty
// shell: the font, the texts, the particles, the picture sizes, the voices.
#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/FileLocator.h"

namespace bench {

// Empty when the folder holds the game's assets; otherwise what is missing.
inline std::string missingGameAssets(const std::string& dir, const std::string& generatedDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "no assets folder at " + dir;
    // Found the way the game finds them (generated ones included).
    const engine::FileLocator files(dir, fs::temp_directory_path(ec).string(), generatedDir);
    for (const char* name : {"font.fnt", "MultiLanguage.plist", "placeholders.tsv", "PhaseCompleteParticle.plist",
                             "ToolCompleteParticle.plist", "RoundFadeMask.png", "MAIN SCREEN.mp3"}) {
        if (!files.isAssetPresent(name)) return "the game's assets are not all in " + dir + " (" + name + " is missing)";
    }
    return "";
}

}  // namespace bench
