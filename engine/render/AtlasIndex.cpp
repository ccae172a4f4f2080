/*
 * Reads the tab-separated atlas index into a map from picture name to its place on a page. parse()
 * stores only lines that pass all its checks, then removes names listed twice. find() returns null
 * for the rest.
 */
#include "engine/render/AtlasIndex.h"

#include <charconv>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The whole field must be a number: "12px", an empty field and a value too large for int all fail.
bool whole(const std::string& s, int& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}

}  // namespace

AtlasIndex AtlasIndex::parse(const std::string& text, const std::string& tableName) {
    AtlasIndex index;
    std::istringstream in(text);
    std::string line;
    bool reported = false;
    std::set<std::string> seen, twice;  // a name placed twice: neither place can be trusted
    // A last line with no end was cut short: not trusted.
    const bool cutShort = !text.empty() && text.back() != '\n';
    // Counts blank and comment lines too, so the logged number matches the file.
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        Entry e;
        int opaque = -1;
        // eof() is set only when a line ran out without its newline, so a cut file loses just its
        // last line. The field count is tested before the later fields are read.
        bool ok = !(cutShort && in.eof()) && f.size() == 11 && !f[0].empty() && !f[1].empty() &&
                  f[1].find('/') == std::string::npos && whole(f[2], e.x) && whole(f[3], e.y) &&
                  whole(f[4], e.left) && whole(f[5], e.top) && whole(f[6], e.right) && whole(f[7], e.bottom) &&
                  whole(f[8], e.width) && whole(f[9], e.height) && whole(f[10], opaque);
        // The ring round the coverage lies on the page; the coverage lies in the picture.
        ok = ok && (opaque == 0 || opaque == 1) && e.x >= 1 && e.y >= 1 && 0 <= e.left && e.left < e.right &&
             e.right <= e.width && 0 <= e.top && e.top < e.bottom && e.bottom <= e.height;
        // Names of damaged lines are remembered too, so a sound line repeating one is also
        // dropped.
        if (!f[0].empty() && !seen.insert(f[0]).second) {
            twice.insert(f[0]);
            ok = false;
        }
        if (!ok) {
            if (!reported)
                logTagged("textures", "%s line %d is damaged; its picture is drawn from its own file",
                          tableName.c_str(), lineNo);
            reported = true;
            continue;
        }
        e.page = f[1];
        e.opaque = opaque == 1;
        index.entries_[f[0]] = std::move(e);
    }
    // The first place was stored before its repeat was seen, so it is removed here.
    for (const std::string& name : twice) index.entries_.erase(name);
    return index;
}

// The pointer leads into the index and must not outlive it.
const AtlasIndex::Entry* AtlasIndex::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
