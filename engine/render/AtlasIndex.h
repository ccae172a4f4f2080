// The index of the atlas pages the build made ("atlas.tsv" beside them): for
// each picture, its page, where its coverage lies there, the coverage in the
// picture and the picture's size. A damaged line is skipped (the first one
// logged), and so is every line of a name listed twice; their pictures are
// drawn from their own files.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

class AtlasIndex {
public:
    static constexpr const char* kFolder = "atlas";
    static constexpr const char* kFile = "atlas.tsv";

    struct Entry {
        std::string page;          // file name in the index's folder
        int x = 0, y = 0;          // the coverage's top left on the page
        int left = 0, top = 0, right = 0, bottom = 0;  // the coverage in the picture
        int width = 0, height = 0;  // the picture
        bool opaque = false;
    };

    // tableName names the index in the log line.
    static AtlasIndex parse(const std::string& text, const std::string& tableName);

    const Entry* find(const std::string& name) const;
    bool empty() const { return entries_.empty(); }

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
