// XML property lists (dict, array, string, integer, real, true, false; date and
// data kept as text). The root must be <plist><dict>; a missing file, a parse
// error or any element out of place gives an empty dictionary and one log line
// naming the file: the first time the engine loads it, not on every load.
#pragma once

#include <string>

#include "engine/core/Value.h"

namespace engine {

// By bare asset name through the current engine's file locator.
ValueMap loadPlistAsset(const std::string& name);
// From a full path.
ValueMap loadPlistFile(const std::string& path);
// From text; `what` names the source in the log line.
ValueMap parsePlist(const std::string& text, const std::string& what);

}  // namespace engine
