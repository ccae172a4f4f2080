// Coverage by signed-area accumulation: every edge adds the area it sweeps
// to the cells it crosses, a running sum along each row gives the winding
// coverage. Edges are cut at the canvas's left and right sides and kept on
// them, which leaves the coverage inside unchanged.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Shoelace sum over the closed ring, the last point joining the first. With y down, the square
// (0,0), (2,0), (2,2), (0,2) runs clockwise on screen and gives +4. The sum is kept in double so
// that large products do not swallow a small area.
float signedArea(const std::vector<Point>& ring) {
    double a = 0;
    for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
        const Point& p = ring[i];
        const Point& q = ring[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a / 2);
}

// Accumulation cells of one row band: (x1 - x0 + 2) columns.
struct Accumulator {
    int x0, y0, w, h;
    // Two columns more than w, because an edge lying on the right side x = w still writes to cells
    // w and w + 1.
    std::vector<float> a;
    Accumulator(int x0_, int y0_, int w_, int h_)
        : x0(x0_), y0(y0_), w(w_), h(h_), a(static_cast<std::size_t>(w_ + 2) * h_, 0.0f) {}

    // An edge inside [0, w] in x (band coordinates).
    void edge(Point p0, Point p1) {
        // A level edge sweeps no area, and the slope below would divide by almost nothing.
        if (std::fabs(p0.y - p1.y) <= 1e-7f) return;
        float dir = 1;
        // Edges are walked from top to bottom; dir remembers the original direction, so that a
        // ring's falling and rising sides cancel to the right of it.
        if (p0.y > p1.y) {
            std::swap(p0, p1);
            dir = -1;
        }
        const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float x = p0.x;
        int yStart = static_cast<int>(std::floor(p0.y));
        // Drops the part above the band and moves x along the slope to row 0: from y = -2 with
        // dxdy 0.5, x grows by 1.
        if (p0.y < 0) {
            x -= p0.y * dxdy;
            yStart = 0;
        }
        const int yEnd = std::min(h, static_cast<int>(std::ceil(p1.y)));
        const std::size_t stride = static_cast<std::size_t>(w) + 2;
        for (int y = yStart; y < yEnd; ++y) {
            float* row = &a[static_cast<std::size_t>(y) * stride];
            const float dy = std::min(static_cast<float>(y + 1), p1.y) - std::max(static_cast<float>(y), p0.y);
            const float xnext = x + dxdy * dy;
            // The signed share of this row's height that the edge spans. Whatever the case below,
            // the amounts added to the row sum to d, so the running sum changes by exactly d once
            // past the edge.
            const float d = dy * dir;
            float xa = std::clamp(std::min(x, xnext), 0.0f, static_cast<float>(w));
            float xb = std::clamp(std::max(x, xnext), 0.0f, static_cast<float>(w));
            const float xaFloor = std::floor(xa);
            const int xai = static_cast<int>(xaFloor);
            const float xbCeil = std::ceil(xb);
            const int xbi = static_cast<int>(xbCeil);
            // The edge stays within one column here, so its mean x splits d. From 3.2 to 3.6 with
            // d = 1 the mean is 3.4: cell 3 gets 0.6 and cell 4 gets 0.4, which the running sum
            // turns into coverage 0.6, then 1.
            if (xbi <= xai + 1) {
                const float xmf = 0.5f * (xa + xb) - xaFloor;
                row[xai] += d - d * xmf;
                row[xai + 1] += d * xmf;
            } else {
                // The edge crosses several columns; s is the share of d for each full column, a0
                // and am the small triangles at the two ends. From 0.5 to 2.5 with d = 1, s is 0.5
                // and both triangles are 0.0625. The cells get 0.0625, 0.4375, 0.4375 and 0.0625,
                // so the running sum reads 0.0625, 0.5, 0.9375 and 1.
                const float s = 1.0f / (xb - xa);
                const float xaf = xa - xaFloor;
                const float a0 = 0.5f * s * (1 - xaf) * (1 - xaf);
                const float xbf = xb - xbCeil + 1;
                const float am = 0.5f * s * xbf * xbf;
                row[xai] += d * a0;
                if (xbi == xai + 2) {
                    row[xai + 1] += d * (1 - a0 - am);
                } else {
                    const float a1 = s * (1.5f - xaf);
                    row[xai + 1] += d * (a1 - a0);
                    for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * s;
                    const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
                    row[xbi - 1] += d * (1 - a2 - am);
                }
                row[xbi] += d * am;
            }
            x = xnext;
        }
    }

    // Cuts the edge where it crosses x = 0 and x = w, so each piece lies on one side.
    void clippedEdge(Point p, Point q) {
        // Two cuts add at most two points, so four slots are enough.
        Point pts[4] = {p, q, {}, {}};
        int n = 2;
        const float cuts[2] = {0.0f, static_cast<float>(w)};
        for (float c : cuts) {
            for (int i = 0; i + 1 < n; ++i) {
                const Point a0 = pts[i], a1 = pts[i + 1];
                // Negative only when the ends lie strictly on opposite sides, so an end on the
                // line makes no empty piece and the division is never by zero. A straight edge
                // crosses each line once, hence the break after the cut.
                if ((a0.x - c) * (a1.x - c) < 0) {
                    const float t = (c - a0.x) / (a1.x - a0.x);
                    const Point m{c, a0.y + t * (a1.y - a0.y)};
                    for (int k = n; k > i + 1; --k) pts[k] = pts[k - 1];
                    pts[i + 1] = m;
                    ++n;
                    break;
                }
            }
        }
        for (int i = 0; i + 1 < n; ++i) {
            Point a0 = pts[i], a1 = pts[i + 1];
            // Pieces outside collapse to vertical edges on the side but keep their height, and so
            // their winding. With w = 10, the edge (-5,0) to (5,10) is cut at (0,5) and its first
            // half becomes (0,0) to (0,5). Clamping without the cut would bend the part inside.
            a0.x = std::clamp(a0.x, 0.0f, static_cast<float>(w));
            a1.x = std::clamp(a1.x, 0.0f, static_cast<float>(w));
            edge(a0, a1);
        }
    }
};

}  // namespace

// Gives every ring the same direction, so overlapping rings add their winding instead of
// cancelling. A ring added inside another therefore cuts no hole. Rings of fewer than three points
// enclose nothing and are dropped.
void Outline::add(std::vector<Point> ring) {
    if (ring.size() < 3) return;
    // Pixel space has y down: counter-clockwise on screen is a negative area here.
    if (signedArea(ring) > 0) std::reverse(ring.begin(), ring.end());
    rings.push_back(std::move(ring));
}

// Copies the rings with the direction they already have.
void Outline::append(const Outline& other) { rings.insert(rings.end(), other.rings.begin(), other.rings.end()); }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Finds the outline's bounds, grown by a pixel and cut to the canvas, accumulates its edges over
// those rows only and sums each row into the mask. Pixels outside the bounds stay 0.
Mask Canvas::coverage(const Outline& outline) const {
    Mask m{width_, height_, std::vector<float>(static_cast<std::size_t>(width_) * height_, 0.0f)};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& ring : outline.rings)
        for (const Point& p : ring) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const int bx0 = std::clamp(static_cast<int>(std::floor(minX)) - 1, 0, width_);
    const int bx1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 1, 0, width_);
    const int by0 = std::clamp(static_cast<int>(std::floor(minY)) - 1, 0, height_);
    const int by1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, 0, height_);
    if (bx1 <= bx0 || by1 <= by0) return m;
    // Everything left of the band still counts: edges there lie on its left side.
    Accumulator acc(0, by0, bx1, by1 - by0);
    for (const auto& ring : outline.rings)
        for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
            Point p = ring[i], q = ring[(i + 1) % n];
            // The accumulator counts rows from the band's top; by0 is added back when the mask is
            // written.
            p.y -= static_cast<float>(by0);
            q.y -= static_cast<float>(by0);
            acc.clippedEdge(p, q);
        }
    const std::size_t stride = static_cast<std::size_t>(acc.w) + 2;
    for (int y = 0; y < acc.h; ++y) {
        float sum = 0;
        const float* row = &acc.a[static_cast<std::size_t>(y) * stride];
        float* out = &m.cover[static_cast<std::size_t>(y + by0) * width_];
        for (int x = 0; x < bx1; ++x) {
            sum += row[x];
            // The sum is negative for rings turned as add leaves them, hence the absolute value.
            // Where two rings overlap it reaches 2 and is capped to full coverage.
            if (x >= bx0) out[x] = std::min(1.0f, std::fabs(sum));
        }
    }
    return m;
}

// Source-over blending. The canvas holds colour already multiplied by alpha, while c comes in
// unmultiplied: white at half coverage over a clear pixel stores 0.5 in all four channels.
void Canvas::blendPixel(std::size_t i, Rgba c, float cover) {
    const float a = c.a * cover;
    if (a <= 0) return;
    float* p = &px_[i * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::fill(const Outline& outline, const Paint& paint, float alpha) {
    if (outline.empty()) return;
    fillMask(coverage(outline), paint, alpha);
}

void Canvas::fillMask(const Mask& mask, const Paint& paint, float alpha) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // The paint is asked only for pixels that will show, at their centres. An alpha above
            // 1 strengthens soft edges, and the cap below keeps the blend within range.
            const float c = mask.at(x, y) * alpha;
            if (c <= 1e-4f) continue;
            blendPixel(static_cast<std::size_t>(y) * width_ + x, paint(x + 0.5f, y + 0.5f), std::min(c, 1.0f));
        }
}

// Scales all four channels alike, so what remains keeps its colour and only grows fainter. The
// mask is walked by flat index and must have the canvas's size.
void Canvas::erase(const Mask& mask, float alpha) {
    for (std::size_t i = 0; i < mask.cover.size(); ++i) {
        const float keep = 1 - std::min(1.0f, mask.cover[i] * alpha);
        for (int c = 0; c < 4; ++c) px_[i * 4 + c] *= keep;
    }
}

// Works backwards: toSource maps canvas positions to source positions, so each target pixel is
// filled without gaps under any mapping. src must hold colour multiplied by alpha, as the canvas
// does, because it is summed and blended without a further multiplication.
void Canvas::drawImage(const std::vector<float>& src, int sw, int sh,
                       const std::function<Point(float x, float y)>& toSource, int x0, int y0, int x1, int y1,
                       float alpha) {
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(width_, x1), y1 = std::min(height_, y1);
    auto texel = [&](int x, int y, int c) {
        // Outside the source everything is clear, so the image's border blends out smoothly
        // instead of being repeated.
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0.0f;
        return src[(static_cast<std::size_t>(y) * sw + x) * 4 + c];
    };
    constexpr int kTaps = 3;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int ty = 0; ty < kTaps; ++ty)
                for (int tx = 0; tx < kTaps; ++tx) {
                    // Nine samples a pixel, at 1/6, 1/2 and 5/6 along each axis, smooth edges and
                    // moderate shrinking.
                    const Point s = toSource(x + (tx + 0.5f) / kTaps, y + (ty + 0.5f) / kTaps);
                    // Texel centres lie at halves: a source x of 2.5 gives fx = 2 and ux = 0,
                    // which reads texel 2 alone.
                    const float fx = s.x - 0.5f, fy = s.y - 0.5f;
                    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                    const float ux = fx - ix, uy = fy - iy;
                    for (int c = 0; c < 4; ++c) {
                        const float top = texel(ix, iy, c) * (1 - ux) + texel(ix + 1, iy, c) * ux;
                        const float bottom = texel(ix, iy + 1, c) * (1 - ux) + texel(ix + 1, iy + 1, c) * ux;
                        acc[c] += top * (1 - uy) + bottom * uy;
                    }
                }
            const float a = acc[3] / (kTaps * kTaps) * alpha;
            if (a <= 1e-4f) continue;
            float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            // Averages the nine samples and applies alpha in one factor, the same as a has had.
            const float k = alpha / (kTaps * kTaps);
            for (int c = 0; c < 3; ++c) p[c] = acc[c] * k + p[c] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
}

std::vector<std::uint8_t> Canvas::toRgba8() const {
    std::vector<std::uint8_t> out(px_.size());
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        const float a = px_[i + 3];
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        // Dividing by so small an alpha would blow up noise or fail at 0, so such pixels become
        // wholly clear. Otherwise the division restores the unmultiplied colour: a stored 0.5 at
        // alpha 0.5 gives 255, with alpha 128.
        if (a <= 1e-6f) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        out[i] = byte(px_[i] / a);
        out[i + 1] = byte(px_[i + 1] / a);
        out[i + 2] = byte(px_[i + 2] / a);
        out[i + 3] = byte(a);
    }
    return out;
}

// Three rounds of a box average, along the rows into tmp and down the columns back into m, which
// come close to a Gaussian blur. The running sums make the cost independent of the radius.
Mask blurred(const Mask& mask, int radius) {
    if (radius <= 0) return mask;
    Mask m = mask, tmp = mask;
    const int w = m.width, h = m.height;
    // The divisor stays the full window even at the borders, so what lies beyond the mask counts
    // as empty and coverage fades there.
    const float k = 1.0f / (2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float sum = 0;
            for (int x = 0; x <= radius && x < w; ++x) sum += m.cover[static_cast<std::size_t>(y) * w + x];
            for (int x = 0; x < w; ++x) {
                tmp.cover[static_cast<std::size_t>(y) * w + x] = sum * k;
                // The window slides by one cell. With radius 2 at x = 3 it covers 1 to 5; cell 1
                // leaves and cell 6 enters for x = 4.
                const int out = x - radius, in = x + radius + 1;
                if (out >= 0) sum -= m.cover[static_cast<std::size_t>(y) * w + out];
                if (in < w) sum += m.cover[static_cast<std::size_t>(y) * w + in];
            }
        }
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int y = 0; y <= radius && y < h; ++y) sum += tmp.cover[static_cast<std::size_t>(y) * w + x];
            for (int y = 0; y < h; ++y) {
                m.cover[static_cast<std::size_t>(y) * w + x] = sum * k;
                const int out = y - radius, in = y + radius + 1;
                if (out >= 0) sum -= tmp.cover[static_cast<std::size_t>(out) * w + x];
                if (in < h) sum += tmp.cover[static_cast<std::size_t>(in) * w + x];
            }
        }
    }
    return m;
}

// Each pixel takes the strongest weighted coverage found within the disc round it. The work grows
// with the square of the radius, unlike in blurred.
Mask dilated(const Mask& mask, float radius) {
    Mask m = mask;
    const int r = static_cast<int>(std::ceil(radius));
    const int w = m.width, h = m.height;
    // Each offset of the disc, with its share at the rim for a smooth edge.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // Full weight up to half a pixel inside the radius, then falling to 0 half a pixel
            // outside. For radius 2, distance 1 weighs 1, distance 2 weighs 0.5 and the offset (2,
            // 1), at about 2.24, weighs about 0.26.
            const float wgt = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (wgt > 0) taps.push_back({dx, dy, wgt});
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                // Reads the untouched mask, not m, or pixels already grown would spread further as
                // the loop moves on.
                best = std::max(best, mask.cover[static_cast<std::size_t>(sy) * w + sx] * t.weight);
                if (best >= 1) break;
            }
            m.cover[static_cast<std::size_t>(y) * w + x] = best;
        }
    return m;
}

}  // namespace pictures
