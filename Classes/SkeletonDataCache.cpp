#include "SkeletonDataCache.h"

#include <cstdint>
#include <limits>
#include <string>

#include "GameGlobals.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr const char* kFlagPrefix = "SpineDataFlag_";
constexpr const char* kSlotPrefix = "SpineDataIndexNumber_";
constexpr const char* kNextSlot = "SpineIndex";
constexpr const char* kNextListNumber = "SpineResetData";
constexpr int kFirstListNumber = 1000;
// More names than slots cannot have been listed by a sound run.
constexpr int kLongestResetWalk = kSkeletonSlots;

SkeletonDataCache::Loader& loader() {
    static SkeletonDataCache::Loader fn = &engine::loadSkeletonData;
    return fn;
}

engine::KeyValueStore& store() { return engine::Engine::current().store(); }

bool usableSlot(int slot) { return slot >= 1 && slot < kSkeletonSlots; }

}  // namespace

std::shared_ptr<engine::SkeletonData> SkeletonDataCache::load(const std::string& jsonFile,
                                                              const std::string& atlasFile, float scale) {
    engine::KeyValueStore& kv = store();
    if (kv.getBoolForKey(kFlagPrefix + atlasFile)) {
        int slot = kv.getIntegerForKey(kSlotPrefix + atlasFile);
        if (usableSlot(slot) && mydata[slot]) {
            engine::log("%s Created From Cache Animations ", atlasFile.c_str());
            return mydata[slot];
        }
        // Bookkeeping this process did not write (a reset that was skipped, a
        // damaged store): read the files again rather than trust it.
        engine::log("skeleton cache: slot %d of %s holds nothing; reading the files", slot, atlasFile.c_str());
    }

    std::shared_ptr<engine::SkeletonData> data = loader()(jsonFile, atlasFile, scale);
    if (!data) return nullptr;  // the reader has logged why; nothing is registered

    int slot = kv.getIntegerForKey(kNextSlot);
    if (!usableSlot(slot)) {
        engine::log("skeleton cache: no free slot (%d) for %s; not cached", slot, atlasFile.c_str());
        return data;
    }
    kv.setBoolForKey(kFlagPrefix + atlasFile, true);
    mydata[slot] = data;
    kv.setIntegerForKey(kSlotPrefix + atlasFile, slot);
    kv.setIntegerForKey(kNextSlot, slot + 1);
    int listNumber = kv.getIntegerForKey(kNextListNumber);
    kv.setStringForKey(std::to_string(listNumber), atlasFile);
    // A damaged store may hold the largest int: the next number must not overflow.
    kv.setIntegerForKey(kNextListNumber, listNumber < std::numeric_limits<int>::max() ? listNumber + 1 : kFirstListNumber);
    return data;
}

void SkeletonDataCache::resetForLaunch() {
    engine::KeyValueStore& kv = store();
    int last = kv.getIntegerForKey(kNextListNumber);
    // In 64 bits: a damaged store may hold any int, and near INT_MIN the count would overflow.
    const std::int64_t names = std::int64_t{last} - kFirstListNumber + 1;
    if (names > kLongestResetWalk) {
        engine::log("skeleton cache: list of %lld names is not trusted; flags left", static_cast<long long>(names));
    } else {
        // Up to and including the next list number, as the bookkeeping always has.
        for (int i = kFirstListNumber; i <= last; ++i)
            kv.setBoolForKey(kFlagPrefix + kv.getStringForKey(std::to_string(i)), false);
    }
    kv.setIntegerForKey(kNextSlot, 1);
    kv.setIntegerForKey(kNextListNumber, kFirstListNumber);
}

void SkeletonDataCache::setLoader(Loader fn) { loader() = fn ? std::move(fn) : Loader(&engine::loadSkeletonData); }

void SkeletonDataCache::clearSlots() {
    for (auto& slot : mydata) slot.reset();
}

void SkeletonDataCache::install() { engine::SkeletonAnimation::setDataProvider(&SkeletonDataCache::load); }
