// What the picture tool made of assets/pictures.tsv: every picture a size table
// lists (and the repository does not ship) is in the build's generated/ folder
// at exactly its listed size, so hit tests stay as they are, and shows
// something. The tool itself draws the same bytes however many threads draw,
// and a second run draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Image.h"

namespace {

namespace fs = std::filesystem;

struct Size {
    int width = 0, height = 0;
};

// The first size listed stands, as the game reads the tables.
void readSizes(const fs::path& table, std::map<std::string, Size>& sizes) {
    std::ifstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name;
        Size s;
        if (std::getline(row, name, '\t') && row >> s.width >> s.height) sizes.emplace(name, s);
    }
}

std::map<std::string, Size> listedSizes() {
    const fs::path assets = fs::path(SURGERY_SOURCE_DIR) / "assets";
    std::map<std::string, Size> sizes;
    readSizes(assets / "placeholders.tsv", sizes);
    std::vector<fs::path> tables;
    for (const auto& entry : fs::directory_iterator(assets / "placeholders"))
        if (entry.path().extension() == ".tsv") tables.push_back(entry.path());
    std::sort(tables.begin(), tables.end());
    for (const fs::path& t : tables) readSizes(t, sizes);
    return sizes;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GeneratedPictures, EveryListedPictureHasItsSizeAndShowsSomething) {
    const fs::path assets = fs::path(SURGERY_SOURCE_DIR) / "assets";
    const fs::path made = SURGERY_GENERATED_DIR;
    const std::map<std::string, Size> sizes = listedSizes();
    ASSERT_GT(sizes.size(), 400u);
    int checked = 0;
    for (const auto& [name, size] : sizes) {
        if (fs::exists(assets / name)) continue;  // a real picture in the repository
        SCOPED_TRACE(name);
        auto picture = engine::Image::load((made / name).string());
        ASSERT_TRUE(picture) << "not made by the build's assets target";
        EXPECT_EQ(picture->width, size.width);
        EXPECT_EQ(picture->height, size.height);
        bool shows = false;
        for (std::size_t i = 3; i < picture->rgba.size() && !shows; i += 4) shows = picture->rgba[i] > 0;
        EXPECT_TRUE(shows) << "see-through everywhere";
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

// A small table in a fresh folder, drawn by the tool beside this program's folder in the build.
class PictureTool : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("make-pictures-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        write("recipes.tsv",
              "@plate(c=white)\tbacking fill=$c:#d6ecff line=#5aa2e6\n"
              "Round.png\tuse plate c=#ffe0ef ; emoji 💉 0.5,0.5 0.7 rot=30 shadow\n"
              "Words.png\tbg #7fd0ff:#dff5ff ; text \"Level $i\" 0.5,0.5 0.5 color=white line=#b3224a\n"
              "Stage{1-3}.png\tellipse 0.5,0.5 0.1+0.3*t,0.4 fill=flesh~inside ; circle 0.5,0.5 0.1 cut\n"
              "Tip.png\tplace 🪡 0.05,0.05>0.9,0.5 0.93,0.93>0.1,0.5\n");
        write("sizes.tsv", "Round.png\t90\t90\nWords.png\t200\t60\nStage1.png\t80\t120\nStage2.png\t80\t120\n"
                           "Stage3.png\t80\t120\nTip.png\t260\t40\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Runs the tool into out; returns its output, and its exit status in status.
    std::string run(const std::string& out, int jobs, int& status) {
        const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "make-pictures";
        const std::string command = tool.string() + " --recipes " + (dir / "recipes.tsv").string() + " --sizes " +
                                    (dir / "sizes.tsv").string() +
                                    " --emoji /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
                                    " --font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf --out " +
                                    (dir / out).string() + " --jobs " + std::to_string(jobs) + " 2>&1";
        std::string output;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return status = -1, output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
        status = ::pclose(p);
        return output;
    }

    fs::path dir;
};

TEST_F(PictureTool, SameBytesWhateverTheThreadsAndNothingDrawnTwice) {
    int status = 0;
    std::string first = run("one", 1, status);
    ASSERT_EQ(status, 0) << first;
    EXPECT_NE(first.find("6 drawn, 0 kept"), std::string::npos) << first;
    std::string other = run("four", 4, status);
    ASSERT_EQ(status, 0) << other;
    for (const char* name : {"Round.png", "Words.png", "Stage1.png", "Stage2.png", "Stage3.png", "Tip.png"}) {
        SCOPED_TRACE(name);
        const std::string a = readBytes(dir / "one" / name);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, readBytes(dir / "four" / name));
    }
    // A second run keeps everything; a changed size draws only that picture again.
    std::string again = run("one", 2, status);
    EXPECT_NE(again.find("0 drawn, 6 kept"), std::string::npos) << again;
    write("sizes.tsv", "Round.png\t100\t100\nWords.png\t200\t60\nStage1.png\t80\t120\nStage2.png\t80\t120\n"
                       "Stage3.png\t80\t120\nTip.png\t260\t40\n");
    std::string changed = run("one", 2, status);
    EXPECT_NE(changed.find("1 drawn, 5 kept"), std::string::npos) << changed;
    auto round = engine::Image::load((dir / "one" / "Round.png").string());
    ASSERT_TRUE(round);
    EXPECT_EQ(round->width, 100);
}

TEST_F(PictureTool, TheCutStageIsSeeThroughWhereItsHoleIs) {
    int status = 0;
    const std::string output = run("out", 2, status);
    ASSERT_EQ(status, 0) << output;
    auto stage = engine::Image::load((dir / "out" / "Stage3.png").string());
    ASSERT_TRUE(stage);
    const auto alphaAt = [&](int x, int y) { return stage->rgba[(static_cast<std::size_t>(y) * stage->width + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(40, 60), 0) << "the hole in the middle";
    EXPECT_EQ(alphaAt(40, 30), 255) << "the shape around it";
    // The needle's point lies where the recipe put it: right, half way up.
    auto tip = engine::Image::load((dir / "out" / "Tip.png").string());
    ASSERT_TRUE(tip);
    const auto tipAlpha = [&](int x, int y) { return tip->rgba[(static_cast<std::size_t>(y) * tip->width + x) * 4 + 3]; };
    EXPECT_GT(tipAlpha(230, 20), 0);
    EXPECT_EQ(tipAlpha(250, 20), 0);
}

TEST_F(PictureTool, AMistakeInARecipeIsNamedAndFailsTheRun) {
    write("recipes.tsv", "Round.png\tcircle 0.5,0.5\nWords.png\tuse nothing\n");
    int status = 0;
    const std::string output = run("out", 1, status);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("Round.png"), std::string::npos) << output;
    EXPECT_NE(output.find("Words.png"), std::string::npos) << output;
}

}  // namespace
