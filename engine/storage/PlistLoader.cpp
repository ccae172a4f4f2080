// Temporary minimal version (replaced by the storage work).
#include "engine/storage/PlistLoader.h"

namespace engine {
ValueMap loadPlistAsset(const std::string&) { return {}; }
ValueMap loadPlistFile(const std::string&) { return {}; }
ValueMap parsePlist(const std::string&, const std::string&) { return {}; }
}  // namespace engine
