// Each tool of the built levels works where its picture draws its working
// end: the whole play of each level (and plays with other looks of a tool)
// is played on the drawn pictures, every tip the level puts for a held tool
// is taken in that tool's picture, and where the tip mostly is, the picture
// is drawn (not see-through). The knee tests points of the tool's box as its
// tips; the others put a tip node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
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

// Plays a level's play script in a fresh process (the game keeps globals)
// and returns, for each tool picture, where its tip was most often.
std::vector<Tip> tipsOf(const std::string& level, const std::string& script) {
    sim_test::TempDir dir;
    const fs::path out = dir / "tips.txt";
    const std::string scriptPath = sim_test::sourcePath("tests/e2e/" + level + "/" + script + ".script");
    const int status = sim_test::runInChild([&]() {
        std::ifstream in(scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        // As the play scripts run: with their seed, and on placeholders of the
        // pictures' sizes where they watch the placeholders' log lines.
        std::uint32_t seed = 1;
        bool placeholders = false;
        for (std::string line; std::getline(text, line);) {
            if (line.rfind("# seed ", 0) == 0) seed = static_cast<std::uint32_t>(std::stoul(line.substr(7)));
            placeholders = placeholders || line == "# placeholders";
        }
        // Tips on a grid of 1/50 of the picture, counted.
        std::map<std::tuple<std::string, int, int>, int> seen;
        TipProbe::watch([&](const std::string& picture, engine::Vec2 at) {
            ++seen[{picture, static_cast<int>(std::lround(at.x * 50)), static_cast<int>(std::lround(at.y * 50))}];
        });
        std::ostringstream messages;
        sim::DriverOptions o;
        o.assetsDir = sim_test::sourcePath("assets");
        o.generatedDir = placeholders ? dir / "no-generated" : SURGERY_GENERATED_DIR;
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
    EXPECT_EQ(status, 0) << level << ": the play " << script << " did not run to its end";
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

// Whether a pixel within the radius of the point (fractions, y up) is one the test wants.
template <class Wanted>
bool anyPixelNear(const engine::Image& p, float fx, float fy, float radius, Wanted wanted) {
    const float cx = fx * p.width, cy = (1 - fy) * p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius &&
                wanted(&p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]))
                return true;
    return false;
}

// Whether the picture is drawn (not see-through) there.
bool drawnNear(const engine::Image& p, float fx, float fy, float radius) {
    return anyPixelNear(p, fx, fy, radius, [](const std::uint8_t* c) { return c[3] >= 128; });
}

// Whether its light blade (each channel at least 170, not the handle's teal) shows there.
bool bladeNear(const engine::Image& p, float fx, float fy, float radius) {
    return anyPixelNear(p, fx, fy, radius,
                        [](const std::uint8_t* c) { return c[3] >= 128 && c[0] >= 170 && c[1] >= 170 && c[2] >= 170; });
}


// A level's play; a play that chooses a tool's look names the picture it must hold.
struct Play {
    const char* level;
    const char* script = "whole-level";
    const char* holds = nullptr;
};

void PrintTo(const Play& p, std::ostream* os) { *os << p.level << '/' << p.script; }

class TipsOnThePictures : public testing::TestWithParam<Play> {};

// Tools that act over a broad head: a tip anywhere near the drawing is not
// enough, the head itself (its blade) is drawn within this many pixels of it.
const std::map<std::pair<std::string, std::string>, float> kHeadsAtTheTip = {
    {{"level9", "Move_trimmer.png"}, 20},
};

// Tips no picture of its listed size can draw: the picture is shared with
// levels that hold it elsewhere, or the level's tip follows the picture's
// size. Listed with the reason, so that a change to the tip or the size shows.
const std::map<std::pair<std::string, std::string>, const char*> kNotDrawnThere = {
    {{"level3", "Cotton_scissor.png"}, "nine levels rub with it, their tips spread over 180 x 200 around its foot"},
    {{"level4", "Cotton_scissor.png"}, "the same cotton: its tip is below and left of its foot"},
    {{"level8", "Cotton_scissor.png"}, "the same cotton: its tip is 208 above its foot"},
    {{"level9", "Cotton_scissor.png"}, "the same cotton: its tip is right of the stick"},
    {{"level10", "Cotton_scissor.png"}, "the same cotton: its tip is 196 above its foot"},
    {{"level3", "InjectionOnBody1.png"}, "seven other levels hold the syringe where it is drawn"},
    {{"level3", "MarkerUse.png"}, "the head levels mark below its foot; the knee and elbow at its corner"},
    {{"level9", "MarkerUse.png"}, "as in the first head level"},
    {{"level3", "Panel_Cutter.png"}, "mirrored, the head levels cut beyond its end; the baby and elbow on it"},
    {{"level9", "Panel_Cutter.png"}, "as in the first head level"},
    {{"level3", "Panel_Green_Bottal.png"}, "the head level pours beside the bottle; six levels at its foot"},
    {{"level3", "Panel_Red_Bottal.png"}, "the head level pours below the bottle; eight levels at its foot"},
    {{"level3", "blood_Paneltool.png"}, "the tip follows the picture's size, above its top at any size"},
    {{"level3", "drillMachine.png"}, "the tip follows the picture's size, above its top at any size"},
    {{"level6", "Ph2_Move_needle.png"}, "124 below its middle; the knee drops the needle by its whole box"},
    {{"level9", "MoveLazer.png"}, "the laser acts 870 above itself, where its beam is drawn as it fires"},
    {{"level10", "P10ScissorcloseWithCleanValv.png"}, "turned as it lays the valve, its tip 200 right of its foot"},
};

TEST_P(TipsOnThePictures, EachHeldToolsTipIsWhereItsPictureDrawsIt) {
    const Play& play = GetParam();
    const std::string level = play.level;
    const std::vector<Tip> tips = tipsOf(level, play.script);
    ASSERT_FALSE(tips.empty()) << level << ": no tool was held";
    if (play.holds) {
        EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [&](const Tip& t) { return t.picture == play.holds; }))
            << "the play never held " << play.holds;
    }
    for (const Tip& t : tips) {
        if (play.holds && t.picture != play.holds) continue;  // the whole play checks the others
        SCOPED_TRACE(t.picture + " tip at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")");
        auto picture = engine::Image::load((fs::path(SURGERY_GENERATED_DIR) / t.picture).string());
        ASSERT_TRUE(picture) << "made by the build's assets target";
        const bool inside = t.x >= -0.02f && t.x <= 1.02f && t.y >= -0.02f && t.y <= 1.02f;
        const float radius = std::max(4.0f, 0.1f * std::min(picture->width, picture->height));
        const bool drawn = inside && drawnNear(*picture, t.x, t.y, radius);
        const auto known = kNotDrawnThere.find({level, t.picture});
        if (known == kNotDrawnThere.end())
            EXPECT_TRUE(drawn) << (inside ? "nothing drawn there" : "outside its picture");
        else
            EXPECT_FALSE(drawn) << "drawn there now: take it off the list (" << known->second << ")";
        if (const auto head = kHeadsAtTheTip.find({level, t.picture}); head != kHeadsAtTheTip.end()) {
            EXPECT_TRUE(inside && bladeNear(*picture, t.x, t.y, head->second)) << "its head is not drawn at the tip";
        }
    }
    for (const auto& [key, radius] : kHeadsAtTheTip) {
        if (key.first != level) continue;
        EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [&](const Tip& t) { return t.picture == key.second; }))
            << key.second << ": its tip was never reported";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltLevels, TipsOnThePictures,
                         testing::Values(Play{"level1"}, Play{"level2"}, Play{"heart"}, Play{"level3"}, Play{"level4"},
                                         Play{"level6"}, Play{"level7"}, Play{"level8"}, Play{"level9"},
                                         Play{"level10"},
                                         // the heart's whole play keeps its own knife, look 10
                                         Play{"heart", "knife-look", "Use_Cutter_5.png"},
                                         // the knee's whole play keeps look 1
                                         Play{"level2", "pickers-and-praise", "Use_Cutter_4.png"}),
                         [](const testing::TestParamInfo<Play>& p) {
                             std::string name = std::string(p.param.level) + "_" + p.param.script;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
