// Coverage is decided on a fixed-point grid (1/256 pixel) with exact integer
// edge functions, so two triangles sharing an edge never both claim (or both
// miss) a pixel on it. Attributes are interpolated barycentrically, which is
// exact for the affine maps a 2D scene uses.
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Image.h"
#include "engine/render/BilinearTap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

__extension__ typedef __int128 Wide;

// The per-pixel helpers below sit in the innermost loop.
#define RASTER_INLINE inline __attribute__((always_inline))

constexpr std::int64_t kSub = 256;                   // subpixel steps per pixel
constexpr double kMaxCoordinate = 1099511627776.0;  // 2^40 pixels: beyond any picture

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct FixedPoint {
    std::int64_t x, y;
};

// Bytes to 0..1 without a division per texel.
struct UnitTable {
    float v[256];
    UnitTable() {
        for (int i = 0; i < 256; ++i) v[i] = i / 255.0f;
    }
};
const UnitTable kUnit;

template <class W>
W edge(const FixedPoint& a, const FixedPoint& b, std::int64_t px, std::int64_t py) {
    return static_cast<W>(b.x - a.x) * (py - a.y) - static_cast<W>(b.y - a.y) * (px - a.x);
}

// Which of the two triangles sharing an edge owns the pixels exactly on it: the
// one that walks the edge upwards (or rightwards when it is level).
bool ownsEdge(const FixedPoint& a, const FixedPoint& b) { return b.y < a.y || (b.y == a.y && b.x > a.x); }

RASTER_INLINE Rgba texel(const Image& img, int x, int y) {
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {kUnit.v[p[0]], kUnit.v[p[1]], kUnit.v[p[2]], kUnit.v[p[3]]};
}

RASTER_INLINE Rgba sampleTaps(const Image& img, Tap x, Tap y, Sampling sampling) {
    if (sampling == Sampling::Nearest) return texel(img, x.first, y.first);
    const std::uint8_t* top = &img.rgba[static_cast<std::size_t>(y.first) * img.width * 4];
    const std::uint8_t* bottom = &img.rgba[static_cast<std::size_t>(y.second) * img.width * 4];
    const std::uint8_t *p00 = top + x.first * 4, *p10 = top + x.second * 4, *p01 = bottom + x.first * 4,
                       *p11 = bottom + x.second * 4;
    auto channel = [&](int c) {
        int upper = p00[c] * (256 - x.weight) + p10[c] * x.weight;
        int lower = p01[c] * (256 - x.weight) + p11[c] * x.weight;
        return static_cast<float>(upper * (256 - y.weight) + lower * y.weight) * (1.0f / (255.0f * 65536.0f));
    };
    return {channel(0), channel(1), channel(2), channel(3)};
}

RASTER_INLINE Rgba sample(const Image& img, float u, float v, Sampling sampling) {
    float fx = u * img.width, fy = v * img.height;
    if (sampling == Sampling::Nearest) return texel(img, static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
    // Bilinear with 8-bit weights between the four nearest texel centres, clamped at the edges.
    const float limit = 1e8f;  // keeps the fixed-point conversion defined
    const int sx = static_cast<int>(std::floor(std::clamp((fx - 0.5f) * 256, -limit, limit)));
    const int sy = static_cast<int>(std::floor(std::clamp((fy - 0.5f) * 256, -limit, limit)));
    return sampleTaps(img, bilinearTap(sx, img.width), bilinearTap(sy, img.height), sampling);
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

RASTER_INLINE std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The common pairs get their own loops; the rest go through the factor table.
enum class Mode { Alpha, Additive, Premultiplied, Erase, Generic };

Mode modeOf(BlendFunc b) {
    if (b == BlendFunc::alpha()) return Mode::Alpha;
    if (b == BlendFunc::additive()) return Mode::Additive;
    if (b == BlendFunc::premultiplied()) return Mode::Premultiplied;
    if (b == BlendFunc::erase()) return Mode::Erase;
    return Mode::Generic;
}

template <Mode mode>
RASTER_INLINE std::uint8_t blendChannel(std::uint8_t dest, float source, float sourceAlpha, float destAlpha,
                                        bool isAlpha, BlendFunc blend) {
    const float d = kUnit.v[dest];
    float out;
    if constexpr (mode == Mode::Alpha) {
        out = (isAlpha ? sourceAlpha : source * sourceAlpha) + d * (1 - sourceAlpha);
    } else if constexpr (mode == Mode::Additive) {
        out = (isAlpha ? sourceAlpha : source * sourceAlpha) + d;
    } else if constexpr (mode == Mode::Premultiplied) {
        out = source + d * (1 - sourceAlpha);
    } else if constexpr (mode == Mode::Erase) {
        out = d * (1 - sourceAlpha);
    } else {
        unsigned srcFactor = (isAlpha && blend.src == BlendFunc::SRC_ALPHA) ? BlendFunc::ONE : blend.src;
        out = source * factor(srcFactor, source, sourceAlpha, d, destAlpha) +
              d * factor(blend.dst, source, sourceAlpha, d, destAlpha);
    }
    return toByte(out);
}

template <Mode mode>
RASTER_INLINE void blendPixel(std::uint8_t* p, const Rgba& s, BlendFunc blend) {
    if constexpr (mode == Mode::Alpha || mode == Mode::Erase) {
        if (s.a <= 0) return;  // leaves the pixel as it is
    }
    const float da = kUnit.v[p[3]];
    p[0] = blendChannel<mode>(p[0], s.r, s.a, da, false, blend);
    p[1] = blendChannel<mode>(p[1], s.g, s.a, da, false, blend);
    p[2] = blendChannel<mode>(p[2], s.b, s.a, da, false, blend);
    p[3] = blendChannel<mode>(p[3], s.a, s.a, da, true, blend);
}

struct Setup {
    FixedPoint p[3];
    const DrawVertex* v[3];
    std::int64_t x0, x1, y0, y1;  // pixel range to scan
};

// W: the edge functions' integer type, wide enough for the triangle's coordinates.
template <class W, Mode mode>
void fill(const Setup& t, const Image* tex, BlendFunc blend, Image& target, Sampling sampling) {
    const FixedPoint* p = t.p;
    const W area = edge<W>(p[0], p[1], p[2].x, p[2].y);
    const bool own[3] = {ownsEdge(p[1], p[2]), ownsEdge(p[2], p[0]), ownsEdge(p[0], p[1])};
    // Stepping one pixel right changes each edge function by -(dy) * kSub.
    const W stepX[3] = {-static_cast<W>(p[2].y - p[1].y) * kSub, -static_cast<W>(p[0].y - p[2].y) * kSub,
                        -static_cast<W>(p[1].y - p[0].y) * kSub};
    const double inverseArea = 1.0 / static_cast<double>(area);

    // Attributes as q2 + l0 (q0 - q2) + l1 (q1 - q2), with l the barycentric weights.
    const DrawVertex& a0 = *t.v[0];
    const DrawVertex& a1 = *t.v[1];
    const DrawVertex& a2 = *t.v[2];
    const bool flatColour = a0.color == a1.color && a1.color == a2.color;
    auto unitColour = [](Color4B c) { return Rgba{kUnit.v[c.r], kUnit.v[c.g], kUnit.v[c.b], kUnit.v[c.a]}; };
    const Rgba c0 = unitColour(a0.color), c1 = unitColour(a1.color), c2 = unitColour(a2.color);

    for (std::int64_t y = t.y0; y <= t.y1; ++y) {
        std::int64_t cy = y * kSub + kSub / 2, cx = t.x0 * kSub + kSub / 2;
        W w[3] = {edge<W>(p[1], p[2], cx, cy), edge<W>(p[2], p[0], cx, cy), edge<W>(p[0], p[1], cx, cy)};
        std::uint8_t* row = &target.rgba[static_cast<std::size_t>(y) * target.width * 4];
        for (std::int64_t x = t.x0; x <= t.x1; ++x, w[0] += stepX[0], w[1] += stepX[1], w[2] += stepX[2]) {
            if (!((w[0] > 0 || (w[0] == 0 && own[0])) && (w[1] > 0 || (w[1] == 0 && own[1])) &&
                  (w[2] > 0 || (w[2] == 0 && own[2]))))
                continue;
            const float l0 = static_cast<float>(static_cast<double>(w[0]) * inverseArea);
            const float l1 = static_cast<float>(static_cast<double>(w[1]) * inverseArea);
            auto lerp = [l0, l1](float q0, float q1, float q2) { return q2 + l0 * (q0 - q2) + l1 * (q1 - q2); };
            Rgba s = flatColour ? c0
                                : Rgba{lerp(c0.r, c1.r, c2.r), lerp(c0.g, c1.g, c2.g), lerp(c0.b, c1.b, c2.b),
                                       lerp(c0.a, c1.a, c2.a)};
            if (tex) {
                Rgba tc = sample(*tex, lerp(a0.uv.x, a1.uv.x, a2.uv.x), lerp(a0.uv.y, a1.uv.y, a2.uv.y), sampling);
                s = {s.r * tc.r, s.g * tc.g, s.b * tc.b, s.a * tc.a};
            }
            blendPixel<mode>(row + x * 4, s, blend);
        }
    }
}

template <class W>
void fillWith(const Setup& t, const Image* tex, BlendFunc blend, Image& target, Sampling sampling) {
    switch (modeOf(blend)) {
        case Mode::Alpha: return fill<W, Mode::Alpha>(t, tex, blend, target, sampling);
        case Mode::Additive: return fill<W, Mode::Additive>(t, tex, blend, target, sampling);
        case Mode::Premultiplied: return fill<W, Mode::Premultiplied>(t, tex, blend, target, sampling);
        case Mode::Erase: return fill<W, Mode::Erase>(t, tex, blend, target, sampling);
        case Mode::Generic: return fill<W, Mode::Generic>(t, tex, blend, target, sampling);
    }
}

void drawTriangle(const DrawVertex* v, const Image* tex, BlendFunc blend, Image& target, const AffineTransform& toPixels,
                  Sampling sampling) {
    Setup t;
    for (int i = 0; i < 3; ++i) {
        Vec2 q = toPixels.apply(v[i].position);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) > kMaxCoordinate ||
            std::fabs(q.y) > kMaxCoordinate)
            return;
        t.p[i] = {std::llround(static_cast<double>(q.x) * kSub), std::llround(static_cast<double>(q.y) * kSub)};
        t.v[i] = &v[i];
    }
    Wide area = edge<Wide>(t.p[0], t.p[1], t.p[2].x, t.p[2].y);
    if (area == 0) return;
    if (area < 0) {  // walk every triangle the same way round
        std::swap(t.p[1], t.p[2]);
        std::swap(t.v[1], t.v[2]);
    }

    // Pixels whose centres (i + 1/2) fall within the box.
    const FixedPoint* p = t.p;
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
    t.x0 = std::max<std::int64_t>(0, firstCentre(minX));
    t.x1 = std::min<std::int64_t>(target.width - 1, lastCentre(maxX));
    t.y0 = std::max<std::int64_t>(0, firstCentre(minY));
    t.y1 = std::min<std::int64_t>(target.height - 1, lastCentre(maxY));
    if (t.x0 > t.x1 || t.y0 > t.y1) return;

    // 64-bit edge functions suffice while every coordinate stays within 2^22 pixels.
    constexpr std::int64_t kNarrow = std::int64_t{1} << 30;
    bool narrow = true;
    for (const FixedPoint& q : t.p) narrow = narrow && std::llabs(q.x) < kNarrow && std::llabs(q.y) < kNarrow;
    if (narrow) {
        fillWith<std::int64_t>(t, tex, blend, target, sampling);
    } else {
        fillWith<Wide>(t, tex, blend, target, sampling);
    }
}

#if defined(__SSE2__)
// A bilinear sample blended over a pixel by the alpha blend, the four
// channels at once: the same float operations in the same order as
// sampleTaps and blendPixel<Alpha>, so the same bytes. The tap sums are whole
// numbers under 2^24, exact in float as in int.
RASTER_INLINE void blendAlphaQuad(std::uint8_t* out, const std::uint8_t* p00, const std::uint8_t* p10,
                                  const std::uint8_t* p01, const std::uint8_t* p11, Tap x, Tap y, __m128 colour) {
    const __m128i zero = _mm_setzero_si128();
    auto load = [&](const std::uint8_t* p) {
        std::int32_t bytes;
        std::memcpy(&bytes, p, 4);
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero));
    };
    const __m128 wx0 = _mm_set1_ps(static_cast<float>(256 - x.weight)), wx1 = _mm_set1_ps(static_cast<float>(x.weight));
    const __m128 wy0 = _mm_set1_ps(static_cast<float>(256 - y.weight)), wy1 = _mm_set1_ps(static_cast<float>(y.weight));
    const __m128 upper = _mm_add_ps(_mm_mul_ps(load(p00), wx0), _mm_mul_ps(load(p10), wx1));
    const __m128 lower = _mm_add_ps(_mm_mul_ps(load(p01), wx0), _mm_mul_ps(load(p11), wx1));
    const __m128 sampled = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(upper, wy0), _mm_mul_ps(lower, wy1)),
                                      _mm_set1_ps(1.0f / (255.0f * 65536.0f)));
    const __m128 source = _mm_mul_ps(colour, sampled);
    const __m128 alpha = _mm_shuffle_ps(source, source, _MM_SHUFFLE(3, 3, 3, 3));
    if (!(_mm_cvtss_f32(alpha) > 0)) return;  // leaves the pixel as it is
    // Colour channels take source x alpha; the alpha channel takes alpha itself.
    const __m128 lastLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    const __m128 over = _mm_or_ps(_mm_andnot_ps(lastLane, _mm_mul_ps(source, alpha)), _mm_and_ps(lastLane, alpha));
    const __m128 below = _mm_div_ps(load(out), _mm_set1_ps(255.0f));
    const __m128 blended = _mm_add_ps(over, _mm_mul_ps(below, _mm_sub_ps(_mm_set1_ps(1.0f), alpha)));
    const __m128 clamped = _mm_min_ps(_mm_max_ps(blended, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    const std::int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(bytes, zero), zero));
    std::memcpy(out, &packed, 4);
}
#endif

// An upright quad shown one texel per pixel needs no edge functions: its
// pixels are a rectangle, each column samples one texel pair and each row
// another, and every pixel is blended as the triangles would blend it.
template <Mode mode>
void blendRows(const Image& tex, Rgba colour, BlendFunc blend, Image& target, int x0, const std::vector<Tap>& columns,
               int y0, const std::vector<Tap>& rows, Sampling sampling) {
    const bool white = colour.r == 1 && colour.g == 1 && colour.b == 1 && colour.a == 1;
#if defined(__SSE2__)
    const __m128 tint = _mm_setr_ps(colour.r, colour.g, colour.b, colour.a);
#endif
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Tap ty = rows[r];
        const std::uint8_t* top = &tex.rgba[static_cast<std::size_t>(ty.first) * tex.width * 4];
        const std::uint8_t* bottom = &tex.rgba[static_cast<std::size_t>(ty.second) * tex.width * 4];
        std::uint8_t* out = &target.rgba[(static_cast<std::size_t>(y0 + r) * target.width + x0) * 4];
        for (std::size_t c = 0; c < columns.size(); ++c, out += 4) {
            const Tap tx = columns[c];
            const bool single = sampling == Sampling::Nearest || (tx.weight == 0 && ty.weight == 0);
            if constexpr (mode == Mode::Alpha || mode == Mode::Erase) {
                // A clear sample leaves the pixel as it is; most of a cut-out picture is clear.
                const bool clear = single ? top[tx.first * 4 + 3] == 0
                                          : (top[tx.first * 4 + 3] | top[tx.second * 4 + 3] |
                                             bottom[tx.first * 4 + 3] | bottom[tx.second * 4 + 3]) == 0;
                if (clear) continue;
            }
            if constexpr (mode == Mode::Alpha) {
                // One opaque texel over anything, untinted, is that texel: the blend's sums round back to it.
                const std::uint8_t* t = top + tx.first * 4;
                if (white && single && t[3] == 255) {
                    std::copy(t, t + 4, out);
                    continue;
                }
            }
#if defined(__SSE2__)
            if constexpr (mode == Mode::Alpha) {
                if (sampling == Sampling::Bilinear) {
                    blendAlphaQuad(out, top + tx.first * 4, top + tx.second * 4, bottom + tx.first * 4,
                                   bottom + tx.second * 4, tx, ty, tint);
                    continue;
                }
            }
#endif
            const Rgba tc = sampleTaps(tex, tx, ty, sampling);
            blendPixel<mode>(out, Rgba{colour.r * tc.r, colour.g * tc.g, colour.b * tc.b, colour.a * tc.a}, blend);
        }
    }
}

// The taps of the pixels [from, to) along one axis, where the quad's sides lie at
// fixed points p0 and p1 and the picture's coordinates there are t0 and t1 (in
// 1/256 texel). Places a hair's breadth under a whole 1/256 count as on it: a
// picture's uv only miss whole texels by float rounding.
std::vector<Tap> tapsAlong(int from, int to, std::int64_t p0, std::int64_t p1, double t0, double t1, int texels,
                           Sampling sampling) {
    std::vector<Tap> out(static_cast<std::size_t>(std::max(0, to - from)));
    const double perSub = (t1 - t0) / static_cast<double>(p1 - p0);
    for (int i = from; i < to; ++i) {
        const double at = t0 + (static_cast<double>(std::int64_t{i} * kSub + kSub / 2 - p0)) * perSub;
        const auto sub = static_cast<int>(std::floor(at + 1.0 / 64));
        const int nearest = std::clamp(sub >> 8, 0, texels - 1);
        out[static_cast<std::size_t>(i - from)] =
            sampling == Sampling::Nearest ? Tap{nearest, nearest, 0} : bilinearTap(sub - kSub / 2, texels);
    }
    return out;
}

// False, having drawn nothing, when the six vertices are not such a quad.
bool drawUnscaledQuad(const DrawVertex* six, const Image& tex, BlendFunc blend, Image& target,
                      const AffineTransform& toPixels, Sampling sampling) {
    const DrawVertex* c[4] = {&six[0], &six[1], &six[2], &six[5]};  // as addQuad lays them: 0 1 2, 0 2 3
    if (!(six[3].position == six[0].position) || !(six[4].position == six[2].position)) return false;
    FixedPoint p[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 q = toPixels.apply(c[i]->position);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) > 1e7f || std::fabs(q.y) > 1e7f) return false;
        if (!(c[i]->color == c[0]->color)) return false;
        p[i] = {std::llround(static_cast<double>(q.x) * kSub), std::llround(static_cast<double>(q.y) * kSub)};
    }
    // Upright on the rasteriser's own grid, and so is the picture.
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[3].x || p[1].x != p[2].x) return false;
    if (c[0]->uv.y != c[1]->uv.y || c[2]->uv.y != c[3]->uv.y || c[0]->uv.x != c[3]->uv.x || c[1]->uv.x != c[2]->uv.x)
        return false;
    if (p[0].x == p[1].x || p[0].y == p[3].y) return true;  // no area
    const double u0 = static_cast<double>(c[0]->uv.x) * tex.width * kSub, u1 = static_cast<double>(c[1]->uv.x) * tex.width * kSub;
    const double v0 = static_cast<double>(c[0]->uv.y) * tex.height * kSub, v1 = static_cast<double>(c[3]->uv.y) * tex.height * kSub;
    // One texel a pixel, within the grid's step.
    if (std::fabs(std::fabs(u1 - u0) - static_cast<double>(std::llabs(p[1].x - p[0].x))) > 1.0 ||
        std::fabs(std::fabs(v1 - v0) - static_cast<double>(std::llabs(p[3].y - p[0].y))) > 1.0)
        return false;

    // Pixels whose centres lie in [min, max): the left and top sides own their centres.
    auto firstAtOrAfter = [](std::int64_t lo) {  // smallest i with i*kSub + kSub/2 >= lo
        const std::int64_t n = lo - kSub / 2;
        return n >= 0 ? (n + kSub - 1) / kSub : -((-n) / kSub);
    };
    const std::int64_t left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
    const std::int64_t high = std::min(p[0].y, p[3].y), low = std::max(p[0].y, p[3].y);
    const int x0 = static_cast<int>(std::clamp<std::int64_t>(firstAtOrAfter(left), 0, target.width));
    const int x1 = static_cast<int>(std::clamp<std::int64_t>(firstAtOrAfter(right), 0, target.width));
    const int y0 = static_cast<int>(std::clamp<std::int64_t>(firstAtOrAfter(high), 0, target.height));
    const int y1 = static_cast<int>(std::clamp<std::int64_t>(firstAtOrAfter(low), 0, target.height));
    if (x1 <= x0 || y1 <= y0) return true;

    const std::vector<Tap> columns = tapsAlong(x0, x1, p[0].x, p[1].x, u0, u1, tex.width, sampling);
    const std::vector<Tap> rows = tapsAlong(y0, y1, p[0].y, p[3].y, v0, v1, tex.height, sampling);
    const Color4B k = c[0]->color;
    const Rgba colour{kUnit.v[k.r], kUnit.v[k.g], kUnit.v[k.b], kUnit.v[k.a]};
    switch (modeOf(blend)) {
        case Mode::Alpha: blendRows<Mode::Alpha>(tex, colour, blend, target, x0, columns, y0, rows, sampling); break;
        case Mode::Additive: blendRows<Mode::Additive>(tex, colour, blend, target, x0, columns, y0, rows, sampling); break;
        case Mode::Premultiplied:
            blendRows<Mode::Premultiplied>(tex, colour, blend, target, x0, columns, y0, rows, sampling);
            break;
        case Mode::Erase: blendRows<Mode::Erase>(tex, colour, blend, target, x0, columns, y0, rows, sampling); break;
        case Mode::Generic: blendRows<Mode::Generic>(tex, colour, blend, target, x0, columns, y0, rows, sampling); break;
    }
    return true;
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
        std::size_t i = cmd.firstVertex;
        if (cmd.quads && tex) {
            for (; i + 6 <= end; i += 6) {
                if (drawUnscaledQuad(&vertices[i], *tex, cmd.blend, target, designToPixels, sampling)) continue;
                drawTriangle(&vertices[i], tex, cmd.blend, target, designToPixels, sampling);
                drawTriangle(&vertices[i + 3], tex, cmd.blend, target, designToPixels, sampling);
            }
        }
        for (; i + 3 <= end; i += 3) drawTriangle(&vertices[i], tex, cmd.blend, target, designToPixels, sampling);
    }
}

AffineTransform designToPixelsFor(Size design, int width, int height) {
    float sx = design.width > 0 ? width / design.width : 1.0f;
    float sy = design.height > 0 ? height / design.height : 1.0f;
    return {sx, 0, 0, -sy, 0, design.height * sy};
}

}  // namespace engine
