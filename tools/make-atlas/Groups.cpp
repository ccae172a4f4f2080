/*
 * Turns the map from pictures to scenes into the groups that will share pages. Pictures with
 * exactly the same scene set start as one part; the parts are then joined greedily, one pair a
 * round, while the cheapest join costs no more than joinBytes. The parts stay sorted by scene set
 * between rounds, which settles ties and the numbering of the shared names, so equal input gives
 * equal groups.
 */
#include "Groups.h"

#include <algorithm>
#include <limits>

namespace atlas {

namespace {

std::uint64_t bytesOf(const std::map<std::string, std::uint64_t>& bytes, const std::string& name) {
    auto it = bytes.find(name);
    return it == bytes.end() ? 0 : it->second;
}

std::size_t missing(const std::set<std::string>& from, const std::set<std::string>& in) {
    std::size_t n = 0;
    for (const std::string& s : from) n += in.count(s) == 0;
    return n;
}

}  // namespace

std::vector<Group> groupPictures(const std::map<std::string, std::set<std::string>>& uses,
                                 const std::map<std::string, std::uint64_t>& bytes, std::uint64_t joinBytes) {
    std::map<std::set<std::string>, std::vector<std::string>> bySet;
    for (const auto& [picture, scenes] : uses)
        if (!scenes.empty()) bySet[scenes].push_back(picture);
    struct Part {
        std::set<std::string> scenes;
        std::vector<std::string> pictures;
        std::uint64_t bytes = 0;
    };
    std::vector<Part> parts;
    for (auto& [scenes, pictures] : bySet) {
        Part p{scenes, pictures, 0};
        for (const std::string& name : pictures) p.bytes += bytesOf(bytes, name);
        parts.push_back(std::move(p));
    }
    // The cheapest join first; ties go to the first pair in the sets' order.
    for (;;) {
        std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
        std::size_t bi = 0, bj = 0;
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                // Each part's bytes are charged once for every scene that would newly load them.
                // With 100 bytes used by {s1} and 40 bytes used by {s1, s2}, only s2 gains a load,
                // so the cost is 100 * 1 + 40 * 0 = 100.
                std::uint64_t cost = parts[i].bytes * missing(parts[j].scenes, parts[i].scenes) +
                                     parts[j].bytes * missing(parts[i].scenes, parts[j].scenes);
                if (cost < best) best = cost, bi = i, bj = j;
            }
        if (parts.size() < 2 || best > joinBytes) break;
        Part& a = parts[bi];
        Part& b = parts[bj];
        a.scenes.insert(b.scenes.begin(), b.scenes.end());
        a.pictures.insert(a.pictures.end(), b.pictures.begin(), b.pictures.end());
        std::sort(a.pictures.begin(), a.pictures.end());
        a.bytes += b.bytes;
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bj));
        // The union may belong elsewhere in the order. It may also equal another part's set; that
        // pair then costs 0 and is joined in a later round, so no two finished groups have the
        // same scenes.
        std::sort(parts.begin(), parts.end(), [](const Part& x, const Part& y) { return x.scenes < y.scenes; });
    }
    std::vector<Group> out;
    int shared = 0;
    for (Part& p : parts) {
        Group g;
        g.name = p.scenes.size() == 1 ? *p.scenes.begin() : "shared-" + std::to_string(++shared);
        g.scenes = std::move(p.scenes);
        g.pictures = std::move(p.pictures);
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace atlas
