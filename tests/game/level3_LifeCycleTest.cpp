// The head level's frame: the wait for the story, the back key, the siren,
// the voice and sound services, the zoom, and what the way out leaves behind.
#include <set>

#include "level3_TestSupport.h"

#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "SoundAction.h"

namespace {

using level3_test::HeadLevel;
using namespace level3_test;

// Checks what surrounds the head level's steps: the siren's timing, when input opens, how the
// level is left, and the small services for voice, sound, touch holds and zoom. Tests move to a
// moment after the start with stepTo and then read the recorded events or the level's fields.
// Times are mostly checked just before and just after a limit, so a shifted delay fails on one
// side. The leaving tests run once for each way out.
constexpr const char* kSiren = "Ambulance Sound.mp3";
constexpr const char* kEntry = "LET'S PERFORM A BRAIN SURGERY.mp3";

// The frames on which the siren started and stopped.
struct SirenLog {
    // Both hold seconds since startedAt, so they compare directly with times such as 8.34.
    std::vector<double> plays, stops;
};

class HeadFrame : public HeadLevel {
protected:
    SirenLog siren() const {
        SirenLog log;
        // A stop is matched to the siren by sound id, so the ids of its plays are gathered first.
        // This works in one pass because a sound's play is recorded before its stop.
        std::set<unsigned> ids;
        for (const auto& e : game.events()) {
            if (e["event"] == "effect.play" && e["file"] == kSiren) {
                ids.insert(e["id"].get<unsigned>());
                log.plays.push_back(e["t"].get<double>() - startedAt);
            }
            if (e["event"] == "effect.stop" && ids.count(e["id"].get<unsigned>()))
                log.stops.push_back(e["t"].get<double>() - startedAt);
        }
        return log;
    }
};

TEST_F(HeadFrame, TheSirenSoundsTwelveSecondsInTwoPartsOnceAVisit) {
    // One second past the siren's end, so the second stop is already recorded.
    stepTo(13);
    const SirenLog log = siren();
    ASSERT_EQ(log.plays.size(), 2u);
    ASSERT_EQ(log.stops.size(), 2u);
    EXPECT_NEAR(log.plays[0], 0, 0.02);
    EXPECT_NEAR(log.stops[0], 8.34, 0.02);
    // The second part starts as the first is cut, and 12.0 - 8.34 leaves it 3.66 seconds.
    EXPECT_NEAR(log.plays[1], 8.34, 0.02);
    EXPECT_NEAR(log.stops[1], 12.0, 0.02);
    level->setRedEffect();  // as the screw machine's completion does
    wait(1);
    EXPECT_EQ(siren().plays.size(), 2u) << "a second call of the visit is silent";
}

TEST_F(HeadFrame, StoppingTheSirenEarlyCutsItAndEverySoundAndItDoesNotComeBack) {
    stepTo(4);
    // A second sound is started so that the zero below shows that more than the siren was stopped.
    level->playVocal("USE AN INJECTION .mp3");
    level->stopRedEffect();
    EXPECT_EQ(audio().activeEffectCount(), 0u) << "the voice-over stops too";
    // This passes 8.34 s, when the second part would have started, so one play means it was called
    // off.
    stepTo(13);
    EXPECT_EQ(siren().plays.size(), 1u);
}

TEST_F(HeadFrame, TheEntryVoiceWaitsForTheStoryAndTheLayersOwnInputFollowsItBy3Seconds) {
    frames(1);
    EXPECT_EQ(sounds(kEntry), 1);
    EXPECT_FALSE(level->drag.isLayerTouchEnabled());
    // The checks at 2.9 and 3.1 close in on the 3 second delay from both sides.
    stepTo(2.9);
    EXPECT_FALSE(level->drag.isLayerKeypadEnabled());
    stepTo(3.1);
    EXPECT_TRUE(level->drag.isLayerTouchEnabled());
    EXPECT_TRUE(level->drag.isLayerKeypadEnabled());
}

class HeadDuringStory : public HeadFrame {
protected:
    // The flag is raised before the level starts, so even its first frames see the story, and it
    // is lowered again after each test.
    void beforeStart() override { isStory = true; }
    void TearDown() override { isStory = false; }
};

TEST_F(HeadDuringStory, NoEntryVoiceAndNoLayerInputWhileTheStoryShowsYetTheToolCanBePicked) {
    stepTo(5);
    EXPECT_EQ(sounds(kEntry), 0);
    EXPECT_FALSE(level->drag.isLayerTouchEnabled());
    EXPECT_FALSE(level->drag.isLayerKeypadEnabled());
    drag(at::kTray, {384, 300}, 0.3);
    EXPECT_EQ(sounds("USE AN INJECTION .mp3"), 1) << "touches work all the same";
    stepTo(6);
    back();
    game.step();
    EXPECT_EQ(incoming(), "Level_Screen") << "and the back key";
}

TEST_F(HeadFrame, TheBackKeyIsDeadForTheFirstSecondAndOtherKeysAlways) {
    stepTo(0.9);
    back();
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    // Well past the dead first second, so it is the key itself that is passed over here, not the
    // time.
    stepTo(4);
    level->onKeyReleased(engine::KeyCode::ESCAPE, nullptr);
    game.step();
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
}

TEST_F(HeadFrame, OneBackKeyLeavesOnceThoughTwoListenersHearIt) {
    stepTo(4);  // the keypad route has joined the key listener
    ASSERT_TRUE(level->drag.isLayerKeypadEnabled());
    back();
    // Counted before the second press, so the single stop belongs to the first.
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    back();
    game.step();
    EXPECT_EQ(incoming(), "Level_Screen");
    wait(2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

// However the level goes, the siren stops with it, nothing of it opens input
// again and only one way out runs.
struct WayOut {
    // It becomes the end of the test's name, so it must be unique and made of characters gtest
    // accepts there.
    const char* name;
    bool homeButton;
};

class HeadLeaving : public HeadLevel, public ::testing::WithParamInterface<WayOut> {
protected:
    void leave() {
        if (GetParam().homeButton)
            tap(at::kHome);
        else
            back();
    }
};

TEST_P(HeadLeaving, TheSirenStopsWithTheLevel) {
    stepTo(2);
    // The id is taken before leaving, so the sound can still be asked about once another scene
    // runs.
    const unsigned siren = level->siren.parts[0]->getSoundId();
    ASSERT_TRUE(audio().isEffectActive(siren));
    leave();
    wait(2.2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_FALSE(audio().isEffectActive(siren));
}

// Left in the last second of the siren's first part, the fade outlasts 8.34 s:
// the second part must not start over it.
TEST_P(HeadLeaving, LeftJustBeforeTheSirensSecondPartItDoesNotStart) {
    // Leaving at 7.6 s and waiting 2.5 s ends at 10.1 s, well beyond the 8.34 s at which the
    // second part is due.
    stepTo(7.6);
    ASSERT_EQ(sounds(kSiren), 1);
    leave();
    wait(2.5);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sounds(kSiren), 1);
}

TEST_P(HeadLeaving, TheOtherWayOutInTheSameMomentStartsNoSecondFade) {
    stepTo(4);
    leave();
    // The other way, in the same moment, and again a little later.
    if (GetParam().homeButton)
        back();
    else
        tap(at::kHome);
    // Both ways are tried again while the first fade is still running.
    wait(0.6);
    tap(at::kHome);
    back();
    wait(2.5);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_P(HeadLeaving, TheLevelsOverlaysAreForgottenWhenItGoes) {
    stepTo(2);
    leave();
    wait(2.5);
    ASSERT_EQ(running(), "Level_Screen");
    game.step(2);
    EXPECT_EQ(Setting3, nullptr);
    EXPECT_EQ(Hint3, nullptr);
    EXPECT_EQ(particle3, nullptr);
}

// Each of the four leaving tests runs twice, with the way's name at the end of its own.
INSTANTIATE_TEST_SUITE_P(Ways, HeadLeaving,
                         ::testing::Values(WayOut{"HomeButton", true}, WayOut{"BackKey", false}),
                         [](const auto& way) { return std::string(way.param.name); });

// ---- services ----

TEST_F(HeadFrame, EachVoiceOverIsAllowedOnceAVisit) {
    EXPECT_TRUE(level->checkVocalOnce(102));
    EXPECT_FALSE(level->checkVocalOnce(102));
    EXPECT_TRUE(level->checkVocalOnce(19));
    // Refused at the first asking, unlike 102 and 19, which are allowed once.
    EXPECT_FALSE(level->checkVocalOnce(1000)) << "a number without a flag is never spoken";
}

TEST_F(HeadFrame, TheRubSoundStartsOnceAHalfSecondAndIsCutAtItsEnd) {
    for (int i = 0; i < 60; ++i) {
        // Asked for on each of 60 frames, the sound starts only twice; the requests in between are
        // dropped.
        level->playSfx("cotton rub.mp3");
        frames(1);
    }
    EXPECT_EQ(sounds("cotton rub.mp3"), 2);
    // Gives the second play time to reach its end as well, so no rub sound may still be active.
    wait(0.5);
    for (const auto& e : game.events("effect.play"))
        if (e["file"] == "cotton rub.mp3") {
            EXPECT_FALSE(audio().isEffectActive(e["id"].get<unsigned>()));
        }
}

TEST_F(HeadFrame, ALaterHoldReplacesAnEarlierOne) {
    stepTo(3.5);
    level->holdTouchOFF(2.5f);
    wait(1);
    // The new hold ends 1 + 1 = 2 seconds after the first began, where the first alone would have
    // lasted 2.5. The checks fall at 1.95 and 2.05 seconds, so a surviving first hold would fail
    // the second one.
    level->holdTouchOFF(1);
    wait(0.95);
    EXPECT_TRUE(level->isTouch);
    wait(0.1);
    EXPECT_FALSE(level->isTouch);
    EXPECT_FALSE(level->isTouchHold);
}

TEST_F(HeadFrame, TheViewZoomsFurtherWithTheInjectionAndAZoomStartsFromWhereItIs) {
    stepTo(3);
    // The zoom's target follows currentTool, 1.15 for the injection and 1.08 for the iodine, so
    // setting the field is enough and no tool has to be played.
    level->currentTool = kInjection;
    level->ViewZoomIn();
    wait(0.3);
    level->currentTool = kIodine;
    level->ViewZoomIn();
    const float from = level->zoomLayer->getScaleX();
    // Read right after the second call, which interrupts the first zoom: a restart from the
    // unzoomed view would give exactly 1.
    EXPECT_GT(from, 1.0f);
    wait(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.08f);
    level->currentTool = kInjection;
    level->ViewZoomIn();
    wait(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.15f);
    level->ViewZoomOut();
    wait(0.6);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
}

}  // namespace
