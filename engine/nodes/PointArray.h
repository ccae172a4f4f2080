// An ordered list of control points for spline paths. Reading by index clamps
// it into the list (a spline asks for the neighbours of its end points); an
// empty list reads as the origin.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class PointArray : public Ref {
public:
    // capacity: room reserved up front; the list grows past it as needed.
    static PointArray* create(std::size_t capacity = 0);
    bool init(std::size_t capacity);

    void addControlPoint(const Vec2& point);
    // index clamped to 0..count (count appends).
    void insertControlPoint(const Vec2& point, std::ptrdiff_t index);
    // Out-of-range indices change nothing.
    void replaceControlPoint(const Vec2& point, std::ptrdiff_t index);
    void removeControlPointAtIndex(std::ptrdiff_t index);
    Vec2 getControlPointAtIndex(std::ptrdiff_t index) const;
    std::size_t count() const { return points_.size(); }
    const std::vector<Vec2>& getControlPoints() const { return points_; }
    void setControlPoints(std::vector<Vec2> points) { points_ = std::move(points); }

    PointArray* clone() const;
    // A new list with the points in reverse order.
    PointArray* reverse() const;
    void reverseInline();

private:
    std::vector<Vec2> points_;
};

}  // namespace engine
