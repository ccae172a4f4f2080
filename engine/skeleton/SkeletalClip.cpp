/*
 * Turns a track time into bone and slot values. SkeletalClip::apply maps the time into the clip,
 * finds the key in force on each timeline, eases towards the following key through Curve::apply
 * and writes the result over the skeleton's local values. It relies on keys sorted by time and on
 * targets that are valid indices into that skeleton's bones or slots.
 */
#include "engine/skeleton/SkeletalClip.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// One axis of a cubic bezier whose ends are fixed at 0 and 1, so only the two control values vary.
// With controls 0.25 and 0.75, s = 0.5 gives 0.09375 + 0.28125 + 0.125 = 0.5.
float bezierAxis(float s, float p1, float p2) {
    float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// The last key at or before time (within the tolerance); -1 before the first.
template <class Key>
int keyAt(const std::vector<Key>& keys, double time) {
    // Finds the first key later than the time and steps back one: keys at 0, 1, 2 and time 1 give
    // index 1. Of several keys at the same time, the last wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), time + SkeletalClip::kTimeTolerance,
                               [](double t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// The change from a to b, the short way round.
float wrapDegrees(float d) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, and -190 becomes 170.
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

float Curve::apply(float fraction) const {
    // The key tolerance can select a key slightly ahead of the time, which gives a small negative
    // fraction.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    switch (type) {
        case Type::Linear: return fraction;
        case Type::Stepped: return fraction >= 1 ? 1.0f : 0.0f;
        case Type::Bezier: break;
    }
    // x(s) rises from 0 to 1 with control x in 0..1: bisect for the s that gives the fraction.
    float x1 = std::clamp(cx1, 0.0f, 1.0f), x2 = std::clamp(cx2, 0.0f, 1.0f);
    // Thirty halvings narrow s about as far as a float can tell; the clamped x controls keep x(s)
    // from turning back, which bisection needs.
    float lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        float mid = (lo + hi) / 2;
        if (bezierAxis(mid, x1, x2) < fraction) lo = mid;
        else hi = mid;
    }
    return bezierAxis((lo + hi) / 2, cy1, cy2);
}

double SkeletalClip::localTime(double time, bool loop) const {
    if (time < 0) time = 0;
    if (duration <= 0) return 0;
    if (!loop) return std::min(time, duration);
    // With duration 2, time 5 gives 1, while 3.99999999 leaves 1.99999999 and is moved to 0.
    double t = std::fmod(time, duration);
    // A whole number of passes lands on the start, not a hair before the end.
    if (duration - t < kTimeTolerance) t = 0;
    return t;
}

void SkeletalClip::apply(Skeleton& skeleton, double time, bool loop) const {
    double t = localTime(time, loop);
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    for (const Timeline& tl : timelines) {
        int i = keyAt(tl.keys, t);
        if (i < 0) continue;
        const TimelineKey& k = tl.keys[static_cast<std::size_t>(i)];
        const TimelineKey* next = static_cast<std::size_t>(i) + 1 < tl.keys.size() ? &tl.keys[static_cast<std::size_t>(i) + 1] : nullptr;
        float f = 0;
        if (next) {
            double span = next->time - k.time;
            // A zero span counts as finished rather than dividing by zero.
            f = k.curve.apply(span > 0 ? static_cast<float>((t - k.time) / span) : 1.0f);
        }
        auto mix = [&](int n) { return next ? k.value[n] + (next->value[n] - k.value[n]) * f : k.value[n]; };
        switch (tl.kind) {
            case Timeline::Kind::Rotate: {
                Bone& b = bones[static_cast<std::size_t>(tl.target)];
                float angle = k.value[0];
                // From 350 to 10 the wrapped change is +20, so halfway on a linear curve gives
                // 360, not 180.
                if (next) angle += wrapDegrees(next->value[0] - k.value[0]) * f;
                // Built from the setup value, not the bone's present one, so repeated calls don't
                // add up and a higher track replaces a lower one.
                b.rotation = b.data->rotation + angle;
                break;
            }
            case Timeline::Kind::Translate: {
                Bone& b = bones[static_cast<std::size_t>(tl.target)];
                b.x = b.data->x + mix(0);
                b.y = b.data->y + mix(1);
                break;
            }
            case Timeline::Kind::Scale: {
                Bone& b = bones[static_cast<std::size_t>(tl.target)];
                b.scaleX = b.data->scaleX * mix(0);
                b.scaleY = b.data->scaleY * mix(1);
                break;
            }
            case Timeline::Kind::Color: {
                Slot& s = slots[static_cast<std::size_t>(tl.target)];
                // Unlike bone keys, colour keys replace the setup colour outright.
                s.color = Color4F{mix(0), mix(1), mix(2), mix(3)};
                break;
            }
        }
    }
    for (const AttachmentTimeline& tl : attachmentTimelines) {
        int i = keyAt(tl.keys, t);
        if (i < 0) continue;
        // Names can't be blended, so the key in force applies as it is. A name the skins lack
        // leaves the slot unchanged.
        skeleton.setAttachment(tl.slot, tl.keys[static_cast<std::size_t>(i)].name);
    }
}

}  // namespace engine
