// A named animation: timelines of keys that pose a skeleton at a time.
// Bone keys are changes to the setup pose: rotate adds degrees (counter-clockwise,
// the skeleton's y-up space), translate adds units, scale multiplies. Between two
// keys the value follows the first key's curve: linear, stepped (holds until the
// next key) or a bezier easing of the fraction. Rotations take the short way
// round (the change between keys is wrapped into -180..180). Before a timeline's
// first key it leaves the setup value; after its last key it holds that key.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Skeleton;

struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // bezier control points, 0..1 in both axes

    // Eases a fraction of the way between two keys (stepped gives 0 until the end).
    float apply(float fraction) const;
};

struct TimelineKey {
    double time = 0;
    float value[4] = {0, 0, 0, 0};  // rotate: angle; translate, scale: x, y; colour: r, g, b, a
    Curve curve;
};

struct Timeline {
    enum class Kind { Rotate, Translate, Scale, Color };
    Kind kind = Kind::Rotate;
    int target = 0;  // bone index, or slot index for colour
    std::vector<TimelineKey> keys;  // in time order
};

struct AttachmentKey {
    double time = 0;
    std::string name;  // empty: the slot shows nothing
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

class SkeletalClip {
public:
    // Keys closer than this to a time count as reached (frame sums of 1/60 s drift).
    static constexpr double kTimeTolerance = 1e-7;

    std::string name;
    double duration = 0;  // the last key's time
    std::vector<Timeline> timelines;
    std::vector<AttachmentTimeline> attachmentTimelines;

    // Poses the skeleton's bones and slots at time (wrapped by the duration when looping,
    // else held at the end). World transforms are not updated here.
    void apply(Skeleton& skeleton, double time, bool loop) const;
    // The time inside the animation that a track time maps to.
    double localTime(double time, bool loop) const;
};

}  // namespace engine
