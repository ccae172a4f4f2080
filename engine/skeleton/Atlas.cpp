// Line by line: a blank line ends a page; the next non-blank line names a new
// page. Unindented "key: value" lines right after a page name are the page's;
// an unindented line without a colon names a region, and the indented lines
// after it are the region's. Unknown keys are skipped, so newer files still read.
#include "engine/skeleton/Atlas.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/Engine.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "a, b" (or one value) into whole numbers; false on anything else.
bool parseInts(const std::string& value, int* out, int count) {
    // Split as getline on ',' would, without a stream a call (a level's first
    // frame reads a hundred pairs): no part after a final ',', none of an empty value.
    int n = 0;
    for (std::size_t start = 0; start < value.size();) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        std::string part = trim(value.substr(start, comma - start));
        start = comma + 1;
        if (n >= count || part.empty()) return false;
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(part.c_str(), &end, 10);
        if (*end != '\0' || errno != 0 || v < -1000000 || v > 1000000) return false;
        out[n++] = static_cast<int>(v);
    }
    return n == count;
}

}  // namespace

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, std::string* error) {
    auto atlas = std::unique_ptr<Atlas>(new Atlas());
    auto fail = [&](int line, const std::string& why) {
        if (error) *error = "atlas line " + std::to_string(line) + ": " + why;
        return nullptr;
    };

    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool wantPage = true;   // the next non-blank line names a page
    bool inRegion = false;  // key lines now belong to the last region
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            wantPage = true;
            inRegion = false;
            continue;
        }
        bool indented = raw[0] == ' ' || raw[0] == '\t';
        std::size_t colon = line.find(':');
        if (wantPage) {
            if (indented || colon != std::string::npos) return fail(lineNo, "expected a page picture name");
            AtlasPage page;
            page.name = line;
            atlas->pages_.push_back(page);
            wantPage = false;
            continue;
        }
        if (colon == std::string::npos) {
            if (indented) return fail(lineNo, "expected \"key: value\"");
            AtlasRegion region;
            region.name = line;
            region.page = static_cast<int>(atlas->pages_.size()) - 1;
            atlas->regions_.push_back(region);
            inRegion = true;
            continue;
        }
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        if (!inRegion) {
            if (indented) return fail(lineNo, "region values before any region name");
            AtlasPage& page = atlas->pages_.back();
            if (key == "size") {
                int wh[2];
                if (!parseInts(value, wh, 2) || wh[0] <= 0 || wh[1] <= 0) return fail(lineNo, "bad page size");
                page.width = wh[0];
                page.height = wh[1];
            } else if (key == "format") {
                page.format = value;
            } else if (key == "filter") {
                page.filter = value;
            } else if (key == "repeat") {
                page.repeat = value;
            }
            continue;
        }
        AtlasRegion& region = atlas->regions_.back();
        int v[2];
        if (key == "rotate") {
            // Newer files may give an angle; 90 is the only turn we store.
            if (value == "true" || value == "90") region.rotate = true;
            else if (value == "false" || value == "0") region.rotate = false;
            else return fail(lineNo, "bad rotate value");
        } else if (key == "xy") {
            if (!parseInts(value, v, 2) || v[0] < 0 || v[1] < 0) return fail(lineNo, "bad xy");
            region.x = v[0];
            region.y = v[1];
        } else if (key == "size") {
            if (!parseInts(value, v, 2) || v[0] < 0 || v[1] < 0) return fail(lineNo, "bad region size");
            region.width = v[0];
            region.height = v[1];
        } else if (key == "orig") {
            if (!parseInts(value, v, 2) || v[0] < 0 || v[1] < 0) return fail(lineNo, "bad orig");
            region.originalWidth = v[0];
            region.originalHeight = v[1];
        } else if (key == "offset") {
            if (!parseInts(value, v, 2)) return fail(lineNo, "bad offset");
            region.offsetX = v[0];
            region.offsetY = v[1];
        } else if (key == "bounds") {
            int b[4];
            if (!parseInts(value, b, 4) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0) return fail(lineNo, "bad bounds");
            region.x = b[0];
            region.y = b[1];
            region.width = b[2];
            region.height = b[3];
        } else if (key == "offsets") {
            int o[4];
            if (!parseInts(value, o, 4) || o[2] < 0 || o[3] < 0) return fail(lineNo, "bad offsets");
            region.offsetX = o[0];
            region.offsetY = o[1];
            region.originalWidth = o[2];
            region.originalHeight = o[3];
        } else if (key == "index") {
            if (!parseInts(value, v, 1)) return fail(lineNo, "bad index");
            region.index = v[0];
        }
    }
    if (atlas->pages_.empty()) return fail(lineNo, "no page");
    for (auto& r : atlas->regions_) {
        // Untrimmed regions may leave orig out.
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        const AtlasPage& page = atlas->pages_[static_cast<std::size_t>(r.page)];
        int w = r.rotate ? r.height : r.width, h = r.rotate ? r.width : r.height;
        if (page.width > 0 && (r.x + w > page.width || r.y + h > page.height)) {
            if (error) *error = "atlas region \"" + r.name + "\" lies outside its page";
            return nullptr;
        }
    }
    return atlas;
}

std::unique_ptr<Atlas> Atlas::load(const std::string& fileName, std::string* error) {
    auto text = Engine::current().files().readAsset(fileName);
    if (!text) {
        if (error) *error = "cannot be read";
        return nullptr;
    }
    return parse(*text, error);
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const auto& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace engine
