// The level screen: which page opens, page turns, the level choice, home and
// the back key, and that only one scene change ever starts.
#include "Level_Screen.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "screens_TestSupport.h"

namespace {

class LevelScreen : public screens_test::ScreenTest {
protected:
    // The opening page follows whichLevel, so a test that needs page 2 has to set it before this
    // call.
    Level_Screen* open() {
        screen = startLayer<Level_Screen>(Level_Screen::createScene());
        return screen;
    }
    // The levels whose buttons show at full size.
    std::vector<int> shownLevels() const {
        // Only a scale of exactly 1 counts, so a button still growing is left out just like a
        // hidden one. Index 0 is level 1.
        std::vector<int> out;
        for (int i = 0; i < Level_Screen::kLevels; ++i)
            if (screen->levelButtons[i]->getScale() == 1.0f) out.push_back(i + 1);
        return out;
    }
    Level_Screen* screen = nullptr;
};

// In both opacity fields 150 means a dimmed arrow with no page behind it and 255 one that can be
// tapped.
struct PageCase {
    int whichLevelBefore;
    std::vector<int> shown;
    int previousOpacity, nextOpacity;
};

class LevelScreenPage : public LevelScreen, public ::testing::WithParamInterface<PageCase> {};

TEST_P(LevelScreenPage, OpensOnThePageOfTheLevelLastPlayed) {
    whichLevel = GetParam().whichLevelBefore;
    open();
    EXPECT_EQ(shownLevels(), GetParam().shown);
    EXPECT_EQ(screen->previousButton->getOpacity(), GetParam().previousOpacity);
    EXPECT_EQ(screen->nextButton->getOpacity(), GetParam().nextOpacity);
}

const std::vector<int> kPage1 = {1, 2, 3, 4, 5};
const std::vector<int> kPage2 = {6, 7, 8, 9, 10};
// 5 and 6 are the two sides of the page boundary, and 0, which is no level's number, has to open
// page 1 as well.
INSTANTIATE_TEST_SUITE_P(Pages, LevelScreenPage,
                         ::testing::Values(PageCase{0, kPage1, 150, 255}, PageCase{1, kPage1, 150, 255},
                                           PageCase{5, kPage1, 150, 255}, PageCase{6, kPage2, 255, 150},
                                           PageCase{7, kPage2, 255, 150}, PageCase{10, kPage2, 255, 150}));

TEST_F(LevelScreen, BuildsWithTheHostCallsAndTheLevelMusic) {
    // Another track is started and muted first, and the events are cleared afterwards, so the
    // single music.stop counted below comes from opening the screen.
    audio().playBackgroundMusic("MAIN SCREEN.mp3", true);
    audio().setBackgroundMusicVolume(0.0f);
    game.clearEvents();
    open();
    EXPECT_EQ(audio().currentMusic(), "LEVEL SCREEN.mp3");
    EXPECT_EQ(game.count("music.stop"), 1u);
    // Muted music stays muted.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(game.events("host.call")[0]["args"], engine::TraceFields::array({"Bravadoc : Level_Screen"}));
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1);
    EXPECT_EQ(hostCalls("hideMore"), 1);
    EXPECT_EQ(screen->homeButton->getPosition(), engine::Vec2(50, 1086));
    EXPECT_TRUE(engine().eventDispatcher().isEnabled());
}

TEST_F(LevelScreen, AsksForTheAdvertisementAfterASecond) {
    open();
    // stepUntil takes a time on the engine's clock, not a length: 0.9 and 1.1 stand just before
    // and just after the one-second mark.
    game.stepUntil(0.9);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 0);
    game.stepUntil(1.1);
    EXPECT_EQ(hostCalls("showMore"), 1);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 1);
}

TEST_F(LevelScreen, AHostWithoutTheMoreButtonStillGetsTheAdvertisementRequest) {
    // With the method forgotten the call to showMore cannot reach the host, and the request that
    // goes with it must still be made.
    host::MethodCallBridge::instance().forget("org/surgery/game/AppActivity", "showMore");
    open();
    game.stepUntil(1.1);
    EXPECT_EQ(hostCalls("showMore"), 0);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 1);
}

TEST_F(LevelScreen, ComingBackFromLevelSevenATapOnButtonTwosPlaceChoosesSeven) {
    whichLevel = 7;
    open();
    // Index 1 is level 2, hidden on page 2. Each page holds five buttons in the same places, so
    // level 7 (2 + 5) stands there and takes the tap.
    tap(screen->levelButtons[1]);
    EXPECT_EQ(whichLevel, 7);
    // whichLevel was 7 already, so the sound is what proves that a choice was made.
    EXPECT_EQ(plays("particleSound.mp3"), 1);
}

TEST_F(LevelScreen, TheNextArrowTurnsToPageTwoAndItsButtonsGrow) {
    open();
    tap(screen->nextButton);
    EXPECT_EQ(plays("tap button.mp3"), 1);
    EXPECT_EQ(screen->nextButton->getOpacity(), 150);
    EXPECT_EQ(screen->previousButton->getOpacity(), 255);
    // Straight after the turn neither page is at full size: the old buttons are gone at once and
    // the new ones start from nothing.
    EXPECT_TRUE(shownLevels().empty());
    game.stepSeconds(0.5);
    EXPECT_EQ(shownLevels(), kPage2);
    // And back again.
    tap(screen->previousButton);
    game.stepSeconds(0.5);
    EXPECT_EQ(shownLevels(), kPage1);
}

TEST_F(LevelScreen, ADimmedArrowOrOneStillPulsingChangesNoPage) {
    open();
    tap(screen->previousButton);  // dimmed on page 1
    EXPECT_EQ(plays("tap button.mp3"), 0);
    EXPECT_EQ(shownLevels(), kPage1);

    // Next, then at once previous: next is active again but still in its 0.2 s pulse.
    tap(screen->nextButton);
    tap(screen->previousButton);
    // Two sounds show that both turns were taken, and full opacity shows that next is active, so
    // only its pulse can explain the refusal that follows.
    ASSERT_EQ(plays("tap button.mp3"), 2);
    ASSERT_EQ(screen->nextButton->getOpacity(), 255);
    tap(screen->nextButton);
    EXPECT_EQ(plays("tap button.mp3"), 2);
    // Once the pulse is over it turns the page again.
    game.stepSeconds(0.2);
    tap(screen->nextButton);
    EXPECT_EQ(plays("tap button.mp3"), 3);
}

TEST_F(LevelScreen, APageChangeCutsAPulseShortAndRegrowsFromNothing) {
    whichLevel = 6;
    open();
    // A growing page 2 button, cut short by turning to page 1.
    tap(screen->previousButton);
    game.stepSeconds(0.25);
    // Back to page 2 a quarter of a second after leaving it, before the half second that a page is
    // given to grow elsewhere in these tests.
    tap(screen->nextButton);
    // Two running actions on one button would both drive its scale, so the old one has to be
    // stopped before another starts.
    for (auto* b : screen->levelButtons) EXPECT_LE(b->getNumberOfRunningActions(), 1u);
    // Level 6 stood at full size when the screen opened; a value near 0 shows that it grows
    // afresh. Level 1, now off the page, drops straight to 0.
    EXPECT_LT(screen->levelButtons[5]->getScale(), 0.1f);
    EXPECT_FLOAT_EQ(screen->levelButtons[0]->getScale(), 0.0f);
}

TEST_F(LevelScreen, ATapDuringAPageChangeHitsTheGrowingButton) {
    open();
    tap(screen->nextButton);
    game.stepSeconds(0.2);
    // A button does not have to reach full size before it can be chosen.
    tap(screen->levelButtons[4]);  // button 5's place, where 10 grows
    EXPECT_EQ(whichLevel, 10);
}

TEST_F(LevelScreen, AHiddenButtonCoversNoPlaceNotEvenItsOwnPoint) {
    // Page 2: level 1 sits at scale 0 exactly where level 6 shows.
    whichLevel = 6;
    open();
    // If the hidden button answered here, whichLevel would become 1.
    tapAt(onScreen(screen->levelButtons[0]));
    EXPECT_EQ(whichLevel, 6);
}

TEST_F(LevelScreen, ALevelTapLeadsToTheStoryOnceAndDeafensTheScreen) {
    open();
    // The back key answers only after the first second, so waiting until 1.2 makes sure that its
    // silence below is due to the level tap.
    game.stepUntil(1.2);
    tap(screen->levelButtons[2]);
    const double tapped = engine().seconds();
    EXPECT_EQ(whichLevel, 3);
    // One call came from opening the screen, the second from the tap.
    EXPECT_EQ(hostCalls("hideMore"), 2);
    game.step();
    ASSERT_EQ(game.count("particle"), 1u);
    EXPECT_EQ(game.events("particle")[0]["file"], "Character_Select.plist");

    // No further touch, nor the back key, starts anything else.
    tap(screen->levelButtons[3]);
    tap(screen->nextButton);
    back();
    EXPECT_EQ(whichLevel, 3);
    EXPECT_EQ(plays("tap button.mp3"), 0);
    // A back key that is accepted stops all effects, so a count of 0 shows that it was ignored.
    EXPECT_EQ(game.count("effect.stopAll"), 0u);

    // The scene change waits about half a second after the tap; 0.45 and 0.55 enclose that moment.
    game.stepUntil(tapped + 0.45);
    EXPECT_EQ(running(), "Level_Screen");
    game.stepUntil(tapped + 0.55);
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "StoryView");
    // Two more seconds give a second scene change, had one been started, time to show up in the
    // count.
    game.stepSeconds(2.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(LevelScreen, HomeAnswersOnceAndFadesToTheMainScreen) {
    open();
    tap(screen->homeButton);
    EXPECT_EQ(plays("Other button.mp3"), 1);
    EXPECT_EQ(screen->homeButton->getOpacity(), 254);
    // The change of scene shows only after the next frame, so the running scene is read after a
    // step.
    game.step();
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "TRV_Mainscreen");
    // While the fade lasts the transition is itself the running scene, hence the cast. Home fades
    // for 1.5 s, the back key for 1 s.
    EXPECT_FLOAT_EQ(dynamic_cast<engine::TransitionScene*>(scenes().getRunningScene())->getDuration(), 1.5f);
}

TEST_F(LevelScreen, NothingElseLeavesOnceHomeWasTapped) {
    open();
    // Past the first second the back key is active, so only the home tap can hold it back.
    game.stepUntil(1.2);
    // Home, then in the same gap between frames home again, a level button and the back key.
    for (int i = 0; i < 2; ++i) {
        // The touch phases go straight to the dispatcher with no step between them, so home has to
        // block the others at once and not from the next frame on.
        engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, onScreen(screen->homeButton));
        engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, onScreen(screen->homeButton));
    }
    engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Began, 1, onScreen(screen->levelButtons[0]));
    engine().eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, 1, onScreen(screen->levelButtons[0]));
    back();
    EXPECT_EQ(plays("Other button.mp3"), 1);
    // A level choice would have played this sound and an accepted back key would have stopped all
    // effects; neither happened.
    EXPECT_EQ(plays("particleSound.mp3"), 0);
    EXPECT_EQ(game.count("effect.stopAll"), 0u);
    game.step();
    EXPECT_EQ(incoming(), "TRV_Mainscreen");
    game.stepSeconds(1.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_F(LevelScreen, TheBackKeyWorksAfterASecondAndFadesToTheMainScreen) {
    open();
    game.stepUntil(0.9);
    back();
    // The early key press is dropped, not kept for later: a frame on, the level screen is still
    // running.
    game.step();
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(game.count("effect.stopAll"), 0u);

    game.stepUntil(1.1);
    back();
    // The second press comes before any frame has run and must add nothing, which the single
    // effect.stopAll confirms.
    back();
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    game.step();
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "TRV_Mainscreen");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::TransitionScene*>(scenes().getRunningScene())->getDuration(), 1.0f);
}

TEST_F(LevelScreen, TouchEndsAreLoggedInLayerUnits) {
    open();
    tapAt({384, 512});
    // The text is matched with whole numbers equal to the point tapped, so a change of units or of
    // number format in the log breaks this test.
    EXPECT_TRUE(game.logged("Vec2(POSX*384,POSY*512)"));
}

}  // namespace
