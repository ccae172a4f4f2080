// The skeleton-data cache: one load per atlas name per process, its slots
// kept in the store, and the launch's reset of that bookkeeping.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "GameGlobals.h"
#include "SkeletonDataCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/KeyValueStore.h"
#include "services_TestSupport.h"

using services_test::GameEngine;
using services_test::TempDir;

namespace {

// Reads through the runtime's reader, counting the reads of each atlas; an
// atlas named in `broken` fails to read.
struct CountingLoader {
    // Read with `operator[]` in the tests, so an atlas nobody asked for counts as 0. The map lives
    // as long as the fixture, not the engine, so counts add up across a relaunch.
    std::map<std::string, int> reads;
    std::set<std::string> broken;

    void install() {
        // The lambda keeps a pointer to this loader, so it must be taken out of the cache before
        // the loader is destroyed; the fixture's `TearDown` does that.
        SkeletonDataCache::setLoader([this](const std::string& json, const std::string& atlas, float scale) {
            // Counted before the `broken` check, so a failed read counts as well: one failure and
            // one success make 2.
            ++reads[atlas];
            if (broken.count(atlas)) return std::shared_ptr<engine::SkeletonData>();
            return engine::loadSkeletonData(json, atlas, scale);
        });
    }
};

class SkeletonCache : public ::testing::Test {
protected:
    // The slot table is a global that outlives a fixture, so data loaded by an earlier test in the
    // same process has to go first.
    void SetUp() override {
        SkeletonDataCache::clearSlots();
        loader.install();
    }
    void TearDown() override {
        // Must happen here: `loader` is destroyed right after, and the installed lambda would
        // point at freed memory.
        SkeletonDataCache::setLoader(nullptr);
        SkeletonDataCache::clearSlots();
    }
    // A new process over the same writable folder.
    void relaunch() {
        // The old engine has to be gone before the next is built. Assigning the new one directly
        // would construct it first, leaving two engines alive at once over the same folder.
        game.reset();
        SkeletonDataCache::clearSlots();
        game = std::make_unique<GameEngine>(dir.path());
        game->launch();
    }
    // Looked up on each call because `relaunch` replaces the engine; a reference kept from before
    // it would dangle.
    engine::KeyValueStore& kv() { return game->engine().store(); }

    // The order of these members matters. `game` is built from `dir.path()`, so `dir` comes first,
    // and destruction in reverse order ends the engine before its folder is removed.
    TempDir dir;
    std::unique_ptr<GameEngine> game = std::make_unique<GameEngine>(dir.path());
    CountingLoader loader;
};

TEST_F(SkeletonCache, SecondSkeletonOfAnAtlasSharesTheFirstLoad) {
    game->launch();
    auto first = SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(loader.reads["Baby.atlas"], 1);
    EXPECT_EQ(mydata[1], first);
    EXPECT_TRUE(kv().getBoolForKey("SpineDataFlag_Baby.atlas"));
    // Slots start at 1. The first atlas takes the number `SpineIndex` held after launch, 1, and
    // leaves it at 2 for the next atlas.
    EXPECT_EQ(kv().getIntegerForKey("SpineDataIndexNumber_Baby.atlas"), 1);
    EXPECT_EQ(kv().getIntegerForKey("SpineIndex"), 2);
    // The names form a numbered list in the store, starting at 1000: the name goes under the
    // current number, then `SpineResetData` moves on to 1001. The reset of a later launch walks
    // this list.
    EXPECT_EQ(kv().getStringForKey("1000"), "Baby.atlas");
    EXPECT_EQ(kv().getIntegerForKey("SpineResetData"), 1001);
    EXPECT_FALSE(game->logged("Baby.atlas Created From Cache Animations "));

    // Another skeleton file and scale change nothing: the atlas name alone is the key.
    auto second = SkeletonDataCache::load("Other.json", "Baby.atlas", 0.5f);
    EXPECT_EQ(second, first);
    EXPECT_EQ(loader.reads["Baby.atlas"], 1);
    EXPECT_TRUE(game->logged("Baby.atlas Created From Cache Animations "));
}

TEST_F(SkeletonCache, SkeletonNodesMadeFromFilesGoThroughTheCache) {
    game->launch();
    // Without the counting loader there are no reads to count, so sharing shows in the equal
    // pointers and the log line.
    SkeletonDataCache::setLoader(nullptr);
    auto* first = engine::SkeletonAnimation::createWithFile("Baby.json", "Baby.atlas", 1.0f);
    auto* second = engine::SkeletonAnimation::createWithFile("Baby.json", "Baby.atlas", 1.0f);
    ASSERT_TRUE(first->getSkeletonData());
    EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
    EXPECT_EQ(mydata[1], first->getSkeletonData());
    EXPECT_TRUE(game->logged("Baby.atlas Created From Cache Animations "));
    // One of the three names is enough: the node served from the cache must still find an
    // animation in the shared data.
    EXPECT_TRUE(second->findAnimation("Cry") || second->findAnimation("Normal") || second->findAnimation("Animation"));
}

TEST_F(SkeletonCache, AnUnreadableAtlasLogsTheReadersLineAndIsNotCached) {
    game->launch();
    // The log line comes from the cache's own reader. The counting loader fails silently, so it
    // has to be out of the way.
    SkeletonDataCache::setLoader(nullptr);
    game->clearEvents();
    EXPECT_FALSE(SkeletonDataCache::load("Baby.json", "Missing.atlas", 1.0f));
    EXPECT_TRUE(game->logged("Error reading atlas file. (Missing.atlas: cannot be read)"));
    EXPECT_FALSE(kv().getBoolForKey("SpineDataFlag_Missing.atlas"));
}

TEST_F(SkeletonCache, RegistrationWritesAreTracedInOrderAndFlushedAsOne) {
    game->launch();
    // Drops the writes made by the launch itself, so that the lists below hold only what this one
    // load stored.
    game->clearEvents();
    SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
    std::vector<std::string> keys;
    for (const auto& e : game->events("store.set")) keys.push_back(e["key"]);
    std::vector<std::string> expected = {"SpineDataFlag_Baby.atlas", "SpineDataIndexNumber_Baby.atlas", "SpineIndex",
                                         "1000", "SpineResetData"};
    EXPECT_EQ(keys, expected);
    // The load itself flushes nothing. The flush comes with the frames stepped afterwards, one for
    // all five writes.
    EXPECT_EQ(game->count("store.flush"), 0u);
    game->step(2);
    EXPECT_EQ(game->count("store.flush"), 1u);
}

TEST_F(SkeletonCache, DataOutlivesTheSkeletonsThatBorrowedIt) {
    game->launch();
    // A weak pointer watches without owning. A shared one would keep the data alive by itself and
    // the test would pass whatever the cache did.
    std::weak_ptr<engine::SkeletonData> watch;
    {
        auto borrowed = SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
        watch = borrowed;
    }
    // `borrowed` is gone by now, so only the cache can still be holding the data.
    EXPECT_FALSE(watch.expired());
    auto again = SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
    EXPECT_EQ(again, watch.lock());
    EXPECT_EQ(loader.reads["Baby.atlas"], 1);
}

TEST_F(SkeletonCache, RelaunchClearsEveryListedNameAndStartsSlotsAnew) {
    game->launch();
    SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
    SkeletonDataCache::load("Phase_1.json", "Phase_1.atlas", 1.0f);
    EXPECT_EQ(kv().getIntegerForKey("SpineDataIndexNumber_Phase_1.atlas"), 2);

    relaunch();
    std::vector<std::string> cleared;
    for (const auto& e : game->events("store.set"))
        if (e["value"] == false) cleared.push_back(e["key"]);
    // 1000 and 1001 hold the two names; 1002 (the next number) reads empty.
    std::vector<std::string> expected = {"SpineDataFlag_Baby.atlas", "SpineDataFlag_Phase_1.atlas", "SpineDataFlag_"};
    // Only the first three are compared, which pins the order of the walk and leaves any later
    // writes of false during the launch out of it.
    EXPECT_EQ(std::vector<std::string>(cleared.begin(), cleared.begin() + 3), expected);
    EXPECT_EQ(kv().getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(kv().getIntegerForKey("SpineResetData"), 1000);

    // Loaded again, in the new order of first use.
    SkeletonDataCache::load("Phase_1.json", "Phase_1.atlas", 1.0f);
    SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
    // The loader was not replaced by the relaunch, so 2 means one read in each launch.
    EXPECT_EQ(loader.reads["Phase_1.atlas"], 2);
    EXPECT_EQ(loader.reads["Baby.atlas"], 2);
    // The slots have swapped: Phase_1 had 2 and Baby 1 before the relaunch. Slots follow the order
    // of first use and are not tied to a name.
    EXPECT_EQ(kv().getIntegerForKey("SpineDataIndexNumber_Phase_1.atlas"), 1);
    EXPECT_EQ(kv().getIntegerForKey("SpineDataIndexNumber_Baby.atlas"), 2);
    EXPECT_EQ(kv().getStringForKey("1000"), "Phase_1.atlas");
}

TEST_F(SkeletonCache, FirstLaunchEverClearsNothingAndStoresTheStartValues) {
    game->launch();
    // `rfind` with position 0 can match only at the start of the key, so it gives 0 for a flag key
    // and npos for others.
    for (const auto& e : game->events("store.set"))
        EXPECT_NE(e["key"].get<std::string>().rfind("SpineDataFlag_", 0), 0u) << e["key"];
    EXPECT_EQ(kv().getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(kv().getIntegerForKey("SpineResetData"), 1000);
}

TEST_F(SkeletonCache, FailedReadRegistersNothing) {
    game->launch();
    loader.broken = {"Baby.atlas"};
    game->clearEvents();
    EXPECT_FALSE(SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f));
    // Not even a counter may move, or the retry below would not land in slot 1.
    EXPECT_EQ(game->count("store.set"), 0u);
    loader.broken.clear();
    EXPECT_TRUE(SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f));
    EXPECT_EQ(loader.reads["Baby.atlas"], 2);
    EXPECT_EQ(kv().getIntegerForKey("SpineDataIndexNumber_Baby.atlas"), 1);
}

struct UntrustedSlot {
    // Becomes the case's name once spaces are replaced, so it must be unique and otherwise hold
    // only letters, digits and underscores.
    const char* what;
    int slot;
};

// Takes the parameter interface alone, because `TestWithParam` would bring in a second `Test` base
// beside the fixture's.
class SkeletonCacheSlots : public SkeletonCache, public ::testing::WithParamInterface<UntrustedSlot> {};

// A flag left true with a slot this process never filled: read the files
// again instead of handing out a slot outside the table or an empty one.
TEST_P(SkeletonCacheSlots, BookkeepingThatPointsNowhereIsReadAgain) {
    game->launch();
    // Planted after the launch, so that its reset cannot clear or renumber them.
    kv().setBoolForKey("SpineDataFlag_Baby.atlas", true);
    kv().setIntegerForKey("SpineDataIndexNumber_Baby.atlas", GetParam().slot);
    auto data = SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
    ASSERT_TRUE(data);
    EXPECT_EQ(loader.reads["Baby.atlas"], 1);
    EXPECT_FALSE(game->logged("Baby.atlas Created From Cache Animations "));
    // The planted number must have been replaced by the slot that was really filled, or this
    // lookup would not find the data.
    EXPECT_EQ(mydata[kv().getIntegerForKey("SpineDataIndexNumber_Baby.atlas")], data);
}

// The first four lie outside the usable slots on either side. 7 is a valid number, but nothing has
// been loaded into it since the slots were cleared.
INSTANTIATE_TEST_SUITE_P(Slots, SkeletonCacheSlots,
                         ::testing::Values(UntrustedSlot{"zero", 0}, UntrustedSlot{"negative", -5},
                                           UntrustedSlot{"past the table", 200}, UntrustedSlot{"far past", 1 << 30},
                                           UntrustedSlot{"empty slot", 7}),
                         [](const ::testing::TestParamInfo<UntrustedSlot>& p) {
                             std::string n = p.param.what;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(SkeletonCache, NoFreeSlotLeavesTheDataUncached) {
    game->launch();
    // `SpineIndex` names the next slot to fill, and the table ends just below `kSkeletonSlots`, so
    // this value means it is full.
    kv().setIntegerForKey("SpineIndex", kSkeletonSlots);
    game->clearEvents();
    auto data = SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f);
    EXPECT_TRUE(data);
    // With no flag and no name stored, the caller still gets its data, but nothing claims that a
    // slot holds it.
    EXPECT_EQ(game->count("store.set"), 0u);
    EXPECT_FALSE(kv().getBoolForKey("SpineDataFlag_Baby.atlas"));
}

TEST_F(SkeletonCache, AnOverlongResetWalkIsNotTrusted) {
    // Near INT_MIN the length of the walk overflowed an int; near INT_MAX it is no walk at all.
    for (int last : {1000 + 5000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::min() + 998}) {
        SCOPED_TRACE(last);
        // Replaces the 1000 left by the previous round, so each value meets the reset on its own.
        // The game is not launched here; the reset is called directly.
        kv().setIntegerForKey("SpineResetData", last);
        game->clearEvents();
        SkeletonDataCache::resetForLaunch();
        for (const auto& e : game->events("store.set"))
            EXPECT_NE(e["key"].get<std::string>().rfind("SpineDataFlag_", 0), 0u) << e["key"];
        EXPECT_EQ(kv().getIntegerForKey("SpineIndex"), 1);
        EXPECT_EQ(kv().getIntegerForKey("SpineResetData"), 1000);
    }
}

TEST_F(SkeletonCache, TheLastListNumberDoesNotOverflowIntoTheNext) {
    game->launch();
    kv().setIntegerForKey("SpineResetData", std::numeric_limits<int>::max());
    ASSERT_TRUE(SkeletonDataCache::load("Baby.json", "Baby.atlas", 1.0f));
    // The name is still stored under the largest int. The number after it would overflow, so the
    // list starts over at 1000.
    EXPECT_EQ(kv().getStringForKey(std::to_string(std::numeric_limits<int>::max())), "Baby.atlas");
    EXPECT_EQ(kv().getIntegerForKey("SpineResetData"), 1000);
}

}  // namespace
