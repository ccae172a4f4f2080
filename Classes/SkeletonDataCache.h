// Parsed skeleton data, loaded once per atlas file name per process and
// shared by every later skeleton of that atlas. Which atlas sits in which
// slot of mydata is kept in the key-value store; the launch clears that
// bookkeeping, since the slots themselves live in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class SkeletonData;
}

class SkeletonDataCache {
public:
    using Loader =
        std::function<std::shared_ptr<engine::SkeletonData>(const std::string& jsonFile, const std::string& atlasFile,
                                                            float scale)>;

    // The skeleton runtime's initialisation from files goes through here.
    static std::shared_ptr<engine::SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                                      float scale);
    // Installs the cache as the skeleton runtime's data provider.
    static void install();
    // Launch: clears the flags of every name the previous run listed and
    // restarts slots at 1 and list numbers at 1000.
    static void resetForLaunch();
    // What reads both files on a miss; null puts back the runtime's own reader.
    static void setLoader(Loader loader);
    // Empties the slots (a new process, in tests).
    static void clearSlots();
};
