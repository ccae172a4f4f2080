// Coverage is decided on a fixed-point grid (1/256 pixel) with exact integer
// edge functions, so two triangles sharing an edge never both claim (or both
// miss) a pixel on it. Attributes are interpolated barycentrically, which is
// exact for the affine maps a 2D scene uses.
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

__extension__ typedef __int128 Wide;

constexpr std::int64_t kSub = 256;                   // subpixel steps per pixel
constexpr double kMaxCoordinate = 1099511627776.0;  // 2^40 pixels: beyond any picture

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct FixedPoint {
    std::int64_t x, y;
};

Wide edge(const FixedPoint& a, const FixedPoint& b, std::int64_t px, std::int64_t py) {
    return static_cast<Wide>(b.x - a.x) * (py - a.y) - static_cast<Wide>(b.y - a.y) * (px - a.x);
}

// Which of the two triangles sharing an edge owns the pixels exactly on it: the
// one that walks the edge upwards (or rightwards when it is level).
bool ownsEdge(const FixedPoint& a, const FixedPoint& b) { return b.y < a.y || (b.y == a.y && b.x > a.x); }

Rgba texel(const Image& img, int x, int y) {
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Rgba sample(const Image& img, float u, float v, Sampling sampling) {
    float fx = u * img.width, fy = v * img.height;
    if (sampling == Sampling::Nearest) return texel(img, static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
    fx -= 0.5f;
    fy -= 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    Rgba c00 = texel(img, x0, y0), c10 = texel(img, x0 + 1, y0);
    Rgba c01 = texel(img, x0, y0 + 1), c11 = texel(img, x0 + 1, y0 + 1);
    auto mix = [tx, ty](float a, float b, float c, float d) {
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

// One factor for one channel; `own` is the channel's value in the source or destination.
float factor(unsigned f, float sourceOwn, float sourceAlpha, float destOwn, float destAlpha) {
    switch (f) {
        case BlendFunc::ZERO: return 0;
        case BlendFunc::ONE: return 1;
        case BlendFunc::SRC_COLOR: return sourceOwn;
        case BlendFunc::ONE_MINUS_SRC_COLOR: return 1 - sourceOwn;
        case BlendFunc::SRC_ALPHA: return sourceAlpha;
        case BlendFunc::ONE_MINUS_SRC_ALPHA: return 1 - sourceAlpha;
        case BlendFunc::DST_ALPHA: return destAlpha;
        case BlendFunc::ONE_MINUS_DST_ALPHA: return 1 - destAlpha;
        case BlendFunc::DST_COLOR: return destOwn;
        case BlendFunc::ONE_MINUS_DST_COLOR: return 1 - destOwn;
        default: return 1;
    }
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void blendPixel(std::uint8_t* p, const Rgba& s, BlendFunc blend) {
    float d[4] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    float sc[4] = {s.r, s.g, s.b, s.a};
    for (int c = 0; c < 4; ++c) {
        unsigned srcFactor = (c == 3 && blend.src == BlendFunc::SRC_ALPHA) ? BlendFunc::ONE : blend.src;
        float out = sc[c] * factor(srcFactor, sc[c], s.a, d[c], d[3]) + d[c] * factor(blend.dst, sc[c], s.a, d[c], d[3]);
        p[c] = toByte(out);
    }
}

void drawTriangle(const DrawVertex* v, const Image* tex, BlendFunc blend, Image& target, const AffineTransform& toPixels,
                  Sampling sampling) {
    FixedPoint p[3];
    for (int i = 0; i < 3; ++i) {
        Vec2 q = toPixels.apply(v[i].position);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) > kMaxCoordinate ||
            std::fabs(q.y) > kMaxCoordinate)
            return;
        p[i] = {std::llround(static_cast<double>(q.x) * kSub), std::llround(static_cast<double>(q.y) * kSub)};
    }
    int order[3] = {0, 1, 2};
    Wide area = edge(p[0], p[1], p[2].x, p[2].y);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(order[1], order[2]);
        area = -area;
    }
    const DrawVertex* a[3] = {&v[order[0]], &v[order[1]], &v[order[2]]};

    // Pixels whose centres (i + 1/2) fall within the box.
    std::int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    std::int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    auto firstCentre = [](std::int64_t lo) {  // smallest i with i*kSub + kSub/2 >= lo
        std::int64_t n = lo - kSub / 2;
        return n >= 0 ? (n + kSub - 1) / kSub : -((-n) / kSub);
    };
    auto lastCentre = [](std::int64_t hi) {  // largest i with i*kSub + kSub/2 <= hi
        std::int64_t n = hi - kSub / 2;
        return n >= 0 ? n / kSub : -((-n + kSub - 1) / kSub);
    };
    std::int64_t x0 = std::max<std::int64_t>(0, firstCentre(minX));
    std::int64_t x1 = std::min<std::int64_t>(target.width - 1, lastCentre(maxX));
    std::int64_t y0 = std::max<std::int64_t>(0, firstCentre(minY));
    std::int64_t y1 = std::min<std::int64_t>(target.height - 1, lastCentre(maxY));
    if (x0 > x1 || y0 > y1) return;

    const bool own[3] = {ownsEdge(p[1], p[2]), ownsEdge(p[2], p[0]), ownsEdge(p[0], p[1])};
    // Stepping one pixel right changes each edge function by -(dy) * kSub.
    const Wide stepX[3] = {-static_cast<Wide>(p[2].y - p[1].y) * kSub, -static_cast<Wide>(p[0].y - p[2].y) * kSub,
                           -static_cast<Wide>(p[1].y - p[0].y) * kSub};
    const double inverseArea = 1.0 / static_cast<double>(area);

    for (std::int64_t y = y0; y <= y1; ++y) {
        std::int64_t cy = y * kSub + kSub / 2, cx = x0 * kSub + kSub / 2;
        Wide w[3] = {edge(p[1], p[2], cx, cy), edge(p[2], p[0], cx, cy), edge(p[0], p[1], cx, cy)};
        std::uint8_t* row = &target.rgba[static_cast<std::size_t>(y) * target.width * 4];
        for (std::int64_t x = x0; x <= x1; ++x, w[0] += stepX[0], w[1] += stepX[1], w[2] += stepX[2]) {
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e) inside = w[e] > 0 || (w[e] == 0 && own[e]);
            if (!inside) continue;
            double l0 = static_cast<double>(w[0]) * inverseArea, l1 = static_cast<double>(w[1]) * inverseArea;
            double l2 = 1.0 - l0 - l1;
            auto lerp = [&](float q0, float q1, float q2) { return static_cast<float>(l0 * q0 + l1 * q1 + l2 * q2); };
            Rgba s{lerp(a[0]->color.r, a[1]->color.r, a[2]->color.r) / 255.0f,
                   lerp(a[0]->color.g, a[1]->color.g, a[2]->color.g) / 255.0f,
                   lerp(a[0]->color.b, a[1]->color.b, a[2]->color.b) / 255.0f,
                   lerp(a[0]->color.a, a[1]->color.a, a[2]->color.a) / 255.0f};
            if (tex) {
                Rgba t = sample(*tex, lerp(a[0]->uv.x, a[1]->uv.x, a[2]->uv.x), lerp(a[0]->uv.y, a[1]->uv.y, a[2]->uv.y),
                                sampling);
                s = {s.r * t.r, s.g * t.g, s.b * t.b, s.a * t.a};
            }
            blendPixel(row + x * 4, s, blend);
        }
    }
}

}  // namespace

void rasterize(const DrawList& list, Image& target, const AffineTransform& designToPixels, Sampling sampling) {
    if (!target.isValid()) return;
    const auto& vertices = list.vertices();
    for (const DrawCommand& cmd : list.commands()) {
        const Image* tex = nullptr;
        if (cmd.texture) {
            tex = &cmd.texture->image();
            if (!tex->isValid()) continue;  // an empty picture draws nothing
        }
        std::size_t end = std::min<std::size_t>(vertices.size(), std::size_t{cmd.firstVertex} + cmd.vertexCount);
        for (std::size_t i = cmd.firstVertex; i + 3 <= end; i += 3)
            drawTriangle(&vertices[i], tex, cmd.blend, target, designToPixels, sampling);
    }
}

AffineTransform designToPixelsFor(Size design, int width, int height) {
    float sx = design.width > 0 ? width / design.width : 1.0f;
    float sy = design.height > 0 ? height / design.height : 1.0f;
    return {sx, 0, 0, -sy, 0, design.height * sy};
}

}  // namespace engine
