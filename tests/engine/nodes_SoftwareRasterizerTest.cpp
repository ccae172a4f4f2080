// The CPU rasteriser: which pixels a triangle covers, how textures are sampled
// and how the blend factors combine source and destination.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

Image filled(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    return img;
}

Color4B pixel(const Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A quad over a design rectangle showing the whole picture.
void addRect(DrawList& list, Texture* tex, Rect r, Color4B c, BlendFunc blend) {
    DrawVertex v[4] = {{{r.getMinX(), r.getMinY()}, {0, 1}, c},
                       {{r.getMaxX(), r.getMinY()}, {1, 1}, c},
                       {{r.getMaxX(), r.getMaxY()}, {1, 0}, c},
                       {{r.getMinX(), r.getMaxY()}, {0, 0}, c}};
    list.addQuad(tex, blend, v);
}

RefPtr<Texture> textureOf(Image img) {
    auto* t = new Texture("test", std::move(img));
    RefPtr<Texture> ref(t);
    t->release();
    return ref;
}

// Design space equals the picture, y up.
AffineTransform upright(int h) { return {1, 0, 0, -1, 0, static_cast<float>(h)}; }

}  // namespace

TEST(SoftwareRasterizer, CoversThePixelsWhoseCentresAreInside) {
    Image img = filled(4, 4, {0, 0, 0, 0});
    DrawList list;
    addRect(list, nullptr, Rect{1, 1, 2, 2}, {255, 0, 0, 255}, BlendFunc::alpha());
    rasterize(list, img, upright(4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            const Color4B expected = inside ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 0, 0};
            EXPECT_EQ(pixel(img, x, y), expected) << x << "," << y;
        }
}

TEST(SoftwareRasterizer, SharedEdgesThroughPixelCentresAreDrawnExactlyOnce) {
    // Two additive quads meeting at x = 2.5 (a column of centres), each split along its
    // diagonal, and a rotated one: any pixel drawn twice would read 200, any missed 0.
    Image img = filled(6, 6, {0, 0, 0, 255});
    DrawList list;
    const Color4B grey{100, 100, 100, 255};
    addRect(list, nullptr, Rect{0, 0, 2.5f, 6}, grey, BlendFunc{BlendFunc::ONE, BlendFunc::ONE});
    addRect(list, nullptr, Rect{2.5f, 0, 3.5f, 6}, grey, BlendFunc{BlendFunc::ONE, BlendFunc::ONE});
    rasterize(list, img, upright(6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(pixel(img, x, y).r, 100) << x << "," << y;

    // A fan of triangles around a centre on a pixel centre.
    Image fan = filled(7, 7, {0, 0, 0, 255});
    DrawList tris;
    const Vec2 c{3.5f, 3.5f};
    const Vec2 ring[] = {{0, 0}, {7, 0}, {7, 3.5f}, {7, 7}, {0, 7}, {0, 3.5f}};
    for (int i = 0; i < 6; ++i) {
        DrawVertex v[3] = {{c, {}, grey}, {ring[i], {}, grey}, {ring[(i + 1) % 6], {}, grey}};
        tris.addTriangles(nullptr, BlendFunc{BlendFunc::ONE, BlendFunc::ONE}, v, 3);
    }
    rasterize(tris, fan, upright(7));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(pixel(fan, x, y).r, 100) << x << "," << y;
}

TEST(SoftwareRasterizer, BlendFactorsCombineSourceAndDestination) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B source, destination, expected;
    };
    const Color4B dst{100, 150, 200, 255};
    const Case cases[] = {
        {"alpha over", BlendFunc::alpha(), {255, 0, 0, 128}, dst, {178, 75, 100, 255}},
        {"alpha over clear keeps coverage", BlendFunc::alpha(), {255, 0, 0, 128}, {0, 0, 0, 0}, {128, 0, 0, 128}},
        {"additive", BlendFunc::additive(), {200, 200, 200, 128}, dst, {200, 250, 255, 255}},
        {"premultiplied", BlendFunc::premultiplied(), {100, 0, 0, 128}, dst, {150, 75, 100, 255}},
        {"erase opaque", BlendFunc::erase(), {255, 255, 255, 255}, dst, {0, 0, 0, 0}},
        {"erase half", BlendFunc::erase(), {255, 255, 255, 128}, dst, {50, 74, 99, 127}},
        {"erase transparent", BlendFunc::erase(), {255, 255, 255, 0}, dst, dst},
        {"multiply", BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ZERO}, {128, 255, 0, 255}, dst, {50, 150, 0, 255}},
        {"replace", BlendFunc{BlendFunc::ONE, BlendFunc::ZERO}, {1, 2, 3, 4}, dst, {1, 2, 3, 4}},
        {"screen", BlendFunc{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_COLOR}, {255, 0, 128, 255}, dst,
         {255, 150, 228, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = filled(1, 1, c.destination);
        DrawList list;
        addRect(list, nullptr, Rect{0, 0, 1, 1}, c.source, c.blend);
        rasterize(list, img, upright(1));
        Color4B got = pixel(img, 0, 0);
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        EXPECT_NEAR(got.a, c.expected.a, 1);
    }
}

TEST(SoftwareRasterizer, SamplesNearestOrBilinearAndModulatesByVertexColour) {
    // A black and a white texel stretched over four pixels.
    Image two = filled(2, 1, {0, 0, 0, 255});
    two.rgba[4] = two.rgba[5] = two.rgba[6] = 255;
    RefPtr<Texture> tex = textureOf(two);
    struct Case {
        Sampling sampling;
        Color4B tint;
        int expected[4];
    };
    const Case cases[] = {
        {Sampling::Nearest, {255, 255, 255, 255}, {0, 0, 255, 255}},
        {Sampling::Bilinear, {255, 255, 255, 255}, {0, 64, 191, 255}},  // clamped at the picture's edges
        {Sampling::Nearest, {128, 255, 255, 255}, {0, 0, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sampling == Sampling::Nearest ? "nearest" : "bilinear");
        Image img = filled(4, 1, {9, 9, 9, 255});
        DrawList list;
        addRect(list, tex.get(), Rect{0, 0, 4, 1}, c.tint, BlendFunc{BlendFunc::ONE, BlendFunc::ZERO});
        rasterize(list, img, upright(1), c.sampling);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(img, x, 0).r, c.expected[x]) << x;
    }
}

TEST(SoftwareRasterizer, DesignSpaceIsStretchedOverTheImageTopRowFirst) {
    Image img = filled(96, 128, {0, 0, 0, 0});
    DrawList list;
    // The top-left 96 x 128 design units of a 768 x 1024 window: one eighth each way.
    addRect(list, nullptr, Rect{0, 896, 96, 128}, {0, 255, 0, 255}, BlendFunc::alpha());
    rasterize(list, img, designToPixelsFor({768, 1024}, 96, 128));
    int covered = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 96; ++x) {
            bool green = pixel(img, x, y).g == 255;
            covered += green;
            if (green) {
                EXPECT_LT(x, 12);
                EXPECT_LT(y, 16);
            }
        }
    EXPECT_EQ(covered, 12 * 16);
}

TEST(SoftwareRasterizer, BadGeometryAndEmptyTargetsDrawNothing) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    Image img = filled(4, 4, {1, 2, 3, 4});
    const Image before = img;
    DrawList list;
    addRect(list, nullptr, Rect{0, 0, 0, 4}, {255, 255, 255, 255}, BlendFunc::alpha());     // no area
    addRect(list, nullptr, Rect{0, 0, inf, 4}, {255, 255, 255, 255}, BlendFunc::alpha());   // endless
    addRect(list, nullptr, Rect{nan, 0, 4, 4}, {255, 255, 255, 255}, BlendFunc::alpha());   // not a number
    addRect(list, nullptr, Rect{1e20f, 0, 4, 4}, {255, 255, 255, 255}, BlendFunc::alpha()); // far away
    addRect(list, nullptr, Rect{-50, -50, 20, 20}, {255, 255, 255, 255}, BlendFunc::alpha()); // off the image
    rasterize(list, img, upright(4));
    EXPECT_EQ(img.rgba, before.rgba);

    Image empty;
    DrawList one;
    addRect(one, nullptr, Rect{0, 0, 4, 4}, {255, 255, 255, 255}, BlendFunc::alpha());
    rasterize(one, empty, upright(4));
    EXPECT_TRUE(empty.rgba.empty());
}

// An upright quad shown one texel per pixel is blended row by row rather than
// as two triangles: wherever it lies, however its picture is flipped, cut or
// tinted and whatever the blend, it must leave what the triangles leave (up to
// their float rounding of the texel's place, a level or two). Scaled and turned quads stay
// with the triangles.
namespace {

// Channels that differ from texel to texel, with clear, opaque and part-clear texels.
Image patterned(int w, int h, int seed) {
    Image img = filled(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const int k = x * 7 + y * 13 + seed;
            p[0] = static_cast<std::uint8_t>(k * 5), p[1] = static_cast<std::uint8_t>(k * 11 + 40);
            p[2] = static_cast<std::uint8_t>(255 - k * 3);
            p[3] = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : static_cast<std::uint8_t>(k * 17);
        }
    return img;
}

struct QuadCase {
    const char* name;
    Rect at;             // design units; the target is 40 x 30, y up
    Rect uv;             // of the 20 x 12 picture: origin, then size (negative flips)
    float turn = 0;      // degrees about the quad's centre
    Color4B tint{255, 255, 255, 255};
    // Pixel centres exactly between two texels: which one nearest sampling takes
    // is the float rounding's choice there, so only bilinear is compared.
    bool centresOnTexelEdges = false;
};

void addPosedQuad(DrawList& list, Texture* tex, BlendFunc blend, const QuadCase& c, bool asQuad) {
    const Rect& r = c.at;
    const Vec2 centre{r.getMidX(), r.getMidY()};
    const float a = c.turn * 3.14159265f / 180;
    auto turned = [&](float x, float y) {
        const Vec2 d{x - centre.x, y - centre.y};
        return Vec2{centre.x + d.x * std::cos(a) + d.y * std::sin(a), centre.y - d.x * std::sin(a) + d.y * std::cos(a)};
    };
    const float u0 = c.uv.origin.x, v0 = c.uv.origin.y, u1 = u0 + c.uv.size.width, v1 = v0 + c.uv.size.height;
    DrawVertex v[4] = {{turned(r.getMinX(), r.getMinY()), {u0, v1}, c.tint},
                       {turned(r.getMaxX(), r.getMinY()), {u1, v1}, c.tint},
                       {turned(r.getMaxX(), r.getMaxY()), {u1, v0}, c.tint},
                       {turned(r.getMinX(), r.getMaxY()), {u0, v0}, c.tint}};
    if (asQuad) {
        list.addQuad(tex, blend, v);
    } else {
        const DrawVertex six[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        list.addTriangles(tex, blend, six, 6);
    }
}

}  // namespace

TEST(SoftwareRasterizer, UnscaledUprightQuadsLeaveWhatTheirTrianglesLeave) {
    RefPtr<Texture> picture = textureOf(patterned(20, 12, 3));
    const Rect whole{0, 0, 1, 1};
    // A 10 x 6 texel cut from the picture's middle, as an atlas page holds a sprite.
    const Rect cut{5 / 20.0f, 3 / 12.0f, 10 / 20.0f, 6 / 12.0f};
    const QuadCase cases[] = {
        {"on whole pixels", {6, 9, 20, 12}, whole},
        {"between pixels", {6.4f, 9.25f, 20, 12}, whole},
        {"half a pixel over", {6.5f, 9.5f, 20, 12}, whole, 0, {255, 255, 255, 255}, true},
        {"a hair left of whole pixels", {5.99f, 9, 20, 12}, whole},
        {"mirrored", {6, 9, 20, 12}, {1, 0, -1, 1}},
        {"upside down and off grid", {6.3f, 8.7f, 20, 12}, {0, 1, 1, -1}},
        {"a cut of the picture", {11.6f, 3, 10, 6}, cut},
        {"tinted and faded", {6, 9, 20, 12}, whole, 0, {200, 128, 255, 140}},
        {"half off the top left", {-9.5f, 24, 20, 12}, whole},
        {"half off the bottom right", {31, -5.5f, 20, 12}, whole},
        {"wholly off", {200, 300, 20, 12}, whole},
        {"scaled", {3, 2, 30, 24}, whole},
        {"squeezed a little", {6, 9, 20.5f, 12}, whole},
        {"turned", {6, 9, 20, 12}, whole, 30},
        {"quarter turned", {10, 9, 20, 12}, whole, 90},
    };
    const BlendFunc blends[] = {BlendFunc::alpha(), BlendFunc::additive(), BlendFunc::premultiplied(),
                                BlendFunc::erase(), BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ZERO}};
    for (const QuadCase& c : cases)
        for (BlendFunc blend : blends)
            for (Sampling sampling : {Sampling::Bilinear, Sampling::Nearest}) {
                if (sampling == Sampling::Nearest && c.centresOnTexelEdges) continue;
                SCOPED_TRACE(std::string(c.name) + ", blend " + std::to_string(blend.src) + "/" +
                             std::to_string(blend.dst) + (sampling == Sampling::Nearest ? ", nearest" : ", bilinear"));
                Image quads = patterned(40, 30, 1), triangles = quads;
                const Image before = quads;
                DrawList asQuad, asTriangles;
                addPosedQuad(asQuad, picture.get(), blend, c, true);
                addPosedQuad(asTriangles, picture.get(), blend, c, false);
                rasterize(asQuad, quads, upright(30), sampling);
                rasterize(asTriangles, triangles, upright(30), sampling);
                int most = 0, changed = 0;
                for (std::size_t i = 0; i < quads.rgba.size(); ++i) {
                    most = std::max(most, std::abs(quads.rgba[i] - triangles.rgba[i]));
                    changed += triangles.rgba[i] != before.rgba[i];
                }
                EXPECT_LE(most, 2);
                if (std::string(c.name) != "wholly off") {
                    EXPECT_GT(changed, 0) << "the quad drew something";
                }
            }
    // A picture of one colour samples alike wherever the rounding puts the
    // texel: there the blend's arithmetic must give the triangles' very bytes.
    RefPtr<Texture> plain = textureOf(filled(20, 12, {90, 160, 230, 140}));
    for (const QuadCase& c : {cases[1], cases[6]})
        for (BlendFunc blend : blends)
            for (Sampling sampling : {Sampling::Bilinear, Sampling::Nearest}) {
                SCOPED_TRACE(std::string(c.name) + ", one colour, blend " + std::to_string(blend.src) + "/" +
                             std::to_string(blend.dst) + (sampling == Sampling::Nearest ? ", nearest" : ", bilinear"));
                Image quads = patterned(40, 30, 2), triangles = quads;
                DrawList asQuad, asTriangles;
                addPosedQuad(asQuad, plain.get(), blend, c, true);
                addPosedQuad(asTriangles, plain.get(), blend, c, false);
                rasterize(asQuad, quads, upright(30), sampling);
                rasterize(asTriangles, triangles, upright(30), sampling);
                EXPECT_TRUE(quads.rgba == triangles.rgba);
            }
}
