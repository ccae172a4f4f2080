// The levels' home-button panel and celebration overlay.
#include <gtest/gtest.h>

#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "services_TestSupport.h"


using services_test::GameFixture;

namespace {

// The level under the panel: counts the touches that reach it.
class LevelUnderneath : public engine::Layer {
public:
    static LevelUnderneath* create() { return engine::createAndInit<LevelUnderneath>(); }
    // Registers both listeners with this layer as their node, so their turn follows its place in
    // the scene. A failed base init is passed on before anything is registered.
    bool init() override {
        if (!engine::Layer::init()) return false;
        auto* touches = engine::TouchListener::create();
        // Counts only the start of a touch. Returning true claims it, so the rest of that touch is
        // delivered to this listener too.
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesHeard;
            return true;
        };
        engine().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
        auto* keys = engine::KeyboardListener::create();
        keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { ++keysHeard; };
        engine().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }
    int touchesHeard = 0;
    int keysHeard = 0;
};

class HomePanel : public ::testing::Test {
protected:
    // The level goes in first and the panel above it at order 10, so a touch is offered to the
    // panel before the level. Input is switched off before the panel is made, which lets a test
    // see that making the panel switches it on again.
    void SetUp() override {
        scene = f.game.stage();
        level = LevelUnderneath::create();
        scene->addChild(level);
        f.game.engine().eventDispatcher().setEnabled(false);  // as a home button leaves it
        panel = SettingPanel::create();
        scene->addChild(panel, 10);
        f.game.step();
        // Events from the setup are dropped, so each test counts only what it causes itself.
        f.game.clearEvents();
    }
    // The comparison adds 1 for the button's own sound and 0 for another effect.
    std::size_t clicks() {
        std::size_t n = 0;
        for (const auto& e : f.game.events("effect.play")) n += e["file"] == "Other button.mp3";
        return n;
    }
    // This switch belongs to the dispatcher that the panel and the level share, so when it is off
    // neither of them hears a touch.
    bool input() { return f.game.engine().eventDispatcher().isEnabled(); }

    GameFixture f;
    engine::Scene* scene = nullptr;
    LevelUnderneath* level = nullptr;
    SettingPanel* panel = nullptr;
};

TEST_F(HomePanel, ButtonSitsInTheUpperLeftAndTheLevelStartsWithInputOn) {
    EXPECT_EQ(panel->settingButton->getPosition(), engine::Vec2(50, 950));
    EXPECT_EQ(panel->settingButton->getLocalZOrder(), 100);
    EXPECT_TRUE(input());
}

// Follows a tap to the end: the sound and the pulse start at once, the move to the level screen
// waits as a scheduled callback, then the fade begins and the next screen replaces this one.
TEST_F(HomePanel, TapClicksPulsesSwitchesInputOffAndLeavesHalfASecondLater) {
    f.game.tap(50, 950);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_FALSE(input());
    // The one running action is the pulse; eleven frames later it has brought the scale to about
    // 1.1.
    EXPECT_EQ(panel->settingButton->getNumberOfRunningActions(), 1u);
    f.game.step(11);
    EXPECT_NEAR(panel->settingButton->getScale(), 1.1f, 1e-4);
    EXPECT_TRUE(panel->isScheduled(&SettingPanel::gotoLevelScreen));
    f.game.step(18);  // 0.5 s after the tap's first frame
    EXPECT_FALSE(panel->isScheduled(&SettingPanel::gotoLevelScreen));
    f.game.step();
    auto scenes = f.game.events("scene");
    // Guards back(), which must not be called on an empty list.
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["name"], "TransitionRoundFade");
    // The fade lasts 1.5 s: the screens swap 0.75 s into it and the level screen follows.
    f.game.stepSeconds(1.6);
    EXPECT_EQ(f.game.events("scene").back()["name"], "Level_Screen");
}

struct PanelTap {
    const char* what;
    engine::Vec2 point;
    bool hits;
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class HomePanelTaps : public HomePanel, public ::testing::WithParamInterface<PanelTap> {};

// The button's box (80 x 80 around (50, 950)) decides, edges included. A miss
// reaches the level too, since the panel does not swallow; a hit switches
// input off before the level's turn.
TEST_P(HomePanelTaps, OnlyTouchesInTheButtonsBoxLeave) {
    f.game.tap(GetParam().point.x, GetParam().point.y);
    EXPECT_EQ(clicks(), GetParam().hits ? 1u : 0u);
    EXPECT_EQ(input(), !GetParam().hits);
    EXPECT_EQ(level->touchesHeard, GetParam().hits ? 0 : 1);
}

// Half of 80 is 40, so the box runs from 10 to 90 across and from 910 to 990 upwards. The two edge
// rows lie exactly on its corners, and the near misses are half a unit outside, at 90.5 and 909.5.
INSTANTIATE_TEST_SUITE_P(Points, HomePanelTaps,
                         ::testing::Values(PanelTap{"centre", {50, 950}, true}, PanelTap{"lower_left_edge", {10, 910}, true},
                                           PanelTap{"upper_right_edge", {90, 990}, true},
                                           PanelTap{"just_right", {90.5f, 950}, false},
                                           PanelTap{"just_below", {50, 909.5f}, false},
                                           PanelTap{"elsewhere", {400, 500}, false}),
                         [](const ::testing::TestParamInfo<PanelTap>& p) { return std::string(p.param.what); });

// After the first tap input is off, so neither the second tap nor the key reaches the panel or the
// level. Five frames are well short of the half second, so the move is still pending when they
// arrive.
TEST_F(HomePanel, ASecondTapOrTheBackKeyWhileLeavingDoesNothing) {
    f.game.tap(50, 950);
    f.game.step(5);
    f.game.tap(50, 950);
    f.game.engine().eventDispatcher().dispatchKey(engine::KeyCode::BACK, false);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(level->keysHeard, 0);
    EXPECT_EQ(level->touchesHeard, 0);
}

TEST_F(HomePanel, ATapWhileTheLevelHasInputOffDoesNothing) {
    // The setup ends with input on, so it is switched off again here, as a level may do.
    f.game.engine().eventDispatcher().setEnabled(false);
    f.game.tap(50, 950);
    f.game.stepSeconds(1.0);
    EXPECT_EQ(clicks(), 0u);
    EXPECT_FALSE(panel->isScheduled(&SettingPanel::gotoLevelScreen));
}

// The pulse of OpenSettingPanel is still running after two seconds. A tap adds its own pulse
// beside it, hence two actions, and still schedules the move.
TEST_F(HomePanel, EndOfLevelPulseRunsForGoodAndATapStillLeaves) {
    panel->OpenSettingPanel();
    f.game.stepSeconds(2.0);
    EXPECT_EQ(panel->settingButton->getNumberOfRunningActions(), 1u);
    f.game.tap(50, 950);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(panel->settingButton->getNumberOfRunningActions(), 2u);
    EXPECT_TRUE(panel->isScheduled(&SettingPanel::gotoLevelScreen));
}

// Being hidden does not take part in the hit test, so a level cannot disable the button just by
// hiding the panel.
TEST_F(HomePanel, AHiddenPanelStillAnswersInItsBox) {
    panel->setVisible(false);
    f.game.tap(50, 950);
    EXPECT_EQ(clicks(), 1u);
}

// The height tells the two boxes apart. Squeezed, the button would span 957.4 plus or minus 36,
// from 921.4 to 993.4, and a tap at 912 would miss. Unscaled it spans 910 to 990, so the tap
// counts.
TEST_F(HomePanel, UnderABannerSqueezeTheTapIsTestedAgainstTheUnscaledBox) {
    scene->setScaleY(0.9f);
    // The button is drawn near y = 1024 - 74 * 0.9 = 957.4, but its box is unscaled.
    f.game.tap(50, 912);
    EXPECT_EQ(clicks(), 1u);
}

// --- ParticleSetup ---

class Celebration : public ::testing::Test {
protected:
    // Input is off before the overlay is made, so that switching it on can be observed. The start
    // frame is taken last, and the helpers below subtract it, so expected frames count from the
    // test's own first call.
    void SetUp() override {
        scene = f.game.stage();
        f.game.engine().eventDispatcher().setEnabled(false);
        overlay = ParticleSetup::create();
        scene->addChild(overlay);
        f.game.clearEvents();
        start = f.game.engine().frame();
    }
    std::vector<std::uint64_t> soundFrames() {
        std::vector<std::uint64_t> out;
        for (const auto& e : f.game.events("effect.play"))
            if (e["file"] == "particleSound.mp3") out.push_back(e["frame"].get<std::uint64_t>() - start);
        return out;
    }
    // Bursts that started: (frame after the call, file, x, y).
    struct Burst {
        std::uint64_t frame;
        std::string file;
        float x, y;
        // Compares all four members, the coordinates exactly, which lets whole lists of bursts be
        // compared.
        bool operator==(const Burst&) const = default;
    };
    std::vector<Burst> bursts() {
        std::vector<Burst> out;
        for (const auto& e : f.game.events("particle"))
            out.push_back({e["frame"].get<std::uint64_t>() - start, e["file"], e["x"].get<float>(), e["y"].get<float>()});
        return out;
    }

    GameFixture f;
    engine::Scene* scene = nullptr;
    ParticleSetup* overlay = nullptr;
    std::uint64_t start = 0;
};

TEST_F(Celebration, ALevelThatMakesItsOverlayHasInputOn) {
    EXPECT_TRUE(f.game.engine().eventDispatcher().isEnabled());
}

// The fire frame counts from the call. Where the burst is shown and whether it is heard are
// separate from what was passed in, since a completion burst ignores both arguments.
struct BurstCase {
    const char* what;
    bool complete;
    engine::Vec2 at;
    float delay;
    bool sound;
    std::uint64_t fireFrame;
    const char* file;
    engine::Vec2 shownAt;
    bool heard;
};

class CelebrationBursts : public Celebration, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(CelebrationBursts, FireOnceTheDelayHasPassed) {
    const BurstCase& c = GetParam();
    overlay->ResetParticle(c.complete, c.at, c.delay, c.sound);
    EXPECT_TRUE(f.game.events("effect.play").empty()) << "fired inside the call";
    // Two seconds go far beyond the longest delay, so a burst that fired twice would show up as
    // well.
    f.game.stepSeconds(2.0);
    EXPECT_EQ(soundFrames(), c.heard ? std::vector<std::uint64_t>{c.fireFrame} : std::vector<std::uint64_t>{});
    // A system reports its start on its first step on stage, the frame after it was made.
    EXPECT_EQ(bursts(), (std::vector<Burst>{{c.fireFrame + 1, c.file, c.shownAt.x, c.shownAt.y}}));
}

// At 60 frames a second, 0.3 s is 18 frames and 0.2 s is 12. No delay still means the next frame,
// not the call itself. The completion row passes (0, 0) and no sound, yet appears at (384, 512),
// the middle of the 768 x 1024 design space, and is heard.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CelebrationBursts,
    ::testing::Values(BurstCase{"step_with_sound", false, {400, 500}, 0.3f, true, 18, "eventPartical1.plist", {400, 500}, true},
                      BurstCase{"step_silent", false, {400, 500}, 0.3f, false, 18, "eventPartical1.plist", {400, 500}, false},
                      BurstCase{"complete_always_sounds", true, {0, 0}, 0.2f, false, 12, "PhaseCompleteParticle.plist",
                                {384, 512}, true},
                      BurstCase{"no_delay_next_frame", false, {100, 200}, 0.0f, true, 1, "eventPartical1.plist",
                                {100, 200}, true}),
    [](const ::testing::TestParamInfo<BurstCase>& p) { return std::string(p.param.what); });

// The second call comes at frame 6. Restarting the delay would fire at 6 + 18 = 24, but the burst
// keeps its first time, frame 18, and takes place and sound from the newer call.
TEST_F(Celebration, ACallWhileABurstIsPendingKeepsItsTimeAndTakesTheNewArguments) {
    overlay->ResetParticle(false, {100, 100}, 0.3f, false);
    f.game.step(6);
    overlay->ResetParticle(false, {400, 500}, 0.3f, true);
    f.game.stepSeconds(2.0);
    EXPECT_EQ(soundFrames(), std::vector<std::uint64_t>{18});
    EXPECT_EQ(bursts(), (std::vector<Burst>{{19, "eventPartical1.plist", 400, 500}}));
}

// The kind of burst is replaced too. The second call asks for 1.0 s at frame 3, which would be
// frame 63, but the completion fires at 18 and the step burst never appears.
TEST_F(Celebration, ACompletionCallBeforeAStepBurstFiresOnlyTheCompletionAtTheStepsTime) {
    overlay->ResetParticle(false, {100, 100}, 0.3f, false);
    f.game.step(3);
    overlay->ResetParticle(true, {0, 0}, 1.0f, false);
    f.game.stepSeconds(2.0);
    EXPECT_EQ(soundFrames(), std::vector<std::uint64_t>{18});
    EXPECT_EQ(bursts(), (std::vector<Burst>{{19, "PhaseCompleteParticle.plist", 384, 512}}));
}

TEST_F(Celebration, AfterABurstTheNextCallSchedulesANewOne) {
    overlay->ResetParticle(false, {100, 100}, 0.1f, true);
    // Half a second is well past the delay of 0.1 s, so the first burst has fired and nothing is
    // pending when the next call comes.
    f.game.stepSeconds(0.5);
    overlay->ResetParticle(false, {200, 200}, 0.1f, true);
    f.game.stepSeconds(0.5);
    EXPECT_EQ(soundFrames().size(), 2u);
    // Bursts stay on the overlay, step bursts above completion bursts.
    EXPECT_EQ(overlay->getChildrenCount(), 2u);
    for (engine::Node* burst : overlay->getChildren()) EXPECT_EQ(burst->getLocalZOrder(), 10000);
}

}  // namespace
