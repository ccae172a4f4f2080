// placeholders.tsv: name<TAB>width<TAB>height; '#' comments and blank lines skipped;
// a malformed line, or a side beyond kMaxSide, gets one log line when the table
// is read, and is skipped; a table whose last line has no end was cut short and
// says so once (its last line is not trusted). A
// missing table is no error (a complete art pack needs none). Tables in the
// placeholders/ folder are read after it, in name order; the first size listed
// for a picture stands.
#include "engine/storage/PictureCatalog.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "pictures";

// A side in pixels: positive and finite (the upper bound is checked apart, so its line can say so).
std::optional<double> parseSide(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(s.data() + b, s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

PictureCatalog::PictureCatalog(const FileLocator& files) : files_(files) {}

void PictureCatalog::clearCache() {
    std::lock_guard lock(mutex_);
    sizes_.clear();
    placeholders_.clear();
    placeholdersLoaded_ = false;
}

void PictureCatalog::refreshLocked() {
    if (cachedFor_ == files_.assetsDir()) return;
    cachedFor_ = files_.assetsDir();
    sizes_.clear();
    placeholders_.clear();
    placeholdersLoaded_ = false;
}

void PictureCatalog::loadPlaceholdersLocked() {
    if (placeholdersLoaded_) return;
    placeholdersLoaded_ = true;
    if (std::optional<std::string> text = files_.readAsset(kPlaceholderFile)) readPlaceholderTable(*text, kPlaceholderFile);
    // Each level may keep its own table in placeholders/, read in name order after the main one.
    std::error_code ec;
    const fs::path folder = fs::path(files_.assetsDir()) / "placeholders";
    std::vector<fs::path> tables;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tsv") tables.push_back(it->path());
    std::sort(tables.begin(), tables.end());
    for (const fs::path& table : tables) {
        if (std::optional<std::string> text = FileLocator::readFile(table.string()))
            readPlaceholderTable(*text, "placeholders/" + table.filename().string());
    }
}

void PictureCatalog::readPlaceholderTable(const std::string& text, const std::string& tableName) {
    std::istringstream in(text);
    std::string line;
    const bool cutShort = !text.empty() && text.back() != '\n';
    int lineNo = 1;
    for (; std::getline(in, line); ++lineNo) {
        if (cutShort && in.eof()) break;  // the last line, with no end: said below
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        std::optional<double> w, h;
        if (fields.size() == 3 && !fields[0].empty()) {
            w = parseSide(fields[1]);
            h = parseSide(fields[2]);
        }
        if (!w || !h) {
            logTagged(kTag, "%s line %d is not name<TAB>width<TAB>height; skipped", tableName.c_str(), lineNo);
            continue;
        }
        // One mistyped digit must not ask for gigabytes of placeholder.
        if (*w > kMaxSide || *h > kMaxSide) {
            logTagged(kTag, "%s line %d: %s of %g x %g is larger than %d a side; skipped", tableName.c_str(), lineNo,
                      fields[0].c_str(), *w, *h, kMaxSide);
            continue;
        }
        const Size size(static_cast<float>(*w), static_cast<float>(*h));
        // The first table to list a picture sets its size; pictures are shared between screens.
        auto [it, added] = placeholders_.emplace(fields[0], size);
        if (!added && !(it->second == size))
            logTagged(kTag, "%s line %d lists %s again with another size; the first size stands", tableName.c_str(),
                      lineNo, fields[0].c_str());
    }
    if (cutShort)
        logTagged(kTag, "%s is cut short: line %d has no end; skipped, and the sizes after it are missing",
                  tableName.c_str(), lineNo);
}

std::optional<Size> PictureCatalog::placeholderSize(const std::string& name) {
    std::lock_guard lock(mutex_);
    refreshLocked();
    loadPlaceholdersLocked();
    auto it = placeholders_.find(name);
    if (it == placeholders_.end()) return std::nullopt;
    return it->second;
}

Size PictureCatalog::sizeOf(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        refreshLocked();
        if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
    }
    return sizeOf(name, files_.fullPathForFilename(name));
}

Size PictureCatalog::sizeOf(const std::string& name, const std::string& path) {
    std::lock_guard lock(mutex_);
    refreshLocked();
    if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;

    std::string trouble = "missing";
    if (!path.empty()) {
        int w = 0, h = 0;
        const bool read = Image::probeFile(path, w, h) && w > 0 && h > 0;
        if (read && w <= kMaxSide && h <= kMaxSide) {
            Size s(static_cast<float>(w), static_cast<float>(h));
            sizes_[name] = s;
            return s;
        }
        // A damaged header can claim any size, and the picture is made in memory at that size.
        if (read)
            trouble = "damaged (its header says " + std::to_string(w) + " x " + std::to_string(h) + ", beyond " +
                      std::to_string(kMaxSide) + ")";
        else
            trouble = std::string("unreadable (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    }
    loadPlaceholdersLocked();
    Size s(kDefaultSide, kDefaultSide);
    if (auto it = placeholders_.find(name); it != placeholders_.end()) {
        s = it->second;
        logTagged(kTag, "picture %s is %s; using its placeholder size %g x %g", name.c_str(), trouble.c_str(),
                  static_cast<double>(s.width), static_cast<double>(s.height));
    } else {
        logTagged(kTag, "picture %s is %s and has no placeholder size; using %g x %g", name.c_str(), trouble.c_str(),
                  static_cast<double>(kDefaultSide), static_cast<double>(kDefaultSide));
    }
    sizes_[name] = s;
    return s;
}

bool PictureCatalog::hasFile(const std::string& name) const { return files_.isAssetPresent(name); }

std::optional<Image> PictureCatalog::loadImage(const std::string& name) const {
    std::string path = files_.fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return Image::load(path);
}

}  // namespace engine
