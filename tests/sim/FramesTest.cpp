// Headless frames through the driver: the main screen drawn with its buttons'
// placeholder tints where the buttons are, a sprite turned, mirrored and
// faded on the expected pixels of a `shot`, the share picture as an RGB PNG
// of the design size, and a trace that drawing leaves byte for byte alone.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/RenderedFrames.h"
#include "engine/core/Image.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scenes/SceneManager.h"

namespace {

namespace fs = std::filesystem;
using sim_test::TempDir;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// The frame is the design space, one pixel a unit: design (x, y) is pixel (x, 1023 - y).
Rgb at(const engine::Image& frame, int x, int y) {
    const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(frame.height - 1 - y) * frame.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void spritesShowing(engine::Node* node, const std::string& picture, std::vector<engine::Sprite*>& out) {
    if (!node->isVisible()) return;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite && sprite->getTexture() && sprite->getTexture()->getName() == picture) out.push_back(sprite);
    for (engine::Node* child : node->getChildren()) spritesShowing(child, picture, out);
}

// The sprite's picture in design space (its world bounding box).
engine::Rect worldBox(engine::Sprite* s) {
    const engine::Size size = s->getContentSize();
    return s->getNodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

class Frames : public testing::Test {
protected:
    static void SetUpTestSuite() { sim::useOffscreenVideo(); }

    sim::DriverOptions options() {
        sim::DriverOptions o;
        o.assetsDir = sim_test::sourcePath("assets");
        o.dataDir = dir / "data";
        return o;
    }
    std::vector<sim::Command> script(const std::string& text) {
        auto parsed = sim::parseScript(text);
        EXPECT_TRUE(parsed.ok()) << parsed.errors[0].describe();
        return parsed.commands;
    }
    // Launches the game with offscreen frames as the driver's source.
    void launch(sim::Driver& d) {
        ASSERT_TRUE(frames) << "no offscreen renderer";
        ASSERT_EQ(d.launch(), sim::kExitOk) << messages.str();
        frames->attach(d.engine());
        d.setFrameSource(frames.get());
    }

    TempDir dir;
    std::ostringstream messages;
    std::unique_ptr<sim::RenderedFrames> frames = sim::RenderedFrames::open();  // outlives the drivers
};

TEST_F(Frames, TheMainScreenShowsItsButtonsPicturesWhereTheButtonsAre) {
    sim::Driver d(options(), messages);
    launch(d);
    ASSERT_EQ(d.play(script("wait 4.5\nshot " + (dir / "main.png"))), sim::kExitOk) << messages.str();
    auto frame = engine::Image::load(dir / "main.png");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 768);
    ASSERT_EQ(frame->height, 1024);
    engine::Scene* scene = d.engine().sceneManager().getRunningScene();
    ASSERT_TRUE(scene);

    for (const char* picture : {"TRV_Main_play.png", "Setting_share.png", "Setting_sound-on.png", "Setting_vocal-on.png"}) {
        SCOPED_TRACE(picture);
        std::vector<engine::Sprite*> found;
        spritesShowing(scene, picture, found);
        ASSERT_EQ(found.size(), 1u);
        const engine::Rect box = worldBox(found[0]);
        ASSERT_GT(box.size.width, 20);
        ASSERT_GT(box.size.height, 20);
        // Where the button's own picture is solid, the frame shows it (stretched to its box).
        auto own = engine::Image::load(fs::path(SURGERY_GENERATED_DIR) / picture);
        ASSERT_TRUE(own) << "made by the build's assets target";
        int same = 0, total = 0;
        for (int y = static_cast<int>(box.getMinY()) + 2; y < box.getMaxY() - 2; ++y)
            for (int x = static_cast<int>(box.getMinX()) + 2; x < box.getMaxX() - 2; ++x) {
                if (x < 0 || y < 0 || x >= 768 || y >= 1024) continue;
                const int px = static_cast<int>((x + 0.5f - box.getMinX()) / box.size.width * own->width);
                const int py = static_cast<int>((box.getMaxY() - y - 0.5f) / box.size.height * own->height);
                if (px < 0 || py < 0 || px >= own->width || py >= own->height) continue;
                const std::uint8_t* p = &own->rgba[(static_cast<std::size_t>(py) * own->width + px) * 4];
                if (p[3] < 250) continue;
                ++total;
                same += near(at(*frame, x, y), Rgb{p[0], p[1], p[2]}, 40);
            }
        ASSERT_GT(total, 100);
        EXPECT_GT(same, total * 7 / 10) << same << " of " << total << " pixels around (" << box.getMidX() << ", "
                                        << box.getMidY() << ")";
    }

    // Not blank: the screen has many colours, far more than a cleared frame's one.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < frame->rgba.size(); i += 4 * 7)
        colours.insert(frame->rgba[i] << 16 | frame->rgba[i + 1] << 8 | frame->rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u);
}

// 64 x 32, one colour a quadrant: top left red, top right blue, bottom left green, bottom right yellow.
engine::Image quadrants() {
    engine::Image img;
    img.width = 64;
    img.height = 32;
    img.rgba.resize(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool right = x >= 32, bottom = y >= 16;
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
            p[0] = right == bottom ? 255 : 0;
            p[1] = bottom ? 255 : 0;
            p[2] = right && !bottom ? 255 : 0;
            p[3] = 255;
        }
    return img;
}

TEST_F(Frames, AShotShowsASpriteTurnedMirroredAndFadedOnItsPixels) {
    sim::Driver d(options(), messages);
    launch(d);
    engine::RefPtr<engine::Texture> tex(new engine::Texture("quadrants", quadrants()));
    tex->release();
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(tex.get());
    sprite->setPosition(384, 512);
    sprite->setScale(-2.0f, 2.0f);  // mirrored, twice the size
    sprite->setRotation(90);        // then a quarter turn clockwise
    sprite->setOpacity(128);
    scene->addChild(sprite);
    d.engine().sceneManager().replaceScene(scene);
    ASSERT_EQ(d.play(script("wait 0.02\nshot " + (dir / "sprite.png"))), sim::kExitOk) << messages.str();
    ASSERT_EQ(d.engine().sceneManager().getRunningScene(), scene);
    auto frame = engine::Image::load(dir / "sprite.png");
    ASSERT_TRUE(frame);

    // Mirrored, a quadrant's centre (dx, dy) from the sprite's goes to (-2dx, 2dy), then
    // turned clockwise to (2dy, 2dx): the top left (-16, 8) lands at (+16, -32), half faded on black.
    struct Sample {
        int x, y;
        Rgb expected;
    };
    const Sample samples[] = {
        {400, 480, {128, 0, 0}},    // red, top left
        {400, 544, {0, 0, 128}},    // blue, top right
        {368, 480, {0, 128, 0}},    // green, bottom left
        {368, 544, {128, 128, 0}},  // yellow, bottom right
        {384, 590, {0, 0, 0}},      // beyond its turned height of 128
        {330, 512, {0, 0, 0}},      // beyond its turned width of 64
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(at(*frame, s.x, s.y), s.expected, 6))
            << "at (" << s.x << ", " << s.y << "): " << at(*frame, s.x, s.y) << ", expected " << s.expected;
}

// The PNG's own header: size and colour type (2 is RGB, 6 RGBA).
struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int colourType = -1;
};

PngHeader readPngHeader(const std::string& path) {
    const std::string bytes = sim_test::readFile(path);
    PngHeader h;
    if (bytes.size() < 26 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return h;
    auto be32 = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 3]));
    };
    h.width = be32(16);
    h.height = be32(20);
    h.colourType = static_cast<unsigned char>(bytes[25]);
    return h;
}

TEST_F(Frames, TheSharePictureIsTheScreenWithoutButtonsAsAnRgbPngOfTheDesignSize) {
    sim::Driver d(options(), messages);
    launch(d);
    ASSERT_EQ(d.play(script("wait 4.5\nshot " + (dir / "before.png") + "\ntap 64 599\nwait 1.4\nexpect file.write name=Image_Save.png")),
              sim::kExitOk)
        << messages.str();
    const std::string saved = d.dataDir() + "/Image_Save.png";
    const PngHeader header = readPngHeader(saved);
    EXPECT_EQ(header.width, 768u);
    EXPECT_EQ(header.height, 1024u);
    EXPECT_EQ(header.colourType, 2) << "a PNG without alpha";

    // Drawn on the CPU, it agrees with the frame where no button is.
    auto picture = engine::Image::load(saved);
    auto shown = engine::Image::load(dir / "before.png");
    ASSERT_TRUE(picture && shown);
    for (auto [x, y] : {std::pair{384, 40}, std::pair{700, 100}, std::pair{280, 230}, std::pair{40, 40}})
        EXPECT_TRUE(near(at(*picture, x, y), at(*shown, x, y), 8))
            << "at (" << x << ", " << y << "): saved " << at(*picture, x, y) << ", shown " << at(*shown, x, y);
    // And the share button is not in it.
    EXPECT_FALSE(near(at(*picture, 64, 599), at(*shown, 64, 599), 8)) << "the share button, shown but not saved";
}

// The driver beside this test program's folder in the build.
std::string surgerySim() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps" / "surgery-sim").string();
}

// A fresh process (not a fork: this one may hold the GL driver's threads); its exit status, -1 when it dies.
int runProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -2;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every shot and frame written draws the scene; none of it may reach the trace.
TEST_F(Frames, DrawingLeavesTheTraceByteForByteAlone) {
    const std::string base = sim_test::readFile(sim_test::sourcePath("tests/e2e/shell/every-level.script"));
    ASSERT_FALSE(base.empty());
    std::string withShots;
    // A shot after every eighth wait: each screen and level is drawn at least once.
    int waits = 0, n = 0;
    for (const std::string& line : sim_test::lines(base)) {
        withShots += line + "\n";
        if (line.rfind("wait", 0) == 0 && waits++ % 8 == 0)
            withShots += "shot " + (dir / ("shot-" + std::to_string(n++) + ".png")) + "\n";
    }
    std::ofstream(dir / "plain.script") << base;
    std::ofstream(dir / "shots.script") << withShots;

    // Each run in a process of its own, as the game's globals start anew at a real launch.
    auto run = [&](const std::vector<std::string>& args) { return runProgram(surgerySim(), args); };
    const std::string assets = sim_test::sourcePath("assets");
    ASSERT_EQ(run({"--script", dir / "plain.script", "--assets", assets, "--data", dir / "d1", "--trace", dir / "plain.jsonl"}), 0);
    ASSERT_EQ(run({"--script", dir / "shots.script", "--assets", assets, "--data", dir / "d2", "--trace", dir / "shots.jsonl",
                   "--frames", dir / "frames", "--every", "600"}),
              0);
    const std::string plain = sim_test::readFile(dir / "plain.jsonl");
    EXPECT_GT(plain.size(), 1000u);
    EXPECT_TRUE(plain == sim_test::readFile(dir / "shots.jsonl")) << "the traces differ";

    // The frames are there, named by their frame, and each is a picture of the screen.
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir / "frames")) written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written[0], "frame-000600.png");
    EXPECT_EQ(written[1], "frame-001200.png");
    auto last = engine::Image::load(dir / ("frames/" + written.back()));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->width, 768);
    EXPECT_EQ(last->height, 1024);
    EXPECT_TRUE(fs::exists(dir / ("shot-" + std::to_string(n - 1) + ".png")));
}

}  // namespace
