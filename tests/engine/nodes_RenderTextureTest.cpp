// Render textures: visited nodes land on the pixels of their own position and
// scale, upright, whatever their parents do; clearing, erasing and saving work
// on those pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileLocator.h"
#include "nodes_TestSupport.h"

using namespace engine;
using nodes_test::Stage;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

Color4B pixel(const Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A 2 x 2 picture: red and green on top, blue and white below.
class QuadrantStage : public Stage {
public:
    QuadrantStage() {
        writePicture("quadrants.png", 2, 2, [](int x, int y) {
            const Color4B rows[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
            return rows[y][x];
        });
    }
};

struct PoseCase {
    const char* name;
    std::function<Node*(Stage&, Sprite*)> pose;  // returns the node to visit
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

class SpritePose : public ::testing::TestWithParam<PoseCase> {};

}  // namespace

// The sprite is shown 4 x 4 around (4, 4) of an 8 x 8 texture; each quadrant of
// that square is 2 x 2 pixels of one colour.
TEST_P(SpritePose, LandsOnTheExpectedPixels) {
    QuadrantStage s;
    const PoseCase& c = GetParam();
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->setSampling(Sampling::Nearest);
    Sprite* sprite = Sprite::create("quadrants.png");
    sprite->setPosition(4, 4);
    sprite->setScale(2);
    Node* visited = c.pose(s, sprite);
    rt->begin();
    rt->visit(visited);
    rt->end();

    Image img = rt->newImage();
    auto quadrant = [&](int x0, int y0) {
        Color4B first = pixel(img, x0, y0);
        for (int y = y0; y < y0 + 2; ++y)
            for (int x = x0; x < x0 + 2; ++x) EXPECT_EQ(pixel(img, x, y), first) << x << "," << y;
        return first;
    };
    EXPECT_EQ(quadrant(2, 2), c.topLeft);
    EXPECT_EQ(quadrant(4, 2), c.topRight);
    EXPECT_EQ(quadrant(2, 4), c.bottomLeft);
    EXPECT_EQ(quadrant(4, 4), c.bottomRight);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x < 2 || x >= 6 || y < 2 || y >= 6) {
                EXPECT_EQ(pixel(img, x, y), kClear) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, SpritePose,
    ::testing::Values(
        PoseCase{"Upright", [](Stage&, Sprite* s) -> Node* { return s; }, kRed, kGreen, kBlue, kWhite},
        PoseCase{"RotatedClockwise", [](Stage&, Sprite* s) -> Node* { s->setRotation(90); return s; },
                 kBlue, kRed, kWhite, kGreen},
        PoseCase{"MirroredByScale", [](Stage&, Sprite* s) -> Node* { s->setScaleX(-2); return s; },
                 kGreen, kRed, kWhite, kBlue},
        PoseCase{"FlippedY", [](Stage&, Sprite* s) -> Node* { s->setFlippedY(true); return s; },
                 kBlue, kWhite, kRed, kGreen},
        PoseCase{"Faded", [](Stage&, Sprite* s) -> Node* { s->setOpacity(128); return s; },
                 Color4B{128, 0, 0, 128}, Color4B{0, 128, 0, 128}, Color4B{0, 0, 128, 128}, Color4B{128, 128, 128, 128}},
        // A zoomed layer or a squeezed scene above it changes nothing.
        PoseCase{"InsideAScaledMovedParentWithItsOwnTransform",
                 [](Stage& st, Sprite* s) -> Node* {
                     Node* parent = Node::create();
                     parent->setPosition(2, 3);
                     parent->setScale(1.2f, 0.89f);
                     st.scene()->addChild(parent);
                     parent->addChild(s);
                     return s;
                 },
                 kRed, kGreen, kBlue, kWhite}),
    [](const ::testing::TestParamInfo<PoseCase>& p) { return std::string(p.param.name); });

TEST(RenderTexture, ShowsWhatWasDrawnUprightWhereItWasDrawn) {
    // A window-sized texture at the window's centre, holding a sprite drawn into
    // it, looks on screen exactly like the sprite itself.
    QuadrantStage s;
    auto screen = [&]() {
        Image img;
        img.width = 768;
        img.height = 1024;
        img.rgba.assign(768 * 1024 * 4, 0);
        rasterize(s.drawScene(), img, designToPixelsFor({768, 1024}, 768, 1024), Sampling::Nearest);
        return img;
    };
    Sprite* sprite = Sprite::create("quadrants.png");
    sprite->setPosition(100, 900);
    sprite->setScale(20);
    s.scene()->addChild(sprite);
    Image direct = screen();

    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setSampling(Sampling::Nearest);
    rt->setPosition(384, 512);
    rt->begin();
    rt->visit(sprite);
    rt->end();
    sprite->removeFromParent();
    s.scene()->addChild(rt);
    Image shown = screen();

    EXPECT_EQ(pixel(direct, 90, 1024 - 910), kRed) << "the picture's top left is up on the screen";
    EXPECT_TRUE(direct.rgba == shown.rgba);
}

TEST(RenderTexture, ClearFillsEveryPixelAndDropsWhatWasCollectedBefore) {
    QuadrantStage s;
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->clear(0.2f, 0.4f, 0.6f, 1.0f);
    Image img = rt->newImage();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(pixel(img, x, y), (Color4B{51, 102, 153, 255}));

    Sprite* left = Sprite::create("quadrants.png");
    left->setPosition(2, 4);
    Sprite* right = Sprite::create("quadrants.png");
    right->setPosition(6, 4);
    rt->begin();
    rt->visit(left);
    rt->clear(0, 0, 0, 0);
    rt->visit(right);
    rt->end();
    img = rt->newImage();
    EXPECT_EQ(pixel(img, 1, 3), kClear) << "drawn before the clear";
    EXPECT_EQ(pixel(img, 5, 3), kRed) << "drawn after it";

    rt->beginWithClear(1, 1, 1, 1);
    rt->end();
    EXPECT_EQ(pixel(rt->newImage(), 5, 3), kWhite);
}

TEST(RenderTexture, EraserBrushTakesAwayAlphaWhereItIsOpaque) {
    Stage s;
    s.writePicture("brush.png", 4, 4, [](int x, int) {
        return x < 2 ? Color4B{255, 255, 255, 255} : Color4B{255, 255, 255, 128};
    });
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->setSampling(Sampling::Nearest);
    rt->clear(1, 0, 0, 1);
    Sprite* brush = Sprite::create("brush.png");
    brush->setBlendFunc(BlendFunc{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA});
    brush->setPosition(4, 4);  // covers 2..6 x 2..6
    rt->begin();
    rt->visit(brush);
    rt->end();
    Image img = rt->newImage();
    EXPECT_EQ(pixel(img, 2, 3), kClear) << "the opaque half erases";
    EXPECT_EQ(pixel(img, 4, 3), (Color4B{127, 0, 0, 127})) << "the half-transparent half halves";
    EXPECT_EQ(pixel(img, 0, 0), kRed) << "outside the brush the picture stays";
    EXPECT_EQ(pixel(img, 6, 3), kRed);
}

TEST(RenderTexture, VisitingItselfDrawsItsOldPicture) {
    Stage s;
    s.writeSolidPicture("column.png", 2, 8, kRed);
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->setSampling(Sampling::Nearest);
    Sprite* column = Sprite::create("column.png");
    column->setAnchorPoint(Vec2::ZERO);
    rt->begin();
    rt->visit(column);  // columns 0 and 1
    rt->end();
    // Its own picture, two pixels to the right, added over itself: reading pixels
    // already written would smear the column across the whole row.
    rt->getSprite()->setBlendFunc(BlendFunc{BlendFunc::ONE, BlendFunc::ONE});
    rt->setPosition(6, 4);
    rt->begin();
    rt->visit(rt);
    rt->end();
    Image img = rt->newImage();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(img, x, 3), x < 4 ? kRed : kClear) << x;
}

TEST(RenderTexture, SavesAThreeChannelPngOfItsSizeIntoTheWritableFolder) {
    QuadrantStage s;
    RenderTexture* rt = RenderTexture::create(30, 20);
    rt->clear(0, 1, 0, 0.5f);
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    std::string png = FileLocator::readFile(s.writablePath("Image_Save.png")).value_or("");
    ASSERT_GT(png.size(), 26u);
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
    auto be32 = [&](std::size_t i) { return byteAt(i) << 24 | byteAt(i + 1) << 16 | byteAt(i + 2) << 8 | byteAt(i + 3); };
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(16), 30);
    EXPECT_EQ(be32(20), 20);
    EXPECT_EQ(byteAt(25), 2) << "colour type 2: RGB, no alpha";
    EXPECT_FALSE(nodes_test::fs::exists(s.writablePath("Image_Save.png.tmp")));
    auto writes = s.events("file.write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["name"], "Image_Save.png");
    auto back = Image::loadFromMemory(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(pixel(*back, 29, 19), (Color4B{0, 255, 0, 255}));

    EXPECT_FALSE(rt->saveToFile("../outside.png"));
    EXPECT_FALSE(rt->saveToFile(""));
    EXPECT_EQ(s.events("file.write").size(), 1u);
}

TEST(RenderTexture, RefusesSizesWithoutPixels) {
    Stage s;
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 5}, {RenderTexture::kMaxSide + 1, 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_EQ(RenderTexture::create(w, h), nullptr);
    }
    RenderTexture* one = RenderTexture::create(1, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getContentSize(), (Size{1, 1}));
}

// A brush stamped with the erase blend is erased straight from its mask, not
// through the rasteriser; on the pixel grid it must leave what the rasteriser
// would (within the last bit of rounding), in every pose and at the edges.
namespace {

struct StampCase {
    const char* name;
    Vec2 at;
    float scaleX, scaleY, rotation;
    std::uint8_t opacity;
};

class BrushStamp : public ::testing::TestWithParam<StampCase> {};

// A soft disc, 6 x 6: its alpha falls off from the middle.
void writeDisc(Stage& s) {
    s.writePicture("disc.png", 6, 6, [](int x, int y) {
        const float d = std::hypot(x - 2.5f, y - 2.5f);
        return Color4B{255, 255, 255, static_cast<std::uint8_t>(std::clamp(255.0f - d * 80.0f, 0.0f, 255.0f))};
    });
}

// A picture whose channels all differ from pixel to pixel.
Image patterned(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = static_cast<std::uint8_t>(255 - x * 2), p[3] = static_cast<std::uint8_t>(200 + (x + y) % 56);
        }
    return img;
}

int largestDifference(const Image& a, const Image& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    return most;
}

}  // namespace

TEST_P(BrushStamp, ErasesWhatTheRasteriserWould) {
    Stage s;
    writeDisc(s);
    const StampCase& c = GetParam();
    for (Sampling sampling : {Sampling::Bilinear, Sampling::Nearest}) {
        RenderTexture* rt = RenderTexture::create(64, 48);
        rt->setSampling(sampling);
        rt->getTexture()->setImage(patterned(64, 48));
        Sprite* brush = Sprite::create("disc.png");
        brush->setBlendFunc(BlendFunc::erase());
        brush->setPosition(c.at);
        brush->setScale(c.scaleX, c.scaleY);
        brush->setRotation(c.rotation);
        brush->setOpacity(c.opacity);

        DrawList list;
        brush->visit(list, AffineTransform::identity());
        Image expected = patterned(64, 48);
        rasterize(list, expected, AffineTransform{1, 0, 0, -1, 0, 48}, sampling);

        rt->begin();
        rt->visit(brush);
        rt->visit(brush);  // the second stamp reuses the mask
        rt->end();
        rasterize(list, expected, AffineTransform{1, 0, 0, -1, 0, 48}, sampling);
        EXPECT_LE(largestDifference(rt->newImage(), expected), 2) << (sampling == Sampling::Bilinear ? "bilinear" : "nearest");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, BrushStamp,
    ::testing::Values(StampCase{"Upright", {30, 20}, 5, 5, 0, 255},
                      StampCase{"StretchedUnevenly", {30, 20}, 7, 3, 0, 255},
                      StampCase{"Faded", {30, 20}, 5, 5, 0, 100},
                      StampCase{"Mirrored", {31, 24}, -5, 4, 0, 255},
                      // Upright but for float rounding: a skew of a millionth of a pixel.
                      StampCase{"HalfTurned", {31, 24}, 4, 5, 180, 255},
                      StampCase{"HalfTurnedBack", {30, 20}, 5, 4, -180, 255},
                      StampCase{"HalfOffTheTopLeft", {3, 46}, 5, 5, 0, 255},
                      StampCase{"HalfOffTheBottomRight", {62, 1}, 5, 5, 0, 255},
                      StampCase{"WhollyOff", {200, -90}, 5, 5, 0, 255},
                      // A mask this size would not fit in memory: only the texture's pixels are worked.
                      StampCase{"FarLargerThanTheTexture", {30, 20}, 40000, 40000, 0, 255},
                      StampCase{"HugeAndWhollyOff", {5e6f, 5e6f}, 40000, 40000, 0, 255},
                      // Not upright: the rasteriser draws it, exactly as before.
                      StampCase{"Rotated", {30, 20}, 5, 5, 30, 255},
                      StampCase{"QuarterTurned", {30, 20}, 5, 3, 90, 255}),
    [](const ::testing::TestParamInfo<StampCase>& p) { return std::string(p.param.name); });

// What a stamp keeps of a byte is what it leaves of a white one; every byte it
// touches must become round(byte x keep / 255) exactly, whatever the row's
// length (rows are worked in wide blocks with a tail) and with rows partly cleared.
TEST(RenderTexture, AStampKeepsOfEachByteItsRoundedShareOnRowsOfEveryLength) {
    Stage s;
    writeDisc(s);
    constexpr int kW = 240, kH = 120;
    Image white = Image::clear(kW, kH);
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
    Image target = patterned(kW, kH);
    for (int x = 0; x < 70; ++x) std::fill_n(&target.rgba[(static_cast<std::size_t>(kH / 2) * kW + x) * 4], 4, 0);
    for (float scale : {1.0f, 3.0f, 5.5f, 8.0f, 13.3f, 27.0f}) {  // no larger than the texture: not rasterised
        Image stamped[2];
        for (int pass = 0; pass < 2; ++pass) {
            RenderTexture* rt = RenderTexture::create(kW, kH);
            rt->getTexture()->setImage(pass == 0 ? white : target);
            Sprite* brush = Sprite::create("disc.png");
            brush->setBlendFunc(BlendFunc::erase());
            brush->setPosition(kW / 2.0f + 0.3f, kH / 2.0f);
            brush->setScale(scale);
            rt->begin();
            rt->visit(brush);
            rt->end();
            stamped[pass] = rt->newImage();
        }
        std::size_t wrong = 0, touched = 0;
        for (std::size_t i = 0; i < target.rgba.size(); ++i) {
            const unsigned keep = stamped[0].rgba[i], t = unsigned{target.rgba[i]} * keep + 128;
            wrong += stamped[1].rgba[i] != static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
            touched += keep != 255;
        }
        EXPECT_GT(touched, 0u) << "scale " << scale;
        EXPECT_EQ(wrong, 0u) << "scale " << scale;
    }
}

TEST(RenderTexture, AStampOffThePixelGridLandsOnTheNearestWholePixels) {
    Stage s;
    writeDisc(s);
    auto stamped = [&](Vec2 at) {
        RenderTexture* rt = RenderTexture::create(64, 48);
        rt->getTexture()->setImage(patterned(64, 48));
        Sprite* brush = Sprite::create("disc.png");
        brush->setBlendFunc(BlendFunc::erase());
        brush->setScale(5);
        brush->setPosition(at);
        rt->begin();
        rt->visit(brush);
        rt->end();
        return rt->newImage();
    };
    EXPECT_EQ(largestDifference(stamped({30.3f, 20.2f}), stamped({30, 20})), 0);
    EXPECT_GT(largestDifference(stamped({31, 20}), stamped({30, 20})), 0);
}

// Edges on half pixels round the same way on both sides of the texture's
// origin: a brush reaching over the left or top edge keeps its shape.
TEST(RenderTexture, AStampOverTheTexturesCornerKeepsItsShape) {
    Stage s;
    writeDisc(s);
    auto stamped = [&](Vec2 at) {
        RenderTexture* rt = RenderTexture::create(64, 48);
        rt->clear(1, 1, 1, 1);
        Sprite* brush = Sprite::create("disc.png");
        brush->setBlendFunc(BlendFunc::erase());
        brush->setScale(1.5f);  // 9 pixels: its edges on half pixels
        brush->setPosition(at);
        rt->begin();
        rt->visit(brush);
        rt->end();
        return rt->newImage();
    };
    const Image inside = stamped({32, 24}), corner = stamped({2, 46});  // two pixels in from the top left
    int differing = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) differing += pixel(corner, x, y).a != pixel(inside, x + 30, y + 22).a;
    EXPECT_EQ(differing, 0) << "of the 7 x 7 pixels the brush covers in the texture";
}

// Erases and other draws collected together land in the order they were made.
TEST(RenderTexture, ErasesBetweenDrawsKeepTheirOrder) {
    Stage s;
    s.writeSolidPicture("stamp.png", 6, 6, kWhite);
    s.writeSolidPicture("block.png", 20, 20, kGreen);
    RenderTexture* rt = RenderTexture::create(64, 48);
    Sprite* block = Sprite::create("block.png");
    block->setPosition(32, 24);
    Sprite* brush = Sprite::create("stamp.png");
    brush->setBlendFunc(BlendFunc::erase());
    brush->setScale(5);
    brush->setPosition(32, 24);
    rt->begin();
    rt->visit(block);
    rt->visit(brush);
    block->setPosition(40, 24);
    rt->visit(block);
    rt->end();
    Image img = rt->newImage();
    EXPECT_EQ(pixel(img, 27, 24).a, 0) << "erased after the first block";
    EXPECT_EQ(pixel(img, 40, 24), kGreen) << "the second block drawn over the erased hole";
    EXPECT_EQ(pixel(img, 5, 5), kClear);
}

// Drawn ahead on a worker, a node leaves the pixels begin, visit and end leave,
// as it stood at the call; whatever reads or draws on the texture first gets
// them, and a picture's log line is said on the game thread when they are taken.
TEST(RenderTexture, DrawnAheadItLeavesWhatDrawingAtOnceLeavesAsTheNodeStoodAtTheCall) {
    QuadrantStage s;
    s.writeAsset("broken.png", "not a picture");
    auto poseAll = [&](Node* root, float shift) {
        root->removeAllChildren();
        Sprite* picture = Sprite::create("quadrants.png");
        picture->setPosition(20.99f + shift, 17);
        picture->setScale(1);
        root->addChild(picture);
        Sprite* scaled = Sprite::create("quadrants.png");
        scaled->setPosition(40, 30);
        scaled->setScale(6, 4);
        scaled->setRotation(20);
        root->addChild(scaled);
        root->addChild(Sprite::create("broken.png"));
        RenderTexture* runTime = RenderTexture::create(4, 4);
        runTime->clear(0, 0, 1, 0.5f);
        runTime->setPosition(10, 40);
        root->addChild(runTime);
    };
    Node* root = Node::create();
    s.scene()->addChild(root);
    poseAll(root, 0);
    RenderTexture* atOnce = RenderTexture::create(64, 48);
    atOnce->begin();
    atOnce->visit(root);
    atOnce->end();
    const Image expected = atOnce->newImage();
    s.clearEvents();

    struct Reader {
        const char* name;
        std::function<Image(RenderTexture*)> read;
    };
    const Reader readers[] = {
        {"read", [](RenderTexture* rt) { return rt->newImage(); }},
        {"drawn on, clear", [](RenderTexture* rt) {
             rt->begin();
             rt->visit(Node::create());
             rt->end();
             return rt->newImage();
         }},
        {"drawn ahead again, at once", [&](RenderTexture* rt) {
             rt->drawAhead(Node::create());
             return rt->newImage();
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        poseAll(root, 0);
        RenderTexture* ahead = RenderTexture::create(64, 48);
        ahead->drawAhead(root);
        poseAll(root, 7);  // after the call: not in the picture
        EXPECT_TRUE(s.logTexts().empty()) << "nothing said from the worker";
        EXPECT_TRUE(r.read(ahead).rgba == expected.rgba);
        auto logs = s.logTexts();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("broken.png"), std::string::npos);
        s.clearEvents();
    }
    EXPECT_EQ(RenderTexture::drawingAhead(), 0);
}
