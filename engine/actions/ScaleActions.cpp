/*
 * Animates a node's scale by linear interpolation between two values per axis. create goes through
 * init, which can refuse its input. startWithTarget then reads the node's current scale and fixes
 * start and delta, and update computes from those fields alone, so it needs a start before it.
 * ScaleBy inherits update and fills the same fields from its factors.
 */
#include "engine/actions/ScaleActions.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAndInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) return false;
    initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), endX_, endY_); }
ScaleTo* ScaleTo::reverse() const { return clone(); }

void ScaleTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(double t) {
    // In double, start + (end - start) * 1 is the end exactly.
    if (target_)
        target_->setScale(static_cast<float>(startX_ + deltaX_ * t), static_cast<float>(startY_ + deltaY_ * t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAndInit<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    if (!ScaleTo::init(duration, scaleX, scaleY)) return false;
    // Kept apart from endX_ and endY_, which each start overwrites: clone, reverse and a later
    // start need the factors as given.
    byX_ = scaleX;
    byY_ = scaleY;
    return true;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), byX_, byY_); }

ScaleBy* ScaleBy::reverse() const {
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(getDuration(), 1 / byX_, 1 / byY_);
}

// Goes to TimedAction directly, since the ends must be worked out before the deltas. From scale 2
// with factor 1.5 the end is 3 and the delta 1, so update(0.5) sets 2.5.
void ScaleBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = static_cast<float>(startX_ * byX_);
    endY_ = static_cast<float>(startY_ * byY_);
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

}  // namespace engine
