// Offscreen frames: sprites transformed, mirrored, faded and tinted land on the
// expected pixels, on the GL path and on the software fallback alike.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render_TestSupport.h"

namespace {

using engine::RenderDriver;
using render_test::Rgb;

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0}, kBlack{0, 0, 0};

// 64 x 32, one colour a quadrant: top left red, top right blue, bottom left green, bottom right yellow.
engine::Image quadrants() {
    // Image rows count downwards from the top, so y >= 16 is the bottom half. Four different
    // colours make a mirrored, flipped or turned picture distinguishable at its quadrant centres.
    return render_test::paint(64, 32, [](int x, int y) {
        bool right = x >= 32, bottom = y >= 16;
        Rgb c = bottom ? (right ? kYellow : kGreen) : (right ? kBlue : kRed);
        return engine::Color4B{c.r, c.g, c.b, 255};
    });
}

// Design units run from 0 to 768 across and from 0 to 1024 upwards, so a larger y is higher on the
// screen, opposite to image rows.
struct Sample {
    float x, y;  // design units
    Rgb expected;
};

// The table below fills these fields by position, so their order must stay in step with it.
struct SpriteCase {
    const char* name;
    float rotation = 0, scaleX = 1, scaleY = 1;
    bool flipX = false, flipY = false;
    std::uint8_t opacity = 255;
    engine::Color3B tint = engine::Color3B::WHITE;
    std::vector<Sample> samples;
};

// The colour expected at opacity 128 over black. Integer division gives 127 for 255 where blending
// gives about 128; the tolerance of 10 in the test covers that.
Rgb half(Rgb c) { return {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2), static_cast<std::uint8_t>(c.b / 2)}; }

// The sprite sits at (384, 512) by its centre; quadrant centres are 16 across and 8 up or down from it.
const SpriteCase kSpriteCases[] = {
    {"Plain", 0, 1, 1, false, false, 255, engine::Color3B::WHITE,
     {{368, 520, kRed}, {400, 520, kBlue}, {368, 504, kGreen}, {400, 504, kYellow}, {384, 560, kBlack}}},
    {"FlippedX", 0, 1, 1, true, false, 255, engine::Color3B::WHITE,
     {{368, 520, kBlue}, {400, 520, kRed}, {368, 504, kYellow}, {400, 504, kGreen}}},
    {"NegativeScaleXMirrors", 0, -1, 1, false, false, 255, engine::Color3B::WHITE,
     {{368, 520, kBlue}, {400, 520, kRed}, {368, 504, kYellow}, {400, 504, kGreen}}},
    {"FlippedY", 0, 1, 1, false, true, 255, engine::Color3B::WHITE,
     {{368, 520, kGreen}, {400, 520, kYellow}, {368, 504, kRed}, {400, 504, kBlue}}},
    // Clockwise: (dx, dy) goes to (dy, -dx).
    {"Rotated90Clockwise", 90, 1, 1, false, false, 255, engine::Color3B::WHITE,
     {{392, 528, kRed}, {392, 496, kBlue}, {376, 528, kGreen}, {376, 496, kYellow}, {360, 512, kBlack}}},
    {"RotatedMirroredFaded", 90, -1, 1, false, false, 128, engine::Color3B::WHITE,
     {{392, 496, half(kRed)}, {392, 528, half(kBlue)}, {376, 496, half(kGreen)}, {376, 528, half(kYellow)}}},
    {"DoubledUpsideDown", 180, 2, 2, false, false, 255, engine::Color3B::WHITE,
     {{416, 496, kRed}, {352, 496, kBlue}, {416, 528, kGreen}, {352, 528, kYellow}, {376, 540, kYellow}}},
    {"Tinted", 0, 1, 1, false, false, 255, engine::Color3B{128, 255, 0},
     {{368, 520, {128, 0, 0}}, {400, 520, kBlack}, {368, 504, kGreen}, {400, 504, {128, 255, 0}}}},
};

struct Frame {
    RenderDriver driver;
    int width, height;
};

// Gives names such as "GL384x512", made of letters and digits alone as GoogleTest wants them.
std::string frameName(const Frame& f) {
    return std::string(f.driver == RenderDriver::OpenGL ? "GL" : "Software") + std::to_string(f.width) + "x" +
           std::to_string(f.height);
}

class SpritePixels : public ::testing::TestWithParam<std::tuple<Frame, SpriteCase>> {};

TEST_P(SpritePixels, LandOnTheExpectedPixels) {
    const auto& [frame, c] = GetParam();
    render_test::TestEngine env;
    auto renderer = engine::SdlRenderer::createOffscreen(frame.width, frame.height, frame.driver);
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->pixelWidth(), frame.width);
    ASSERT_EQ(renderer->pixelHeight(), frame.height);

    // The RefPtr holds its own reference, so the one from new is given up on the next line. After
    // that the texture lives exactly as long as tex and whatever else retains it.
    engine::RefPtr<engine::Texture> tex(new engine::Texture("quadrants", quadrants()));
    tex->release();
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(tex.get());
    // The middle of the 768 x 1024 design space, and so the middle of the frame at any frame size.
    sprite->setPosition(384, 512);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scaleX, c.scaleY);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.tint);
    scene->addChild(sprite);

    // There is no picture to read back until a first frame has been drawn.
    EXPECT_FALSE(renderer->capture()) << "nothing drawn yet";
    renderer->drawFrame(scene);
    auto shot = renderer->capture();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, frame.width);
    ASSERT_EQ(shot->height, frame.height);
    for (const Sample& s : c.samples) {
        // Exact fit: x * W / 768, (1024 - y) * H / 1024.
        int px = static_cast<int>(s.x * frame.width / 768.0f);
        int py = static_cast<int>((1024.0f - s.y) * frame.height / 1024.0f);
        EXPECT_TRUE(render_test::near(render_test::pixel(*shot, px, py), s.expected, 10))
            << "at design (" << s.x << ", " << s.y << "): got " << render_test::pixel(*shot, px, py)
            << ", expected " << s.expected;
    }
}

// The first size halves both axes; the second keeps the width and halves the height, so a mix-up
// of the two scales shows. With eight sprite cases these three frames make 24 tests.
const Frame kFrames[] = {{RenderDriver::OpenGL, 384, 512}, {RenderDriver::OpenGL, 768, 512},
                         {RenderDriver::Software, 384, 512}};

INSTANTIATE_TEST_SUITE_P(Frames, SpritePixels, ::testing::Combine(::testing::ValuesIn(kFrames), ::testing::ValuesIn(kSpriteCases)),
                         [](const auto& p) {
                             return frameName(std::get<0>(p.param)) + "_" + std::get<1>(p.param).name;
                         });

// The tests on this fixture run once with each driver, and the same pixels are expected from both.
class DriverTest : public ::testing::TestWithParam<RenderDriver> {};

TEST_P(DriverTest, HigherZDrawsOnTopWhateverTheOrderAdded) {
    render_test::TestEngine env;
    // A quarter of the design size: the centre (384, 512) becomes pixel (96, 128), and a 40 unit
    // square covers 10 x 10 pixels. Several tests below use this frame and this point.
    auto renderer = engine::SdlRenderer::createOffscreen(192, 256, GetParam());
    ASSERT_TRUE(renderer);
    auto red = render_test::solidTexture("red", 40, 40, {255, 0, 0, 255});
    auto blue = render_test::solidTexture("blue", 40, 40, {0, 0, 255, 255});
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* top = engine::Sprite::createWithTexture(red.get());
    engine::Sprite* under = engine::Sprite::createWithTexture(blue.get());
    top->setPosition(384, 512);
    under->setPosition(384, 512);
    // The red sprite is added first but with the higher z. If the order of adding decided, blue
    // would cover it.
    scene->addChild(top, 1);
    scene->addChild(under, 0);
    renderer->drawFrame(scene);
    auto shot = renderer->capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 96, 128), kRed, 10));

    // Going below 0 after a frame has been drawn checks that the order is worked out again and not
    // kept from the first frame.
    top->setLocalZOrder(-1);
    renderer->drawFrame(scene);
    shot = renderer->capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 96, 128), kBlue, 10));
}

// Pixels changed in place, or replaced by a picture of another size, reach the next frame.
TEST_P(DriverTest, ChangedPixelsAreUploadedAgain) {
    render_test::TestEngine env;
    auto renderer = engine::SdlRenderer::createOffscreen(192, 256, GetParam());
    ASSERT_TRUE(renderer);
    auto tex = render_test::solidTexture("changing", 40, 40, {255, 0, 0, 255});
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(tex.get());
    sprite->setPosition(384, 512);
    scene->addChild(sprite);
    // This first frame gets the red pixels to the renderer. Without it the changes below would be
    // a first upload and prove nothing about a repeated one.
    renderer->drawFrame(scene);

    engine::Image& img = tex->mutableImage();
    // Turns red into green in place; blue and alpha keep their values, and so does the picture's
    // size.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = 0, img.rgba[i + 1] = 255;
    renderer->drawFrame(scene);
    auto shot = renderer->capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 96, 128), kGreen, 10));

    tex->setImage(render_test::paint(80, 80, [](int, int) { return engine::Color4B{0, 0, 255, 255}; }));
    sprite->setTexture(tex.get());  // the new content size: 80 x 80 design units, 20 x 20 pixels here
    renderer->drawFrame(scene);
    shot = renderer->capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 96, 128), kBlue, 10));
    // Pixel (104, 136) is 8 from the centre. The old 40 unit square reached 5 pixels out and the
    // new one reaches 10, so this point is blue only if the new size is in use.
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 96 + 8, 128 + 8), kBlue, 10));
}

// A texture drawn by a renderer that is gone is still safe to free and to draw with the next one.
TEST_P(DriverTest, TextureOutlivesItsRenderer) {
    render_test::TestEngine env;
    auto tex = render_test::solidTexture("kept", 40, 40, {0, 255, 0, 255});
    // The texture is made outside the loop and the renderer inside it, so the second round draws a
    // texture that still carries a handle from the first, destroyed renderer.
    for (int round = 0; round < 2; ++round) {
        auto renderer = engine::SdlRenderer::createOffscreen(192, 256, GetParam());
        ASSERT_TRUE(renderer);
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* sprite = engine::Sprite::createWithTexture(tex.get());
        sprite->setPosition(384, 512);
        scene->addChild(sprite);
        renderer->drawFrame(scene);
        auto shot = renderer->capture();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 96, 128), kGreen, 10)) << "round " << round;
        // Empties the release pool while this round's renderer still exists, so that objects
        // waiting there do not pile up into the next round.
        env.engine().releasePool().drain();
    }
    EXPECT_TRUE(tex->backendHandle) << "the dead renderer's handle stays, inert";
    // Frees the texture at a point where no renderer is left.
    tex.reset();
}

TEST_P(DriverTest, ClearsToBlackAndReadsBackUpright) {
    render_test::TestEngine env;
    auto renderer = engine::SdlRenderer::createOffscreen(96, 128, GetParam());
    ASSERT_TRUE(renderer);
    // The texture measures 96 x 128 design units, an eighth of each side, and the frame is an
    // eighth of the design size too, so the square covers 12 x 16 pixels.
    auto white = render_test::solidTexture("white", 96, 128, {255, 255, 255, 255});
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* top = engine::Sprite::createWithTexture(white.get());
    // With y pointing up, the anchor (0, 1) is the sprite's top left corner, which the position
    // then puts in the top left corner of the frame.
    top->setAnchorPoint({0, 1});
    top->setPosition(0, 1024);  // the top left eighth of the design space
    scene->addChild(top);
    renderer->drawFrame(scene);
    auto shot = renderer->capture();
    ASSERT_TRUE(shot);
    // A frame read back upside down would have its white square at the bottom and fail here. The
    // second point lies far outside the square and shows the cleared background.
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 5, 5), {255, 255, 255}, 4));
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 90, 120), kBlack, 4));
    EXPECT_EQ(shot->rgba[3], 255);
}

// The window path draws the same way (here into the offscreen driver's window).
TEST_P(DriverTest, WindowedRendererDrawsAndReadsBack) {
    render_test::TestEngine env;
    auto renderer = engine::SdlRenderer::createWindowed("surgery test", 192, 256, true, GetParam());
    ASSERT_TRUE(renderer);
    ASSERT_NE(renderer->window(), nullptr);
    EXPECT_EQ(renderer->driver(), GetParam());
    auto red = render_test::solidTexture("red", 40, 40, {255, 0, 0, 255});
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(red.get());
    // Off centre in both directions on purpose of the check: (100, 900) becomes pixel (25, 31),
    // from 100 / 4 and 124 / 4. A picture turned upside down would have the sprite near row 225
    // instead.
    sprite->setPosition(100, 900);
    scene->addChild(sprite);
    renderer->drawFrame(scene);
    auto shot = renderer->capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 25, 31), kRed, 10));
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 96, 128), kBlack, 4));
}

// On the texel grid a picture is sampled nearest, scaled it is filtered; the
// one picture drawn both ways in a frame, in either order, gets each its own.
TEST_P(DriverTest, APictureOnTheGridAndScaledInOneFrameSamplesEachItsOwnWay) {
    render_test::TestEngine env;
    // At 768 x 1024 one design unit is one pixel, so an unscaled sprite at whole coordinates lies
    // exactly on the texel grid.
    auto renderer = engine::SdlRenderer::createOffscreen(768, 1024, GetParam());
    ASSERT_TRUE(renderer);
    engine::RefPtr<engine::Texture> edge(new engine::Texture("edge", render_test::paint(2, 1, [](int x, int) {
        return x == 0 ? engine::Color4B{0, 0, 0, 255} : engine::Color4B{255, 255, 255, 255};
    })));
    edge->release();
    // Both drawing orders are tried, because a sampling mode left over from the sprite drawn first
    // would spoil the second.
    for (bool scaledFirst : {true, false}) {
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* exact = engine::Sprite::createWithTexture(edge.get());
        engine::Sprite* scaled = engine::Sprite::createWithTexture(edge.get());
        exact->setAnchorPoint({0, 0});
        exact->setPosition(100, 500);
        scaled->setAnchorPoint({0, 0});
        scaled->setPosition(300, 500);
        scaled->setScale(8);
        scene->addChild(exact, scaledFirst ? 1 : 0);
        scene->addChild(scaled, scaledFirst ? 0 : 1);
        renderer->drawFrame(scene);
        auto shot = renderer->capture();
        ASSERT_TRUE(shot);
        // The unscaled sprite is one unit high and stands on y = 500, which is row 523 counted
        // from the top. The scaled one covers rows 516 to 523, so row - 2 lies inside it.
        const int row = 1024 - 500 - 1;
        EXPECT_EQ(render_test::pixel(*shot, 100, row).r, 0) << scaledFirst;
        EXPECT_EQ(render_test::pixel(*shot, 101, row).r, 255) << scaledFirst;
        // The scaled sprite spans x = 300 to 315, with the border between its two texels at 308.
        // Linear filtering gives roughly 143 there, while nearest sampling would give 0 or 255 and
        // fall outside the limits.
        const int between = render_test::pixel(*shot, 308, row - 2).r;
        EXPECT_GT(between, 40) << "filtered across the texel edge; " << scaledFirst;
        EXPECT_LT(between, 215) << "filtered across the texel edge; " << scaledFirst;
        env.engine().releasePool().drain();
    }
}

// A frame drawn over the last one redraws only where they differ, and must
// come out as the same frame drawn whole: moves across a scaled picture, a
// turned one and the frame's edge, a fade, a picture gone.
TEST_P(DriverTest, AFrameDrawnOverTheLastIsTheFrameDrawnWhole) {
    render_test::TestEngine env;
    // A texel to a pixel, as the game's frames are.
    auto over = engine::SdlRenderer::createOffscreen(768, 1024, GetParam());
    ASSERT_TRUE(over);
    // The alpha runs from 120 to 255, so most of these pixels let the background through. An area
    // drawn again without first restoring what lies below would come out visibly different.
    auto stripes = [](int w, int h) {
        return render_test::paint(w, h, [](int x, int y) {
            return engine::Color4B{static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 53),
                                   static_cast<std::uint8_t>((x + y) * 11), static_cast<std::uint8_t>(120 + (x * y) % 136)};
        });
    };
    // An opaque backdrop the size of the frame, with colours that change from place to place, so
    // restoring the wrong part of it shows as well.
    engine::RefPtr<engine::Texture> room(new engine::Texture("room", render_test::paint(768, 1024, [](int x, int y) {
        return engine::Color4B{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y / 4), 90, 255};
    })));
    engine::RefPtr<engine::Texture> small(new engine::Texture("small", stripes(7, 5)));
    room->release();
    small->release();
    engine::Scene* scene = engine::Scene::create();
    auto add = [&](engine::Texture* t, engine::Vec2 at, float scale, float turn) {
        engine::Sprite* s = engine::Sprite::createWithTexture(t);
        s->setPosition(at);
        s->setScale(scale);
        s->setRotation(turn);
        scene->addChild(s);
        return s;
    };
    add(room.get(), {384, 512}, 1, 0);
    engine::Sprite* scaled = add(small.get(), {300, 400}, 30, 0);
    engine::Sprite* turned = add(small.get(), {500, 600}, 12, 30);
    engine::Sprite* mover = add(small.get(), {200, 300}, 4, 0);
    engine::Sprite* edge = add(small.get(), {10, 900}, 6, 0);
    engine::Sprite* going = add(small.get(), {600, 200}, 5, 0);
    // The starting frame, on which the first change is then drawn.
    over->drawFrame(scene);

    // The changes add up: each is made to the scene as the one before left it. The last does
    // nothing, so it covers a frame equal to the one before. After the removal, going must not be
    // used again.
    const std::function<void()> changes[] = {
        [&] { mover->setPosition(310, 380); },  // onto the scaled picture
        [&] { mover->setPosition(500, 590); },  // onto the turned one
        [&] { edge->setPosition(-5, 905); },    // over the frame's edge
        [&] { turned->setOpacity(90); },
        [&] { going->removeFromParent(); },
        [&] { scaled->setScale(31); },
        [] {},
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        over->drawFrame(scene);
        auto a = over->capture();
        // A renderer that redraws whole frames has no saving to measure, but its pixels are still
        // compared below.
        if (over->redrawsChangesOnly()) {
            // The limit is 60 percent of the frame, about 471859 of its 786432 pixels. It proves
            // that something was saved, not how closely the changed areas are fitted.
            EXPECT_LT(over->redrawnPixels(), 768.0 * 1024 * 0.6) << "change " << i;
        }
        // Forgetting the last frame forces the same scene to be drawn whole. The order matters:
        // the capture in a has to come from the partial redraw before this call.
        over->forgetLastFrame();
        over->drawFrame(scene);
        auto b = over->capture();
        ASSERT_TRUE(a && b);
        int differing = 0;
        // Compares every channel byte without tolerance, since both pictures come from the same
        // renderer and scene.
        for (std::size_t k = 0; k < a->rgba.size(); ++k) differing += a->rgba[k] != b->rgba[k];
        EXPECT_EQ(differing, 0) << "change " << i;
    }
    env.engine().releasePool().drain();
}

// A window resized (even away and back between two frames) or exposed, or a
// renderer whose buffers were lost, may have lost what was drawn: the next
// frame is drawn whole.
TEST_P(DriverTest, AFrameAfterTheWindowChangedIsDrawnWhole) {
    render_test::TestEngine env;
    auto over = engine::SdlRenderer::createOffscreen(320, 240, GetParam());
    ASSERT_TRUE(over);
    if (!over->redrawsChangesOnly()) GTEST_SKIP() << "every frame is drawn whole here";
    engine::RefPtr<engine::Texture> room = render_test::solidTexture("room", 320, 240, {90, 140, 200, 255});
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* backdrop = engine::Sprite::createWithTexture(room.get());
    backdrop->setPosition(384, 512);
    // Stretches the 320 x 240 picture over the whole design space, so in this frame a texel again
    // meets a pixel and the backdrop fills everything.
    backdrop->setScale(768.0f / 320, 1024.0f / 240);
    scene->addChild(backdrop);
    auto frameNow = [&] {
        over->drawFrame(scene);
        return over->capture();
    };
    const std::function<void()> changes[] = {
        [&] {
            // The window ends at the size it had, so comparing sizes from one frame to the next
            // would find no difference.
            SDL_SetWindowSize(over->window(), 336, 240);
            SDL_SetWindowSize(over->window(), 320, 240);
        },
        [&] {
            SDL_Event exposed{};
            exposed.type = SDL_WINDOWEVENT;
            exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
            // The event carries the window's own id, as a real one from the system would.
            exposed.window.windowID = SDL_GetWindowID(over->window());
            SDL_PushEvent(&exposed);
        },
        [] {
            SDL_Event lost{};
            lost.type = SDL_RENDER_TARGETS_RESET;
            SDL_PushEvent(&lost);
        },
    };
    // The reference picture. It also leaves the renderer with a last frame, without which the next
    // one would be drawn whole in any case.
    const auto whole = frameNow();
    ASSERT_TRUE(whole);
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const auto after = frameNow();
        ASSERT_TRUE(after);
        // All 76800 pixels must be redrawn, even though the scene itself is unchanged.
        EXPECT_EQ(over->redrawnPixels(), 320.0 * 240) << "change " << i;
        EXPECT_TRUE(after->rgba == whole->rgba) << "change " << i;
        // One more frame without a change shows that the loss costs a single whole frame and that
        // partial redrawing then resumes.
        frameNow();
        EXPECT_EQ(over->redrawnPixels(), 0) << "nothing changed since: nothing redrawn";
    }
    // SDL's event queue is shared by the whole process, so what these changes left in it is
    // removed before another test can read it.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    env.engine().releasePool().drain();
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriverTest, ::testing::Values(RenderDriver::OpenGL, RenderDriver::Software),
                         [](const auto& p) { return p.param == RenderDriver::OpenGL ? "GL" : "Software"; });

struct BlendCase {
    const char* name;
    engine::BlendFunc blend;
    engine::Color4B source;  // the picture's pixel, drawn at full opacity over (100, 100, 100)
    Rgb expected;
};

// The colours follow from the factors over a grey of 100. Alpha: 200 * 128/255 + 100 * 127/255 is
// about 150 in red, and 50 in the others. Additive keeps the grey whole: 100 * 128/255 + 100 is
// about 150. Erase leaves 100 * 127/255, about 50. Multiply: 100 * 128/255 is about 50. Screen:
// 128 + 100 * 127/255 is about 178.
const BlendCase kBlendCases[] = {
    {"Alpha", engine::BlendFunc::alpha(), {200, 0, 0, 128}, {150, 50, 50}},
    {"Additive", engine::BlendFunc::additive(), {100, 0, 0, 128}, {150, 100, 100}},
    {"Premultiplied", engine::BlendFunc::premultiplied(), {100, 0, 0, 128}, {150, 50, 50}},
    {"Erase", engine::BlendFunc::erase(), {255, 255, 255, 128}, {50, 50, 50}},
    {"Multiply", {engine::BlendFunc::DST_COLOR, engine::BlendFunc::ZERO}, {128, 255, 0, 255}, {50, 100, 0}},
    {"Screen", {engine::BlendFunc::ONE, engine::BlendFunc::ONE_MINUS_SRC_COLOR}, {128, 0, 0, 255}, {178, 100, 100}},
};

class BlendPixels : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendPixels, MixWithWhatIsBelow) {
    const BlendCase& c = GetParam();
    render_test::TestEngine env;
    auto renderer = engine::SdlRenderer::createOffscreen(96, 128);
    ASSERT_TRUE(renderer);
    // No driver is named above, so the renderer may have come up on another one; the composed
    // modes cannot be checked there.
    if (renderer->driver() != RenderDriver::OpenGL) GTEST_SKIP() << "composed blend modes need the GL renderer";
    // As large as the design space, so the grey lies under the whole source picture and fills the
    // frame.
    auto grey = render_test::solidTexture("grey", 768, 1024, {100, 100, 100, 255});
    auto src = render_test::solidTexture("source", 200, 200, c.source);
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* back = engine::Sprite::createWithTexture(grey.get());
    back->setPosition(384, 512);
    engine::Sprite* front = engine::Sprite::createWithTexture(src.get());
    front->setPosition(384, 512);
    front->setBlendFunc(c.blend);
    scene->addChild(back);
    scene->addChild(front);
    renderer->drawFrame(scene);
    auto shot = renderer->capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 48, 64), c.expected, 6))
        << "got " << render_test::pixel(*shot, 48, 64) << ", expected " << c.expected;
    // A fallback to another blend mode would be logged, so silence shows that the requested pair
    // itself was used.
    EXPECT_EQ(env.logsTagged("render"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Blends, BlendPixels, ::testing::ValuesIn(kBlendCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The software renderer cannot compose blend modes: alpha blending, said once per pair.
TEST(SoftwareBlend, UnavailablePairFallsBackToAlphaWithOneLogLine) {
    render_test::TestEngine env;
    auto renderer = engine::SdlRenderer::createOffscreen(96, 128, RenderDriver::Software);
    ASSERT_TRUE(renderer);
    auto grey = render_test::solidTexture("grey", 768, 1024, {100, 100, 100, 255});
    auto src = render_test::solidTexture("source", 200, 200, {200, 0, 0, 128});
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* back = engine::Sprite::createWithTexture(grey.get());
    back->setPosition(384, 512);
    engine::Sprite* front = engine::Sprite::createWithTexture(src.get());
    front->setPosition(384, 512);
    // Erase and alpha give clearly different results here: erase would leave about (50, 50, 50),
    // while alpha blending gives the (150, 50, 50) expected below.
    front->setBlendFunc(engine::BlendFunc::erase());
    scene->addChild(back);
    scene->addChild(front);
    renderer->drawFrame(scene);
    // The second frame meets the same unavailable pair again; a message for each frame would make
    // the count 2.
    renderer->drawFrame(scene);
    auto shot = renderer->capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::near(render_test::pixel(*shot, 48, 64), {150, 50, 50}, 6));
    EXPECT_EQ(env.logsTagged("render"), 1u);
}

TEST(OffscreenRenderer, AsksForOpenGlAndGetsIt) {
    render_test::TestEngine env;
    // No driver is passed, so this checks the default choice.
    auto renderer = engine::SdlRenderer::createOffscreen(64, 64);
    ASSERT_TRUE(renderer);
    // Mesa's GL is part of the set-up; without it every frame would cost many times more.
    EXPECT_EQ(renderer->driver(), RenderDriver::OpenGL);
    // Starting on OpenGL must also be quiet: nothing is logged under the renderer's tag.
    EXPECT_EQ(env.logsTagged("render"), 0u);
}

}  // namespace
