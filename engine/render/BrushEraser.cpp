// The mask is sampled as the rasteriser samples a quad's picture at pixel
// centres, so each byte is what the rasteriser would keep of a full channel;
// a stamp then rounds channel x keep / 255 to the nearest byte.
#include "engine/render/BrushEraser.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/render/BilinearTap.h"

namespace engine {

namespace {

bool near(float a, float b) { return std::abs(a - b) < 1.0f / 256.0f; }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SURGERY_BRUSH_AVX2 1
// The same bytes as keepOf below, 32 at a time where the processor can: a
// sweep's stamps are most of a trimming frame.
__attribute__((target("avx2"))) inline __m256i scaleWide(__m256i d, __m256i m) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, m), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) int keepOfWide(std::uint8_t* out, const std::uint8_t* keep, int count) {
    int k = 0;
    const __m256i zero = _mm256_setzero_si256();
    for (; k + 32 <= count; k += 32) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + k));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(d, zero)) == -1) continue;
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keep + k));
        // Unpacking and packing stay within each 128-bit lane, so the bytes keep their places.
        const __m256i lo = scaleWide(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(m, zero));
        const __m256i hi = scaleWide(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(m, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(lo, hi));
    }
    return k;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// out = round(out x keep / 255) for each byte: (t + (t >> 8)) >> 8 with t = out x keep + 128.
void keepOf(std::uint8_t* out, const std::uint8_t* keep, int count) {
    int k = 0;
#if defined(SURGERY_BRUSH_AVX2)
    if (hasAvx2()) k = keepOfWide(out, keep, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    auto scale = [&](__m128i d, __m128i m) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, m), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; k + 16 <= count; k += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
        // Under a sweep most of the brush passes over what it has already cleared.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(d, zero)) == 0xFFFF) continue;
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + k));
        const __m128i lo = scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(m, zero));
        const __m128i hi = scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(m, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < count; ++k) {
        const unsigned t = unsigned{out[k]} * keep[k] + 128;
        out[k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
    }
}

}  // namespace

bool BrushEraser::erase(const DrawVertex* six, Texture* texture, Image& target, const AffineTransform& toPixels,
                        Sampling sampling) {
    if (!texture || !texture->image().isValid() || !target.isValid()) return false;
    const DrawVertex c[4] = {six[0], six[1], six[2], six[5]};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = toPixels.apply(c[i].position);
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || std::abs(p[i].x) > 1e7f || std::abs(p[i].y) > 1e7f)
            return false;
        if (!(c[i].color == c[0].color)) return false;
    }
    // Upright: the sides run along the pixel rows and columns, and so do the picture's.
    if (!near(p[0].y, p[1].y) || !near(p[2].y, p[3].y) || !near(p[0].x, p[3].x) || !near(p[1].x, p[2].x)) return false;
    if (c[0].uv.y != c[1].uv.y || c[2].uv.y != c[3].uv.y || c[0].uv.x != c[3].uv.x || c[1].uv.x != c[2].uv.x)
        return false;

    const float minX = std::min(p[0].x, p[1].x), maxX = std::max(p[0].x, p[1].x);
    const float minY = std::min(p[0].y, p[3].y), maxY = std::max(p[0].y, p[3].y);
    // Edges to the nearest whole pixel, halves upward on both sides of 0, so a
    // stamp over the texture's left or top edge keeps its size.
    auto grid = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
    const int x0 = grid(minX), x1 = grid(maxX), y0 = grid(minY), y1 = grid(maxY);
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel centre
    if (x1 <= 0 || y1 <= 0 || x0 >= target.width || y0 >= target.height) return true;  // wholly off
    // A mask larger than the texture would cost more than the rasteriser, which works only the pixels covered.
    if (static_cast<long long>(x1 - x0) * (y1 - y0) > static_cast<long long>(target.width) * target.height)
        return false;

    Key key;
    key.texture = texture;
    key.version = texture->version();
    key.width = x1 - x0;
    key.height = y1 - y0;
    // Sides told apart by the middle: a quad turned 180 degrees is upright only
    // within float rounding, its corners on one side a hair apart.
    const float midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    for (int i = 0; i < 4; ++i) {
        key.u[i] = c[i].uv.x;
        key.v[i] = c[i].uv.y;
        key.right[i] = p[i].x > midX;
        key.below[i] = p[i].y > midY;
    }
    key.alpha = c[0].color.a;
    key.sampling = sampling;
    if (!made_ || !(key == key_)) makeMask(key);

    const int fromX = std::max(x0, 0), toX = std::min(x1, target.width);
    const int fromY = std::max(y0, 0), toY = std::min(y1, target.height);
    for (int y = fromY; y < toY; ++y) {
        const int row = y - y0;
        // The bytes of this row that change anything, cut to the target.
        const int first = std::max(rowSpans_[row].first, (fromX - x0) * 4);
        const int last = std::min(rowSpans_[row].second, (toX - x0) * 4);
        if (first >= last) continue;
        const std::uint8_t* keep = &keep_.rgba[static_cast<std::size_t>(row) * keep_.width * 4];
        // x0 * 4 + first lies at or right of the target's first byte of the row.
        std::uint8_t* out = &target.rgba[static_cast<std::size_t>(y) * target.width * 4 + std::size_t(x0 * 4 + first)];
        keepOf(out, keep + first, last - first);
    }
    return true;
}

void BrushEraser::makeMask(const Key& key) {
    key_ = key;
    made_ = true;
    keep_.width = key.width;
    keep_.height = key.height;
    keep_.rgba.assign(static_cast<std::size_t>(key.width) * key.height * 4, 255);

    // The texel pairs and weights of every column and row, as the rasteriser
    // samples at pixel centres; the picture's corner at the quad's left or top.
    const Image& img = key.texture->image();
    auto at = [](const bool* far, const float* coord, bool wantFar) {
        for (int i = 0; i < 4; ++i)
            if (far[i] == wantFar) return coord[i];
        return coord[0];
    };
    const float uLeft = at(key.right, key.u, false), uRight = at(key.right, key.u, true);
    const float vTop = at(key.below, key.v, false), vBottom = at(key.below, key.v, true);
    auto taps = [&](int count, float from, float to, int texels) {
        std::vector<Tap> out(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const float f = (from + (to - from) * ((static_cast<float>(i) + 0.5f) / static_cast<float>(count))) *
                            static_cast<float>(texels);
            if (key.sampling == Sampling::Nearest) {
                const int t = std::clamp(static_cast<int>(std::floor(f)), 0, texels - 1);
                out[i] = {t, t, 0};
                continue;
            }
            const int sub = static_cast<int>(std::floor(std::clamp((f - 0.5f) * 256, -1e8f, 1e8f)));
            out[i] = bilinearTap(sub, texels);
        }
        return out;
    };
    const std::vector<Tap> columns = taps(key.width, uLeft, uRight, img.width);
    const std::vector<Tap> rows = taps(key.height, vTop, vBottom, img.height);
    const float colourAlpha = static_cast<float>(key.alpha) / 255.0f;
    auto alphaAt = [&](int x, int y) { return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3]; };
    // Each picture row a tap reads, blended along the columns once: a brush
    // scaled up reads each of its rows for many mask rows. The same integer
    // sums as blending per pixel, so the mask is the same to the bit.
    std::vector<int> slotOfRow(static_cast<std::size_t>(img.height), -1);
    std::vector<int> across;
    auto acrossRow = [&](int texelRow) -> const int* {
        int& slot = slotOfRow[static_cast<std::size_t>(texelRow)];
        if (slot < 0) {
            slot = static_cast<int>(across.size() / static_cast<std::size_t>(key.width));
            across.resize(across.size() + static_cast<std::size_t>(key.width));
            int* out = &across[static_cast<std::size_t>(slot) * key.width];
            for (int x = 0; x < key.width; ++x) {
                const Tap& c = columns[x];
                out[x] = alphaAt(c.first, texelRow) * (256 - c.weight) + alphaAt(c.second, texelRow) * c.weight;
            }
        }
        return &across[static_cast<std::size_t>(slot) * key.width];
    };
    for (const Tap& r : rows) acrossRow(r.first), acrossRow(r.second);

    rowSpans_.assign(static_cast<std::size_t>(key.height), {0, 0});
    for (int y = 0; y < key.height; ++y) {
        const Tap& r = rows[y];
        std::uint8_t* row = &keep_.rgba[static_cast<std::size_t>(y) * key.width * 4];
        const int* uppers = acrossRow(r.first);
        const int* lowers = acrossRow(r.second);
        int first = key.width * 4, last = 0;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at once by the same single-precision steps: each sum is
        // an integer below 2^24, so it is exact as a float, as the scalar
        // conversion makes it. Every byte of a pixel is written; 255 where it keeps all, as before.
        const __m128 upperWeight = _mm_set1_ps(static_cast<float>(256 - r.weight));
        const __m128 lowerWeight = _mm_set1_ps(static_cast<float>(r.weight));
        const __m128 toUnit = _mm_set1_ps(1.0f / (255.0f * 65536.0f)), colour = _mm_set1_ps(colourAlpha);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(255.0f),
                     half = _mm_set1_ps(0.5f);
        const __m128i all = _mm_set1_epi32(255);
        for (; x + 4 <= key.width; x += 4) {
            const __m128 u = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(uppers + x)));
            const __m128 l = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lowers + x)));
            const __m128 sum = _mm_add_ps(_mm_mul_ps(u, upperWeight), _mm_mul_ps(l, lowerWeight));
            const __m128 alpha = _mm_mul_ps(_mm_mul_ps(sum, toUnit), colour);
            const __m128 kept = _mm_min_ps(_mm_max_ps(_mm_sub_ps(one, alpha), zero), one);
            const __m128i keep = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(kept, full), half));
            const __m128i bytes = _mm_or_si128(_mm_or_si128(keep, _mm_slli_epi32(keep, 8)),
                                               _mm_or_si128(_mm_slli_epi32(keep, 16), _mm_slli_epi32(keep, 24)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4), bytes);
            const int changes = ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(keep, all))) & 0xF;
            if (!changes) continue;
            first = std::min(first, (x + __builtin_ctz(changes)) * 4);
            last = (x + 32 - __builtin_clz(static_cast<unsigned>(changes))) * 4;
        }
#endif
        for (; x < key.width; ++x) {
            const int upper = uppers[x], lower = lowers[x];
            const float alpha = static_cast<float>(upper * (256 - r.weight) + lower * r.weight) *
                                (1.0f / (255.0f * 65536.0f)) * colourAlpha;
            const auto keep = static_cast<std::uint8_t>(std::clamp(1.0f - alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
            if (keep == 255) continue;
            std::fill_n(row + x * 4, 4, keep);
            first = std::min(first, x * 4);
            last = x * 4 + 4;
        }
        rowSpans_[y] = {first, std::max(first, last)};
    }
}

}  // namespace engine
