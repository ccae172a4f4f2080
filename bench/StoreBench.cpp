// The store's cost to the game thread in a frame of ten writes (a level's
// start or end): ten writes each flushed with two fsyncs, as the store did,
// against ten writes gathered into one write on a worker at the frame's end.
// "Wait" is what the next frame's start then waits for the disk: right away
// (headless, frames back to back) and after a window's 1/60 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A store in a temporary folder holding the twenty keys a played game has.
struct StoreOnDisk {
    StoreOnDisk() {
        std::string pattern = (fs::temp_directory_path() / "surgery-bench-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        store = std::make_unique<engine::KeyValueStore>((dir / "store.json").string());
        for (int i = 0; i < 20; ++i) store->setIntegerForKey("SpineDataIndexNumber_" + std::to_string(i), i);
        store->flush();
    }
    ~StoreOnDisk() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void tenWrites(int round) {
        for (int i = 0; i < 10; ++i) store->setIntegerForKey("key" + std::to_string(i), round + i);
    }
    fs::path dir;
    std::unique_ptr<engine::KeyValueStore> store;
};

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_StoreFrameOfTenWritesEachFlushed(benchmark::State& state) {
    StoreOnDisk s;
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < 10; ++i) {
            s.store->setIntegerForKey("key" + std::to_string(i), ++round);
            s.store->flush();
        }
        state.SetIterationTime(seconds(start));
    }
}
BENCHMARK(BM_StoreFrameOfTenWritesEachFlushed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Arg 0: the next frame starts at once; arg 1: 1/60 s later, as in the window.
void BM_StoreFrameOfTenWritesGathered(benchmark::State& state) {
    StoreOnDisk s;
    const bool windowGap = state.range(0) == 1;
    int round = 0;
    double worstFrame = 0, waitTotal = 0, worstWait = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        s.tenWrites(round += 10);
        s.store->beginFlush();  // the frame's end
        const double frame = seconds(start);
        state.SetIterationTime(frame);
        state.PauseTiming();
        if (windowGap) std::this_thread::sleep_for(std::chrono::microseconds(16667));
        const auto waitStart = Clock::now();
        s.store->finishFlush();  // the next frame's start
        const double wait = seconds(waitStart);
        state.ResumeTiming();
        worstFrame = std::max(worstFrame, frame);
        worstWait = std::max(worstWait, wait);
        waitTotal += wait;
    }
    state.counters["worst_frame_ms"] = worstFrame * 1000;
    state.counters["wait_ms"] = waitTotal * 1000 / static_cast<double>(state.iterations());
    state.counters["worst_wait_ms"] = worstWait * 1000;
}
BENCHMARK(BM_StoreFrameOfTenWritesGathered)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
