/*
 * Keeps the playing clip and the waiting ones for each track, and turns elapsed time into a pose.
 * setAnimation and addAnimation resolve a name to a clip and fill the track; update advances the
 * current entries and moves queued ones up; apply only reads the result. A returned TrackEntry
 * belongs to its track and is destroyed once replaced or cleared, so a pointer to it must not be
 * kept beyond that.
 */
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const SkeletalClip* AnimationState::lookUp(int track, const std::string& name) const {
    if (track < 0) {
        logTagged("skeleton", "Bad track index: %d", track);
        return nullptr;
    }
    const SkeletalClip* a = data_->findAnimation(name);
    if (!a) logTagged("skeleton", "Animation not found: %s", name.c_str());
    return a;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletalClip* a = lookUp(track, name);
    if (!a) return nullptr;
    // Creates the track on first use, so the lookup has to succeed first: a bad name then leaves
    // no empty track behind.
    Track& t = tracks_[track];
    t.queue.clear();
    t.current = std::make_unique<TrackEntry>();
    t.current->animation = a;
    t.current->loop = loop;
    return t.current.get();
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const SkeletalClip* a = lookUp(track, name);
    if (!a) return nullptr;
    Track& t = tracks_[track];
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = a;
    entry->loop = loop;
    const TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
    if (!last) {
        if (delay <= 0) {
            t.current = std::move(entry);
            return t.current.get();
        }
        // Nothing plays yet: an empty entry counts the wait.
        t.current = std::make_unique<TrackEntry>();
        entry->delay = delay;
    } else if (delay > 0) {
        entry->delay = delay;
    } else {
        double d = last->animation ? last->animation->duration : 0;
        double end = d;
        // End of the pass the entry is in: with duration 2 and time 5, floor(2.5) is 2, so the end
        // is 2 * 3 = 6. An entry still queued has time 0 and gives one full pass.
        if (last->loop && d > 0) end = d * (1 + std::floor(last->time / d + SkeletalClip::kTimeTolerance));
        entry->delay = std::max(0.0, end + delay);
    }
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::clearTrack(int track) { tracks_.erase(track); }

TrackEntry* AnimationState::getCurrent(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current || !it->second.current->animation) return nullptr;
    return it->second.current.get();
}

void AnimationState::update(float dt) {
    double step = static_cast<double>(dt) * timeScale_;
    for (auto& [index, t] : tracks_) {
        if (!t.current) continue;
        t.current->time += step;
        // A loop, since one long step can run through several entries: from time 0 with queued
        // delays 1 and 0.5, a step of 1.75 carries 0.75 into the first and 0.25 into the second.
        while (!t.queue.empty() && t.current->time + SkeletalClip::kTimeTolerance >= t.queue.front()->delay) {
            // The tolerance can switch a hair early, which would make the carry negative.
            double carry = std::max(0.0, t.current->time - t.queue.front()->delay);
            t.current = std::move(t.queue.front());
            t.queue.pop_front();
            t.current->time = carry;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Timelines write only what they key, so without the reset, values from a replaced or cleared
    // animation would linger.
    skeleton.setToSetupPose();
    for (const auto& [index, t] : tracks_) {
        if (t.current && t.current->animation) t.current->animation->apply(skeleton, t.current->time, t.current->loop);
    }
}

}  // namespace engine
