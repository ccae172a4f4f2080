// Paths through control points. The duration is split equally over the
// segments between consecutive points; the path passes through every control
// point at its segment boundary (the neighbours of the end points are clamped to
// the ends). First acts on the next frame and lands on the last point when the
// duration is up; stop changes nothing. Tension 0 gives the rounded
// Catmull-Rom curve, 1 straight lines.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/PointArray.h"

namespace engine {

// The point at progress lt (0..1) of the segment from p1 to p2, p0 and p3 its neighbours.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, double lt);

// Through the points in the node's parent space.
class CardinalSplineTo : public TimedAction {
public:
    // Null for a null or empty list; the points are copied.
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    bool init(float duration, PointArray* points, float tension);
    CardinalSplineTo* clone() const override;
    // Through the same points backwards.
    CardinalSplineTo* reverse() const override;

    void update(double t) override;

    PointArray* getPoints() const { return points_.get(); }
    float getTension() const { return tension_; }

protected:
    // The path's point at progress t.
    Vec2 pathAt(double t) const;
    virtual void place(const Vec2& pathPoint);

    RefPtr<PointArray> points_;
    float tension_ = 0;
};

// The points are offsets from where the node is when the action starts.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);
    CardinalSplineBy* clone() const override;
    // Back along the same path from its end to its start.
    CardinalSplineBy* reverse() const override;

    void startWithTarget(Node* target) override;

protected:
    void place(const Vec2& pathPoint) override;

private:
    Vec2 start_;
};

}  // namespace engine
