// The lung level's taps and releases: the injection, the retractor's four
// opening and four closing taps with the lungs shown and hidden, the single
// snip, the lift and its early release, the pump's two strokes and the
// breathing they end in, and tools let go before their step is done.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/nodes/ParticleSystem.h"
#include "level8_TestSupport.h"

namespace {

using level8_test::LungTest;

// The chest opened: the retractor set and waiting for its first tap.
class LungTaps : public LungTest {
protected:
    // Works up to step 6 by the fixture's shortcut, then picks the retractor up and moves it 10
    // units, which is enough to set it: currentTool 200 is the state that takes the taps. A failed
    // ASSERT here returns from this helper alone, so the calling test would run on with the
    // retractor not set.
    void setRetractor() {
        atStep(6);
        seconds(0.6);
        down({381, 120});
        move({381, 130});
        seconds(0.6);
        ASSERT_EQ(level->currentTool, 200);
    }
    // Leaves the level with nextStep 7 and the tray change already started by the fourth tap.
    // Callers wait 2 seconds afterwards, so that change has run out before they put a step of
    // their own in nextStep.
    void openChest() {
        setRetractor();
        for (engine::Vec2 p : kOpeningTaps) {
            tapAt(p);
            game.step();
        }
    }
    // True when the five nodes are visible together. The negated check before the taps therefore
    // passes as soon as one of them is hidden; it does not prove that the other four are.
    bool chestShown() const {
        return level->chestInner->isVisible() && level->leftLung->isVisible() && level->rightLung->isVisible() &&
               level->lungsImage->isVisible() && level->ambientParticle->isVisible();
    }
    // Each tap on the hand where the last one left it.
    static constexpr engine::Vec2 kOpeningTaps[4] = {{496, 305}, {512, 305}, {558, 308}, {636, 313}};
    // The opening points backwards, except that the widest one (636, 313) comes twice and (496,
    // 305) is not used: the hand waits at the widest point when closing begins and is still there
    // for the second tap.
    static constexpr engine::Vec2 kClosingTaps[4] = {{636, 313}, {636, 313}, {558, 308}, {512, 305}};
};

// Goes through the first step as a player would: the syringe is dragged to the body, the tap at
// (728, 192) is made in the zoomed view, and the tap at (457, 705) injects. What follows is
// checked along the timeline that this last tap starts.
TEST_F(LungTaps, TheInjectionEndsTheAlarmAndBringsTheIodine) {
    settle();
    drag({474, 60}, {520, 300});
    seconds(0.6);
    tapAt({728, 192});
    seconds(0.5);
    game.clearEvents();
    // The id is kept before the injection so the check after the tap asks about the very sound
    // that was running.
    const unsigned siren = level->ambulanceSoundId;
    tapAt({457, 705});
    EXPECT_FALSE(audio().isEffectActive(siren));
    EXPECT_EQ(plays("Injection.mp3"), 1);
    EXPECT_EQ(level->nextStep, 2);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_FALSE(level->bodySyringe->isVisible());
    EXPECT_TRUE(level->syringe->isVisible());
    EXPECT_EQ(level->syringe->getPosition(), (engine::Vec2{776, 700})) << "it comes back from the right";
    // Counted from the injection, the checks fall at 0.55, 1.55, 2.05 and 2.8 seconds: alarm
    // faded, syringe home with the zoom undone, syringe hidden, next step's voice played.
    // Shortening one wait shifts the later checks too.
    seconds(0.55);
    EXPECT_EQ(level->redAlarm->getOpacity(), 0);
    seconds(1.0);
    EXPECT_EQ(level->syringe->getPosition(), (engine::Vec2{504, 120}));
    EXPECT_TRUE(level->syringeShadow->isVisible());
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1);
    EXPECT_EQ(level->zoomLayer->getPosition(), (engine::Vec2{0, 0}));
    seconds(0.5);
    EXPECT_FALSE(level->syringe->isVisible()) << "hidden once its tray change starts";
    seconds(0.75);
    EXPECT_EQ(plays("apply the iodine.mp3"), 1);
}

TEST_F(LungTaps, FourTapsOpenTheChestInQuartersAndShowTheLungs) {
    setRetractor();
    EXPECT_FALSE(chestShown());
    const float bar[4] = {25, 50, 75, 100};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tapAt(kOpeningTaps[i]);
        game.step();
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), bar[i]);
        // The two picture numbers run one apart, because the retractor's first picture is its
        // closed one: tap 1 gives hole 1 with connecter 2, tap 4 gives hole 4 with connecter 5.
        EXPECT_EQ(picture(level->chestHole), "P8chest_hole" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(picture(level->bodyRetractor), "P8_Connecter" + std::to_string(i + 2) + ".png");
        EXPECT_FALSE(level->chestLine->isVisible());
        // After the fourth tap there is no further point to show, and kOpeningTaps[4] would read
        // past the array.
        if (i < 3) { EXPECT_EQ(hand(), kOpeningTaps[i + 1]); }
    }
    EXPECT_TRUE(chestShown());
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 7);
    EXPECT_FALSE(inputOn()) << "the tray change starts at once";
    seconds(1.6);
    EXPECT_EQ(level->progressFrame->getPosition(), (engine::Vec2{384, 1150})) << "the bar leaves over the top";
    EXPECT_EQ(plays("Skin pull With Claw.mp3"), 4);
}

TEST_F(LungTaps, FourTapsCloseItAgainAndTheRetractorLeaves) {
    openChest();
    seconds(2.0);
    // Jumps from the opened chest straight to the closing step. ReplaceTool lays out whatever
    // nextStep holds, without the tray's slide, so nextStep has to be set first.
    level->nextStep = 11;
    level->ReplaceTool();
    // A miss must not count: retractorCount still stands at the 4 that the opening left, so the
    // full four closing taps remain.
    tapAt({200, 200});  // beside the retractor
    game.step();
    EXPECT_EQ(level->retractorCount, 4);
    const float bar[4] = {25, 50, 75, 100};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tapAt(kClosingTaps[i]);
        game.step();
        EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), bar[i]);
        // The hole runs backwards from 3 to 0 while the bar fills forwards again from 25. The
        // first closing tap gives hole 3 and 25 percent, the last gives hole 0 and 100 percent.
        EXPECT_EQ(picture(level->chestHole), "P8chest_hole" + std::to_string(3 - i) + ".png");
        EXPECT_FALSE(level->leftLung->isVisible() || level->rightLung->isVisible() || level->chestInner->isVisible());
    }
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 12);
    EXPECT_TRUE(level->chestLine->isVisible());
    seconds(1.1);
    EXPECT_FLOAT_EQ(level->bodyRetractor->getPositionX(), 480 + 768);
    seconds(0.5);
    EXPECT_FALSE(inputOn());
}

// Both taps hit the same point a frame apart, and the checks come after the second, so one cut,
// one sound and nextStep 8 show that the second changed nothing.
TEST_F(LungTaps, OneSnipCutsTheLungFreeAndASecondIsIgnored) {
    openChest();
    seconds(2.0);
    level->nextStep = 7;
    level->ReplaceTool();
    seconds(0.6);
    down({384, 100});
    move({500, 350});
    seconds(1.0);
    ASSERT_EQ(level->currentTool, 201);
    game.clearEvents();
    tapAt({440, 540});
    game.step();
    tapAt({440, 540});
    EXPECT_EQ(level->scissorCuts, 1);
    EXPECT_EQ(plays("scissor cut.mp3"), 1);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 8);
    EXPECT_FALSE(level->rightLungPart->isVisible());
    EXPECT_EQ(level->bloodFountain->getPosition(), (engine::Vec2{439, 638}));
    seconds(0.6);
    EXPECT_FLOAT_EQ(level->rightLung->getScaleX(), 0.9f);
    // The lift at step 8 is refused while the lung still has an action running, so an action left
    // over here would block the next step.
    EXPECT_EQ(level->rightLung->getNumberOfRunningActions(), 0u) << "no longer breathing: it can be lifted";
    EXPECT_EQ(particles("eventPartical1.plist"), 1);
    seconds(0.2);
    EXPECT_EQ(level->scissors->getPosition(), (engine::Vec2{384, 0}));
    EXPECT_FLOAT_EQ(level->scissors->getRotation(), 0);
}

TEST_F(LungTaps, TheLungLiftsOnlyAtRestAndLetGoEarlyGoesBackToBeLiftedAgain) {
    atStep(8);
    seconds(0.6);
    tapAt({472, 523});
    EXPECT_EQ(level->currentTool, 202) << "still breathing";
    // Stands in for the snip, which stills the lung in play but is skipped by starting at step 8.
    // Without it the drag below would be refused like the tap above.
    level->rightLung->stopAllActions();
    drag({472, 523}, {480, 300}, 10);
    EXPECT_EQ(level->currentTool, 202);
    EXPECT_EQ(level->panelLayer->getChildByTag(level->arrowTag - 1), nullptr);
    // The lung on the body stays hidden while the lifted one rides back. By 0.55 seconds the two
    // have changed places again, the lifted one is hidden at its starting point and the gate is
    // open, so the next press can lift it anew and reach 203.
    EXPECT_FALSE(level->rightLung->isVisible());
    seconds(0.55);
    EXPECT_TRUE(level->rightLung->isVisible());
    EXPECT_FALSE(level->removedLung->isVisible());
    EXPECT_EQ(level->removedLung->getPosition(), (engine::Vec2{479, 580}));
    EXPECT_TRUE(inputOn());
    down({472, 523});
    EXPECT_EQ(level->currentTool, 203);
}

TEST_F(LungTaps, TwoStrokesFillTheNewLungAndBothBreathe) {
    atStep(10);
    seconds(0.6);
    drag({350, 150}, {300, 300}, 10);
    seconds(0.6);
    ASSERT_EQ(level->currentTool, Phase8_LungSurgery::kPumpStrokes);
    tapAt({275, 335});
    EXPECT_EQ(level->pumpStrokes, 1);
    EXPECT_FLOAT_EQ(level->layerDummy->getScaleX(), 20) << "a release in the strokes keeps the wide tip";
    // The gate shuts for the length of a stroke, so a quick second tap cannot count. It is still
    // shut right after the tap, the pump shows its second picture at 0.45 seconds, and at 1.05
    // seconds the first picture and the gate are back.
    EXPECT_FALSE(inputOn());
    seconds(0.45);
    EXPECT_EQ(picture(level->airPump), "P8Air_Pump2.png");
    seconds(0.6);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(picture(level->airPump), "P8Air_Pump1.png");
    EXPECT_EQ(plays("air pump.mp3"), 1);
    tapAt({100, 100});  // the tip's box reaches down over the tray
    EXPECT_EQ(level->pumpStrokes, 2);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(level->nextStep, 11);
    seconds(1.05);
    EXPECT_FLOAT_EQ(level->rightLung->getScaleX(), 1.2f);
    // The right lung breathes anew; the left one's first breathing runs on beside its second.
    EXPECT_EQ(level->rightLung->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(level->leftLung->getNumberOfRunningActions(), 2u);
    EXPECT_NE(picture(level->leftLung), picture(level->rightLung));
    seconds(0.5);
    EXPECT_EQ(level->airPump->getPosition(), (engine::Vec2{300, 100}));
    EXPECT_FLOAT_EQ(level->airPump->getRotation(), 0);
    EXPECT_TRUE(level->pumpShadow->isVisible());
    EXPECT_FALSE(inputOn()) << "the tray change";
}

// The knife let go before it met the line goes back to the tray; once its
// choice is made it rests beside the cut, 214 below where it follows it.
TEST_F(LungTaps, AKnifeLetGoRestsInTheTrayOrBesideTheCut) {
    atStep(5);
    seconds(0.6);
    drag({440, 80}, {440, 300}, 10);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_FALSE(inputOn());
    seconds(0.55);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(level->cutter->getPosition(), (engine::Vec2{485, 150}));
    EXPECT_EQ(level->hintAnimation->getLocalZOrder(), 100);
    drag({440, 80}, {440, 700}, 10);
    seconds(0.6);
    tapAt({728, 192});
    seconds(0.5);
    down({480, 760});
    // Steps of 3 from 740 give 47 moves, the last at y 602, so the knife follows the finger down
    // the line in small strokes and is let go with the cut begun.
    for (float y = 740; y > 600; y -= 3) move({478, y});
    up({478, 600});
    seconds(0.55);
    EXPECT_EQ(level->cutter->getPosition(), (level->chestPoint->getPosition() + engine::Vec2{120, 0}));
    EXPECT_GT(level->chestLine->getPercentage(), 0);
    // A drag hint's hand is drawn 50 right of its point, so this says the hint itself lies on the
    // cut's own x.
    EXPECT_EQ(hand().x, level->chestPoint->getPositionX() + 50) << "the hint runs on down the cut";
}

// A tool let go away from its target goes home with the gate shut until it is there.
struct LetGo {
    int step;
    engine::Vec2 pick;
    // The value currentTool takes once the tool is picked, and also the key that finds its sprite
    // in the level's tool table. It is not the step number: step 2 picks tool 3, step 14 picks
    // tool 13.
    int tool;
    engine::Vec2 home;
    // The sprite's scale at rest: 1 except for the new lung of step 9, which lies in the tray at
    // half size.
    float scale;
};
// GoogleTest finds this by argument lookup and names the failing row by its tool instead of
// printing raw bytes.
void PrintTo(const LetGo& l, std::ostream* os) { *os << "tool " << l.tool; }

class LungLetGo : public LungTest, public ::testing::WithParamInterface<LetGo> {};

TEST_P(LungLetGo, TheToolGoesHomeAndTheGateOpensWhenItIsThere) {
    const LetGo& l = GetParam();
    atStep(l.step);
    seconds(0.6);
    down(l.pick);
    ASSERT_EQ(level->currentTool, l.tool);
    // Far enough to the left that the release meets no target: tool 3, picked at (403, 100), is
    // let go at (253, 120).
    move(l.pick + engine::Vec2{-150, 20});
    up(l.pick + engine::Vec2{-150, 20});
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_FALSE(inputOn());
    seconds(0.55);
    EXPECT_TRUE(inputOn());
    const engine::Sprite* tool = Phase8_LungSurgery::tools().parts(*level, l.tool).tool;
    EXPECT_EQ(tool->getPosition(), l.home);
    EXPECT_FLOAT_EQ(tool->getScaleX(), l.scale);
    EXPECT_FLOAT_EQ(level->layerDummy->getScaleX(), 1);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 1);
}

// Steps 5, 8 and 11 have no row: the knife and the lung's lift have tests of their own above, and
// step 11 is done by taps with no tool to carry.
INSTANTIATE_TEST_SUITE_P(Tools, LungLetGo,
                         ::testing::Values(LetGo{2, {403, 100}, 3, {403, 41}, 1}, LetGo{3, {350, 100}, 4, {350, 44}, 1},
                                           LetGo{4, {440, 60}, 5, {490, 120}, 1}, LetGo{6, {381, 60}, 7, {381, 44}, 1},
                                           LetGo{7, {384, 100}, 8, {384, 0}, 1}, LetGo{9, {420, 100}, 9, {403, 41}, 0.5f},
                                           LetGo{10, {350, 150}, 10, {300, 100}, 1},
                                           LetGo{12, {300, 100}, 11, {241, 130}, 1},
                                           LetGo{13, {403, 100}, 12, {403, 41}, 1},
                                           LetGo{14, {350, 100}, 13, {350, 44}, 1}));

}  // namespace

// Random fingers over every step, the home button's corner aside: nothing
// breaks and the level's numbers stay among the ones it knows.
TEST_F(LungTest, RandomFingersAtEveryStepLeaveTheLevelWhole) {
    // A fixed seed, so a failing run can be repeated with the same gestures. Braced initialisers
    // are evaluated left to right, which keeps the order of the draws fixed too.
    std::mt19937 random(8);
    auto any = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const std::set<int> tools = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 200, 201, 202, 203, 205, 220};
    for (int step = 1; step <= 15; ++step) {
        SCOPED_TRACE(step);
        // The level already stands at step 1 when it starts, so that step is not laid out again.
        if (step > 1) {
            level->nextStep = step;
            level->ReplaceTool();
        }
        for (int gesture = 0; gesture < 40; ++gesture) {
            const engine::Vec2 from{any(120, 768), any(0, 900)}, to{any(0, 768), any(0, 1024)};
            down(from);
            for (int i = 1; i <= 12; ++i) move(from + (to - from) * (static_cast<float>(i) / 12));
            up(to);
            // A wait of up to 0.6 seconds lets many gestures land in the middle of a ride home or
            // a tray change, where a wrongly timed press would do harm.
            seconds(any(0, 0.6f));
            ASSERT_TRUE(tools.contains(level->currentTool)) << level->currentTool;
            // Zero means the step has been laid out and nextStep used up; otherwise it names the
            // step to come, which is 2 at the earliest.
            ASSERT_TRUE(level->nextStep == 0 || (level->nextStep >= 2 && level->nextStep <= 15));
            ASSERT_GE(level->retractorCount, 0);
            ASSERT_LE(level->retractorCount, 4);
            ASSERT_LE(level->pumpStrokes, 2);
        }
        // Gives rides and tray changes begun by the last gesture time to end before the next step
        // is forced in.
        seconds(4.0);
    }
    EXPECT_EQ(running(), "Phase8_LungSurgery");
}
