/*
 * Implements the less simple affine transform operations and prints the geometry and colour types
 * to streams. The transforms follow x' = a*x + c*y + tx and y' = b*x + d*y + ty, and inverse and
 * rotationDegrees must keep to that same layout. The stream operators share list, which separates
 * the values and picks a put overload by their type.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <ostream>
#include <utility>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::RED{255, 0, 0};

// Returns the upright box around the four mapped corners. All four are needed because a rotation
// can make any of them the extreme one: a 2 by 1 rect at the origin, turned 90 degrees clockwise,
// gives origin (0, -2) and size 1 by 2.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Scale 2 with tx = 10 has det 4 and inverts to scale 0.5 with tx = -5, which takes x = 14 back to
// 2. For det 0 the result sends every point to the origin instead of dividing by zero.
AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};  // a scale-0 node maps everything to one point
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    float rad = degreesToRadians(degrees);
    float cs = std::cos(rad), sn = std::sin(rad);
    // clockwise in a y-up space
    return {cs, -sn, sn, cs, 0, 0};
}

namespace {

// to_chars writes the shortest text that reads back as the same float, whatever the stream's
// precision or locale: 0.1f gives 0.1.
void put(std::ostream& os, float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec == std::errc()) os.write(buf, end - buf);
    else os << v;
}

// Colour channels as numbers, not characters.
void put(std::ostream& os, int v) { os << v; }

template <typename T>
std::ostream& list(std::ostream& os, const char* open, const char* gap, const char* close,
                   std::initializer_list<T> values) {
    os << open;
    const char* before = "";
    for (T v : values) {
        os << std::exchange(before, gap);
        put(os, v);
    }
    return os << close;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, Vec2 p) { return list(os, "(", ", ", ")", {p.x, p.y}); }

std::ostream& operator<<(std::ostream& os, Size s) { return list(os, "", " x ", "", {s.width, s.height}); }

std::ostream& operator<<(std::ostream& os, const Rect& r) { return os << r.origin << " " << r.size; }

std::ostream& operator<<(std::ostream& os, const AffineTransform& t) {
    return list(os, "[", " ", "]", {t.a, t.b, t.c, t.d, t.tx, t.ty});
}

// Naming int as the element type selects the whole-number put.
std::ostream& operator<<(std::ostream& os, Color3B c) { return list<int>(os, "(", ", ", ")", {c.r, c.g, c.b}); }

std::ostream& operator<<(std::ostream& os, Color4B c) {
    return list<int>(os, "(", ", ", ")", {c.r, c.g, c.b, c.a});
}

std::ostream& operator<<(std::ostream& os, const Color4F& c) { return list(os, "(", ", ", ")", {c.r, c.g, c.b, c.a}); }

}  // namespace engine
