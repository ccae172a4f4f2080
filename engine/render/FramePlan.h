// Turns a frame's draw list into what a backend draws, in output pixels (y
// down). Only what can show is kept: a quad with no alpha under a blend that
// then leaves the pixel alone, a quad wholly off the frame, and everything
// under the last opaque quad that covers every pixel centre of the frame are
// dropped. A
// picture's clear border is trimmed off its quad (a texel of margin is kept,
// so filtering reads the same texels). An opaque picture drawn at full alpha
// with alpha blending is marked to draw without blending. Neighbouring draws
// that share a page (a texture, or an atlas page holding several) and a blend
// form one batch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture;

// Where a texture's pixels live: its page and the part of it, in the page's
// 0..1 coordinates, that the texture's 0..1 maps to.
struct TexturePlacement {
    const void* page = nullptr;  // null: nothing to draw with
    float u0 = 0, v0 = 0, uScale = 1, vScale = 1;
};

struct PlanVertex {
    float x = 0, y = 0;  // output pixels
    Color4B color;
    float u = 0, v = 0;  // in the page
};

// Whole pixels [x0, x1) x [y0, y1) of the frame.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool contains(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelBox unitedWith(const PixelBox& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool operator==(const PixelBox&) const = default;
};

struct PlanBatch {
    const void* page = nullptr;  // null: untextured
    Texture* texture = nullptr;  // the first texture drawn (its pixel size is the page's without an atlas)
    BlendFunc blend;
    bool opaque = false;  // may be drawn without blending
    bool quads = false;   // four vertices a quad (0 1 2, 0 2 3), else three a triangle
    // Every quad upright with a texel to each pixel, on the pixel grid: nearest
    // sampling reads the very texels linear sampling would, for less.
    bool exact = false;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    PixelBox box;  // the pixels its pieces may touch
};

// One quad, or one command's run of triangles, as drawn: what the next frame
// compares itself with to find what changed.
struct PlanPiece {
    std::uint32_t batch = 0;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    Texture* texture = nullptr;
    std::uint64_t version = 0;  // of the texture's pixels
    PixelBox box;               // a pixel of margin round its vertices, cut to the frame
};

class FramePlan {
public:
    using Placer = std::function<TexturePlacement(Texture*)>;

    // The design space is stretched over width x height pixels, y flipped;
    // yOffset (pixels) is added to every y.
    void build(const DrawList& list, Size design, int width, int height, const Placer& place, float yOffset = 0);

    const std::vector<PlanVertex>& vertices() const { return vertices_; }
    const std::vector<PlanBatch>& batches() const { return batches_; }
    const std::vector<PlanPiece>& pieces() const { return pieces_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Output pixels drawn over, counted once per layer.
    double coveredPixels() const { return covered_; }
    // Indices 0 1 2 0 2 3 for every quad, enough for the largest batch.
    const std::vector<int>& quadIndices() const { return quadIndices_; }

private:
    struct Quad {
        PlanVertex c[4];
        bool opaque = false;
        bool exact = false;
    };
    float pixelY(float designY) const;
    bool prepareQuad(const DrawVertex* six, Texture* texture, BlendFunc blend, Quad& out) const;
    void emit(const void* page, Texture* texture, BlendFunc blend, bool opaque, bool exact, bool quads,
              const PlanVertex* v, std::size_t n, const TexturePlacement& at);

    float sx_ = 1, sy_ = 1, designHeight_ = 0, yOffset_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<PlanVertex> vertices_;
    std::vector<PlanBatch> batches_;
    std::vector<PlanPiece> pieces_;
    std::vector<int> quadIndices_;
    double covered_ = 0;
};

}  // namespace engine
