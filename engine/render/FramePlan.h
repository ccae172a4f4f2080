// Turns a frame's draw list into what a backend draws, in output pixels (y
// down). Only what can show is kept: a quad with no alpha under a blend that
// then leaves the pixel alone, a quad wholly off the frame, and everything
// under the last opaque quad that covers the whole frame are dropped. A
// picture's clear border is trimmed off its quad (a texel of margin is kept,
// so filtering reads the same texels). An opaque picture drawn at full alpha
// with alpha blending is marked to draw without blending. Neighbouring draws
// that share a page (a texture, or an atlas page holding several) and a blend
// form one batch.
#pragma once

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

struct PlanBatch {
    const void* page = nullptr;  // null: untextured
    Texture* texture = nullptr;  // the first texture drawn (its pixel size is the page's without an atlas)
    BlendFunc blend;
    bool opaque = false;  // may be drawn without blending
    bool quads = false;   // four vertices a quad (0 1 2, 0 2 3), else three a triangle
    std::uint32_t firstVertex = 0, vertexCount = 0;
};

class FramePlan {
public:
    // whole: the draw may read the texture beyond its coverage and a texel round it.
    using Placer = std::function<TexturePlacement(Texture*, bool whole)>;

    // The design space is stretched over width x height pixels, y flipped;
    // yOffset (pixels) is added to every y.
    void build(const DrawList& list, Size design, int width, int height, const Placer& place, float yOffset = 0);

    const std::vector<PlanVertex>& vertices() const { return vertices_; }
    const std::vector<PlanBatch>& batches() const { return batches_; }
    // Output pixels drawn over, counted once per layer.
    double coveredPixels() const { return covered_; }
    // Indices 0 1 2 0 2 3 for every quad, enough for the largest batch.
    const std::vector<int>& quadIndices() const { return quadIndices_; }

private:
    struct Quad {
        PlanVertex c[4];
        bool opaque = false;
        bool whole = true;  // not kept inside the texture's coverage
    };
    float pixelY(float designY) const;
    bool prepareQuad(const DrawVertex* six, Texture* texture, BlendFunc blend, Quad& out) const;
    void emit(const void* page, Texture* texture, BlendFunc blend, bool opaque, bool quads, const PlanVertex* v,
              std::size_t n, const TexturePlacement& at);

    float sx_ = 1, sy_ = 1, designHeight_ = 0, yOffset_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<PlanVertex> vertices_;
    std::vector<PlanBatch> batches_;
    std::vector<int> quadIndices_;
    double covered_ = 0;
};

}  // namespace engine
