/*
 * Turns a draw list in design units into batches of pixel-space vertices, with a box for each
 * piece and indices for the quads. build works in two passes: prepareQuad first drops, trims and
 * classifies quads, and the last one that hides all before it is noted; then, from there on, each
 * command's texture is placed on a page and emit appends its vertices. Pages are asked for only in
 * the second pass, so wholly hidden commands claim none. Both helpers read the frame size and
 * scales that build sets first.
 */
#include "engine/render/FramePlan.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// A source with no alpha leaves the pixel as it was under these blends.
bool clearLeavesPixel(BlendFunc b) {
    // With alpha 0 these source factors give 0 and these destination factors give 1. A source
    // factor of ONE is left out, as its colour would still be added.
    return (b.src == BlendFunc::SRC_ALPHA || b.src == BlendFunc::ZERO) &&
           (b.dst == BlendFunc::ONE || b.dst == BlendFunc::ONE_MINUS_SRC_ALPHA);
}

bool sameColor(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Whether the convex quad (either winding) holds the point.
bool quadHolds(const PlanVertex c[4], float x, float y) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const PlanVertex& a = c[i];
        const PlanVertex& b = c[(i + 1) % 4];
        float k = cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y);
        int s = k > 0 ? 1 : (k < 0 ? -1 : 0);
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// The area of the convex polygon's part inside [0, w] x [0, h] (Sutherland-Hodgman).
double areaInside(const PlanVertex* p, int n, float w, float h) {
    std::vector<std::pair<float, float>> poly, next;
    for (int i = 0; i < n; ++i) poly.emplace_back(p[i].x, p[i].y);
    // Each round cuts the polygon along one border and hands the result to the next; a polygon
    // wholly outside ends up empty and its area is 0.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto inside = [&](std::pair<float, float> q) {
            switch (edge) {
                case 0: return q.first >= 0;
                case 1: return q.first <= w;
                case 2: return q.second >= 0;
                default: return q.second <= h;
            }
        };
        auto meet = [&](std::pair<float, float> a, std::pair<float, float> b) {
            // Called only when a and b lie on opposite sides of the border, so the divisor is not
            // 0.
            float t = edge == 0 ? (0 - a.first) / (b.first - a.first)
                    : edge == 1 ? (w - a.first) / (b.first - a.first)
                    : edge == 2 ? (0 - a.second) / (b.second - a.second)
                                : (h - a.second) / (b.second - a.second);
            return std::pair<float, float>{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
        };
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            auto a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) next.push_back(a);
            if (inside(a) != inside(b)) next.push_back(meet(a, b));
        }
        poly.swap(next);
    }
    double area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        auto a = poly[i], b = poly[(i + 1) % poly.size()];
        area += static_cast<double>(a.first) * b.second - static_cast<double>(b.first) * a.second;
    }
    return std::abs(area) * 0.5;
}

// Upright, a texel to a pixel, its corners on whole pixels (within the y
// offset): each pixel centre falls on a texel centre.
bool onTexelGrid(const PlanVertex c[4], float texW, float texH) {
    constexpr float kSlack = 1.0f / 64.0f;
    auto whole = [](float v) { return std::abs(v - std::round(v)) < kSlack; };
    if (!(c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x)) return false;
    const float w = std::abs(c[1].x - c[0].x), h = std::abs(c[3].y - c[0].y);
    const float texels = std::abs(c[1].u - c[0].u) * texW, rows = std::abs(c[3].v - c[0].v) * texH;
    // One corner on a whole pixel and a whole texel is enough, since the equal sizes carry the
    // match across. A 32 pixel wide quad over u 0 to 0.5 of a 64 texel picture can pass.
    return std::abs(w - texels) < kSlack && std::abs(h - rows) < kSlack && whole(c[0].x) && whole(c[0].y) &&
           whole(c[0].u * texW) && whole(c[0].v * texH);
}

}  // namespace

// Flips y up into y down and scales: with a design height of 600 and sy_ 2, y 590 becomes 20,
// before the offset.
float FramePlan::pixelY(float designY) const { return (designHeight_ - designY) * sy_ + yOffset_; }

bool FramePlan::prepareQuad(const DrawVertex* six, Texture* texture, BlendFunc blend, Quad& out) const {
    DrawVertex c[4] = {six[0], six[1], six[2], six[5]};
    // Trimming copies the first corner's colour to the new corners, which is right only when all
    // four agree.
    bool uniform = sameColor(c[0].color, c[1].color) && sameColor(c[0].color, c[2].color) &&
                   sameColor(c[0].color, c[3].color);
    bool neutral = clearLeavesPixel(blend);
    if (neutral && c[0].color.a == 0 && c[1].color.a == 0 && c[2].color.a == 0 && c[3].color.a == 0) return false;

    Texture::Coverage cov;
    if (texture) cov = texture->coverage();
    if (neutral && cov.clear()) return false;

    // Trim to the texels with alpha: the quad is an affine image of an upright
    // uv rectangle, so shrinking its (s, t) range moves no texel on screen.
    bool regular = c[0].uv.y == c[1].uv.y && c[3].uv.y == c[2].uv.y && c[0].uv.x == c[3].uv.x &&
                   c[1].uv.x == c[2].uv.x;
    if (texture && cov.known && neutral && uniform && regular) {
        float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
        // lo begins a texel before the covered ones, as bilinear filtering blends a neighbour in
        // at the edge; both ends stay within the picture.
        float lo[2] = {std::max(0, cov.x0 - 1) / tw, std::max(0, cov.y0 - 1) / th};
        float hi[2] = {std::min(tw, cov.x1 + 1.0f) / tw, std::min(th, cov.y1 + 1.0f) / th};
        float from[2] = {c[0].uv.x, c[0].uv.y}, to[2] = {c[1].uv.x, c[3].uv.y};
        float range[2][2];
        for (int k = 0; k < 2; ++k) {
            float span = to[k] - from[k];
            if (span == 0) return false;
            // Turns texel limits into shares of the quad's side. With u running 0 to 0.5 and
            // limits 0.25 and 0.75, a is 0.5 and b is 1.5, cut to 1 below: only the second half
            // stays.
            float a = (lo[k] - from[k]) / span, b = (hi[k] - from[k]) / span;
            // A mirrored quad runs from high to low uv and gives the ends reversed.
            if (a > b) std::swap(a, b);
            range[k][0] = std::max(0.0f, a);
            range[k][1] = std::min(1.0f, b);
            if (range[k][0] >= range[k][1]) return false;
        }
        if (range[0][0] > 0 || range[0][1] < 1 || range[1][0] > 0 || range[1][1] < 1) {
            // Positions come from corners 0, 1 and 3 alone, so the quad must be a parallelogram.
            Vec2 o = c[0].position, ds = c[1].position - c[0].position, dt = c[3].position - c[0].position;
            auto at = [&](float s, float t) {
                DrawVertex v = c[0];
                v.position = o + ds * s + dt * t;
                v.uv = {from[0] + (to[0] - from[0]) * s, from[1] + (to[1] - from[1]) * t};
                return v;
            };
            c[0] = at(range[0][0], range[1][0]);
            c[1] = at(range[0][1], range[1][0]);
            c[2] = at(range[0][1], range[1][1]);
            c[3] = at(range[0][0], range[1][1]);
        }
    }

    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        PlanVertex& p = out.c[i];
        p.x = c[i].position.x * sx_;
        p.y = pixelY(c[i].position.y);
        p.color = c[i].color;
        p.u = c[i].uv.x;
        p.v = c[i].uv.y;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Tests the bounding box, so a turned quad may be kept though none of it is inside the frame.
    if (maxX <= 0 || maxY <= 0 || minX >= width_ || minY >= height_) return false;
    bool fullAlpha = c[0].color.a == 255 && c[1].color.a == 255 && c[2].color.a == 255 && c[3].color.a == 255;
    // build may skip everything under an opaque quad, so a single corner below full alpha is
    // enough to deny the flag.
    out.opaque = blend == BlendFunc::alpha() && fullAlpha && (!texture || cov.opaque);
    out.exact = texture && regular && onTexelGrid(out.c, static_cast<float>(texture->getPixelsWide()),
                                                  static_cast<float>(texture->getPixelsHigh()));
    return true;
}

void FramePlan::emit(const void* page, Texture* texture, BlendFunc blend, bool opaque, bool exact, bool quads,
                     const PlanVertex* v, std::size_t n, const TexturePlacement& at) {
    // Pages are compared, not textures, so pictures sharing a page can share a batch; the batch
    // keeps the texture that opened it.
    if (batches_.empty() || batches_.back().page != page || !(batches_.back().blend == blend) ||
        batches_.back().opaque != opaque || batches_.back().exact != exact || batches_.back().quads != quads) {
        PlanBatch b;
        b.page = page;
        b.texture = texture;
        b.blend = blend;
        b.opaque = opaque;
        b.exact = exact;
        b.quads = quads;
        b.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        batches_.push_back(b);
    }
    auto addPiece = [&](std::size_t from, std::size_t count) {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (std::size_t i = from; i < from + count; ++i) {
            minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
            minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
        }
        auto pixel = [](float f, int limit) {
            // Clamped before the cast, since converting a float beyond int's range is undefined.
            return static_cast<int>(std::clamp(f, -1.0f, static_cast<float>(limit) + 1.0f));
        };
        // One spare pixel on each side, within the frame: x from 10.3 to 20.2 gives 9 to 22.
        PixelBox box{std::max(0, pixel(std::floor(minX), width_) - 1), std::max(0, pixel(std::floor(minY), height_) - 1),
                     std::min(width_, pixel(std::ceil(maxX), width_) + 1),
                     std::min(height_, pixel(std::ceil(maxY), height_) + 1)};
        PlanPiece piece{static_cast<std::uint32_t>(batches_.size() - 1),
                        static_cast<std::uint32_t>(vertices_.size() + from), static_cast<std::uint32_t>(count),
                        texture, texture ? texture->version() : 0, box};
        batches_.back().box = batches_.back().box.unitedWith(box);
        pieces_.push_back(piece);
    };
    // Must run before the vertices are appended, because the piece's first vertex is taken from
    // the current size of vertices_.
    if (quads) addPiece(0, 4);
    else addPiece(0, n);
    for (std::size_t i = 0; i < n; ++i) {
        PlanVertex p = v[i];
        // Maps 0..1 over the picture to its place on the page: with u0 0.5 and uScale 0.25, u 1
        // becomes 0.75.
        p.u = at.u0 + p.u * at.uScale;
        p.v = at.v0 + p.v * at.vScale;
        vertices_.push_back(p);
    }
    batches_.back().vertexCount += static_cast<std::uint32_t>(n);
    if (quads) {
        covered_ += areaInside(v, 4, float(width_), float(height_));
        std::size_t need = batches_.back().vertexCount / 4 * 6;
        // Indices count from the batch's first vertex, so one pattern serves every batch and grows
        // only for a larger one; quad 1 gives 4 5 6 4 6 7.
        for (std::size_t q = quadIndices_.size() / 6; q * 6 < need; ++q)
            for (int k : {0, 1, 2, 0, 2, 3}) quadIndices_.push_back(static_cast<int>(q * 4) + k);
    } else {
        for (std::size_t i = 0; i + 3 <= n; i += 3) covered_ += areaInside(v + i, 3, float(width_), float(height_));
    }
}

void FramePlan::build(const DrawList& list, Size design, int width, int height, const Placer& place, float yOffset) {
    yOffset_ = yOffset;
    vertices_.clear();
    batches_.clear();
    pieces_.clear();
    covered_ = 0;
    width_ = width;
    height_ = height;
    // The scales must be set before prepareQuad and pixelY run; neither side of the design size
    // may be 0.
    sx_ = static_cast<float>(width) / design.width;
    sy_ = static_cast<float>(height) / design.height;
    designHeight_ = design.height;

    // Each kept quad, or a command's run of triangles, in draw order.
    struct Item {
        const DrawCommand* cmd;
        Quad quad;
        bool isQuad;
    };
    std::vector<Item> items;
    std::size_t firstShown = 0;
    const auto& verts = list.vertices();
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.quads) {
            for (std::uint32_t v = cmd.firstVertex; v + 6 <= cmd.firstVertex + cmd.vertexCount; v += 6) {
                Item item{&cmd, {}, true};
                if (!prepareQuad(&verts[v], cmd.texture.get(), cmd.blend, item.quad)) continue;
                const PlanVertex* c = item.quad.c;
                // The corner pixels' centres, a hair outward: a quad holding them holds every centre.
                const float lo = 0.5f - 1.0f / 64.0f, right = float(width) - lo, bottom = float(height) - lo;
                bool covers = item.quad.opaque && quadHolds(c, lo, lo) && quadHolds(c, right, lo) &&
                              quadHolds(c, right, bottom) && quadHolds(c, lo, bottom);
                // Taken before the push, so it is this quad's own index; a later covering quad
                // replaces it.
                if (covers) firstShown = items.size();
                items.push_back(item);
            }
        } else if (cmd.vertexCount >= 3) {
            items.push_back(Item{&cmd, {}, false});
        }
    }

    // Items of one command are adjacent, so remembering the last command places its texture once.
    const DrawCommand* placedFor = nullptr;
    TexturePlacement at;
    std::vector<PlanVertex> tri;
    for (std::size_t i = firstShown; i < items.size(); ++i) {
        const Item& item = items[i];
        Texture* texture = item.cmd->texture.get();
        if (item.cmd != placedFor) {
            placedFor = item.cmd;
            at = texture ? place(texture) : TexturePlacement{};
        }
        if (texture && !at.page) continue;
        if (item.isQuad) {
            emit(at.page, texture, item.cmd->blend, item.quad.opaque, item.quad.exact, true, item.quad.c, 4, at);
            continue;
        }
        tri.clear();
        for (std::uint32_t v = item.cmd->firstVertex; v < item.cmd->firstVertex + item.cmd->vertexCount; ++v) {
            const DrawVertex& d = verts[v];
            tri.push_back(PlanVertex{d.position.x * sx_, pixelY(d.position.y), d.color, d.uv.x, d.uv.y});
        }
        // Vertices past the last whole triangle are dropped: 8 become 6. Triangles are never
        // judged opaque or exact, so they hide nothing.
        emit(at.page, texture, item.cmd->blend, false, false, false, tri.data(), tri.size() / 3 * 3, at);
    }
}

}  // namespace engine
