// The level services of the drag-the-tool design on the baby level:
// once-only voice-overs, the voice-over that cuts the last one, the gated rub
// sound, the red alarm and its siren, the zoom and the bottles' pours.
#include "SoundAction.h"
#include "engine/nodes/ParticleSystem.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

class BabyServices : public BabyLevel {
protected:
    // The ids come in the order of playing, so index 0 is the first start of that file.
    std::vector<unsigned> idsOf(const std::string& file) const {
        std::vector<unsigned> ids;
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == file) ids.push_back(e["id"].get<unsigned>());
        return ids;
    }
    // True only for a stop of this one id. A sound that ran out, or was ended by a stop of
    // everything, does not count, which is why some tests ask isEffectActive instead.
    bool stopped(unsigned id) const {
        for (const auto& e : game.events("effect.stop"))
            if (e["id"] == id) return true;
        return false;
    }
};

// The question itself spends the flag: the first call for a number gives true, and every later one
// in the visit false.
TEST_F(BabyServices, EachVoiceOverIsAllowedOncePerVisit) {
    EXPECT_TRUE(level->checkVocalOnce(4));
    EXPECT_FALSE(level->checkVocalOnce(4));
    EXPECT_TRUE(level->checkVocalOnce(17));
    EXPECT_TRUE(level->checkVocalOnce(1));
    EXPECT_FALSE(level->checkVocalOnce(17));
    // Numbers the level has no flag for are never spoken, and touch nothing else.
    for (int n : {-1, Phase1_BabyBornView::kVoiceSlots, 1000}) EXPECT_FALSE(level->checkVocalOnce(n)) << n;
    // Number 2 must still be free after the numbers out of range, or one of them would have
    // written to a neighbouring flag.
    EXPECT_TRUE(level->checkVocalOnce(2));
}

TEST_F(BabyServices, AVoiceOverCutsTheLastOneButNotAStepsSound) {
    frames(1);
    level->runAction(SoundAction::create("liquid Drop.mp3", 2.7f, 0));
    // The action plays its sound when it runs, so a frame has to pass before the id can be looked
    // up.
    frames(1);
    const unsigned drop = idsOf("liquid Drop.mp3").at(0);
    level->playVocal("MAKE A MARK .mp3");
    // Has to be read now: the next playVocal puts its own id into voiceId.
    const unsigned mark = level->voiceId;
    level->playVocal("NOW CUT IT .mp3");
    EXPECT_TRUE(stopped(mark));
    EXPECT_FALSE(stopped(drop));
    EXPECT_TRUE(audio().isEffectActive(drop));
}

TEST_F(BabyServices, TheRubSoundStartsAtMostTwiceASecondAndEachIsCutAfterHalfOne) {
    stepTo(3);
    const double t0 = since();
    // Asks for the sound in every frame for 1.2 seconds; the gate lets through the requests at 0,
    // 0.5 and 1.0.
    while (since() < t0 + 1.2) {
        level->playSfx("cotton rub.mp3");
        frames(1);
    }
    const std::vector<unsigned> rubs = idsOf("cotton rub.mp3");
    ASSERT_EQ(rubs.size(), 3u);  // at 0, 0.5 and 1.0 s
    EXPECT_TRUE(stopped(rubs[0]));
    EXPECT_TRUE(stopped(rubs[1]));
    EXPECT_FALSE(stopped(rubs[2]));
    EXPECT_TRUE(level->isRub);
    // 1.2 + 0.35 = 1.55 seconds, just past the third sound's end at 1.5, when the gate opens again
    // as well.
    wait(0.35);
    EXPECT_TRUE(stopped(rubs[2]));
    EXPECT_FALSE(level->isRub);
}

TEST_F(BabyServices, TheAlarmBlinksFromTheStartWithTwelveSecondsOfSiren) {
    EXPECT_TRUE(level->redAlarm->isVisible());
    EXPECT_TRUE(level->sirenPlayed);
    // One blink takes 0.6 seconds, down to 100 and back to 255, so twenty blinks take the 12
    // seconds that the siren lasts.
    stepTo(0.3);
    EXPECT_EQ(level->redAlarm->getOpacity(), 100);
    stepTo(0.6);
    EXPECT_EQ(level->redAlarm->getOpacity(), 255);
    const std::vector<unsigned> before = idsOf("Ambulance Sound.mp3");
    ASSERT_EQ(before.size(), 1u);
    // By now the siren has been started a second time and the first one cut, so that two plays
    // cover the whole alarm.
    stepTo(8.36);
    const std::vector<unsigned> sirens = idsOf("Ambulance Sound.mp3");
    ASSERT_EQ(sirens.size(), 2u);
    EXPECT_TRUE(stopped(sirens[0]));
    stepTo(12.0);
    EXPECT_TRUE(stopped(sirens[1]));
    // After twenty blinks one blank frame, then the blinking starts over.
    EXPECT_EQ(level->redAlarm->getOpacity(), 0);
    stepTo(12.3);
    EXPECT_GT(level->redAlarm->getOpacity(), 0);
}

TEST_F(BabyServices, StoppingTheAlarmHidesItAndCutsEverySound) {
    stepTo(1);
    level->playVocal("USE AN INJECTION .mp3");
    const unsigned voice = level->voiceId;
    level->stopRedEffect();
    EXPECT_FALSE(level->redAlarm->isVisible());
    // Hiding the alarm is not enough; with the blink still running, a second start would have two
    // blinks working on one opacity.
    EXPECT_EQ(level->redAlarm->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    // The voice was ended by the stop of everything, which is logged without its id, so the audio
    // is asked directly.
    EXPECT_FALSE(audio().isEffectActive(voice));
}

TEST_F(BabyServices, TheAlarmComesBackSilent) {
    stepTo(1);
    level->stopRedEffect();
    level->setRedEffect();
    EXPECT_TRUE(level->redAlarm->isVisible());
    wait(0.3);
    EXPECT_EQ(level->redAlarm->getOpacity(), 100);
    // Reaches past the point, about 8.4 seconds in, where a first alarm plays its second siren.
    // The single play is the one from before the stop.
    wait(9);
    EXPECT_EQ(idsOf("Ambulance Sound.mp3").size(), 1u) << "only the first alarm's siren";
}

TEST_F(BabyServices, ZoomingInTwiceStopsAtTheBasePlusEightHundredths) {
    // The entry zoom has ended by 2.02 seconds; earlier it would still be changing the same scale.
    stepTo(2.1);
    level->ViewZoomIn();
    wait(0.2);
    // Starts while the first zoom is still running. The target is fixed at 1.0 + 0.08, so the two
    // do not add up to 1.16.
    level->ViewZoomIn();
    wait(0.52);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.08f);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleY(), 1.08f);
    level->ViewZoomOut();
    wait(0.52);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
}

TEST_F(BabyServices, TheEntryZoomEasesFromOnePointTwoAfterASecond) {
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.2f);
    stepTo(1.0);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.2f);
    stepTo(1.5);
    EXPECT_LT(level->zoomLayer->getScaleX(), 1.2f);
    // One second of waiting and one of easing, with 0.02 more for the frame in which it ends.
    stepTo(2.02);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1.0f);
}

TEST_F(BabyServices, APourIsTheBottlesOwnWhateverToolNoHolds) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kIodine));
    drag({384, 120}, {403, 526}, 1.0);
    ASSERT_EQ(tool(baby::kIodine)->getOpacity(), 254);
    // Whatever happens to toolNo while the bottle tips, the red pour runs.
    level->toolNo = baby::kGel;
    wait(0.75);
    EXPECT_TRUE(level->redPour->isActive());
    EXPECT_FALSE(level->greenPour->isActive());
    // Cleared in the middle of the pour: both the end of the red pour and the stain's completion
    // have to know their bottle without toolNo.
    level->toolNo = 0;
    wait(2.5);
    EXPECT_FALSE(level->redPour->isActive());
    EXPECT_EQ(particles("RedLiquid.plist"), 1);
    EXPECT_EQ(particles("GreenLiquid.plist"), 0);
    // The stain's completion still finishes the iodine.
    wait(0.3);
    EXPECT_EQ(state(baby::kIodine), 100);
}

}  // namespace
