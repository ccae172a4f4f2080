// Animations playing on numbered tracks. Each track has a current entry and a
// queue; the pose is the setup pose with every track's current animation laid
// over it, lower track numbers first (a higher track wins where both key the
// same value). A looping entry wraps; a non-looping one holds its last pose
// until something replaces it. Time moves only in update.
//
// A queued entry starts when the entry before it has played `delay` seconds;
// a delay <= 0 counts from the end of that entry (for a looping one, the end of
// the pass it is in when queued). The time past the switch carries over, so a
// chain keeps exact time.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

struct TrackEntry {
    const SkeletalClip* animation = nullptr;  // null: an empty entry that only waits
    bool loop = false;
    double time = 0;   // seconds played
    double delay = 0;  // while queued: when it starts, in the previous entry's time
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces the track's current entry and drops its queue. Null (and a log
    // line) when there is no such animation or the track is negative; the track is then unchanged.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);
    // The playing entry, or null.
    TrackEntry* getCurrent(int track);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);
    // Sets the skeleton to the setup pose, then lays each track over it.
    void apply(Skeleton& skeleton) const;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };
    const SkeletalClip* lookUp(int track, const std::string& name) const;

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, Track> tracks_;
    float timeScale_ = 1;
};

}  // namespace engine
