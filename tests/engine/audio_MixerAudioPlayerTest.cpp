// The SDL_mixer backend on SDL's dummy audio driver (which plays in real time
// into nothing): channels per effect, loops, stop by id, volumes, music.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MixerAudioPlayer.h"
#include "tests/engine/render_TestSupport.h"

namespace {

using namespace std::chrono_literals;

// A 16-bit mono sine tone.
void writeTone(const std::string& path, double seconds, double hz = 440) {
    const int rate = 22050;
    // The cast drops a partial frame: 0.05 s at 22050 Hz is 1102.5, so 1102 frames are written.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
    // Both helpers write the host's own byte order, which on a little-endian machine is the order
    // WAV uses.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    // Two bytes for each mono 16-bit sample. The RIFF size leaves out its own first eight bytes,
    // which makes it 36 plus the data: 2204 bytes of samples give 2240.
    std::uint32_t bytes = frames * 2;
    out.write("RIFF", 4);
    u32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per frame and bits per sample, in that fixed order.
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Gives each test a fresh engine with a short and a long tone in its assets and the mixer player
// installed. A test body does not run if the mixer failed to open, because the fatal assertion in
// SetUp ends the test there.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeTone(env.assets("short.wav"), 0.05);
        writeTone(env.assets("long.wav"), 3.0);
        auto opened = engine::MixerAudioPlayer::open();
        // The typed pointer is taken before ownership moves to the engine below; afterwards opened
        // is empty.
        player = dynamic_cast<engine::MixerAudioPlayer*>(opened.get());
        ASSERT_NE(player, nullptr) << "the dummy audio driver should open: "
                                   << (env.logs().empty() ? "" : env.logs().back().second);
        env.engine().setAudio(std::move(opened));
    }

    // Polls until the effect is no longer active, for at most two seconds.
    bool waitUntilFinished(unsigned id) {
        // A steady clock keeps the limit right if the system time changes. Polling comes before
        // the question, so an effect that has just ended is seen in the same round.
        for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
            player->poll();
            if (!player->isEffectActive(id)) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    render_test::TestEngine env;
    // Not owned: the engine inside env holds the player, so this is valid as long as env keeps it
    // installed.
    engine::MixerAudioPlayer* player = nullptr;
};

TEST_F(MixerTest, LoopedEffectPlaysUntilStopped) {
    unsigned id = player->playEffect("short.wav", true);
    // The channel is noted while the effect is active, because after the stop channelOf gives -1
    // and the mixer could no longer be asked about it.
    int ch = player->channelOf(id);
    ASSERT_GE(ch, 0);
    std::this_thread::sleep_for(300ms);  // six times the tone's length
    player->poll();
    EXPECT_EQ(Mix_Playing(ch), 1);
    EXPECT_TRUE(player->isEffectActive(id));

    player->stopEffect(id);
    EXPECT_EQ(Mix_Playing(ch), 0);
    EXPECT_EQ(player->channelOf(id), -1);
    EXPECT_FALSE(player->isEffectActive(id));
}

// The middle one of three is stopped, with the same file playing on another channel, so stopping
// by file name or stopping the newest would show up here.
TEST_F(MixerTest, StopByIdStopsOnlyThatOne) {
    unsigned a = player->playEffect("long.wav", true);
    unsigned b = player->playEffect("long.wav", true);
    unsigned c = player->playEffect("short.wav", true);
    int chA = player->channelOf(a), chB = player->channelOf(b), chC = player->channelOf(c);
    ASSERT_GE(chA, 0);
    ASSERT_GE(chB, 0);
    ASSERT_GE(chC, 0);
    EXPECT_NE(chA, chB);
    EXPECT_NE(chB, chC);

    player->stopEffect(b);
    EXPECT_EQ(Mix_Playing(chB), 0);
    EXPECT_EQ(Mix_Playing(chA), 1);
    EXPECT_EQ(Mix_Playing(chC), 1);
    player->stopEffect(b);  // again: nothing more happens
    // Ids that belong to no effect must leave the others playing.
    player->stopEffect(0);
    player->stopEffect(9999);
    EXPECT_EQ(Mix_Playing(chA), 1);
    EXPECT_EQ(Mix_Playing(chC), 1);

    player->stopAllEffects();
    // Channel -1 asks SDL_mixer for the number of channels playing, so this covers the whole mixer
    // and not just the three noted above.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(player->activeEffectCount(), 0u);
}

TEST_F(MixerTest, OneShotEffectEndsByItself) {
    unsigned id = player->playEffect("short.wav");
    int ch = player->channelOf(id);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(waitUntilFinished(id));
    EXPECT_EQ(Mix_Playing(ch), 0);
    EXPECT_EQ(player->channelOf(id), -1);
}

// The trace says what the game asked, never what the mixer did meanwhile:
// an effect that ended by itself before a stop-all is stopped by it, as
// headless, so a later stop of it is silent in both.
TEST_F(MixerTest, StopsReachTheTraceAsHeadlessWhateverTheMixerFinished) {
    std::vector<unsigned> stops;
    // Collects the ids of stop events in order, so the comparisons below check both which stops
    // were heard and that none came twice.
    env.engine().trace().addSink([&stops](const engine::TraceFields& e) {
        if (e["event"] == "effect.stop") stops.push_back(e["id"].get<unsigned>());
    });
    unsigned ended = player->playEffect("short.wav");
    ASSERT_TRUE(waitUntilFinished(ended));
    unsigned later = player->playEffect("short.wav");
    ASSERT_TRUE(waitUntilFinished(later));
    player->stopEffect(later);  // finished, but never stopped: the call is heard
    player->stopAllEffects();
    player->stopEffect(ended);
    player->stopEffect(later);
    EXPECT_EQ(stops, (std::vector<unsigned>{later}));
    // A new effect's stop is heard again, so the silence before was about those two ids and not
    // about the trace.
    unsigned next = player->playEffect("long.wav");
    player->stopEffect(next);
    EXPECT_EQ(stops, (std::vector<unsigned>{later, next}));
}

// A channel is reused at once; what its last effect did must not end the new one.
TEST_F(MixerTest, ReusedChannelKeepsItsNewEffect) {
    // The channel is reused in both ways: after an effect that ended by itself, then after one
    // that was stopped. The new effects loop, so they cannot end on their own during the test.
    unsigned first = player->playEffect("short.wav");
    int ch = player->channelOf(first);
    ASSERT_TRUE(waitUntilFinished(first));
    unsigned afterFinish = player->playEffect("long.wav", true);
    EXPECT_EQ(player->channelOf(afterFinish), ch);
    player->stopEffect(afterFinish);
    unsigned afterStop = player->playEffect("long.wav", true);
    EXPECT_EQ(player->channelOf(afterStop), ch);
    // Leaves time for a late finish of an earlier effect to reach poll. If it were matched by
    // channel alone, it would end afterStop here.
    std::this_thread::sleep_for(100ms);
    player->poll();
    EXPECT_TRUE(player->isEffectActive(afterStop));
    EXPECT_EQ(Mix_Playing(ch), 1);
}

TEST_F(MixerTest, MoreChannelsWhenAllAreBusy) {
    std::vector<unsigned> ids;
    // Looped effects never free their channel, so the last eight find none of the initial ones
    // idle.
    for (int i = 0; i < engine::MixerAudioPlayer::kInitialChannels + 8; ++i)
        ids.push_back(player->playEffect("long.wav", true));
    EXPECT_GT(player->channelCount(), engine::MixerAudioPlayer::kInitialChannels);
    std::vector<int> seen;
    for (unsigned id : ids) {
        int ch = player->channelOf(id);
        ASSERT_GE(ch, 0);
        EXPECT_EQ(Mix_Playing(ch), 1);
        seen.push_back(ch);
    }
    // Sorting puts equal channels side by side, which is what adjacent_find needs to detect any
    // duplicate.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two effects on one channel";
}

TEST_F(MixerTest, VolumesApplyAtOnceToWhatPlaysAndToWhatComes) {
    unsigned full = player->playEffect("long.wav", true);
    player->setEffectsVolume(0.5f);
    // Passing -1 reads the volume without changing it. SDL_mixer counts from 0 to 128, so 0.5
    // gives 64.
    EXPECT_EQ(Mix_Volume(player->channelOf(full), -1), 64);
    // The last argument is multiplied with the overall volume: 0.5 * 0.5 * 128 is 32. When the
    // overall volume drops to 0.25, this effect goes to 16 and the full one to 32, so each keeps
    // its own share.
    unsigned quiet = player->playEffect("long.wav", true, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(Mix_Volume(player->channelOf(quiet), -1), 32);
    player->setEffectsVolume(0.25f);
    EXPECT_EQ(Mix_Volume(player->channelOf(full), -1), 32);
    EXPECT_EQ(Mix_Volume(player->channelOf(quiet), -1), 16);
    player->setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(player->channelOf(full), -1), 0);
    EXPECT_EQ(Mix_Playing(player->channelOf(full)), 1) << "muted, not stopped";

    // Set before any music plays, and the music started next must pick it up.
    player->setBackgroundMusicVolume(0.5f);
    player->playBackgroundMusic("long.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    player->setBackgroundMusicVolume(0.0f);  // the game mutes music in the background; it runs on
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    player->stopBackgroundMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerTest, PauseAndResumeEveryEffect) {
    unsigned a = player->playEffect("long.wav", true);
    unsigned b = player->playEffect("long.wav", true);
    player->pauseAllEffects();
    // Mix_Playing still reports a paused channel as playing, so only Mix_Paused can show the
    // pause.
    EXPECT_EQ(Mix_Paused(player->channelOf(a)), 1);
    EXPECT_EQ(Mix_Paused(player->channelOf(b)), 1);
    player->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(player->channelOf(a)), 0);
    EXPECT_EQ(Mix_Playing(player->channelOf(b)), 1);
}

TEST_F(MixerTest, MusicReplacedPlaysFromTheStart) {
    player->playBackgroundMusic("long.wav", true);
    std::this_thread::sleep_for(500ms);
    double before = Mix_GetMusicPosition(nullptr);
    player->playBackgroundMusic("long.wav", true);
    double after = Mix_GetMusicPosition(nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The 0.2 s mark lies between the two cases: the first play has run for about 0.5 s, while a
    // restarted one is near zero. Without the check on before, a position that never moved would
    // pass too.
    EXPECT_GT(before, 0.2);
    EXPECT_LT(after, 0.2);
}

TEST_F(MixerTest, MissingOrBrokenFilesAreSilentWithOneLogLineEach) {
    {
        // The inner block closes the stream, so the bytes are on disk before the player tries to
        // load them.
        std::ofstream bad(env.assets("broken.mp3"), std::ios::binary);
        bad << "not a sound at all";
    }
    // Counted from here, so lines logged while the fixture was set up do not matter.
    std::size_t before = env.logsTagged("audio");
    for (int i = 0; i < 2; ++i) {
        unsigned missing = player->playEffect("nowhere.mp3");
        // A missing file still gets a non-zero id, though no channel belongs to it.
        EXPECT_NE(missing, 0u);
        EXPECT_EQ(player->channelOf(missing), -1);
        unsigned broken = player->playEffect("broken.mp3");
        EXPECT_EQ(player->channelOf(broken), -1);
        EXPECT_FALSE(player->isEffectActive(broken));
        player->playBackgroundMusic("no music.mp3");
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Three bad files asked for twice each give three lines, not six: a repeated failure stays
    // quiet.
    EXPECT_EQ(env.logsTagged("audio") - before, 3u);
}

TEST(MixerOpen, SecondPlayerWhileOneLivesOnlyRecords) {
    render_test::TestEngine env;
    auto first = engine::MixerAudioPlayer::open();
    ASSERT_NE(dynamic_cast<engine::MixerAudioPlayer*>(first.get()), nullptr);
    auto second = engine::MixerAudioPlayer::open();
    EXPECT_NE(dynamic_cast<engine::RecordingAudioPlayer*>(second.get()), nullptr);
    EXPECT_EQ(env.logsTagged("audio"), 1u);
    // The recording player goes first, then the one that holds the mixer; only after that can open
    // succeed again.
    second.reset();
    first.reset();
    auto again = engine::MixerAudioPlayer::open();
    EXPECT_NE(dynamic_cast<engine::MixerAudioPlayer*>(again.get()), nullptr) << "the mixer is free again";
}

TEST(MixerOpen, NoAudioDeviceFallsBackToRecordingWithOneLogLine) {
    render_test::TestEngine env;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the text getenv points to may change when the variable is set below.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto player = engine::MixerAudioPlayer::open();
    // Put back before the checks, so a failure cannot leave the false driver name to later tests.
    // A variable that was unset is removed again, not left empty.
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<engine::RecordingAudioPlayer*>(player.get()), nullptr);
    EXPECT_EQ(env.logsTagged("audio"), 1u);
    unsigned id = player->playEffect("anything.mp3");
    EXPECT_TRUE(player->isEffectActive(id)) << "the recording player still hands out ids";
}

}  // namespace
