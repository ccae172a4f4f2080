// Bitmap fonts by file name, read and parsed once an engine: a scene builds
// many labels of one font. A font that is missing is looked for again the next
// time (it costs no read); a damaged one is kept with its problem.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

struct BitmapFont;
class FileLocator;

class FontCache {
public:
    struct Entry {
        std::shared_ptr<const BitmapFont> font;  // never null; not usable when damaged
        std::string problem;                     // why it is not usable
    };

    explicit FontCache(const FileLocator& files) : files_(files) {}

    // A missing file gives an unusable font and the problem "not found".
    Entry font(const std::string& name);

private:
    const FileLocator& files_;
    std::map<std::string, Entry> byPath_;  // the resolved path, so another assets folder reads again
};

}  // namespace engine
