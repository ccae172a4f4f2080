/*
 * Moves a node along a straight line, with or without hops, while other actions may move it too.
 * Starting records the node's position; each update compares the current position with the one
 * left by the previous update, shifts its own start by the difference, then writes start plus
 * progress times delta. The variants that go to a point reuse this by turning the point into a
 * delta at start.
 */
#include "engine/actions/MoveActions.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

namespace {
bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// ---- MoveBy ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAndInit<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    // Checked before anything is stored, since one NaN would spread through the sums into the
    // node's position.
    if (!finite(delta)) return false;
    initWithDuration(duration);
    deltaX_ = delta.x;
    deltaY_ = delta.y;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), Vec2{static_cast<float>(deltaX_), static_cast<float>(deltaY_)});
}

MoveBy* MoveBy::reverse() const {
    return create(getDuration(), Vec2{static_cast<float>(-deltaX_), static_cast<float>(-deltaY_)});
}

void MoveBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    previous_ = target->getPosition();
    startX_ = previous_.x;
    startY_ = previous_.y;
}

void MoveBy::update(double t) {
    if (!target_) return;
    const Vec2 now = target_->getPosition();
    // If the last update left x at 10 and something else has since set it to 13, the start grows
    // by 3 and the rest of the move runs 3 further along.
    startX_ += static_cast<double>(now.x) - previous_.x;
    startY_ += static_cast<double>(now.y) - previous_.y;
    target_->setPosition(Vec2{static_cast<float>(startX_ + deltaX_ * t), static_cast<float>(startY_ + deltaY_ * t)});
    // Read back from the node instead of kept from the sum, so rounding to float is not taken for
    // an outside change next time.
    previous_ = target_->getPosition();
}

// ---- MoveTo ----

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAndInit<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    // The real delta depends on where the node is at start, so a zero one stands in until then.
    if (!MoveBy::init(duration, Vec2{})) return false;
    if (!finite(position)) return false;
    end_ = position;
    return true;
}

MoveTo* MoveTo::clone() const { return create(getDuration(), end_); }
MoveTo* MoveTo::reverse() const { return clone(); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs startX_ and startY_, so the base start must run first. A node at x = 30 with an end of
    // 100 gets a delta of 70. Later outside moves shift the landing point, as the delta is not
    // worked out again.
    deltaX_ = static_cast<double>(end_.x) - startX_;
    deltaY_ = static_cast<double>(end_.y) - startY_;
}

// ---- JumpBy ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAndInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    // A negative height is accepted and makes the hops dip below the line. With 0 jumps the hop
    // stays 0 and so does the lift.
    if (!finite(delta) || !std::isfinite(height) || jumps < 0) return false;
    initWithDuration(duration);
    deltaX_ = delta.x;
    deltaY_ = delta.y;
    height_ = height;
    jumps_ = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return create(getDuration(), Vec2{static_cast<float>(deltaX_), static_cast<float>(deltaY_)},
                  static_cast<float>(height_), jumps_);
}

JumpBy* JumpBy::reverse() const {
    // Only the travel is negated; the height keeps its sign, so the hops bend the same way on the
    // way back.
    return create(getDuration(), Vec2{static_cast<float>(-deltaX_), static_cast<float>(-deltaY_)},
                  static_cast<float>(height_), jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    previous_ = target->getPosition();
    startX_ = previous_.x;
    startY_ = previous_.y;
}

void JumpBy::update(double t) {
    if (!target_) return;
    const Vec2 now = target_->getPosition();
    startX_ += static_cast<double>(now.x) - previous_.x;
    startY_ += static_cast<double>(now.y) - previous_.y;
    // Where in the current hop: 0 at each touch-down, so the end (t = 1) is on the line.
    double hop = std::fmod(t * jumps_, 1.0);
    // The factor 4 * hop * (1 - hop) is 0 at both ends of a hop and 1 in its middle. With height
    // 50 and 2 jumps, t = 0.125 gives hop 0.25 and lift 37.5, and t = 0.25 gives hop 0.5 and the
    // full 50.
    double lift = height_ * 4 * hop * (1 - hop);
    target_->setPosition(
        Vec2{static_cast<float>(startX_ + deltaX_ * t), static_cast<float>(startY_ + deltaY_ * t + lift)});
    // This position includes the lift, so the next update does not add the action's own hop to its
    // start.
    previous_ = target_->getPosition();
}

// ---- JumpTo ----

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAndInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    if (!JumpBy::init(duration, Vec2{}, height, jumps)) return false;
    if (!finite(position)) return false;
    end_ = position;
    return true;
}

JumpTo* JumpTo::clone() const { return create(getDuration(), end_, static_cast<float>(height_), jumps_); }
JumpTo* JumpTo::reverse() const { return clone(); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, this must follow the base start. The delta covers the line alone, because the
    // lift is 0 at t = 1.
    deltaX_ = static_cast<double>(end_.x) - startX_;
    deltaY_ = static_cast<double>(end_.y) - startY_;
}

}  // namespace engine
