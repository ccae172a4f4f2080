// make-atlas: packs the pictures each scene uses into pages. What a scene uses
// comes from the table of pictures asked for in the play scripts (scene<TAB>picture)
// and from each level's own size table (placeholders/<Scene>.tsv); a picture
// found in neither is drawn from its own file. Writes OUT/atlas.tsv (the index)
// and OUT/<group>-<n>.png; runs again only when a picture or a table changes
// (the key of them all is kept in OUT/.atlas-key). Pages are at most 1024 a
// side: a page is decoded whole before it is uploaded, and a larger one would
// raise the window's peak memory by twice its size for that moment.
//
//   make-atlas --pictures DIR --uses TSV [--tables DIR] --out DIR [--stamp FILE] [--page SIDE]
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Groups.h"
#include "Packer.h"
#include "tools/ToolFiles.h"

namespace fs = std::filesystem;
using tools::fnv;
using tools::readFile;
using tools::writeAtomically;

namespace {

// The index's form: a reader of another form makes the pages again.
constexpr const char* kFormat = "atlas 1";
// A picture loaded and not shown in one scene, at most, for two groups to share pages.
constexpr std::uint64_t kJoinBytes = 256 * 1024;
// Larger pictures (backdrops, close-ups) stay in their own files: each is a
// draw of its own anyway, and the engine lets one go as soon as nothing shows
// it, which a page would keep for its other pictures. The engine's large
// picture is as large (TextureCache::kLargePixels).
constexpr std::uint64_t kLargestPacked = 512 * 512;

std::vector<std::vector<std::string>> rows(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        out.push_back(std::move(fields));
    }
    return out;
}

struct Options {
    std::string pictures, uses, tables, out, stamp;
    int page = 1024;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--pictures") o.pictures = value;
        else if (flag == "--uses") o.uses = value;
        else if (flag == "--tables") o.tables = value;
        else if (flag == "--out") o.out = value;
        else if (flag == "--stamp") o.stamp = value;
        else if (flag == "--page") o.page = std::atoi(value.c_str());
        else return false;
    }
    return argc % 2 == 1 && !o.pictures.empty() && !o.uses.empty() && !o.out.empty() && o.page >= 64;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: make-atlas --pictures DIR --uses TSV [--tables DIR] --out DIR [--stamp FILE] [--page SIDE]\n");
        return 2;
    }
    std::map<std::string, std::set<std::string>> uses;
    const std::string usesText = readFile(o.uses);
    if (usesText.empty()) {
        std::fprintf(stderr, "make-atlas: cannot read %s\n", o.uses.c_str());
        return 1;
    }
    // The tool itself is part of the key: a new packer makes new pages.
    std::string key = std::string(kFormat) + "\n" + std::to_string(fnv(readFile("/proc/self/exe"))) + "\n" +
                      std::to_string(o.page) + "\n" + usesText;
    for (const auto& r : rows(usesText))
        if (r.size() == 2) uses[r[1]].insert(r[0]);
    std::error_code ec;
    if (!o.tables.empty()) {
        std::vector<fs::path> tables;
        for (fs::directory_iterator it(o.tables, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".tsv") tables.push_back(it->path());
        std::sort(tables.begin(), tables.end());
        for (const fs::path& table : tables) {
            std::string text = readFile(table.string());
            key += table.filename().string() + "\n" + text;
            for (const auto& r : rows(text))
                if (r.size() == 3) uses[r[0]].insert(table.stem().string());
        }
    }

    // Only the pictures the build drew; what the assets folder has is read from there.
    std::vector<atlas::Picture> pictures;
    for (auto it = uses.begin(); it != uses.end();) {
        const fs::path file = fs::path(o.pictures) / it->first;
        std::string bytes = fs::is_regular_file(file, ec) ? readFile(file.string()) : std::string();
        int w = 0, h = 0, n = 0;
        unsigned char* px = bytes.empty() ? nullptr
                                          : stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                                  static_cast<int>(bytes.size()), &w, &h, &n, 4);
        if (!px) {
            it = uses.erase(it);
            continue;
        }
        key += it->first + "\n" + std::to_string(fnv(bytes)) + "\n";
        atlas::Picture p{it->first, w, h, std::vector<std::uint8_t>(px, px + static_cast<std::size_t>(w) * h * 4)};
        stbi_image_free(px);
        pictures.push_back(std::move(p));
        ++it;
    }

    const fs::path out(o.out);
    const fs::path keyFile = out / ".atlas-key";
    const std::string keyText = std::to_string(fnv(key)) + "\n";
    auto touchStamp = [&] { return o.stamp.empty() || writeAtomically(o.stamp, keyText); };
    if (readFile(keyFile.string()) == keyText && fs::is_regular_file(out / "atlas.tsv", ec)) {
        std::printf("make-atlas: pages up to date\n");
        return touchStamp() ? 0 : 1;
    }

    std::map<std::string, std::uint64_t> bytes;
    std::map<std::string, const atlas::Picture*> byName;
    std::size_t large = 0;
    for (const atlas::Picture& p : pictures) {
        if (static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height) >= kLargestPacked) {
            uses.erase(p.name);
            ++large;
            continue;
        }
        atlas::Trim t = atlas::measureTrim(p);
        bytes[p.name] = static_cast<std::uint64_t>(t.width()) * static_cast<std::uint64_t>(t.height()) * 4;
        byName[p.name] = &p;
    }
    std::vector<atlas::Group> groups = atlas::groupPictures(uses, bytes, kJoinBytes);

    fs::create_directories(out, ec);
    // The index only ever lies beside the pages it was written with: a run
    // stopped part way leaves none, and the game draws every picture from its file.
    fs::remove(out / "atlas.tsv", ec);
    fs::remove(keyFile, ec);
    std::set<std::string> written;
    std::ostringstream index;
    index << atlas::kIndexHeader;
    std::size_t pageCount = 0, packedCount = 0;
    std::uint64_t pageBytes = 0;
    for (const atlas::Group& g : groups) {
        std::vector<atlas::Picture> members;
        for (const std::string& name : g.pictures) members.push_back(*byName.at(name));
        atlas::Packed packed = atlas::pack(members, o.page);
        std::vector<std::string> pageNames;
        for (std::size_t i = 0; i < packed.pages.size(); ++i) {
            const atlas::Page& page = packed.pages[i];
            std::string name = g.name + "-" + std::to_string(i + 1) + ".png";
            std::string png = tools::encodePng(page.rgba, page.width, page.height);
            if (png.empty() || !writeAtomically(out / name, png)) {
                std::fprintf(stderr, "make-atlas: cannot write %s\n", (out / name).c_str());
                return 1;
            }
            written.insert(name);
            pageNames.push_back(name);
            pageBytes += static_cast<std::uint64_t>(page.width) * page.height * 4;
        }
        for (const atlas::Placed& p : packed.placed)
            index << atlas::indexLine(p, pageNames[static_cast<std::size_t>(p.page)]);
        pageCount += packed.pages.size();
        packedCount += packed.placed.size();
    }
    // Pages of an earlier run that this one did not write would only mislead.
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".png" && !written.count(it->path().filename().string()))
            fs::remove(it->path(), ec);
    if (!writeAtomically(out / "atlas.tsv", index.str()) || !writeAtomically(keyFile, keyText) || !touchStamp()) {
        std::fprintf(stderr, "make-atlas: cannot write the index in %s\n", out.c_str());
        return 1;
    }
    std::printf("make-atlas: %zu pictures on %zu pages in %zu groups (%.1f MB of pages); %zu large ones in their own files\n",
                packedCount, pageCount, groups.size(), static_cast<double>(pageBytes) / (1 << 20), large);
    return 0;
}
