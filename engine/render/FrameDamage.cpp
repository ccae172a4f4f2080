// The pieces are matched in order: the common start and end first, then the
// middle greedily by a hash of each piece, in increasing order in both
// frames; whatever is unmatched, before or now, is damage.
#include "engine/render/FrameDamage.h"

#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// One piece seen with its batch and first vertex, whichever frame it comes from. It only refers to
// them, so the record or plan must stay unchanged while a Side is in use.
struct Side {
    const PlanPiece& piece;
    const PlanBatch& batch;
    const PlanVertex* vertices;
};

bool same(const Side& a, const Side& b) {
    const PlanPiece &p = a.piece, &q = b.piece;
    const PlanBatch &x = a.batch, &y = b.batch;
    // The vertex counts are compared before memcmp runs, so its length fits both sides. Bytes that
    // differ for equal values, such as 0 and -0, only cause a needless redraw.
    return p.texture == q.texture && p.version == q.version && p.vertexCount == q.vertexCount && p.box == q.box &&
           x.page == y.page && x.blend == y.blend && x.opaque == y.opaque && x.exact == y.exact &&
           x.quads == y.quads && std::memcmp(a.vertices, b.vertices, sizeof(PlanVertex) * p.vertexCount) == 0;
}

// Covers only part of what same() compares, so equal sides always hash alike, while sides with one
// hash may still differ and need same() to decide.
std::size_t hashOf(const Side& s) {
    std::size_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(&s.piece.texture, sizeof s.piece.texture);
    mix(&s.piece.version, sizeof s.piece.version);
    mix(s.vertices, sizeof(PlanVertex) * s.piece.vertexCount);
    return h;
}

// Adds a box, joining it with any it overlaps (and those with others), and
// keeps at most `most` boxes by joining the pair that grows least.
void addBox(std::vector<PixelBox>& boxes, PixelBox box, std::size_t most) {
    if (box.empty()) return;
    // A grown box may now touch ones already passed, so the scan starts over after each join. The
    // boxes end up apart, which lets pixels() add areas without counting a pixel twice.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i].intersects(box)) continue;
            box = box.unitedWith(boxes[i]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            joined = true;
            break;
        }
    }
    boxes.push_back(box);
    while (boxes.size() > most) {
        std::size_t bi = 0, bj = 1;
        long long least = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Pixels the union adds beyond both boxes. Two 10 by 10 boxes side by side with a
                // gap of 10 give 300 - 100 - 100 = 100.
                long long growth = boxes[i].unitedWith(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (least < 0 || growth < least) least = growth, bi = i, bj = j;
            }
        PixelBox joined = boxes[bi].unitedWith(boxes[bj]);
        // bj is the larger index; erasing it first keeps bi valid.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bi));
        // The union may overlap a third box, so it goes through the joining again.
        addBox(boxes, joined, most);
    }
}

}  // namespace

long long FrameDamage::pixels() const {
    long long n = 0;
    for (const PixelBox& b : boxes) n += b.area();
    return n;
}

void FrameRecord::keep(const FramePlan& plan) {
    kept_ = true;
    width_ = plan.width();
    height_ = plan.height();
    pieces_.clear();
    held_.clear();
    for (const PlanPiece& p : plan.pieces()) {
        pieces_.push_back({p, plan.batches()[p.batch]});
        if (p.texture && (held_.empty() || held_.back().get() != p.texture)) held_.emplace_back(p.texture);
    }
    vertices_ = plan.vertices();
}

FrameDamage FrameRecord::damageTo(const FramePlan& now, const DrawsWhole& drawsWhole) const {
    FrameDamage whole;
    // whole is true by default, so returning it untouched asks for a full redraw.
    if (!kept_ || now.width() != width_ || now.height() != height_) return whole;
    const auto& fresh = now.pieces();
    auto before = [&](std::size_t i) {
        return Side{pieces_[i].piece, pieces_[i].batch, &vertices_[pieces_[i].piece.firstVertex]};
    };
    auto after = [&](std::size_t i) {
        return Side{fresh[i], now.batches()[fresh[i].batch], &now.vertices()[fresh[i].firstVertex]};
    };
    std::size_t start = 0, endOld = pieces_.size(), endNew = fresh.size();
    while (start < endOld && start < endNew && same(before(start), after(start))) ++start;
    while (endOld > start && endNew > start && same(before(endOld - 1), after(endNew - 1))) --endOld, --endNew;

    std::unordered_multimap<std::size_t, std::size_t> oldAt;
    for (std::size_t i = start; i < endOld; ++i) oldAt.emplace(hashOf(before(i)), i);
    std::vector<bool> oldMatched(endOld - start, false), newMatched(endNew - start, false);
    std::size_t last = start;  // matches keep their order: each after the one before
    for (std::size_t i = start; i < endNew; ++i) {
        const Side now_ = after(i);
        auto [from, to] = oldAt.equal_range(hashOf(now_));
        // endOld means none found. The earliest fitting old piece is taken, which leaves the most
        // old pieces for later matches.
        std::size_t best = endOld;
        for (auto it = from; it != to; ++it)
            if (it->second >= last && it->second < best && !oldMatched[it->second - start] && same(before(it->second), now_))
                best = it->second;
        if (best == endOld) continue;
        oldMatched[best - start] = newMatched[i - start] = true;
        // Old A B C against new C A B: C takes index 2 and last becomes 3, so A and B find no
        // partner and are damage, as their order against C has changed.
        last = best + 1;
    }

    FrameDamage damage;
    damage.whole = false;
    // A piece gone from its old place uncovers what lay under it, so old boxes count as well as
    // new ones.
    for (std::size_t i = start; i < endOld; ++i)
        if (!oldMatched[i - start]) addBox(damage.boxes, pieces_[i].piece.box, kMostBoxes);
    for (std::size_t i = start; i < endNew; ++i)
        if (!newMatched[i - start]) addBox(damage.boxes, fresh[i].box, kMostBoxes);
    if (drawsWhole) {
        // Widening may reach further pieces; a few rounds, else the whole frame.
        bool grew = true;
        for (int round = 0; grew && round < 8; ++round) {
            grew = false;
            for (const PlanPiece& p : fresh) {
                if (!drawsWhole(p, now.batches()[p.batch])) continue;
                for (const PixelBox& b : damage.boxes) {
                    if (!b.intersects(p.box) || b.contains(p.box)) continue;
                    // addBox reshapes the vector this loop walks, so the loop must be left at
                    // once.
                    addBox(damage.boxes, p.box, kMostBoxes);
                    grew = true;
                    break;
                }
            }
        }
        // Still growing in the eighth round, so some piece may yet be cut.
        if (grew) return whole;
    }
    const double frame = static_cast<double>(width_) * height_;
    if (static_cast<double>(damage.pixels()) > kMostShare * frame) return whole;
    return damage;
}

}  // namespace engine
