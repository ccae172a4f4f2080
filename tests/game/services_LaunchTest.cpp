// Launch, background and foreground, and the globals' load values.
#include <gtest/gtest.h>

#include "GameGlobals.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scenes/GLView.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "services_TestSupport.h"

using services_test::GameEngine;
using services_test::GameFixture;
using services_test::TempDir;

namespace {

// One line per event of the kinds the launch order is about.
std::vector<std::string> launchSteps(const GameEngine& game) {
    std::vector<std::string> out;
    // Other event kinds, and log lines with another tag, are left out, so they do not disturb the
    // expected list.
    for (const auto& e : game.events()) {
        std::string kind = e["event"];
        if (kind == "host.call") out.push_back("host " + e["method"].get<std::string>());
        else if (kind == "store.set") out.push_back("set " + e["key"].get<std::string>());
        else if (kind == "scene") out.push_back("scene " + e["name"].get<std::string>());
        else if (kind == "log" && e["tag"] == "main") out.push_back("main log");
    }
    return out;
}

}  // namespace

// The load values, read in a fresh process of this binary (a threadsafe death
// test re-executes it), whatever other tests have written meanwhile.
TEST(GlobalsBeforeLaunch, HoldTheirLoadValues) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code: 0 when every global still has its load
    // value, 1 otherwise. The parent's own globals play no part in the verdict.
    EXPECT_EXIT(
        {
            bool fresh = whichLevel == 1 && music == 1 && effects == 1 && !isStory && !isIphone5 && I5_Width == 0 &&
                         ScalePixels == 100.0f && towerPositions == nullptr;
            std::exit(fresh ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The list is compared as a whole, so an additional store write or host call fails this test just
// as a missing or reordered one does. The single frame after the launch is what lets the splash
// screen appear at the end.
TEST(Launch, StepsRunInOrderAndTheFirstSceneFollowsOnTheNextFrame) {
    GameFixture f;
    f.game.launch();
    f.game.step();
    std::vector<std::string> expected = {
        "main log",
        "host call_multilang",
        "set SpineIndex",
        "set SpineResetData",
        "set AdScaleRatio",
        "set Scale_Ratio",
        "set Ad_Gravity_Bottom",
        "host setTrackerWithTrackingId",
        "host hideMore",  // the splash screen, built as the first scene
        "scene SplashScreen",
    };
    EXPECT_EQ(launchSteps(f.game), expected);

    auto calls = f.game.events("host.call");
    // The first two calls are the language and the tracker; hideMore is the third. The guard
    // protects the indexing below.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0]["class"], "org/surgery/game/AppActivity");
    EXPECT_EQ(calls[0]["signature"], "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[0]["args"], engine::TraceFields::array({"13"}));
    EXPECT_EQ(calls[1]["class"], "org/surgery/game/Analytics");
    EXPECT_EQ(calls[1]["args"], engine::TraceFields::array({SURGERY_TRACKER_ID}));
}

// Checks what the launch leaves behind before any frame has run.
TEST(Launch, SetsTheViewGlobalsAndTheDesignSpace) {
    GameFixture f;
    f.game.launch();
    auto& scenes = engine::SceneManager::getInstance();
    // The checks below go through this pointer, so a null has to end the test here.
    ASSERT_NE(scenes.getOpenGLView(), nullptr);
    EXPECT_EQ(scenes.getOpenGLView()->getViewName(), "AndroidSampleProject");
    EXPECT_EQ(scenes.getOpenGLView()->getDesignResolutionSize(), engine::Size(768, 1024));
    EXPECT_EQ(scenes.getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    EXPECT_FALSE(scenes.isDisplayStats());
    EXPECT_DOUBLE_EQ(scenes.getAnimationInterval(), 1.0 / 60.0);
    // Both differ from their load values, false and 0, so the launch must have set them.
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 44);

    const engine::ContextAttributes& attrs = engine::GLView::contextAttributes();
    EXPECT_EQ(std::vector<int>({attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

// The view is installed before the launch. Comparing pointers shows that it was kept and not
// replaced, while the design space is still applied to it, even though its frame of 384 x 512 is
// only half that size.
TEST(Launch, KeepsAViewTheEngineAlreadyHas) {
    GameFixture f;
    engine::GLView* existing = engine::GLView::createWithFrameSize("window", {384, 512});
    engine::SceneManager::getInstance().setOpenGLView(existing);
    f.game.launch();
    EXPECT_EQ(engine::SceneManager::getInstance().getOpenGLView(), existing);
    EXPECT_EQ(existing->getDesignResolutionSize(), engine::Size(768, 1024));
}

TEST(Launch, RewritesTheBannerKeysWhateverThePreviousRunLeft) {
    // Declared first so that the directory outlives both engines that use it.
    TempDir dir;
    {
        // This engine is destroyed at the end of the block, before the second one opens the same
        // directory.
        GameEngine previous(dir.path());
        engine::KeyValueStore& kv = previous.engine().store();
        // All three values differ from what the launch writes, so values kept from this run would
        // make the checks below fail.
        kv.setFloatForKey("Scale_Ratio", 0.8f);
        kv.setFloatForKey("AdScaleRatio", 0.7f);
        kv.setBoolForKey("Ad_Gravity_Bottom", false);
    }
    GameEngine game(dir.path());
    game.launch();
    engine::KeyValueStore& kv = game.engine().store();
    EXPECT_EQ(kv.getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_EQ(kv.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_TRUE(kv.getBoolForKey("Ad_Gravity_Bottom"));
}

// Walks the events in order. Each write must be seen while the flush count is still zero, and
// after two frames the count must be exactly one, so the second frame adds no further flush.
TEST(Launch, TheLaunchWritesAreOneFlushOnDiskBeforeTheSecondFrameBegins) {
    GameFixture f;
    f.game.launch();
    f.game.step(2);
    // Every write of the launch comes before the one flush that carries them.
    std::size_t sets = 0, flushes = 0;
    for (const auto& e : f.game.events()) {
        std::string kind = e["event"];
        if (kind == "store.set") {
            EXPECT_EQ(flushes, 0u) << "a launch write after its flush: " << e["key"];
            ++sets;
        }
        if (kind == "store.flush") {
            ++flushes;
            EXPECT_EQ(e["frame"], 1) << "written before the first frame: flushed at its end";
        }
    }
    // With a single write the batching would prove nothing, so more than one is required.
    EXPECT_GT(sets, 1u);
    EXPECT_EQ(flushes, 1u);
    // A second store opened on the same file reads what is on disk, not the values the running
    // engine holds in memory.
    engine::KeyValueStore onDisk(f.game.engine().store().filePath());
    EXPECT_TRUE(onDisk.getBoolForKey("Ad_Gravity_Bottom"));
    EXPECT_EQ(onDisk.getFloatForKey("Scale_Ratio"), 1.0f);
}

// The first two fields are the switches, 1 for on and 0 for off. The volumes are those expected
// after the return to the foreground.
struct VolumeCase {
    int music, effects;
    float musicVolume, effectsVolume;
};

class ForegroundVolumes : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(ForegroundVolumes, RestoreOnlyTheSwitchesThatAreOn) {
    GameFixture f;
    f.game.launch();
    const VolumeCase c = GetParam();
    music = c.music;
    effects = c.effects;
    engine::AudioPlayer& audio = engine::AudioPlayer::getInstance();
    // Whatever the switches left before the pause.
    audio.setBackgroundMusicVolume(0.3f);
    // Neither 0.3 nor 0.6 is an expected result, so a volume that was merely remembered over the
    // pause would fail.
    audio.setEffectsVolume(0.6f);
    engine::Application* app = f.game.engine().application();

    app->enterBackground();
    EXPECT_TRUE(engine::SceneManager::getInstance().isPaused());
    EXPECT_TRUE(audio.effectsPaused());
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);

    app->enterForeground();
    EXPECT_FALSE(engine::SceneManager::getInstance().isPaused());
    EXPECT_FALSE(audio.effectsPaused());
    EXPECT_EQ(audio.getBackgroundMusicVolume(), c.musicVolume);
    EXPECT_EQ(audio.getEffectsVolume(), c.effectsVolume);
    // The switches are globals, so they return to their load values for the tests that follow.
    music = 1;
    effects = 1;
}

// All four combinations of the two switches. The mixed rows would fail if one switch governed both
// volumes.
INSTANTIATE_TEST_SUITE_P(Switches, ForegroundVolumes,
                         ::testing::Values(VolumeCase{1, 1, 1.0f, 1.0f}, VolumeCase{0, 1, 0.0f, 1.0f},
                                           VolumeCase{1, 0, 1.0f, 0.0f}, VolumeCase{0, 0, 0.0f, 0.0f}));

// In the background the music is silenced by its volume and not stopped, so playback is still
// under way.
TEST(Background, MusicRunsOnSilently) {
    GameFixture f;
    f.game.launch();
    engine::AudioPlayer& audio = engine::AudioPlayer::getInstance();
    audio.playBackgroundMusic("MAIN SCREEN.mp3", true);
    // Only stops caused by entering the background may count.
    f.game.clearEvents();
    f.game.engine().application()->enterBackground();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(f.game.count("music.stop"), 0u);
}
