// Which pictures share pages: those the same scenes use. Groups that differ
// only by a few small pictures are joined, so a scene loads little it does not
// show and its neighbours still share a page.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace atlas {

struct Group {
    std::string name;                  // the scene's own, or "shared-N"
    std::set<std::string> scenes;      // who uses it
    std::vector<std::string> pictures;  // name order
};

// uses: picture -> the scenes that use it; bytes: what each picture's trim
// costs a scene that loads it without showing it. Two groups are joined while
// joining them loads at most joinBytes more, summed over the scenes.
std::vector<Group> groupPictures(const std::map<std::string, std::set<std::string>>& uses,
                                 const std::map<std::string, std::uint64_t>& bytes, std::uint64_t joinBytes);

}  // namespace atlas
