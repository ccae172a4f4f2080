// The atlas pages' index ("atlas/atlas.tsv" beside the pages): read by a
// texture cache, and every picture it names placed on a page only where the
// page holds the picture's coverage and the ring round it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Two pictures the build drew, 8 x 6 and 3 x 9, and a 24 x 16 page.
engine::Engine& engineWithPictures() {
    // Runs once per process; the pictures are on disk before the engine that is given their folder
    // is made.
    static std::unique_ptr<engine::Engine> engine = [] {
        const auto generated = fuzz::scratchDir() / "generated";
        const struct {
            const char* path;
            int width, height;
        } files[] = {{"a.png", 8, 6}, {"b.png", 3, 9}, {"atlas/p.png", 24, 16}};
        for (const auto& f : files) {
            engine::Image img{f.width, f.height, std::vector<std::uint8_t>(std::size_t(f.width) * f.height * 4, 200)};
            std::filesystem::create_directories((generated / f.path).parent_path());
            if (!img.savePng((generated / f.path).string())) std::abort();
        }
        engine::EngineOptions options;
        options.assetsDir = (fuzz::scratchDir() / "assets").string();
        options.writableDir = (fuzz::scratchDir() / "data").string();
        options.generatedDir = generated.string();
        return std::make_unique<engine::Engine>(options);
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = engineWithPictures();
    const std::string text = fuzz::textOf(data, size);
    fuzz::writeFile(fuzz::scratchDir() / "generated" / "atlas" / "atlas.tsv", text);
    // Made anew for each input, after the index is written, so no texture cached for an earlier
    // input is reused.
    engine::TextureCache cache(e.files());
    std::vector<std::string> names{"a.png", "b.png"};
    std::istringstream lines(text);
    // The name is the text before the first tab, or the whole line when there is none. With the
    // two real pictures already listed, at most 62 lines are taken.
    for (std::string line; names.size() < 64 && std::getline(lines, line);) names.push_back(line.substr(0, line.find('\t')));
    for (const std::string& name : names) {
        const engine::Texture* t = cache.addImage(name);
        const engine::Texture::AtlasSpot* spot = t->atlasSpot();
        // Having no place on a page is a valid outcome; only an accepted placement is checked.
        if (!spot) continue;
        const engine::Texture::Coverage& c = t->coverage();
        const int pageW = spot->page->getPixelsWide(), pageH = spot->page->getPixelsHigh();
        // Coverage is half-open, x0 up to but not including x1, and must be non-empty and inside
        // the picture.
        const bool inPicture = c.known && 0 <= c.x0 && c.x0 < c.x1 && c.x1 <= t->getPixelsWide() && 0 <= c.y0 &&
                               c.y0 < c.y1 && c.y1 <= t->getPixelsHigh();
        // The ring adds one pixel on each side. If a.png (8 x 6) is covered entirely, left must be
        // 1 to 15 and top 1 to 9 on the 24 x 16 page: 15 + 8 + 1 = 24 and 9 + 6 + 1 = 16.
        const bool onPage = spot->left + c.x0 - 1 >= 0 && spot->left + c.x1 + 1 <= pageW &&
                            spot->top + c.y0 - 1 >= 0 && spot->top + c.y1 + 1 <= pageH;
        if (!inPicture || !onPage) std::abort();
    }
    return 0;
}
