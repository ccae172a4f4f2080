/*
 * Moves a node along a curve through a list of points. update turns progress into a path point
 * with pathAt, which picks a segment and lets cardinalSplineAt blend four points, then hands it to
 * the virtual place. CardinalSplineTo places the node right there, while CardinalSplineBy adds the
 * position saved at start.
 */
#include "engine/actions/CardinalSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, double lt) {
    const double t2 = lt * lt, t3 = t2 * lt;
    // s scales the pull of the outer neighbours and is 0 at tension 1, leaving only p1 and p2. The
    // four weights sum to 1: at tension 0 and lt 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
    const double s = (1.0 - tension) / 2;
    const double b1 = s * (-t3 + 2 * t2 - lt);
    const double b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const double b3 = s * (t3 - 2 * t2 + lt) + (-2 * t3 + 3 * t2);
    const double b4 = s * (t3 - t2);
    return Vec2{static_cast<float>(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4),
                static_cast<float>(p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4)};
}

// ---- CardinalSplineTo ----

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    return createAndInit<CardinalSplineTo>(duration, points, tension);
}

bool CardinalSplineTo::init(float duration, PointArray* points, float tension) {
    if (!points || points->count() == 0 || !std::isfinite(tension)) return false;
    initWithDuration(duration);
    points_ = points->clone();
    tension_ = tension;
    return true;
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(getDuration(), points_.get(), tension_); }

CardinalSplineTo* CardinalSplineTo::reverse() const {
    return create(getDuration(), points_->reverse(), tension_);
}

Vec2 CardinalSplineTo::pathAt(double t) const {
    const auto n = static_cast<std::ptrdiff_t>(points_->count());
    // A single point has no segment, and n - 1 would divide by 0 below.
    if (n == 1) return points_->getControlPointAtIndex(0);
    const double segment = 1.0 / static_cast<double>(n - 1);
    std::ptrdiff_t p;
    double lt;
    // Taken apart because the division would give n - 1, one past the last segment; progress above
    // 1 also stays on the last point.
    if (t >= 1.0) {
        p = n - 2;
        lt = 1.0;
    } else {
        // With 4 points a segment is 1/3, so t = 0.5 gives p = 1 and lt = 0.5, midway in time
        // between points 1 and 2. Only the index is clamped: a negative t keeps p at 0 with a
        // negative lt.
        p = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(std::floor(t / segment)), 0, n - 2);
        lt = (t - segment * static_cast<double>(p)) / segment;
    }
    // p - 1 is -1 in the first segment and p + 2 is n in the last, so this relies on the list
    // clamping indices to its ends.
    return cardinalSplineAt(points_->getControlPointAtIndex(p - 1), points_->getControlPointAtIndex(p),
                            points_->getControlPointAtIndex(p + 1), points_->getControlPointAtIndex(p + 2),
                            tension_, lt);
}

void CardinalSplineTo::update(double t) {
    if (target_) place(pathAt(t));
}

void CardinalSplineTo::place(const Vec2& pathPoint) { target_->setPosition(pathPoint); }

// ---- CardinalSplineBy ----

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    return createAndInit<CardinalSplineBy>(duration, points, tension);
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(getDuration(), points_.get(), tension_); }

CardinalSplineBy* CardinalSplineBy::reverse() const {
    // Offsets from the path's end: the reversed path starts where this one ends.
    const auto& pts = points_->getControlPoints();
    // Offsets (0,0), (10,0), (10,5) become (0,0), (0,-5), (-10,-5).
    const Vec2 end = pts.back();
    PointArray* reversed = PointArray::create(pts.size());
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) reversed->addControlPoint(*it - end);
    return create(getDuration(), reversed, tension_);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Read at each start, so a repeated run continues from where the node is by then.
    start_ = target->getPosition();
}

void CardinalSplineBy::place(const Vec2& pathPoint) { target_->setPosition(start_ + pathPoint); }

}  // namespace engine
