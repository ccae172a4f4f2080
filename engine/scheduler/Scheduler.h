// Per-frame updates and timed callbacks, by target and key.
//
// Time rules: a callback scheduled now is first stepped on the next frame
// (one scheduled during a frame's walk waits for the following frame), so a
// delay of 0 runs on the next frame. An interval shorter than a frame fires
// as many times as fit into the frame. Scheduling a key that is still pending
// on the same target keeps its pending time and only updates its interval; a
// timer making its last call is no longer pending. A target's pause outlasts
// unscheduling its callbacks.
// Paused targets are skipped; removals during the walk take effect at once
// (the removed callback is not called again) and are swept after it.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float)>;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;
    // Priority of the action manager's update: before every other update.
    static constexpr int kPrioritySystem = std::numeric_limits<int>::min();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // repeat: number of calls after the first (0 = once); kRepeatForever.
    void schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(SchedulerFunc callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Lower priorities run first; equal priorities in the order scheduled.
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Queues a function to run on the engine's thread at the end of the next update.
    // Safe from any thread.
    void runOnEngineThread(std::function<void()> fn);

    void update(float dt);
    std::uint64_t serial() const { return serial_; }

private:
    struct Timer;
    struct TargetTimers;
    struct UpdateEntry;

    TargetTimers* findTargetTimers(const void* target) const;
    Timer* findTimer(TargetTimers& t, const std::string& key) const;
    void sweep();

    std::vector<std::unique_ptr<TargetTimers>> timerTargets_;  // in the order first scheduled
    std::unordered_map<const void*, TargetTimers*> timerIndex_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority, stable
    std::unordered_map<const void*, UpdateEntry*> updateIndex_;
    std::unordered_map<const void*, bool> pausedTargets_;  // targets paused before anything was scheduled
    std::uint64_t serial_ = 0;
    bool walking_ = false;
    bool needsSweep_ = false;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine
