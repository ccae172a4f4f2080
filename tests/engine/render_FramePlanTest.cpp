// What a frame draws of its list: what cannot show is dropped, clear borders
// are trimmed without moving a texel, opaque pictures lose their blending,
// and neighbours on one page share a batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Texture.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::DrawList;
using engine::DrawVertex;
using engine::FramePlan;
using engine::Image;
using engine::PlanVertex;
using engine::RefPtr;
using engine::Texture;
using engine::TexturePlacement;

constexpr engine::Size kDesign{100, 200};  // drawn over 100 x 200 pixels: one pixel a unit, y flipped

// A picture decoded from a source, so its coverage is learnt; alpha from a function of the texel.
RefPtr<Texture> picture(int w, int h, std::uint8_t (*alpha)(int x, int y), int* decodes = nullptr) {
    auto* t = new Texture("pic", engine::Size{float(w), float(h)}, false, [=] {
        if (decodes) ++*decodes;
        Image img;
        img.width = w;
        img.height = h;
        img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 100);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = alpha(x, y);
        return img;
    });
    RefPtr<Texture> held(t);
    t->release();
    return held;
}

std::uint8_t solid(int, int) { return 255; }
std::uint8_t almostSolid(int x, int y) { return x == 0 && y == 0 ? 254 : 255; }
std::uint8_t clear(int, int) { return 0; }
// Alpha only in texels [4, 6) x [2, 8) of a 10 x 10 picture.
std::uint8_t middle(int x, int y) { return x >= 4 && x < 6 && y >= 2 && y < 8 ? 200 : 0; }

// An upright picture quad from (x0, y0) to (x1, y1) in design units, uv over the whole picture.
void quad(DrawList& list, Texture* t, float x0, float y0, float x1, float y1, std::uint8_t alpha = 255,
          BlendFunc blend = BlendFunc::alpha(), bool flipX = false) {
    Color4B c{255, 255, 255, alpha};
    float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
    DrawVertex v[4] = {{{x0, y0}, {u0, 1}, c}, {{x1, y0}, {u1, 1}, c}, {{x1, y1}, {u1, 0}, c}, {{x0, y1}, {u0, 0}, c}};
    list.addQuad(t, blend, v);
}

FramePlan plan(const DrawList& list, const void* sharedPage = nullptr, float yOffset = 0) {
    FramePlan p;
    p.build(
        list, kDesign, 100, 200,
        [&](Texture* t, bool) {
            TexturePlacement at;
            at.page = sharedPage ? sharedPage : t;
            return at;
        },
        yOffset);
    return p;
}

std::size_t quadsDrawn(const FramePlan& p) {
    std::size_t n = 0;
    for (const auto& b : p.batches()) n += b.quads ? b.vertexCount / 4 : b.vertexCount / 3;
    return n;
}

struct DropCase {
    const char* name;
    float x0, y0, x1, y1;
    std::uint8_t alpha;
    BlendFunc blend;
    bool drawn;
};

class FramePlanDrops : public ::testing::TestWithParam<DropCase> {};

TEST_P(FramePlanDrops, DrawsOnlyWhatCanShow) {
    const DropCase& c = GetParam();
    auto t = picture(4, 4, solid);
    DrawList list;
    quad(list, t.get(), c.x0, c.y0, c.x1, c.y1, c.alpha, c.blend);
    EXPECT_EQ(quadsDrawn(plan(list)), c.drawn ? 1u : 0u);
}

const BlendFunc kMultiply{BlendFunc::DST_COLOR, BlendFunc::ZERO};

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePlanDrops,
    ::testing::Values(DropCase{"Visible", 10, 10, 20, 20, 255, BlendFunc::alpha(), true},
                      DropCase{"OpacityZero", 10, 10, 20, 20, 0, BlendFunc::alpha(), false},
                      DropCase{"OpacityZeroAdditive", 10, 10, 20, 20, 0, BlendFunc::additive(), false},
                      DropCase{"OpacityZeroErasing", 10, 10, 20, 20, 0, BlendFunc::erase(), false},
                      // Multiplying by a clear source still darkens what is under it.
                      DropCase{"OpacityZeroMultiplyStays", 10, 10, 20, 20, 0, kMultiply, true},
                      DropCase{"OpacityOne", 10, 10, 20, 20, 1, BlendFunc::alpha(), true},
                      DropCase{"OffLeft", -30, 10, -5, 20, 255, BlendFunc::alpha(), false},
                      DropCase{"OffTop", 10, 200, 20, 230, 255, BlendFunc::alpha(), false},
                      DropCase{"TouchingTheEdgeOnly", 100, 10, 120, 20, 255, BlendFunc::alpha(), false},
                      DropCase{"PartlyOff", -10, 10, 5, 20, 255, BlendFunc::alpha(), true},
                      DropCase{"LargerThanTheFrame", -500, -500, 500, 500, 255, BlendFunc::alpha(), true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FramePlan, AnOpaqueFullFramePictureHidesWhatIsUnderIt) {
    auto under = picture(4, 4, solid), cover = picture(4, 4, solid), over = picture(10, 10, middle);
    DrawList list;
    quad(list, under.get(), 10, 10, 20, 20);
    quad(list, cover.get(), -1, -1, 101, 201);
    quad(list, over.get(), 10, 10, 20, 20);
    FramePlan p = plan(list);
    ASSERT_EQ(p.batches().size(), 2u);
    EXPECT_EQ(p.batches()[0].texture, cover.get());
    EXPECT_TRUE(p.batches()[0].opaque);
    EXPECT_EQ(p.batches()[1].texture, over.get());
}

// GL's frames are drawn a 256th of a pixel up: a picture exactly the frame's
// size still covers every pixel centre, and one a little short still does not.
TEST(FramePlan, CoveringIsJudgedAtPixelCentres) {
    struct Cover {
        const char* name;
        float y0, y1, yOffset;
        bool hides;
    };
    const Cover covers[] = {
        {"the frame exactly", 0, 200, 0, true},
        {"the frame exactly, drawn a hair up", 0, 200, -1.0f / 256.0f, true},
        {"short of the bottom row's centre", 0.6f, 200, 0, false},
        {"short of the top row's centre", 0, 199.4f, 0, false},
        {"past the bottom row's centre", 0.4f, 200, 0, true},
    };
    for (const Cover& c : covers) {
        auto under = picture(4, 4, solid), cover = picture(4, 4, solid);
        DrawList list;
        quad(list, under.get(), 10, 10, 20, 20);
        quad(list, cover.get(), 0, c.y0, 100, c.y1);
        FramePlan p = plan(list, nullptr, c.yOffset);
        EXPECT_EQ(p.batches().size(), c.hides ? 1u : 2u) << c.name;
    }
}

TEST(FramePlan, APictureThatLetsAnythingThroughHidesNothing) {
    struct Cover {
        const char* name;
        std::uint8_t (*alpha)(int, int);
        std::uint8_t opacity;
        float x0, y0, x1, y1;
        BlendFunc blend;
    };
    const Cover covers[] = {
        {"one texel not opaque", almostSolid, 255, -1, -1, 101, 201, BlendFunc::alpha()},
        {"faded", solid, 254, -1, -1, 101, 201, BlendFunc::alpha()},
        {"a pixel short of the frame", solid, 255, 0, 1, 100, 201, BlendFunc::alpha()},
        {"additive", solid, 255, -1, -1, 101, 201, BlendFunc::additive()},
    };
    for (const Cover& c : covers) {
        auto under = picture(4, 4, solid), cover = picture(4, 4, c.alpha);
        DrawList list;
        quad(list, under.get(), 10, 10, 20, 20);
        quad(list, cover.get(), c.x0, c.y0, c.x1, c.y1, c.opacity, c.blend);
        FramePlan p = plan(list);
        ASSERT_EQ(p.batches().size(), 2u) << c.name;
        EXPECT_EQ(p.batches()[0].texture, under.get()) << c.name;
    }
}

// Where the texel (tx, ty) of the quad's picture lands, through the quad's own corners.
struct Landing {
    float x, y;
};
Landing land(const PlanVertex* c, float u, float v) {
    // Solve the affine map from (u, v) to (x, y) through corners 0, 1 and 3.
    float su = (u - c[0].u) / (c[1].u - c[0].u), tv = (v - c[0].v) / (c[3].v - c[0].v);
    return {c[0].x + (c[1].x - c[0].x) * su + (c[3].x - c[0].x) * tv,
            c[0].y + (c[1].y - c[0].y) * su + (c[3].y - c[0].y) * tv};
}

TEST(FramePlan, TrimsClearBordersKeepingEveryTexelInPlace) {
    auto t = picture(10, 10, middle);
    for (bool flipX : {false, true}) {
        DrawList list;
        quad(list, t.get(), 20, 30, 70, 80, 255, BlendFunc::alpha(), flipX);  // 5 units a texel
        FramePlan p = plan(list);
        ASSERT_EQ(quadsDrawn(p), 1u);
        const PlanVertex* c = &p.vertices()[p.batches()[0].firstVertex];
        float u[2] = {std::min(c[0].u, c[1].u), std::max(c[0].u, c[1].u)};
        float v[2] = {std::min(c[0].v, c[3].v), std::max(c[0].v, c[3].v)};
        // Texels 3..6 across and 1..8 down: the ones with alpha and one of margin.
        EXPECT_NEAR(u[0], 0.3f, 1e-5) << flipX;
        EXPECT_NEAR(u[1], 0.7f, 1e-5) << flipX;
        EXPECT_NEAR(v[0], 0.1f, 1e-5) << flipX;
        EXPECT_NEAR(v[1], 0.9f, 1e-5) << flipX;
        // Texel edges land where the whole quad put them: u 0.3 three texels from the
        // left (or, mirrored, from the right), v 0.1 one texel below the top (design y 75).
        Landing at = land(c, 0.3f, 0.1f);
        EXPECT_NEAR(at.x, flipX ? 55 : 35, 1e-3) << flipX;
        EXPECT_NEAR(at.y, 125, 1e-3) << flipX;
        EXPECT_FALSE(p.batches()[0].opaque);
    }
}

TEST(FramePlan, AWhollyClearPictureIsNotDrawn) {
    auto t = picture(8, 8, clear);
    DrawList list;
    quad(list, t.get(), 10, 10, 20, 20);
    EXPECT_EQ(quadsDrawn(plan(list)), 0u);
}

TEST(FramePlan, OpaqueMeansAnOpaquePictureAtFullAlphaWithAlphaBlending) {
    auto solidPic = picture(4, 4, solid), soft = picture(4, 4, almostSolid);
    struct Row {
        Texture* texture;
        std::uint8_t opacity;
        BlendFunc blend;
        bool opaque;
    };
    const Row rows[] = {{solidPic.get(), 255, BlendFunc::alpha(), true},
                        {solidPic.get(), 254, BlendFunc::alpha(), false},
                        {solidPic.get(), 255, BlendFunc::additive(), false},
                        {soft.get(), 255, BlendFunc::alpha(), false}};
    for (const Row& r : rows) {
        DrawList list;
        quad(list, r.texture, 10, 10, 20, 20, r.opacity, r.blend);
        FramePlan p = plan(list);
        ASSERT_EQ(p.batches().size(), 1u);
        EXPECT_EQ(p.batches()[0].opaque, r.opaque) << int(r.opacity);
    }
}

TEST(FramePlan, NeighboursOnOnePageShareABatch) {
    auto a = picture(10, 10, middle), b = picture(10, 10, middle);
    DrawList list;
    quad(list, a.get(), 10, 10, 20, 20);
    quad(list, b.get(), 30, 10, 40, 20);
    quad(list, a.get(), 50, 10, 60, 20);
    EXPECT_EQ(plan(list).batches().size(), 3u);  // a page a texture
    int page = 0;
    FramePlan shared = plan(list, &page);
    ASSERT_EQ(shared.batches().size(), 1u);
    EXPECT_EQ(shared.batches()[0].vertexCount, 12u);
}

// Exact: a texel to a pixel, each pixel centre on a texel centre, so nearest
// sampling draws what linear would; anything else keeps linear sampling.
TEST(FramePlan, OnlyQuadsOnTheTexelGridAreExact) {
    struct Row {
        const char* name;
        float x0, y0, x1, y1;
        bool flipX;
        float yOffset;
        bool exact;
    };
    const Row rows[] = {
        {"a texel a pixel on whole pixels", 10, 10, 20, 20, false, 0, true},
        {"mirrored", 10, 10, 20, 20, true, 0, true},
        {"drawn a hair up", 10, 10, 20, 20, false, -1.0f / 256.0f, true},
        {"half a pixel off", 10.5f, 10, 20.5f, 20, false, 0, false},
        {"scaled up", 10, 10, 30, 30, false, 0, false},
        {"squeezed", 10, 10, 20, 19, false, 0, false},
    };
    auto t = picture(10, 10, middle);  // trimmed to texels 3..7 x 1..9, still on the grid
    for (const Row& r : rows) {
        DrawList list;
        quad(list, t.get(), r.x0, r.y0, r.x1, r.y1, 255, BlendFunc::alpha(), r.flipX);
        FramePlan p = plan(list, nullptr, r.yOffset);
        ASSERT_EQ(p.batches().size(), 1u) << r.name;
        EXPECT_EQ(p.batches()[0].exact, r.exact) << r.name;
    }
    // A turned quad is never exact, and splits from exact neighbours.
    DrawList list;
    quad(list, t.get(), 10, 10, 20, 20);
    Color4B c{255, 255, 255, 255};
    DrawVertex turned[4] = {{{40, 10}, {0, 1}, c}, {{40, 20}, {1, 1}, c}, {{30, 20}, {1, 0}, c}, {{30, 10}, {0, 0}, c}};
    list.addQuad(t.get(), BlendFunc::alpha(), turned);
    FramePlan p = plan(list);
    ASSERT_EQ(p.batches().size(), 2u);
    EXPECT_TRUE(p.batches()[0].exact);
    EXPECT_FALSE(p.batches()[1].exact);
}

// A pixel alone at a row's either end, or at the picture's last row, bounds the
// box; one texel below full alpha makes a picture not opaque.
std::uint8_t leftEnd(int x, int y) { return x == 0 && y == 3 ? 1 : 0; }
std::uint8_t rightEnd(int x, int y) { return x == 6 && y == 0 ? 255 : 0; }
std::uint8_t lastCorner(int x, int y) { return x == 6 && y == 4 ? 9 : 0; }
std::uint8_t twoApart(int x, int y) { return (x == 1 && y == 1) || (x == 5 && y == 3) ? 255 : 0; }

TEST(Texture, CoverageIsTheBoxOfEveryTexelWithAlpha) {
    struct Case {
        const char* name;
        std::uint8_t (*alpha)(int, int);
        bool opaque;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"solid", solid, true, 0, 0, 7, 5},        {"almost solid", almostSolid, false, 0, 0, 7, 5},
        {"clear", clear, false, 0, 0, 0, 0},       {"left end", leftEnd, false, 0, 3, 1, 4},
        {"right end", rightEnd, false, 6, 0, 7, 1}, {"last corner", lastCorner, false, 6, 4, 7, 5},
        {"two apart", twoApart, false, 1, 1, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = picture(7, 5, c.alpha);
        const Texture::Coverage& got = t->coverage();
        EXPECT_TRUE(got.known);
        EXPECT_EQ(got.opaque, c.opaque);
        EXPECT_EQ(std::vector<int>({got.x0, got.y0, got.x1, got.y1}), std::vector<int>({c.x0, c.y0, c.x1, c.y1}));
    }
}

TEST(Texture, DroppedPixelsAreMadeAgainWhenRead) {
    int decodes = 0;
    auto t = picture(10, 10, middle, &decodes);
    Image first = t->image();
    t->releasePixels();
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(t->coverage().x0, 4);  // the coverage stays learnt without decoding again
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(t->image().rgba, first.rgba);
    EXPECT_EQ(decodes, 2);

    // Pixels changed by hand have nothing to be made again from.
    t->mutableImage().rgba[0] = 7;
    t->releasePixels();
    EXPECT_TRUE(t->hasPixels());
    EXPECT_EQ(t->image().rgba[0], 7);
    EXPECT_FALSE(t->coverage().known);

    RefPtr<Texture> given(new Texture("given", first));
    given->release();
    given->releasePixels();
    EXPECT_TRUE(given->hasPixels());
}

}  // namespace
