/*
 * Drives a percentage in a straight blend between two values on a target that implements
 * ProgressTarget. Both ends are fixed at creation and the target's current percentage is not read,
 * so reversing is just swapping them.
 */
#include "engine/actions/ProgressFromTo.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAndInit<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    // Only NaN and infinity are refused; values outside 0 to 100 are passed on as they are.
    if (!std::isfinite(fromPercentage) || !std::isfinite(toPercentage)) return false;
    initWithDuration(duration);
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

void ProgressFromTo::update(double t) {
    // A null target_ also casts to null, so a missing target and a node of another kind leave by
    // the same check.
    auto* progress = dynamic_cast<ProgressTarget*>(target_);
    if (!progress) return;
    // In double, from + (to - from) * 1 is `to` exactly.
    progress->setPercentage(static_cast<float>(from_ + (static_cast<double>(to_) - from_) * t));
}

}  // namespace engine
