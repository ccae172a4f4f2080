// The main screen: its timeline, the switches, the title lock, play, share and
// the back key. Taps act on touch end; a button is taken while it runs at
// most one action.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "TRV_Mainscreen.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/nodes/PictureSaver.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileLocator.h"
#include "screens_TestSupport.h"

namespace {

class MainScreen : public screens_test::ScreenTest {
protected:
    TRV_Mainscreen* open() {
        main = startLayer<TRV_Mainscreen>(TRV_Mainscreen::createScene());
        return main;
    }
    // Everything has dropped and popped in by 3.3 s; the title settles at 3.1 s.
    TRV_Mainscreen* openSettled() {
        open();
        game.stepUntil(3.5);
        return main;
    }
    // Settled, with no idle animation to come: a test that counts a button's actions sets them itself.
    TRV_Mainscreen* openQuiet() {
        openSettled();
        main->unschedule(&TRV_Mainscreen::Button_Idle);
        for (engine::Sprite* b : {main->playButton, main->shareButton, main->soundButton, main->vocalButton}) {
            b->stopAllActions();
            b->setScale(1.0f);
        }
        return main;
    }
    // The share picture is drawn and written over the frames after the tap.
    void stepUntilSaved() { game.step(engine::PictureSaver::kFrames); }
    TRV_Mainscreen* main = nullptr;
};

TEST_F(MainScreen, BuildsWithTheHostCallsAndTheMusic) {
    whichLevel = 4;
    open();
    EXPECT_EQ(whichLevel, 0);
    EXPECT_EQ(audio().currentMusic(), "MAIN SCREEN.mp3");
    EXPECT_EQ(hostCalls("sendScreen"), 1);
    EXPECT_EQ(hostCalls("mainScreenTrue"), 1);
    EXPECT_EQ(hostCalls("showMore"), 1);
    EXPECT_EQ(game.events("host.call")[0]["args"], engine::TraceFields::array({"ui : TRV_Mainscreen"}));
    EXPECT_TRUE(engine().eventDispatcher().isEnabled());
    EXPECT_FLOAT_EQ(main->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(main->background->getScaleY(), 1.27f);
}

TEST_F(MainScreen, SpeaksTheTitleAtHalfASecond) {
    open();
    game.stepUntil(0.49);
    EXPECT_EQ(plays("quillomar.mp3"), 0);
    game.stepUntil(0.52);
    EXPECT_EQ(plays("quillomar.mp3"), 1);
}

TEST_F(MainScreen, ButtonsCannotBeHitBeforeTheyArrive) {
    open();
    game.stepUntil(1.5);
    // The switches still hang above the screen, where their resting places are empty.
    tapAt({64, 512 + (1032 - 512) * 0.8f});
    tapAt({64, 512 + (729 - 512) * 0.8f});
    tap(main->playButton);
    EXPECT_EQ(plays("Other button.mp3"), 0);
    EXPECT_EQ(plays("play button.mp3"), 0);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
}

TEST_F(MainScreen, ButtonsRestAtTheirPlacesAfterTheEntry) {
    openSettled();
    EXPECT_EQ(main->soundButton->getPosition(), engine::Vec2(64, 1032));
    EXPECT_EQ(main->vocalButton->getPosition(), engine::Vec2(64, 729));
    EXPECT_EQ(main->shareButton->getPosition(), engine::Vec2(64, 621));
    EXPECT_FLOAT_EQ(main->playButton->getScale(), 1.0f);
}

struct SwitchCase {
    const char* name;
    bool vocal;         // the voice switch, else the sound switch
    int startOn;        // the switch's global before the tap
    int clicks;         // "Other button.mp3" plays
    float volumeAfter;  // of its channel
    const char* picture;
};

class MainScreenSwitch : public MainScreen, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainScreenSwitch, FlipsItsGlobalVolumeAndPicture) {
    const SwitchCase& c = GetParam();
    (c.vocal ? effects : music) = c.startOn;
    openQuiet();
    engine::Sprite* button = c.vocal ? main->vocalButton : main->soundButton;
    if (c.vocal) audio().setEffectsVolume(c.startOn ? 1.0f : 0.0f);
    else audio().setBackgroundMusicVolume(c.startOn ? 1.0f : 0.0f);
    game.clearEvents();

    tap(button);
    EXPECT_EQ(plays("Other button.mp3"), c.clicks);
    EXPECT_EQ(c.vocal ? effects : music, 1 - c.startOn);
    EXPECT_FLOAT_EQ(c.vocal ? audio().getEffectsVolume() : audio().getBackgroundMusicVolume(), c.volumeAfter);
    EXPECT_EQ(button->getTexture()->getName(), c.picture);
    // The clicks come before the volume change, so turning the voice off is still heard once.
    auto events = game.events();
    std::size_t lastClick = 0, volume = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i]["event"] == "effect.play") lastClick = i;
        if (events[i]["event"] == "volume") volume = i;
    }
    EXPECT_LT(lastClick, volume);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MainScreenSwitch,
    ::testing::Values(SwitchCase{"VoiceOff", true, 1, 1, 0.0f, "Setting_vocal-off.png"},
                      SwitchCase{"VoiceOn", true, 0, 2, 1.0f, "Setting_vocal-on.png"},
                      SwitchCase{"MusicOff", false, 1, 1, 0.0f, "Setting_sound-off.png"},
                      SwitchCase{"MusicOn", false, 0, 1, 1.0f, "Setting_sound-on.png"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainScreen, SwitchesShowTheirGlobalsWhenBuilt) {
    music = 0;
    effects = 0;
    open();
    EXPECT_EQ(main->soundButton->getTexture()->getName(), "Setting_sound-off.png");
    EXPECT_EQ(main->vocalButton->getTexture()->getName(), "Setting_vocal-off.png");
    // The music starts all the same; it is the volume that keeps it silent.
    EXPECT_EQ(audio().currentMusic(), "MAIN SCREEN.mp3");
}

TEST_F(MainScreen, ASecondSwitchTapWithinHalfASecondIsNotSeen) {
    openQuiet();
    tap(main->soundButton);
    ASSERT_EQ(music, 0);
    game.stepSeconds(0.3);
    tap(main->soundButton);
    EXPECT_EQ(music, 0);
    // After 0.5 s it is taken although the switch is still growing back (one action).
    game.stepSeconds(0.25);
    ASSERT_EQ(main->soundButton->getNumberOfRunningActions(), 1u);
    tap(main->soundButton);
    EXPECT_EQ(music, 1);
}

struct ActionsCase {
    int running;
    bool taken;
};

class MainScreenPlayBusy : public MainScreen, public ::testing::WithParamInterface<ActionsCase> {};

TEST_P(MainScreenPlayBusy, PlayIsTakenWhileItRunsAtMostOneAction) {
    openQuiet();
    for (int i = 0; i < GetParam().running; ++i)
        main->playButton->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.9f),
                                                             engine::ScaleTo::create(0.5f, 1.0f)));
    game.step();
    tap(main->playButton);
    EXPECT_EQ(plays("play button.mp3"), GetParam().taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, MainScreenPlayBusy,
                         ::testing::Values(ActionsCase{0, true}, ActionsCase{1, true}, ActionsCase{2, false}));

TEST_F(MainScreen, PlayLeadsToTheLevelScreenAndTakesNoOtherTouch) {
    openQuiet();
    tap(main->playButton);
    const double tapped = engine().seconds();
    EXPECT_EQ(plays("play button.mp3"), 1);
    EXPECT_EQ(plays("PARTICLE 1.mp3"), 1);
    EXPECT_EQ(hostCalls("hideMore"), 1);
    game.step();
    ASSERT_EQ(game.count("particle"), 1u);
    EXPECT_EQ(game.events("particle")[0]["file"], "ToolCompleteParticle.plist");

    // Deaf from now on: not even a second play.
    tap(main->playButton);
    tap(main->soundButton);
    EXPECT_EQ(plays("play button.mp3"), 1);
    EXPECT_EQ(music, 1);

    // Shrink 0.3 s, grow 0.3 s, then the round fade of 1.0 s to the level screen.
    game.stepUntil(tapped + 0.55);
    EXPECT_EQ(running(), "TRV_Mainscreen");
    game.stepUntil(tapped + 0.65);
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(MainScreen, TheTitleAnswersAtMostOnceEveryThreeSeconds) {
    openSettled();
    const int spoken = plays("quillomar.mp3");
    tap(main->liquid);
    EXPECT_EQ(plays("quillomar.mp3"), spoken + 1);
    game.stepSeconds(1.0);
    tap(main->liquid);
    EXPECT_EQ(plays("quillomar.mp3"), spoken + 1);
    game.stepSeconds(2.1);
    tap(main->liquid);
    EXPECT_EQ(plays("quillomar.mp3"), spoken + 2);
}

TEST_F(MainScreen, TheBackKeyStaysOnTheMainScreen) {
    open();
    game.stepUntil(0.9);
    back();
    EXPECT_EQ(hostCalls("getInstance"), 0);  // not live yet
    game.stepUntil(1.1);
    back();
    EXPECT_EQ(hostCalls("getInstance"), 1);
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    game.stepSeconds(1.0);
    EXPECT_EQ(running(), "TRV_Mainscreen");
    EXPECT_EQ(scenes().getNextScene(), nullptr);
}

TEST_F(MainScreen, EveryTouchEndIsLogged) {
    openSettled();
    tapAt({700, 40});
    // (700, 40) on screen is (700, -78) in the layer, drawn at 0.8 of its height about the centre.
    EXPECT_TRUE(game.logged("Vec2(POSX*700,POSY*-78)"));
}

// Which button an idle draw animates: the draw modulo 5, 0 resting.
class MainScreenIdle : public MainScreen, public ::testing::WithParamInterface<unsigned> {
protected:
    // A seed whose first draw leaves the wanted remainder.
    static std::uint32_t seedDrawing(unsigned remainder) {
        for (std::uint32_t seed = 1;; ++seed)
            if (engine::Random(seed).next() % 5 == remainder) return seed;
    }
};

TEST_P(MainScreenIdle, AnimatesTheButtonOfTheDrawOrNone) {
    openQuiet();
    engine::Sprite* byDraw[5] = {nullptr, main->shareButton, main->vocalButton, main->soundButton, main->playButton};
    engine().random().seed(seedDrawing(GetParam()));
    main->Button_Idle();
    for (unsigned r = 1; r < 5; ++r)
        EXPECT_EQ(byDraw[r]->getNumberOfRunningActions(), r == GetParam() ? 1u : 0u) << "draw " << r;
    if (GetParam() == 0) return;
    // Down to 0.2 in 0.5 s and back in 0.5 s, its angle untouched.
    game.stepSeconds(0.5);
    EXPECT_NEAR(byDraw[GetParam()]->getScale(), 0.2f, 1e-4);
    game.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(byDraw[GetParam()]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(byDraw[GetParam()]->getRotation(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Draws, MainScreenIdle, ::testing::Values(0u, 1u, 2u, 3u, 4u));

TEST_F(MainScreen, IdleRunsAtAFixedIntervalOfThreeToFiveSeconds) {
    open();
    // Over 30 s every button animation starts a whole number of one interval apart.
    std::vector<double> starts;
    for (int f = 0; f < 30 * 60; ++f) {
        std::size_t before = 0, after = 0;
        for (engine::Sprite* b : {main->playButton, main->shareButton, main->soundButton, main->vocalButton})
            before += b->getNumberOfRunningActions();
        game.step();
        for (engine::Sprite* b : {main->playButton, main->shareButton, main->soundButton, main->vocalButton})
            after += b->getNumberOfRunningActions();
        if (after > before && engine().seconds() > 3.5) starts.push_back(engine().seconds());
    }
    ASSERT_GE(starts.size(), 2u);
    double smallest = starts[1] - starts[0];
    for (std::size_t i = 1; i < starts.size(); ++i) smallest = std::min(smallest, starts[i] - starts[i - 1]);
    EXPECT_GE(smallest, 3.0 - 0.02);
    EXPECT_LE(smallest, 5.0 * 2 + 0.02);  // a draw of 0 may skip one
}

TEST_F(MainScreen, ShareSavesThePictureAndThenAsksTheHost) {
    openQuiet();
    tap(main->shareButton);
    EXPECT_EQ(plays("Other button.mp3"), 1);
    const std::string path = engine().files().getWritablePath() + "Image_Save.png";
    stepUntilSaved();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(game.events("file.write").size(), 1u);
    auto picture = engine::Image::load(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 768);
    EXPECT_EQ(picture->height, 1024);
    // The buttons are back, and the scene kept its scale.
    EXPECT_TRUE(main->shareButton->isVisible());
    EXPECT_TRUE(main->playButton->isVisible());

    // Shrink 0.3 s, grow 0.3 s, wait 1.0 s, then the host.
    game.stepSeconds(1.5 - engine::PictureSaver::kFrames / 60.0);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 0);
    game.stepSeconds(0.2);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 1);
}

namespace pixels {
// The colour of the picture at a point of the screen (design space, y up).
std::array<int, 3> at(const engine::Image& image, engine::Vec2 p) {
    const int x = static_cast<int>(p.x), y = image.height - 1 - static_cast<int>(p.y);
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}
}  // namespace pixels

TEST_F(MainScreen, TheSharedPictureShowsTheScreenWithoutItsButtons) {
    openQuiet();
    main->face->stopAllActions();
    // What the layer shows with its buttons, drawn here for comparison.
    engine::RenderTexture* withButtons = engine::RenderTexture::create(768, 1024);
    withButtons->begin();
    withButtons->visit(main);
    withButtons->end();
    const engine::Image shown = withButtons->newImage();

    const engine::Vec2 share = onScreen(main->shareButton), play = onScreen(main->playButton);
    const engine::Vec2 face = onScreen(main->face);
    tap(main->shareButton);
    stepUntilSaved();
    auto saved = engine::Image::load(engine().files().getWritablePath() + "Image_Save.png");
    ASSERT_TRUE(saved);
    EXPECT_NE(pixels::at(*saved, share), pixels::at(shown, share));
    EXPECT_NE(pixels::at(*saved, play + engine::Vec2(0, 60)), pixels::at(shown, play + engine::Vec2(0, 60)));
    EXPECT_EQ(pixels::at(*saved, face), pixels::at(shown, face));
}

TEST_F(MainScreen, TheSharedPictureIgnoresTheBannerScale) {
    openQuiet();
    main->face->stopAllActions();
    const std::string path = engine().files().getWritablePath() + "Image_Save.png";
    tap(main->shareButton);
    stepUntilSaved();
    auto full = engine::Image::load(path);
    ASSERT_TRUE(full);
    game.stepSeconds(2.0);
    scenes().getRunningScene()->setScaleY(0.9f);
    tap(main->shareButton);
    stepUntilSaved();
    auto squeezed = engine::Image::load(path);
    ASSERT_TRUE(squeezed);
    EXPECT_TRUE(full->rgba == squeezed->rgba);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 1);
}

TEST_F(MainScreen, ShareKeepsTheBannerScaleOfTheScene) {
    openSettled();
    scenes().getRunningScene()->setScaleY(0.9f);
    tap(main->shareButton);
    EXPECT_FLOAT_EQ(scenes().getRunningScene()->getScaleY(), 0.9f);
}

TEST_F(MainScreen, AFailedSaveIsLoggedAndNothingIsShared) {
    openQuiet();
    // No writable folder: the picture cannot be written.
    std::filesystem::remove_all(engine().files().getWritablePath());
    tap(main->shareButton);
    EXPECT_FALSE(game.logged("Image_Save.png could not be saved; nothing to share")) << "known once written";
    stepUntilSaved();
    EXPECT_TRUE(game.logged("Image_Save.png could not be saved; nothing to share"));
    game.stepSeconds(2.0);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 0);
    // The screen listens again after a second.
    tap(main->soundButton);
    EXPECT_EQ(music, 0);
}

}  // namespace
