/*
 * Turns shapes into rings of straight pixel segments, gathered in an Outline to be filled. The
 * filled shapes give one ring each, while stroke lays down many overlapping rings: a disc at each
 * point and a four-sided strip along each segment. smoothed returns plain points, so it has to run
 * before polygon or stroke.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

constexpr float kPi = 3.14159265358979f;

// The square root keeps the gap between chord and true arc near 0.05 pixel as the radius grows. A
// full circle of radius 100 takes ceil(10 * 6.283 * 1.6) = 101 steps; the cap of 256 is reached
// near radius 648.
int arcSteps(float radius, float sweep) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radius, 1.0f)) * sweep * 1.6f)), 3, 256);
}

std::vector<Point> disc(Point c, float r) {
    std::vector<Point> ring;
    const int n = arcSteps(r, 2 * kPi);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n;
        ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return ring;
}

}  // namespace

Outline roundRect(float x0, float y0, float x1, float y1, float radius) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // A radius too large for the box shrinks to half the shorter side: a 20 by 10 box asked for 8
    // gets 5.
    radius = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) / 2);
    std::vector<Point> ring;
    if (radius < 0.5f) {
        ring = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    } else {
        // Centres and starting angles are paired by index. With y down, -90 degrees points up, so
        // the arcs run from upper right clockwise, and the ring's straight edges join each to the
        // next.
        const Point centres[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius},
                                  {x0 + radius, y0 + radius}};
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
        const int n = arcSteps(radius, kPi / 2);
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= n; ++i) {
                const float a = starts[k] + kPi / 2 * i / n;
                ring.push_back({centres[k].x + radius * std::cos(a), centres[k].y + radius * std::sin(a)});
            }
    }
    Outline o;
    o.add(std::move(ring));
    return o;
}

Outline ellipse(float cx, float cy, float rx, float ry, float turnDegrees) {
    std::vector<Point> ring;
    const int n = arcSteps(std::max(rx, ry), 2 * kPi);
    const float t = turnDegrees * kPi / 180, ct = std::cos(t), st = std::sin(t);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n;
        const float x = rx * std::cos(a), y = ry * std::sin(a);
        ring.push_back({cx + x * ct - y * st, cy + x * st + y * ct});
    }
    Outline o;
    o.add(std::move(ring));
    return o;
}

Outline polygon(const std::vector<Point>& points) {
    Outline o;
    o.add(points);
    return o;
}

std::vector<Point> smoothed(const std::vector<Point>& p, bool closed) {
    const int n = static_cast<int>(p.size());
    if (n < 3) return p;
    std::vector<Point> out;
    // Neighbours beyond the ends wrap round in a closed curve (-1 is the last point) and repeat
    // the end point in an open one.
    auto at = [&](int i) {
        if (closed) return p[static_cast<std::size_t>((i % n + n) % n)];
        return p[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        const float len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        const int steps = std::clamp(static_cast<int>(len / 3), 4, 64);
        // t stops short of 1, where the curve meets p2, since the next segment starts with that
        // point. An open curve's last point has no such segment and is added after the loop.
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
            auto cr = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    if (!closed) out.push_back(p.back());
    return out;
}

Outline stroke(const std::vector<Point>& points, float width, bool closed, float dash, float gap) {
    Outline o;
    const float r = width / 2;
    if (points.empty() || r <= 0) return o;
    // The dashes along the line, as pieces of it.
    std::vector<std::vector<Point>> pieces;
    std::vector<Point> line = points;
    if (closed) line.push_back(points.front());
    if (dash > 0) {
        float along = 0;
        bool on = true;
        // What remains of the current dash or gap carries over between segments, so dashes bend
        // round corners. With dash 6, gap 4 and a 15 pixel segment, cuts fall at 6 and 10, and 1
        // pixel of the new dash is left for the next segment.
        float left = dash;
        std::vector<Point> piece{line.front()};
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            Point a = line[i];
            const Point b = line[i + 1];
            float seg = std::hypot(b.x - a.x, b.y - a.y);
            while (seg > left) {
                const float t = left / seg;
                const Point m{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                if (on) {
                    piece.push_back(m);
                    pieces.push_back(piece);
                }
                piece = {m};
                on = !on;
                seg -= left;
                a = m;
                left = on ? dash : gap;
            }
            left -= seg;
            if (on) piece.push_back(b);
            along += seg;
        }
        if (on && piece.size() > 1) pieces.push_back(piece);
    } else {
        pieces.push_back(line);
    }
    for (const auto& piece : pieces) {
        // Each dash gets round ends too, so a gap looks shorter by the line's width.
        for (const Point& p : piece) o.add(disc(p, r));
        for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
            const Point a = piece[i], b = piece[i + 1];
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            // A length near zero would spoil the division below; the discs already cover such
            // points.
            if (len < 1e-4f) continue;
            const float nx = -(b.y - a.y) / len * r, ny = (b.x - a.x) / len * r;
            o.add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
        }
    }
    return o;
}

Outline strokeRings(const Outline& shape, float width) {
    Outline o;
    for (const auto& ring : shape.rings) o.append(stroke(ring, width, true));
    return o;
}

}  // namespace pictures
