// The sound table and what the asset tools made of it: every row has its file
// in the build's generated/ folder, the mixer decodes it, and it lasts as long as its kind should.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioPlayer.h"
#include "engine/storage/FileLocator.h"
#include "engine/storage/PlistLoader.h"
#include "tests/engine/render_TestSupport.h"

namespace {

// Three tests share readTable, which turns each data row of the tab-separated table into a Row and
// leaves missing columns empty. The first two tests compare text only: the table's own form, then
// its voice rows against the language plist. The third opens the real mixer, decodes the file
// named by each row and holds its length against bounds chosen by the row's kind. A table that
// cannot be opened reads as no rows, which RowsAreWellFormed rejects before it checks anything
// else.
struct Row {
    std::string name, kind, text;
};

std::vector<Row> readTable() {
    std::ifstream in(std::string(SURGERY_SOURCE_DIR) + "/assets/sounds.tsv");
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        Row r;
        // With one tab, as in "x.mp3\teffect", a is 5 and b is npos, so kind takes the rest of the
        // line and text stays empty. Tabs after the second stay in text.
        std::size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
        r.name = line.substr(0, a);
        if (a != std::string::npos) r.kind = line.substr(a + 1, b == std::string::npos ? b : b - a - 1);
        if (b != std::string::npos) r.text = line.substr(b + 1);
        rows.push_back(r);
    }
    return rows;
}

TEST(SoundTable, RowsAreWellFormed) {
    std::vector<Row> rows = readTable();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> names, music;
    for (const Row& r : rows) {
        EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
        EXPECT_TRUE(r.kind == "voice" || r.kind == "effect" || r.kind == "music") << r.name << ": " << r.kind;
        // The size check keeps substr in range, and a bare ".mp3" fails too.
        EXPECT_EQ(r.name.size() > 4 ? r.name.substr(r.name.size() - 4) : "", ".mp3") << r.name;
        if (r.kind == "voice") {
            EXPECT_FALSE(r.text.empty()) << r.name << " has nothing to say";
        }
        if (r.kind == "music") music.insert(r.name);
    }
    EXPECT_EQ(music, (std::set<std::string>{"MAIN SCREEN.mp3", "LEVEL SCREEN.mp3"}));
}

// A story's voice-over says what its screen writes: its three lines, in English, in order.
TEST(SoundTable, EachStoryVoiceSpeaksItsStoryLines) {
    const engine::ValueMap dictionary = engine::parsePlist(
        engine::FileLocator::readFile(std::string(SURGERY_SOURCE_DIR) + "/assets/MultiLanguage.plist").value_or(""),
        "MultiLanguage.plist");
    std::vector<Row> rows = readTable();
    for (int level = 1; level <= 10; ++level) {
        std::string lines;
        for (int n = 1; n <= 3; ++n) {
            const engine::ValueVector& texts = dictionary.at("Story_" + std::to_string(level) + "_" + std::to_string(n)).asVector();
            // Index 13 is read next, so the list needs at least 14 entries.
            ASSERT_GT(texts.size(), 13u);
            lines += (n > 1 ? " " : "") + texts[13].asString();
        }
        const std::string name = "sndStory_" + std::to_string(level) + ".mp3";
        auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == name; });
        ASSERT_NE(row, rows.end()) << name;
        EXPECT_EQ(row->text, lines) << name;
    }
}

TEST(GeneratedSounds, EveryRowDecodesAndLastsLikeItsKind) {
    render_test::TestEngine env;
    auto player = engine::MixerAudioPlayer::open();
    // The player has to be the mixer one and stay alive through the loop, since it holds the
    // device open that Mix_LoadWAV decodes for.
    ASSERT_NE(dynamic_cast<engine::MixerAudioPlayer*>(player.get()), nullptr);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
    // Mix_LoadWAV converts to the device's format, so the length follows from that format and not
    // from the file's. At 44100 Hz, stereo, 16 bits this is 176400 bytes per second, and a chunk
    // of 88200 bytes lasts 0.5 s.
    const double bytesPerSecond = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);

    const std::string dir = std::string(SURGERY_GENERATED_DIR) + "/";
    for (const Row& r : readTable()) {
        Mix_Chunk* chunk = Mix_LoadWAV((dir + r.name).c_str());
        ASSERT_NE(chunk, nullptr) << r.name << " (made by the build's assets target): " << Mix_GetError();
        double seconds = chunk->alen / bytesPerSecond;
        Mix_FreeChunk(chunk);
        if (r.kind == "voice") {
            EXPECT_GT(seconds, 0.3) << r.name;
        } else if (r.kind == "effect") {
            EXPECT_GT(seconds, 0.03) << r.name;
            EXPECT_LT(seconds, 3.0) << r.name << ": effects are short";
        } else {
            EXPECT_GT(seconds, 10.0) << r.name;
        }
    }
}

}  // namespace
