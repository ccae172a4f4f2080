// What a frame redraws of the last one: the boxes of pieces that moved,
// changed, came or went, and the whole frame when it cannot tell or when
// most of it changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// Each test builds a plan of one frame, keeps it in a FrameRecord, builds a second plan and checks
// what damageTo reports between them. planOf makes a plan from pictures and their design
// rectangles, listed bottom first, and pixelsOf works out the pixel box expected for such a
// rectangle. Both plans use the same Texture objects, so a picture differs only where the test
// makes it differ. Without a kept frame the answer is the whole frame.
struct Rect4 {
    float x0, y0, x1, y1;
};

RefPtr<Texture> solidPicture(const std::string& name) {
    Image img;
    img.width = img.height = 4;
    img.rgba.assign(64, 255);
    RefPtr<Texture> t(new Texture(name, img));
    // A new Texture starts with one reference and the RefPtr adds its own; releasing the first
    // leaves the RefPtr as sole owner.
    t->release();
    return t;
}

// Pictures as upright quads, design space over 100 x 200 pixels, y flipped.
FramePlan planOf(const std::vector<std::pair<Texture*, Rect4>>& quads, int width = 100) {
    DrawList list;
    for (auto& [t, r] : quads) {
        // Alpha below 255 keeps the pictures from counting as opaque, so none can drop the ones
        // beneath it from the plan.
        Color4B c{255, 255, 255, 200};
        DrawVertex v[4] = {{{r.x0, r.y0}, {0, 1}, c}, {{r.x1, r.y0}, {1, 1}, c}, {{r.x1, r.y1}, {1, 0}, c},
                           {{r.x0, r.y1}, {0, 0}, c}};
        list.addQuad(t, BlendFunc::alpha(), v);
    }
    FramePlan p;
    p.build(list, Size{100, 200}, width, 200, [](Texture* t) { return TexturePlacement{t}; });
    return p;
}

// The design rectangle's pixels with the piece's margin of one.
PixelBox pixelsOf(Rect4 r) {
    // Pixel rows count down from the top, so the design's upper edge gives y0: {10, 10, 20, 20}
    // becomes {9, 179, 21, 191}. The casts cut fractions off, so rectangles should have whole
    // coordinates, and the scale holds only for a frame 100 pixels wide.
    return {int(r.x0) - 1, 200 - int(r.y1) - 1, int(r.x1) + 1, 200 - int(r.y0) + 1};
}

}  // namespace

TEST(FrameDamage, RedrawsOnlyWhereSomethingChanged) {
    auto a = solidPicture("a"), b = solidPicture("b"), c = solidPicture("c");
    const Rect4 ra{10, 10, 20, 20}, rb{50, 50, 60, 70}, rc{30, 100, 40, 110}, moved{12, 10, 22, 20};
    struct Case {
        const char* name;
        std::vector<std::pair<Texture*, Rect4>> before, after;
        std::vector<PixelBox> boxes;
    };
    // In the small move, {9, 179, 21, 191} and {11, 179, 23, 191} join into {9, 179, 23, 191}. An
    // empty list means nothing is redrawn, which is different from a whole frame.
    const Case cases[] = {
        {"nothing changed", {{a.get(), ra}, {b.get(), rb}}, {{a.get(), ra}, {b.get(), rb}}, {}},
        {"one moved a little: where it was and is, joined", {{a.get(), ra}, {b.get(), rb}},
         {{a.get(), moved}, {b.get(), rb}}, {pixelsOf(ra).unitedWith(pixelsOf(moved))}},
        {"one came on top", {{a.get(), ra}}, {{a.get(), ra}, {c.get(), rc}}, {pixelsOf(rc)}},
        {"one went from below", {{c.get(), rc}, {a.get(), ra}, {b.get(), rb}}, {{a.get(), ra}, {b.get(), rb}},
         {pixelsOf(rc)}},
        {"another picture in one place", {{a.get(), ra}, {b.get(), rb}}, {{c.get(), ra}, {b.get(), rb}},
         {pixelsOf(ra)}},
        {"two far apart changed: two boxes", {{a.get(), ra}, {b.get(), rb}, {c.get(), rc}},
         {{a.get(), moved}, {b.get(), rb}, {c.get(), {30, 101, 40, 111}}},
         {pixelsOf(ra).unitedWith(pixelsOf(moved)), pixelsOf(rc).unitedWith(pixelsOf({30, 101, 40, 111}))}},
        // The one moved to the top is redrawn; the others keep their order.
        {"one raised above the others", {{a.get(), ra}, {b.get(), rb}, {c.get(), rc}},
         {{b.get(), rb}, {c.get(), rc}, {a.get(), ra}}, {pixelsOf(ra)}},
    };
    for (const Case& k : cases) {
        // A fresh record for each case keeps one case's frame from being compared with the next.
        FrameRecord record;
        record.keep(planOf(k.before));
        FrameDamage d = record.damageTo(planOf(k.after));
        EXPECT_FALSE(d.whole) << k.name;
        // Equal counts come first, since the search below finds missing boxes but would not notice
        // extra ones. The order of the boxes is left open.
        ASSERT_EQ(d.boxes.size(), k.boxes.size()) << k.name;
        for (const PixelBox& want : k.boxes) {
            bool found = false;
            for (const PixelBox& got : d.boxes) found = found || got == want;
            EXPECT_TRUE(found) << k.name << ": " << want.x0 << "," << want.y0 << " " << want.x1 << "," << want.y1;
        }
    }
}

TEST(FrameDamage, NewPixelsInTheSameTextureAreAChange) {
    auto a = solidPicture("a");
    const Rect4 ra{10, 10, 20, 20};
    FrameRecord record;
    record.keep(planOf({{a.get(), ra}}));
    // The texture's address and its quad stay the same, so only the touched pixels can tell the
    // two frames apart.
    a->mutableImage();  // changed in place
    FrameDamage d = record.damageTo(planOf({{a.get(), ra}}));
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0], pixelsOf(ra));
}

TEST(FrameDamage, TheWholeFrameWhenItCannotTellOrMostOfItChanged) {
    auto a = solidPicture("a"), b = solidPicture("b");
    FrameRecord record;
    EXPECT_TRUE(record.damageTo(planOf({{a.get(), {10, 10, 20, 20}}})).whole) << "no frame kept";
    record.keep(planOf({{a.get(), {10, 10, 20, 20}}}));
    // Only the width differs, 120 against 100; the same quad at the kept size would give no
    // damage.
    EXPECT_TRUE(record.damageTo(planOf({{a.get(), {10, 10, 20, 20}}}, 120)).whole) << "another frame size";
    // The new picture covers 100 x 150 of 100 x 200 pixels, 15000 of 20000.
    EXPECT_TRUE(record.damageTo(planOf({{a.get(), {10, 10, 20, 20}}, {b.get(), {0, 0, 100, 150}}})).whole)
        << "three quarters of the frame";
    // The frame asked about next equals the one kept above, so only forgetting it can make the
    // answer whole.
    record.forget();
    EXPECT_TRUE(record.damageTo(planOf({{a.get(), {10, 10, 20, 20}}})).whole) << "forgotten";
}

// A piece the backend cannot cut with a clip widens the damage to all of it.
TEST(FrameDamage, APieceDrawnOnlyWholeWidensTheDamageItCrosses) {
    // The big picture stays still beneath the small one, which moves up two units across its
    // corner. Its box {14, 154, 46, 186} overlaps the damage {9, 177, 21, 191}.
    auto a = solidPicture("a"), big = solidPicture("big");
    const Rect4 ra{10, 10, 20, 20}, moved{10, 12, 20, 22}, across{15, 15, 45, 45};
    FrameRecord record;
    record.keep(planOf({{big.get(), across}, {a.get(), ra}}));
    const FramePlan now = planOf({{big.get(), across}, {a.get(), moved}});
    FrameDamage cut = record.damageTo(now);
    ASSERT_EQ(cut.boxes.size(), 1u);
    EXPECT_EQ(cut.boxes[0], pixelsOf(ra).unitedWith(pixelsOf(moved)));
    // Asks again about the same two frames, which works because damageTo leaves the kept frame in
    // place. The predicate marks the big picture as one that can only be drawn whole.
    FrameDamage widened =
        record.damageTo(now, [&](const PlanPiece& p, const PlanBatch&) { return p.texture == big.get(); });
    ASSERT_EQ(widened.boxes.size(), 1u);
    // The union is {9, 154, 46, 191}: the unmoved picture's full box joins the damage, not just
    // the part they share.
    EXPECT_EQ(widened.boxes[0], pixelsOf(across).unitedWith(pixelsOf(ra)).unitedWith(pixelsOf(moved)));
}
