/*
 * Resolves a font name to a path, then reads and parses that file once and hands out copies of the
 * cached entry that share one font.
 */
#include "engine/nodes/FontCache.h"

#include "engine/nodes/Label.h"
#include "engine/storage/FileLocator.h"

namespace engine {

FontCache::Entry FontCache::font(const std::string& name) {
    const std::string path = files_.fullPathForFilename(name);
    if (path.empty()) return Entry{std::make_shared<const BitmapFont>(), "not found"};
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    Entry entry;
    std::optional<std::string> data = FileLocator::readFile(path);
    if (!data) {
        // Unreadable now, perhaps not later: not kept.
        return Entry{std::make_shared<const BitmapFont>(), "not found"};
    }
    // A font that parse() finds unusable is cached too, so its problem returns without another
    // read.
    entry.font = std::make_shared<const BitmapFont>(BitmapFont::parse(*data, &entry.problem));
    return byPath_.emplace(path, std::move(entry)).first->second;
}

}  // namespace engine
