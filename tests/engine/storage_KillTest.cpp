// The store killed mid-write: a child process writes keys frame after frame
// and reports each frame whose writes the store promises are on disk (a
// frame's writes are, once the next frame has begun); it is killed with
// SIGKILL at a random moment, and the file must then parse and hold every
// write reported. Each round goes on from the file the last one left.
// SURGERY_STORE_KILLS sets the number of kills (default 60; `make store-kills`: 1000).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "storage_TestSupport.h"

namespace {

using storage_test::readText;
using storage_test::TempDir;
namespace fs = std::filesystem;

constexpr int kSlots = 16;

// The child: three keys and one of kSlots slots each frame, then the frame
// before it reported. Never returns.
[[noreturn]] void writeUntilKilled(const TempDir& dir, int report) {
    engine::EngineOptions options;
    options.assetsDir = dir / "assets";
    options.writableDir = dir / "data";
    engine::Engine e(options);
    engine::KeyValueStore& kv = e.store();
    int n = kv.getIntegerForKey("count");
    for (;;) {
        ++n;
        kv.setIntegerForKey("count", n);
        kv.setIntegerForKey("slot" + std::to_string(n % kSlots), n);
        kv.setStringForKey("text", "write " + std::to_string(n));
        kv.setFloatForKey("quarter", static_cast<float>(n) / 4);
        e.step();  // frame n ends; frame n - 1's writes were on disk before it began
        const int durable = n - 1;
        if (::write(report, &durable, sizeof durable) != sizeof durable) std::_Exit(3);
    }
}

int killCount() {
    const char* env = std::getenv("SURGERY_STORE_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 60;
}

TEST(StoreKilled, EveryReportedWriteSurvivesSigkillAtRandomMoments) {
    TempDir dir;
    fs::create_directories(dir.path() / "assets");
    const std::string path = dir / "data/store.json";
    std::mt19937 random(20261227);
    // From before the engine exists to several frames of writes in.
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    const int kills = killCount();
    int reported = 0, leftTemporary = 0, reportedRounds = 0;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(dir, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        int last = -1;
        for (int v = 0; ::read(fds[0], &v, sizeof v) == sizeof v;) last = v;
        ::close(fds[0]);
        if (last > reported) reported = last, ++reportedRounds;
        if (fs::exists(path + ".tmp")) ++leftTemporary;

        if (!fs::exists(path)) {
            ASSERT_EQ(reported, 0) << "round " << round << ": the store file is gone";
            continue;
        }
        const std::string text = readText(path);
        ASSERT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded())
            << "round " << round << ": the file does not parse:\n" << text;
        engine::KeyValueStore kv(path);
        ASSERT_FALSE(fs::exists(path + ".damaged")) << "round " << round;
        const int count = kv.getIntegerForKey("count");
        ASSERT_GE(count, reported) << "round " << round << ": a reported write was lost";
        // One frame's writes land together or not at all.
        EXPECT_EQ(kv.getStringForKey("text"), "write " + std::to_string(count)) << "round " << round;
        EXPECT_EQ(kv.getFloatForKey("quarter"), static_cast<float>(count) / 4) << "round " << round;
        for (int s = 0; s < kSlots && count > 0; ++s) {
            const int lastToSlot = count - ((count - s) % kSlots + kSlots) % kSlots;
            if (lastToSlot <= 0) continue;
            ASSERT_EQ(kv.getIntegerForKey("slot" + std::to_string(s)), lastToSlot) << "round " << round;
        }
    }
    std::printf("[ store ] %d kills survived, %d of them after new writes were reported; %d frames of writes "
                "reported durable in all, none lost; %d kills left a temporary file (cut inside a write)\n",
                kills, reportedRounds, reported, leftTemporary);
    EXPECT_GT(reportedRounds, 0) << "no kill came late enough to test a reported write";
}

}  // namespace
