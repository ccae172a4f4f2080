// Outlines of the drawn shapes, in pixels (y down). Curves are cut into
// segments short enough to look round at any picture size.
#pragma once

#include <vector>

#include "Canvas.h"

namespace pictures {

Outline roundRect(float x0, float y0, float x1, float y1, float radius);
Outline ellipse(float cx, float cy, float rx, float ry, float turnDegrees = 0);
Outline polygon(const std::vector<Point>& points);
// A closed curve through the points (Catmull-Rom), or an open one.
std::vector<Point> smoothed(const std::vector<Point>& points, bool closed);
// A line of the width through the points, with round ends and joins; dashed
// when dash > 0 (dash and gap lengths in pixels).
Outline stroke(const std::vector<Point>& points, float width, bool closed, float dash = 0, float gap = 0);
// The boundary of a shape as a line (the rings of an outline).
Outline strokeRings(const Outline& shape, float width);

}  // namespace pictures
