// "placeholders.tsv": read as the assets' table, then every name it lists
// asked for its size and turned into a texture of that size, as a sprite would.
#include <cstdint>
#include <sstream>

#include "engine/Engine.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileLocator.h"
#include "engine/storage/PictureCatalog.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = fuzz::sharedEngine();
    const std::string text = fuzz::textOf(data, size);
    fuzz::writeFile(fuzz::scratchDir() / "assets" / "placeholders.tsv", text);

    engine::PictureCatalog catalog(e.files());
    engine::TextureCache textures(e.files());
    std::istringstream lines(text);
    // The first names are enough: each costs a look in the assets folder.
    int names = 0;
    for (std::string line; names++ < 64 && std::getline(lines, line);) {
        std::string name = line.substr(0, line.find('\t'));
        if (catalog.placeholderSize(name)) (void)catalog.sizeOf(name);
        (void)textures.addImage(name);
    }
    return 0;
}
