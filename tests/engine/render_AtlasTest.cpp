// Pictures on atlas pages draw exactly as from their own files, however they
// are placed; a missing index, a missing or damaged page and a damaged index
// line each fall back to the files with one log line; an art pack's picture
// wins over the page; a page goes with the last picture on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/AtlasIndex.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/render_TestSupport.h"
#include "tools/make-atlas/Packer.h"

namespace {

namespace fs = std::filesystem;
using engine::RenderDriver;

// Colours that change every texel and soft alpha at the edges, so a filter
// reading one wrong texel shows in the frame.
engine::Image colourful(int w, int h, int x0, int y0, int x1, int y1) {
    return render_test::paint(w, h, [=](int x, int y) {
        bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
        bool rim = in && (x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1);
        return engine::Color4B{static_cast<std::uint8_t>(40 + x * 9), static_cast<std::uint8_t>(200 - y * 5),
                               static_cast<std::uint8_t>((x * y) & 0xff),
                               static_cast<std::uint8_t>(!in ? 0 : rim ? 90 : 255)};
    });
}

struct Fixture {
    const char* name;
    engine::Image image;
};

std::vector<Fixture> pictures() {
    return {{"ring.png", colourful(40, 30, 6, 4, 31, 27)},   // clear all round
            {"edge.png", colourful(20, 24, 0, 0, 20, 24)},   // shows up to every edge
            {"corner.png", colourful(18, 18, 0, 0, 11, 9)}};  // up to two edges
}

// The pictures as the build leaves them: one file each, and one page holding all.
void makeGenerated(const render_test::TestEngine& te, bool withAtlas) {
    std::vector<atlas::Picture> packIn;
    for (const Fixture& f : pictures()) {
        ASSERT_TRUE(f.image.savePng(te.generated(f.name)));
        packIn.push_back({f.name, f.image.width, f.image.height, f.image.rgba});
    }
    if (!withAtlas) return;
    atlas::Packed packed = atlas::pack(packIn, 256);
    ASSERT_EQ(packed.pages.size(), 1u);
    fs::create_directories(te.generated("atlas"));
    engine::Image page{packed.pages[0].width, packed.pages[0].height, packed.pages[0].rgba};
    ASSERT_TRUE(page.savePng(te.generated("atlas/Scene-1.png")));
    std::ofstream index(te.generated("atlas/atlas.tsv"), std::ios::binary);
    index << atlas::kIndexHeader;
    for (const atlas::Placed& p : packed.placed) index << atlas::indexLine(p, "Scene-1.png");
}

struct Placing {
    const char* name;
    float x, y, scaleX, scaleY, rotation;
    std::uint8_t opacity;
};

const Placing kPlacings[] = {
    {"AsIs", 100, 800, 1, 1, 0, 255},         {"OffTheGrid", 250.3f, 790.6f, 1, 1, 0, 255},
    {"Magnified", 400, 700, 3.7f, 2.9f, 0, 255}, {"Shrunk", 600, 850, 0.45f, 0.6f, 0, 255},
    {"Turned", 150, 400, 1.8f, 1.8f, 33, 255},  {"Mirrored", 450, 380, -2.2f, 1.4f, 0, 255},
    {"Faded", 620, 420, 2, 2, 71, 128},
};

engine::Scene* sceneOf(const std::vector<std::string>& names) {
    engine::Scene* scene = engine::Scene::create();
    for (const Placing& p : kPlacings) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            engine::Sprite* s = engine::Sprite::create(names[i]);
            s->setPosition(p.x + static_cast<float>(i) * 37.0f, p.y - static_cast<float>(i) * 61.0f);
            s->setScale(p.scaleX, p.scaleY);
            s->setRotation(p.rotation);
            s->setOpacity(p.opacity);
            scene->addChild(s);
        }
    }
    return scene;
}

std::vector<std::string> allNames() {
    std::vector<std::string> out;
    for (const Fixture& f : pictures()) out.push_back(f.name);
    return out;
}

struct Drawn {
    engine::Image frame;
    std::size_t batches = 0;
    std::size_t pagesHeld = 0;
    std::vector<std::pair<std::string, std::string>> logs;
};

// Draws every picture in every placing; prepare changes the generated folder first.
Drawn draw(RenderDriver driver, bool withAtlas, const std::function<void(render_test::TestEngine&)>& prepare = {}) {
    Drawn out;
    render_test::TestEngine te(true);
    makeGenerated(te, withAtlas);
    if (prepare) prepare(te);
    auto renderer = engine::SdlRenderer::createOffscreen(384, 512, driver);
    if (!renderer) return out;
    engine::Scene* scene = sceneOf(allNames());
    scene->retain();
    renderer->drawFrame(scene);
    if (auto shot = renderer->capture()) out.frame = std::move(*shot);
    out.batches = renderer->plan().batches().size();
    out.pagesHeld = te.engine().textures().atlasPagesHeld();
    out.logs = te.logs();
    scene->release();
    return out;
}

std::size_t linesSaying(const Drawn& d, const std::string& words) {
    std::size_t n = 0;
    for (const auto& [tag, text] : d.logs) n += tag == "textures" && text.find(words) != std::string::npos;
    return n;
}

// How far two frames differ: the largest step of any channel and how many texels differ.
struct Difference {
    int largest = 0;
    std::size_t texels = 0;
};

Difference compare(const engine::Image& a, const engine::Image& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height) return {255, 1};
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int step = 0;
        for (int k = 0; k < 4; ++k) step = std::max(step, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        d.largest = std::max(d.largest, step);
        d.texels += step > 0;
    }
    return d;
}

// The same pixels, but for GL's rounding of a page coordinate against a
// picture's: one step, on a few of the pixels a turned or scaled picture covers.
void expectSameFrame(const engine::Image& got, const engine::Image& want, RenderDriver driver) {
    Difference d = compare(got, want);
    if (driver == RenderDriver::Software) {
        EXPECT_EQ(d.texels, 0u) << "the software blit copies texels: no rounding";
        return;
    }
    EXPECT_LE(d.largest, 1) << d.texels << " pixels differ";
    EXPECT_LE(d.texels, want.rgba.size() / 4 / 1000) << "pixels differing by one step";
}

class AtlasDraws : public ::testing::TestWithParam<RenderDriver> {};

TEST_P(AtlasDraws, TheSamePixelsAsTheFilesInOneBatchPerBlend) {
    Drawn files = draw(GetParam(), false);
    Drawn paged = draw(GetParam(), true);
    ASSERT_TRUE(files.frame.isValid());
    ASSERT_TRUE(paged.frame.isValid());
    expectSameFrame(paged.frame, files.frame, GetParam());
    EXPECT_EQ(paged.pagesHeld, 1u);
    EXPECT_EQ(linesSaying(files, "no atlas index"), 1u) << "a generated folder without an index says so once";
    EXPECT_EQ(linesSaying(paged, "atlas"), 0u);
    // Every picture, every placing: the page's pictures join where the files' could not.
    EXPECT_LT(paged.batches, files.batches);
}

struct Damage {
    const char* name;
    std::function<void(render_test::TestEngine&)> harm;
    const char* says;
};

class AtlasFallsBack : public ::testing::TestWithParam<Damage> {};

TEST_P(AtlasFallsBack, ToTheFilesWithOneLogLine) {
    const Damage& d = GetParam();
    Drawn files = draw(RenderDriver::OpenGL, false);
    Drawn damaged = draw(RenderDriver::OpenGL, true, d.harm);
    ASSERT_TRUE(damaged.frame.isValid());
    expectSameFrame(damaged.frame, files.frame, RenderDriver::OpenGL);
    EXPECT_EQ(linesSaying(damaged, d.says), 1u);
    std::size_t atlasLines = 0;
    for (const auto& [tag, text] : damaged.logs) atlasLines += tag == "textures";
    EXPECT_EQ(atlasLines, 1u) << "three pictures on one damaged page: one line";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, AtlasFallsBack,
    ::testing::Values(
        Damage{"MissingIndex", [](render_test::TestEngine& te) { fs::remove(te.generated("atlas/atlas.tsv")); },
               "no atlas index"},
        Damage{"MissingPage", [](render_test::TestEngine& te) { fs::remove(te.generated("atlas/Scene-1.png")); },
               "missing or unreadable"},
        // The header reads, the pixels do not: found out only when the page is first drawn.
        Damage{"CutPage",
               [](render_test::TestEngine& te) {
                   std::string path = te.generated("atlas/Scene-1.png");
                   fs::resize_file(path, 64);
               },
               "cannot decode atlas page"},
        Damage{"PageSmallerThanIndexed",
               [](render_test::TestEngine& te) {
                   ASSERT_TRUE(render_test::paint(8, 8, [](int, int) { return engine::Color4B{}; })
                                   .savePng(te.generated("atlas/Scene-1.png")));
               },
               "smaller than its index says"},
        // ring.png's line loses a number, and a line naming a page outside the folder is refused.
        Damage{"DamagedLines",
               [](render_test::TestEngine& te) {
                   std::ifstream in(te.generated("atlas/atlas.tsv"), std::ios::binary);
                   std::string text, line;
                   while (std::getline(in, line)) {
                       if (line.rfind("ring.png\t", 0) == 0) line = line.substr(0, line.rfind('\t'));
                       text += line + "\n";
                   }
                   text += "escape.png\t../../escape.png\t1\t1\t0\t0\t20\t24\t20\t24\t1\n";
                   std::ofstream(te.generated("atlas/atlas.tsv"), std::ios::binary | std::ios::trunc) << text;
               },
               "is damaged"},
        // corner.png named twice, the second time on ring.png's texels: neither line can be trusted.
        Damage{"NamedTwice",
               [](render_test::TestEngine& te) {
                   std::ifstream in(te.generated("atlas/atlas.tsv"), std::ios::binary);
                   std::string text, line, ringAt;
                   while (std::getline(in, line)) {
                       if (line.rfind("ring.png\t", 0) == 0) {
                           std::size_t page = line.find('\t') + 1, x = line.find('\t', page) + 1;
                           std::size_t left = line.find('\t', line.find('\t', x) + 1);
                           ringAt = line.substr(page, left - page);  // page, x and y
                       }
                       text += line + "\n";
                   }
                   text += "corner.png\t" + ringAt + "\t0\t0\t11\t9\t18\t18\t0\n";
                   std::ofstream(te.generated("atlas/atlas.tsv"), std::ios::binary | std::ios::trunc) << text;
               },
               "is damaged"}),
    [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Drivers, AtlasDraws, ::testing::Values(RenderDriver::OpenGL, RenderDriver::Software),
                         [](const auto& p) { return p.param == RenderDriver::OpenGL ? "OpenGL" : "Software"; });

TEST(AtlasPages, AnArtPacksPictureWinsAndAPageGoesWithItsLastPicture) {
    render_test::TestEngine te(true);
    makeGenerated(te, true);
    ASSERT_TRUE(colourful(40, 30, 0, 0, 40, 30).savePng(te.assets("ring.png")));
    engine::Engine& e = te.engine();
    engine::TextureCache& cache = e.textures();
    EXPECT_EQ(cache.addImage("ring.png")->atlasSpot(), nullptr) << "the assets folder's own picture";
    const engine::Texture* edge = cache.addImage("edge.png");
    ASSERT_NE(edge->atlasSpot(), nullptr);
    EXPECT_FALSE(edge->hasPixels()) << "what the page says of it is known without reading it";
    EXPECT_TRUE(edge->coverage().known);
    EXPECT_EQ(edge->coverage().x1, 20);
    EXPECT_FALSE(edge->atlasSpot()->page->hasPixels()) << "a page is read when a picture on it is first drawn";

    e.sceneManager().runWithScene(sceneOf({"edge.png", "corner.png"}));
    e.step();
    EXPECT_EQ(cache.atlasPagesHeld(), 1u);
    e.sceneManager().replaceScene(engine::Scene::create());
    e.step();
    EXPECT_EQ(cache.getTextureForKey("edge.png"), nullptr);
    EXPECT_EQ(cache.atlasPagesHeld(), 0u);
}

TEST(AtlasPages, TheGeneratedFolderNamedWithOrWithoutASlashPlacesTheSamePictures) {
    for (bool slash : {false, true}) {
        render_test::TestEngine te(true, slash);
        makeGenerated(te, true);
        for (const std::string& name : allNames())
            EXPECT_NE(te.engine().textures().addImage(name)->atlasSpot(), nullptr) << name << (slash ? " with" : " without");
    }
}

// The index knows the size of a picture the build drew before it, without its
// header being read; one changed since, or in the same instant, is sized by its
// own header and drawn from its own file. Either way the size is the header's.
TEST(AtlasPages, APictureIsSizedByTheIndexOnlyWhenOlderThanIt) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        fs::file_time_type::duration sinceIndex;
        bool redrawn, onPage;
    };
    const Case cases[] = {
        {"drawn before the index", -10s, false, true},
        {"redrawn after the index at another size", 10s, true, false},
        {"redrawn in the same instant as the index", 0s, true, false},
    };
    for (const Case& c : cases) {
        render_test::TestEngine te(true);
        makeGenerated(te, true);
        const fs::file_time_type indexed = fs::last_write_time(te.generated("atlas/atlas.tsv"));
        for (const std::string& name : allNames()) fs::last_write_time(te.generated(name), indexed - 10s);
        if (c.redrawn) {
            ASSERT_TRUE(colourful(50, 20, 0, 0, 50, 20).savePng(te.generated("ring.png")));
        }
        fs::last_write_time(te.generated("ring.png"), indexed + c.sinceIndex);
        engine::TextureCache& cache = te.engine().textures();
        ASSERT_NE(cache.addImage("edge.png")->atlasSpot(), nullptr) << "the index is read";
        const engine::Texture* ring = cache.addImage("ring.png");
        EXPECT_EQ(ring->getContentSize(), c.redrawn ? engine::Size(50, 20) : engine::Size(40, 30)) << c.name;
        EXPECT_EQ(ring->getContentSize(), cache.pictures().sizeOf("ring.png")) << c.name;
        EXPECT_EQ(ring->atlasSpot() != nullptr, c.onPage) << c.name;
    }
}

// Found out when first drawn; the page is not read again when its pictures come back.
TEST(AtlasPages, APageThatWouldNotDecodeIsNotReadAgain) {
    render_test::TestEngine te(true);
    makeGenerated(te, true);
    fs::resize_file(te.generated("atlas/Scene-1.png"), 64);
    auto renderer = engine::SdlRenderer::createOffscreen(384, 512, RenderDriver::OpenGL);
    ASSERT_TRUE(renderer);
    engine::Engine& e = te.engine();
    e.setRenderer(renderer.get());
    e.sceneManager().runWithScene(engine::Scene::create());
    for (int visit = 0; visit < 2; ++visit) {
        e.sceneManager().replaceScene(sceneOf(allNames()));
        e.step();
        e.sceneManager().replaceScene(engine::Scene::create());
        e.step();
        EXPECT_EQ(e.textures().atlasPagesHeld(), 0u) << "visit " << visit;
    }
    e.setRenderer(nullptr);
    std::size_t said = 0;
    for (const auto& [tag, text] : te.logs()) said += tag == "textures" && text.find("cannot decode atlas page") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

}  // namespace
