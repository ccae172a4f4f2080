// The end: the stapler under the alarm, the gel and the second cotton, and
// the baby carried to its mother.
#include <random>

#include "HintAnimation.h"
#include "SettingPanel.h"
#include "engine/nodes/Menu.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

// Helpers for the stapler, whose working end is not where the finger is. takeStapler() has to come
// before overPin(), because the aim is worked out for the zoomed view.
class BabyClosing : public BabyLevel {
protected:
    // The stapler's mouth over pin j, zoomed in.
    void overPin(int j) {
        // Works back from the pin to the finger. For a stapler picture of 170 by 100, the finger
        // belongs at the pin plus (-125, 75) inside the zoom layer: 100 and 25 to the left, 100 up
        // and 25 down.
        const Vec2 pin = baby::kStaplePins[j];
        const engine::Size s = tool(baby::kStapler)->getContentSize();
        // The working end is (w - 70, -h) from the finger, 25 up and right when zoomed.
        const Vec2 inZoom = pin - Vec2{s.width - 70, -s.height} - Vec2{25, 25};
        // Touches arrive in screen coordinates, so the point has to go through the zoom layer's
        // present scale and position.
        move(level->zoomLayer->convertToWorldSpace(inZoom));
    }
    void takeStapler() {
        down({384, 100});
        frames(31);  // the zoom
    }
    int stapled() const {
        int n = 0;
        // A pin counts as stapled at full opacity, the same sign the arrows go by.
        for (engine::Sprite* pin : level->staplePins) n += pin->getOpacity() == 255;
        return n;
    }
};

TEST_F(BabyClosing, TheStaplersFirstPickBringsTheAlarmBackOnce) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kStapler));
    EXPECT_FALSE(level->redAlarm->isVisible());
    takeStapler();
    EXPECT_TRUE(level->redAlarm->isVisible());
    EXPECT_EQ(sounds("PUT SOME STITCHES .mp3"), 1);
    overPin(0);
    frames(1);
    up({200, 300});
    ASSERT_TRUE(waitForFreeInput());
    // The alarm is turned off by hand, so that it would be seen if the second pick brought it
    // back.
    level->stopRedEffect();
    takeStapler();
    EXPECT_FALSE(level->redAlarm->isVisible()) << "only the first pick";
    EXPECT_EQ(sounds("PUT SOME STITCHES .mp3"), 1);
    EXPECT_EQ(sounds("Ambulance Sound.mp3"), 1) << "the alarm's return is silent";
}

TEST_F(BabyClosing, ArrowsPointOnlyAtPinsStillToStaple) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kStapler));
    takeStapler();
    overPin(0);  // the pins lie close: a neighbour may be stapled too
    frames(1);
    // The number is counted and not assumed, since the mouth may catch a neighbour as well. The
    // check below it makes sure that some pins are still left for arrows to point at.
    const int done = stapled();
    ASSERT_GE(done, 1);
    ASSERT_LT(done, baby::kPins);
    up({200, 300});
    ASSERT_TRUE(waitForFreeInput());
    down({384, 100});
    for (int j = 0; j < baby::kPins; ++j) {
        if (level->staplePins[j]->getOpacity() == 255) {
            // An arrow that is not wanted is parked far off the screen to the right. It is not
            // hidden by its opacity.
            EXPECT_GT(level->guideArrows[j]->getPositionX(), 10000) << j;
        } else {
            EXPECT_EQ(level->guideArrows[j]->getPosition(), level->staplePins[j]->getPosition()) << j;
            EXPECT_FLOAT_EQ(level->guideArrows[j]->getScaleX(), 0.5f);
        }
    }
    up({384, 100});
}

TEST_F(BabyClosing, AGrowingPinIsNotStapledAgain) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kStapler));
    const int fountains = particles("Blood_Fountain.plist");
    takeStapler();
    overPin(3);
    // The clicks are counted after the first touch because it may staple more than one pin. What
    // matters is that 40 more frames over the same place add none.
    const int clicks = sounds("Stapler Use.mp3");
    ASSERT_GE(clicks, 1);
    EXPECT_GT(level->staplePins[3]->getNumberOfRunningActions(), 0u);
    for (int i = 0; i < 40; ++i) {  // held over it while it grows and after
        frames(1);
        overPin(3);
    }
    EXPECT_EQ(sounds("Stapler Use.mp3"), clicks);
    EXPECT_FLOAT_EQ(level->staplePins[3]->getScaleX(), 1);
    EXPECT_EQ(particles("Blood_Fountain.plist"), fountains + clicks) << "one spurt a pin";
}

TEST_F(BabyClosing, TheSixthPinFinishesTheStaplerOnTheNextMoveAndSilencesEverything) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kStapler));
    takeStapler();
    // Five of the six pins are shown directly, which leaves pin 5 to be stapled by the finger.
    for (int j = 0; j < baby::kPins - 1; ++j) level->staplePins[j]->setOpacity(255);
    overPin(5);
    EXPECT_EQ(state(baby::kStapler), 0) << "the sixth pin shows from the next frame";
    frames(1);
    // The level looks for a complete row when a move arrives, before it matters where the finger
    // is. Until such a move comes, six visible pins alone do not finish the stapler.
    move({100, 600});  // anywhere
    EXPECT_EQ(state(baby::kStapler), 100);
    EXPECT_FALSE(level->redAlarm->isVisible());
    EXPECT_EQ(game.count("effect.stopAll"), 2u);  // the injection's and the stapler's
    up({100, 600});
}

TEST_F(BabyClosing, TheGelGrowsFromNothingBelowWhereItsOfferPutTheStain) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kGel));
    EXPECT_EQ(level->liquidStain->getPosition(), (Vec2{405.02f, 523.89f}));
    down({384, 120});
    // The gel is carried up 8 points a frame until its opacity of 254 shows that it has been
    // accepted. The limit at 600 ends the loop if that never happens, and the checks below then
    // fail.
    for (float y = 120; tool(baby::kGel)->getOpacity() != 254 && y < 600; y += 8) {
        frames(1);
        move({384, y});
    }
    const double t = since();
    EXPECT_EQ(level->liquidStain->getTexture()->getName(), "P1_liquid_2.png");
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), 0);
    // The stain has dropped 50 from where the offer put it, from 523.89 to 473.89, and starts at
    // scale 0.
    EXPECT_EQ(level->liquidStain->getPosition(), (Vec2{405.02f, 473.89f}));
    stepTo(t + 0.8);
    EXPECT_EQ(level->liquidStain->getOpacity(), 255);
    // These two times bracket the end of the growth: at 3.28 s the gel is still in use, at 3.3 s
    // the stain has reached 0.7 and the tool is finished.
    stepTo(t + 3.28);
    EXPECT_EQ(state(baby::kGel), 0);
    stepTo(t + 3.3);
    EXPECT_FLOAT_EQ(level->liquidStain->getScaleX(), 0.7f);
    EXPECT_EQ(state(baby::kGel), 100);
    up({384, 500});
}

TEST_F(BabyClosing, TheSecondCottonRubsWithoutAVoiceOver) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kGreenCotton));
    // Marks where the log stands, so that only sounds played from here on are held against the
    // list below.
    const std::size_t before = game.count("effect.play");
    rubCotton();
    EXPECT_EQ(state(baby::kGreenCotton), 100);
    EXPECT_EQ(level->toolCaps[baby::kGreenCotton]->getOpacity(), 255);
    // The pick's instruction and tap, the rubs and the step's burst: no voice-over while rubbing.
    const std::vector<engine::TraceFields> played = game.events("effect.play");
    for (std::size_t i = before; i < played.size(); ++i) {
        const std::string file = played[i]["file"];
        EXPECT_TRUE(file == "USE COTTON TO SPREAD IT EVENLY .mp3" || file == "tap button.mp3" ||
                    file == "cotton rub.mp3" || file == "particleSound.mp3")
            << file;
    }
    // Without this the loop above would also pass if the cotton had never rubbed at all.
    EXPECT_GT(sounds("cotton rub.mp3"), 0);
    EXPECT_EQ(sounds("SPREAD THE GEL PROPERLY .mp3"), 1) << "the first cotton's, once";
}

// ---- the baby ----

TEST_F(BabyClosing, ABabyDroppedShortGoesBackAndTheHintStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kFinale));
    const Vec2 at = world(level->babySkeleton) + Vec2{0, 40};
    down(at);
    EXPECT_EQ(level->babyState, 5);
    EXPECT_TRUE(level->isTouch);
    EXPECT_EQ(level->guideArrows[0]->getPosition(), baby::kMotherArrow);
    EXPECT_EQ(level->guideArrows[0]->getOpacity(), 255);
    moveAlong({at, {300, 600}}, 10);
    // While carried, the baby hangs 180 below the level's zoomPoint, whatever point of it the
    // finger first took.
    EXPECT_EQ(level->babySkeleton->getPosition(), (level->zoomPoint - Vec2{0, 180}));
    // A tap on the tray meanwhile does nothing.
    level->MenuSelector(level->subPanelNext);
    // The handler is called directly, as the tray's button would call it. The page staying at 1
    // shows that carrying the baby blocks it.
    EXPECT_EQ(level->subPanelPage, 1);
    up({300, 600});
    EXPECT_EQ(level->babyState, 3);
    EXPECT_EQ(level->guideArrows[0]->getOpacity(), 0);
    // The waits add up to 0.38, 0.52 and 0.62 s: the hint is still hidden, then the baby is home
    // and the hint is back, and last the touch lock is released.
    wait(0.38);
    EXPECT_EQ(Hint->hand->getOpacity(), 0);
    wait(0.14);
    EXPECT_EQ(level->babySkeleton->getPosition(), baby::kBabyWaiting);
    EXPECT_EQ(Hint->hand->getOpacity(), 255);
    EXPECT_TRUE(level->isTouch);
    wait(0.1);
    EXPECT_FALSE(level->isTouch) << "0.6 s after the release";
}

// One possible ending: the parity of the random draw that leads to it and the voice it plays. The
// name becomes the suffix of the test's name.
struct Closing {
    const char* name;
    bool odd;
    const char* voice;
};

class Delivery : public BabyClosing, public ::testing::WithParamInterface<Closing> {};

TEST_P(Delivery, TheBabyAtItsMotherEndsTheLevel) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kFinale));
    const Vec2 at = world(level->babySkeleton) + Vec2{0, 40};
    down(at);
    moveAlong({at, {394, 560}}, 12);
    ASSERT_EQ(level->babyState, 5);
    // The delivery's draw is the next one: a seed whose first draw has the asked parity.
    std::uint32_t seed = 1;
    while (((std::mt19937(seed)() & 1u) != 0) != GetParam().odd) ++seed;
    // Seeded only now, with the baby already in the finger. Any draw between this line and the
    // delivering move would use up the number that was picked.
    engine().random().seed(seed);
    move({394, 800});
    EXPECT_EQ(level->babyState, 10);
    EXPECT_EQ(sounds(GetParam().voice), 1);
    // The two voices together must have played exactly once, which rules out the other ending's
    // voice as well.
    EXPECT_EQ(sounds("YOU DID A GREAT JOB WELL DONE .mp3") +
                  sounds("WOW LOOK AT A MAMMA SHE IS SO HAPPY WITH A BABY .mp3"),
              1);
    // Moves no longer carry it.
    const Vec2 there = level->babySkeleton->getPosition();
    move({100, 100});
    EXPECT_EQ(level->babySkeleton->getPosition(), there);
    up({100, 100});

    EXPECT_GT(setting1->settingButton->getNumberOfRunningActions(), 0u) << "the home button pulses";
    EXPECT_EQ(level->guideArrows[0]->getOpacity(), 0);
    ASSERT_NE(level->backdrop, nullptr);
    EXPECT_EQ(level->backdrop->getLocalZOrder(), 10000);
    EXPECT_EQ(level->finaleSkeleton->getLocalZOrder(), 10000);
    // Both nodes have the same z-order of 10000, so the order of arrival decides which is drawn on
    // top. Adding the skeleton before the backdrop would cover it.
    EXPECT_GT(level->finaleSkeleton->getOrderOfArrival(), level->backdrop->getOrderOfArrival()) << "in front";
    wait(0.25);
    EXPECT_EQ(particles("PhaseCompleteParticle.plist"), 1);

    // The backdrop takes every touch: the level hears no more.
    ASSERT_TRUE(waitForFreeInput());
    // The level counts each release it hears, so an unchanged number shows that the tap was taken
    // before it got there.
    const int releases = level->touchEndCount;
    tap({600, 300});
    EXPECT_EQ(level->touchEndCount, releases);
    // The home button still leads out.
    tap({50, 950});
    wait(2.1);
    EXPECT_EQ(running(), "Level_Screen");
}

// Runs the delivery once for each parity: an odd draw plays the first voice, an even one the
// second.
INSTANTIATE_TEST_SUITE_P(Draws, Delivery,
                         ::testing::Values(Closing{"odd", true, "YOU DID A GREAT JOB WELL DONE .mp3"},
                                           Closing{"even", false, "WOW LOOK AT A MAMMA SHE IS SO HAPPY WITH A BABY .mp3"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
