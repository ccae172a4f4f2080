// What changed from one drawn frame to the next, as a few boxes of pixels:
// a frame drawn over the last one need only redraw those. A piece (a quad,
// or a run of triangles) is the same when its texture, its texture's pixels,
// its blend and its vertices are; pieces the same in both frames and in the
// same order draw every pixel outside the changed pieces' boxes as before.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Texture.h"

namespace engine {

struct FrameDamage {
    bool whole = true;            // redraw the whole frame
    std::vector<PixelBox> boxes;  // else only these (apart; none: nothing changed)
    long long pixels() const;
};

// A drawn frame's pieces, kept for the next frame to compare with. Its
// textures are held, so none of their addresses can mean another texture.
class FrameRecord {
public:
    void keep(const FramePlan& plan);
    void forget() { kept_ = false; }
    bool kept() const { return kept_; }

    // Past this share of the frame, or this many boxes, the whole is redrawn.
    static constexpr double kMostShare = 0.6;
    static constexpr std::size_t kMostBoxes = 8;
    // A piece the backend can only draw wholly (not cut by a clip) widens the
    // damage to its box wherever it is partly damaged.
    using DrawsWhole = std::function<bool(const PlanPiece&, const PlanBatch&)>;
    FrameDamage damageTo(const FramePlan& now, const DrawsWhole& drawsWhole = {}) const;

private:
    struct Piece {
        PlanPiece piece;
        PlanBatch batch;
    };
    bool kept_ = false;
    int width_ = 0, height_ = 0;
    std::vector<Piece> pieces_;
    std::vector<PlanVertex> vertices_;
    std::vector<RefPtr<Texture>> held_;
};

}  // namespace engine
