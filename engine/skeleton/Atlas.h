// A text texture atlas: pages (one picture each) cut into named regions.
// Region pixels are in the page's picture, origin top left. A rotated region is
// stored turned 90 degrees clockwise, so it covers size.h x size.w page pixels.
// A region trimmed of blank borders keeps its untrimmed size (orig) and where
// the kept part sits in it (offset, from the bottom left).
// Pages name their pictures by bare file name; the pictures themselves are
// fetched through the texture cache at draw time, so an atlas holds no texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string name;       // the picture's bare file name
    int width = 0, height = 0;  // from "size:"; 0 when the file gives none
    std::string format, filter, repeat;
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into Atlas::pages()
    int x = 0, y = 0;           // top left in the page
    int width = 0, height = 0;  // the kept part, unrotated
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    int index = -1;
    bool rotate = false;
};

class Atlas {
public:
    // Null on any malformed line, with the reason in *error.
    static std::unique_ptr<Atlas> parse(const std::string& text, std::string* error = nullptr);
    // Reads the file by bare name through the engine's asset lookup; null when missing or malformed.
    static std::unique_ptr<Atlas> load(const std::string& fileName, std::string* error = nullptr);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The first region of that name; null when there is none.
    const AtlasRegion* findRegion(const std::string& name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine
