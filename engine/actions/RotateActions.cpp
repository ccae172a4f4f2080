/*
 * Turns a node to a given angle or by a given amount. Both actions read the rotation at start, and
 * each update writes that start plus progress times the turn, so a change made to the rotation by
 * something else meanwhile is overwritten, not added. RotateTo can work out its turn only at
 * start; RotateBy has it from init.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) { return createAndInit<RotateTo>(duration, angle); }

bool RotateTo::init(float duration, float angle) {
    if (!std::isfinite(angle)) return false;
    initWithDuration(duration);
    end_ = angle;
    return true;
}

RotateTo* RotateTo::clone() const { return create(getDuration(), end_); }
RotateTo* RotateTo::reverse() const { return clone(); }

void RotateTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->getRotation();
    // The turn from here to the end angle, normalised to -180..180.
    diff_ = std::fmod(static_cast<double>(end_) - start_, 360.0);
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 350 to
    // 10 the difference is -340, which becomes a turn of 20. Exactly 180 or -180 is kept and
    // decides the direction of a half turn.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(double t) {
    if (!target_) return;
    // The end is the asked angle, not start + turn (which may be a full turn away).
    target_->setRotation(t == 1.0 ? end_ : static_cast<float>(start_ + diff_ * t));
}

RotateBy* RotateBy::create(float duration, float deltaAngle) { return createAndInit<RotateBy>(duration, deltaAngle); }

bool RotateBy::init(float duration, float deltaAngle) {
    if (!std::isfinite(deltaAngle)) return false;
    initWithDuration(duration);
    delta_ = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const { return create(getDuration(), static_cast<float>(delta_)); }
RotateBy* RotateBy::reverse() const { return create(getDuration(), static_cast<float>(-delta_)); }

void RotateBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Taken on each start, so running the action again turns the node further from where it is.
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    // The amount is not wrapped: a delta of 720 makes two full turns and leaves the rotation at
    // start + 720.
    if (target_) target_->setRotation(static_cast<float>(start_ + delta_ * t));
}

}  // namespace engine
