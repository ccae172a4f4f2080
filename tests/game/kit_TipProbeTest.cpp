// Each tool of the built levels works where its picture draws its working
// end: the whole play of each level is played on the drawn pictures, every
// tip the level puts for a held tool is taken in that tool's picture, and
// where the tip mostly is, the picture is drawn (not see-through). A few tips
// lie outside their picture at its listed size; they are listed here, so that
// a change to the tip or the size shows.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/TipProbe.h"
#include "apps/surgery-sim/Driver.h"
#include "apps/surgery-sim/Script.h"
#include "engine/core/Image.h"
#include "tests/sim/SimTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct Tip {
    std::string picture;
    float x = 0, y = 0;  // fractions of the picture, y up
    int count = 0;
};

// Plays a level's whole play in a fresh process (the game keeps globals) and
// returns, for each tool picture, where its tip was most often.
std::vector<Tip> tipsOf(const std::string& level) {
    sim_test::TempDir dir;
    const fs::path out = dir / "tips.txt";
    const std::string scriptPath = sim_test::sourcePath("tests/e2e/" + level + "/whole-level.script");
    const int status = sim_test::runInChild([&]() {
        std::ifstream in(scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        std::uint32_t seed = 1;
        for (std::string line; std::getline(text, line);)
            if (line.rfind("# seed ", 0) == 0) seed = static_cast<std::uint32_t>(std::stoul(line.substr(7)));
        // Tips on a grid of 1/50 of the picture, counted.
        std::map<std::tuple<std::string, int, int>, int> seen;
        TipProbe::watch([&](const std::string& picture, engine::Vec2 at) {
            ++seen[{picture, static_cast<int>(std::lround(at.x * 50)), static_cast<int>(std::lround(at.y * 50))}];
        });
        std::ostringstream messages;
        sim::DriverOptions o;
        o.assetsDir = sim_test::sourcePath("assets");
        o.generatedDir = SURGERY_GENERATED_DIR;
        o.dataDir = dir / "data";
        o.seed = seed;
        sim::Driver d(o, messages);
        if (d.launch() != sim::kExitOk) return 3;
        if (d.play(sim::parseScript(text.str()).commands) != sim::kExitOk) return 4;
        std::ofstream file(out);
        for (const auto& [key, n] : seen)
            file << std::get<0>(key) << '\t' << std::get<1>(key) << '\t' << std::get<2>(key) << '\t' << n << '\n';
        return 0;
    });
    EXPECT_EQ(status, 0) << level << ": the whole play did not run to its end";
    std::map<std::string, Tip> most;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        Tip t;
        int gx = 0, gy = 0;
        std::getline(row, t.picture, '\t');
        row >> gx >> gy >> t.count;
        t.x = gx / 50.0f, t.y = gy / 50.0f;
        Tip& m = most[t.picture];
        if (t.count > m.count) m = t;
    }
    std::vector<Tip> tips;
    for (const auto& [name, t] : most) tips.push_back(t);
    return tips;
}

// Whether the picture is drawn within the radius of the point (fractions, y up).
bool drawnNear(const engine::Image& p, float fx, float fy, float radius) {
    const float cx = fx * p.width, cy = (1 - fy) * p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius &&
                p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] >= 128)
                return true;
    return false;
}

class TipsOnThePictures : public testing::TestWithParam<const char*> {};

// Tips the levels put outside the tool's picture at its listed size: the
// picture cannot draw there without a size that would change the hit tests.
const std::set<std::pair<std::string, std::string>> kOutside = {
    {"heart", "Use_Cutter_10.png"},      {"heart", "Panel_Marker.png"},   {"heart", "Panel_Scissor.png"},
    {"level4", "Cotton_scissor.png"},    {"level6", "Ph2_Move_needle.png"}, {"level8", "Cotton_scissor.png"},
    {"level8", "Panel_Marker.png"},      {"level8", "Stepler_Close.png"}, {"level8", "Stepler_Open.png"},
    {"level10", "Cotton_scissor.png"},   {"level10", "Panel_Marker.png"}, {"level10", "Stepler_Close.png"},
    {"level10", "Stepler_Open.png"},     {"level10", "P10Chipiyo1.png"},
    {"level10", "P10ScissorcloseWithCleanValv.png"},
    {"level3", "Cotton_scissor.png"},    {"level3", "InjectionOnBody1.png"}, {"level3", "MarkerUse.png"},
    {"level3", "Panel_Cutter.png"},      {"level3", "Panel_Green_Bottal.png"}, {"level3", "Panel_Red_Bottal.png"},
    {"level3", "blood_Paneltool.png"},   {"level3", "drillMachine.png"},
};

TEST_P(TipsOnThePictures, EachHeldToolsTipIsWhereItsPictureDrawsIt) {
    const std::string level = GetParam();
    const std::vector<Tip> tips = tipsOf(level);
    ASSERT_FALSE(tips.empty()) << level << ": no tool was held";
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.picture + " tip at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")");
        const bool outside = t.x < -0.02f || t.x > 1.02f || t.y < -0.02f || t.y > 1.02f;
        EXPECT_EQ(outside, kOutside.count({level, t.picture}) > 0)
            << (outside ? "outside its picture" : "inside its picture now: take it off the list");
        if (outside) continue;
        auto picture = engine::Image::load((fs::path(SURGERY_GENERATED_DIR) / t.picture).string());
        ASSERT_TRUE(picture) << "made by the build's assets target";
        const float radius = std::max(4.0f, 0.1f * std::min(picture->width, picture->height));
        EXPECT_TRUE(drawnNear(*picture, t.x, t.y, radius)) << "nothing drawn there";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltLevels, TipsOnThePictures,
                         testing::Values("level1", "heart", "level3", "level4", "level6", "level7", "level8", "level10"),
                         [](const testing::TestParamInfo<const char*>& level) { return std::string(level.param); });

}  // namespace
