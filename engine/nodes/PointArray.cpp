/*
 * Keeps the points in one vector and settles bad indices by operation: insertion and reading clamp
 * them, replacing and removing ignore them. The copying calls build a new list and leave this one
 * as it was.
 */
#include "engine/nodes/PointArray.h"

#include <algorithm>

namespace engine {

PointArray* PointArray::create(std::size_t capacity) { return createAndInit<PointArray>(capacity); }

bool PointArray::init(std::size_t capacity) {
    // A wild capacity is only a hint: cap what is reserved.
    points_.reserve(std::min<std::size_t>(capacity, 4096));
    return true;
}

void PointArray::addControlPoint(const Vec2& point) { points_.push_back(point); }

void PointArray::insertControlPoint(const Vec2& point, std::ptrdiff_t index) {
    auto n = static_cast<std::ptrdiff_t>(points_.size());
    // With 4 points, -3 inserts at the front and 9 becomes 4, which appends.
    index = std::clamp<std::ptrdiff_t>(index, 0, n);
    points_.insert(points_.begin() + index, point);
}

void PointArray::replaceControlPoint(const Vec2& point, std::ptrdiff_t index) {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(points_.size())) return;
    points_[static_cast<std::size_t>(index)] = point;
}

void PointArray::removeControlPointAtIndex(std::ptrdiff_t index) {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(points_.size())) return;
    points_.erase(points_.begin() + index);
}

Vec2 PointArray::getControlPointAtIndex(std::ptrdiff_t index) const {
    // Must come before the clamp, whose upper bound would be -1 here, below its lower one.
    if (points_.empty()) return Vec2{};
    index = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(points_.size()) - 1);
    return points_[static_cast<std::size_t>(index)];
}

PointArray* PointArray::clone() const {
    // The count is only a reserve hint; a list longer than the cap in init still copies whole.
    PointArray* copy = create(points_.size());
    copy->points_ = points_;
    return copy;
}

PointArray* PointArray::reverse() const {
    PointArray* copy = clone();
    copy->reverseInline();
    return copy;
}

void PointArray::reverseInline() { std::reverse(points_.begin(), points_.end()); }

}  // namespace engine
