/*
 * Steps the per-frame updates and then the timed callbacks on every update(dt). The walk goes by
 * index with walking_ set, so callbacks may add and remove entries: a removal during it only sets
 * a flag, and sweep erases the entry afterwards. Entries carry the serial of their creation, which
 * keeps new ones out of the current walk. Functions queued through runOnEngineThread run last,
 * once the lists are swept. Only that queue is locked, so the other methods belong on the thread
 * that calls update.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// Frames are 1/60 s; sums of them drift below exact decimal times.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// One keyed callback. elapsed counts towards delay first and then towards interval. repeat leaves
// out the first call, so a repeat of 2 ends with timesExecuted at 3.
struct Scheduler::Timer {
    std::string key;
    SchedulerFunc callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned timesExecuted = 0;
    bool useDelay = false;
    bool removed = false;
    std::uint64_t createdSerial = 0;
};

// The timers of one target under a shared pause flag. The owner holds it by unique_ptr, so
// pointers in timerIndex_ and in the walk stay valid when the vector grows.
struct Scheduler::TargetTimers {
    const void* target = nullptr;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool removed = false;
    std::uint64_t createdSerial = 0;
    SchedulerFunc callback;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetTimers* Scheduler::findTargetTimers(const void* target) const {
    auto it = timerIndex_.find(target);
    return it == timerIndex_.end() ? nullptr : it->second;
}

// Skips timers that are flagged but not yet swept, so a key removed during the walk can be
// scheduled afresh at once.
Scheduler::Timer* Scheduler::findTimer(TargetTimers& t, const std::string& key) const {
    for (auto& timer : t.timers)
        if (!timer->removed && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    assert(target && "a callback needs a target");
    TargetTimers* t = findTargetTimers(target);
    if (!t) {
        auto owned = std::make_unique<TargetTimers>();
        t = owned.get();
        t->target = target;
        t->paused = paused;
        // A recorded pause overrides the argument, which itself counts only when the target's
        // group is first made.
        auto p = pausedTargets_.find(target);
        if (p != pausedTargets_.end()) t->paused = p->second;
        timerTargets_.push_back(std::move(owned));
        timerIndex_[target] = t;
    }
    if (Timer* existing = findTimer(*t, key)) {
        // The new callback, repeat and delay are dropped; the pending timer goes on with its own.
        existing->interval = interval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->useDelay = delay > 0;
    timer->repeat = repeat;
    timer->createdSerial = serial_;  // stepped from the next update on
    t->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetTimers* t = findTargetTimers(target);
    if (!t) return;
    if (Timer* timer = findTimer(*t, key)) {
        // Only flagged, because the callback now running may belong to this very timer; outside a
        // walk the sweep follows at once.
        timer->removed = true;
        needsSweep_ = true;
        if (!walking_) sweep();
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (TargetTimers* t = findTargetTimers(target)) {
        for (auto& timer : t->timers) timer->removed = true;
        needsSweep_ = true;
    }
    unscheduleUpdate(target);
    // The pause stays: unscheduling is not resuming.
    if (!walking_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    TargetTimers* t = findTargetTimers(target);
    return t && findTimer(*t, key);
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback) {
    auto it = updateIndex_.find(target);
    if (it != updateIndex_.end() && !it->second->removed) {
        // Already scheduled: keep it, as a second schedule of a key does.
        return;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    auto p = pausedTargets_.find(target);
    if (p != pausedTargets_.end()) entry->paused = p->second;
    entry->createdSerial = serial_;
    entry->callback = std::move(callback);
    UpdateEntry* raw = entry.get();
    // upper_bound gives the place after the last equal priority, which keeps equals in the order
    // scheduled: a 5 put into 0, 5, 9 lands before the 9.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int pr, const std::unique_ptr<UpdateEntry>& e) { return pr < e->priority; });
    if (walking_) {
        // Inserting would disturb the walk; append and re-sort at the sweep.
        updates_.push_back(std::move(entry));
        needsSweep_ = true;
    } else {
        updates_.insert(pos, std::move(entry));
    }
    updateIndex_[target] = raw;
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = updateIndex_.find(target);
    if (it == updateIndex_.end()) return;
    it->second->removed = true;
    // The index forgets the entry at once, though the entry itself may wait for the sweep, so the
    // target can schedule a new update in between.
    updateIndex_.erase(it);
    needsSweep_ = true;
    if (!walking_) sweep();
}

void Scheduler::pauseTarget(void* target) {
    if (TargetTimers* t = findTargetTimers(target)) t->paused = true;
    auto it = updateIndex_.find(target);
    if (it != updateIndex_.end()) it->second->paused = true;
    // Recorded even when nothing is scheduled, so that callbacks added later start paused until
    // resumeTarget erases the record.
    pausedTargets_[target] = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetTimers* t = findTargetTimers(target)) t->paused = false;
    auto it = updateIndex_.find(target);
    if (it != updateIndex_.end()) it->second->paused = false;
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    if (TargetTimers* t = findTargetTimers(target)) return t->paused;
    auto it = updateIndex_.find(target);
    if (it != updateIndex_.end()) return it->second->paused;
    auto p = pausedTargets_.find(target);
    return p != pausedTargets_.end() && p->second;
}

void Scheduler::runOnEngineThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queued_.push_back(std::move(fn));
}

void Scheduler::update(float dt) {
    ++serial_;
    walking_ = true;

    // Updates, in priority order (the action manager first).
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* e = updates_[i].get();
        // An entry made before the first update has serial 0 and runs in update 1; one made during
        // update 1 has serial 1 and waits for update 2.
        if (e->removed || e->paused || e->createdSerial >= serial_) continue;
        SchedulerFunc fn = e->callback;  // the entry may go away inside the call
        fn(dt);
    }

    // One call of a timer; false once it is gone. The last call is no longer
    // pending while it runs, so its callback may schedule the key afresh.
    auto trigger = [this](Timer& timer, double callDt) {
        ++timer.timesExecuted;
        // With a repeat of 0 the first call already gives 1 > 0, so the timer is flagged before
        // its callback runs.
        if (timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat) {
            timer.removed = true;
            needsSweep_ = true;
        }
        SchedulerFunc fn = timer.callback;
        fn(static_cast<float>(callDt));
        return !timer.removed;
    };

    // Timed callbacks, target by target in the order first scheduled.
    for (std::size_t ti = 0; ti < timerTargets_.size(); ++ti) {
        TargetTimers* t = timerTargets_[ti].get();
        // Size and element are read anew on each pass, since a callback may append timers here.
        // The group itself stays valid, as only sweep erases groups.
        for (std::size_t k = 0; k < t->timers.size(); ++k) {
            if (t->paused) break;
            Timer* timer = t->timers[k].get();
            if (timer->removed || timer->createdSerial >= serial_) continue;
            // A paused target has left the loop before this, so no time builds up during a pause.
            timer->elapsed += dt;
            if (timer->useDelay) {
                if (timer->elapsed + kTimeEpsilon < timer->delay) continue;
                // Time beyond the delay counts towards the interval. With a delay of 0.5 and
                // frames of 0.2, the third frame reaches 0.6, calls with 0.5 and carries 0.1 over.
                timer->elapsed -= timer->delay;
                timer->useDelay = false;
                if (!trigger(*timer, timer->delay)) continue;
                // A once-a-frame timer makes its next call on the next frame.
                if (timer->interval <= 0) {
                    timer->elapsed = 0;
                    continue;
                }
            }
            // An interval of 0 fires once a frame.
            double interval = timer->interval > 0 ? timer->interval : timer->elapsed;
            // With an interval of 0.1 and a frame of 0.25 this calls twice, passing 0.1 each time,
            // and keeps 0.05 for the next frame. The flags are checked again because a callback
            // may remove the timer or pause its target.
            while (!timer->removed && !t->paused && timer->elapsed + kTimeEpsilon >= interval) {
                timer->elapsed -= interval;
                if (!trigger(*timer, interval)) break;
                // An interval of 0 must stop here: with a dt of 0 the loop condition would stay
                // true. The tolerance can also let a call come slightly early and leave elapsed
                // below zero, which is set back to 0.
                if (timer->interval <= 0 || timer->elapsed <= kTimeEpsilon) {
                    if (timer->elapsed < 0) timer->elapsed = 0;
                    break;
                }
            }
        }
    }

    walking_ = false;
    sweep();

    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapped out under the lock but run outside it, so a queued function may queue another
        // without deadlock; that one waits for the next update.
        queued.swap(queued_);
    }
    for (auto& fn : queued) fn();
}

void Scheduler::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    for (auto it = timerTargets_.begin(); it != timerTargets_.end();) {
        auto& timers = (*it)->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                     timers.end());
        if (timers.empty()) {
            // The index entry goes first, because its key is read from the group that the next
            // line destroys.
            timerIndex_.erase((*it)->target);
            it = timerTargets_.erase(it);
        } else {
            ++it;
        }
    }
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& e) { return e->removed; }),
                   updates_.end());
    // Puts updates appended during the walk in their place by priority; a stable sort keeps equals
    // in the order scheduled.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

}  // namespace engine
