// Shared by the stomach level's tests: the drag levels' fixture, and the
// steps of a play, each played with the gestures the play script uses, so a
// test can start at any step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Phase6_WoodInjuryView.h"
#include "Phase6_WoodInjuryView/StomachData.h"
#include "dragtool_LevelTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace level6_test {

using engine::Vec2;

// The steps of the level in order; the retractor's closing is step 10 and
// the needle's stitches step 11.
enum Step {
    kInjectionStep = 1,
    kIodineStep,
    kCottonStep,
    kCutStep,
    kOpeningStep,
    kCarefulCutStep,
    kForcepsStep,
    kBloodStep,
    kStapleStep,
    kClosingStep,
    kStitchStep,
    kEnd,
};

class StomachLevel : public dragtool_test::DragLevelTest<Phase6_WoodInjuryView> {
protected:
    void SetUp() override {
        DragLevelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startLevel());
    }

    // A held finger circling c, one turn every 0.5 s.
    void circle(Vec2 c, float r, double seconds) {
        const long n = std::max(1L, std::lround(seconds * 60));
        for (long i = 1; i <= n; ++i) {
            frames(1);
            const double a = 2 * M_PI * static_cast<double>(i) / 30.0;
            move(c + Vec2{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
        }
    }

    // Where the hand blinks for the next retractor tap, as the hand shows it.
    Vec2 flapHint() const {
        const engine::Sprite* f = level->gapFlaps[0];
        return {f->getPositionX() + f->getContentSize().width / 2.8f,
                f->getPositionY() - f->getContentSize().height / 3};
    }

    // ---- the steps of a play, as the play script makes them ----
    // The needle, below and left of the finger once the view has zoomed in,
    // reaches the zone on the way to the drag hint's end.
    void placeInjection() { drag({384, 150}, {491.9f, 360.28f}, 1.0); }
    void confirmLook() {
        wait(1.1);
        tap({718, 210});  // the tick
    }
    void giveInjection() {
        placeInjection();
        confirmLook();
        wait(1.05);
        tap({508, 359});  // the drag hint's end, on the syringe
    }
    void pourIodine() { drag({384, 110}, {403.07f, 421.23f}, 1.0); }
    // The cotton is offered low; a slow wipe up from it works the stain with
    // its tip, left of and above the finger.
    void rubCotton() { drag({384, 30}, {410, 460}, 5.5); }
    // The blade is 132 left of and 193 below the finger.
    void placeScalpel() {
        drag({384, 150}, {515, 716}, 1.0);
        confirmLook();
    }
    void cutAlongTheGuide() { drag({515, 725}, {515, 495}, 5.5); }
    void placeRetractor() { drag({384, 120}, {400, 300}, 0.5); }
    void tapRetractor(int taps) {
        for (int i = 0; i < taps; ++i) {
            ASSERT_TRUE(waitForFreeInput());
            tap(flapHint());
        }
    }
    // The blade is 142 left of and 215 below the finger.
    void placeCarefulScalpel() { drag({384, 150}, {529, 682}, 1.0); }
    void tapCarefulScalpel() { tap({407, 550}); }
    void pullBranch() { drag({384, 150}, {307, 439}, 1.0); }
    // The cotton's tip is 70 above the finger: it circles each spot in turn.
    void wipeBlood() {
        down({384, 100});
        moveAlong({{384, 100}, {430, 410}}, 8);
        circle({430, 410}, 15, 1.2);
        moveAlong({{430, 410}, {450, 310}}, 8);
        circle({450, 310}, 15, 1.2);
        moveAlong({{450, 310}, {313, 278}}, 8);
        circle({313, 278}, 15, 1.2);
        up({313, 278});
    }
    // The stapler's mouth is 189 right of and 133 below the finger, zoomed in.
    void staple() {
        down({384, 100});
        frames(36);  // the zoom
        moveAlong({{384, 100}, {194, 590}}, 12);
        moveAlong({{194, 590}, {180, 405}}, 3);
        frames(3);
        move({180, 404});
        up({180, 404});
    }
    // The needle's point is 130 right of and 110 below the finger.
    void stitch() {
        down({384, 60});
        moveAlong({{384, 60}, {256, 690}}, 10);
        moveAlong({{256, 690}, {251, 350}}, 2);
        frames(3);
        move({251, 349});
        up({251, 349});
    }

    // Plays every step before `step`, and waits until it can be played.
    void playUntil(int step) {
        using namespace stomach;
        ASSERT_TRUE(waitForOffer(kInjection));
        if (step == kInjectionStep) return;
        giveInjection();
        ASSERT_TRUE(waitForOffer(kIodine));
        if (step == kIodineStep) return;
        pourIodine();
        ASSERT_TRUE(waitForOffer(kCotton));
        if (step == kCottonStep) return;
        rubCotton();
        ASSERT_TRUE(waitForOffer(kScalpel));
        if (step == kCutStep) return;
        placeScalpel();
        ASSERT_TRUE(waitForFreeInput());
        cutAlongTheGuide();
        ASSERT_TRUE(waitForOffer(kRetractor));
        if (step == kOpeningStep) return;
        placeRetractor();
        tapRetractor(3);
        ASSERT_TRUE(waitForOffer(kCarefulScalpel));
        if (step == kCarefulCutStep) return;
        placeCarefulScalpel();
        ASSERT_TRUE(waitForFreeInput());
        tapCarefulScalpel();
        ASSERT_TRUE(waitForOffer(kForceps));
        if (step == kForcepsStep) return;
        pullBranch();
        ASSERT_TRUE(waitForOffer(kBloodCotton));
        if (step == kBloodStep) return;
        wipeBlood();
        ASSERT_TRUE(waitForOffer(kStapler));
        if (step == kStapleStep) return;
        staple();
        ASSERT_TRUE(waitForOffer(kRetractor));
        ASSERT_EQ(state(kRetractor), kClosing);
        if (step == kClosingStep) return;
        tapRetractor(3);
        ASSERT_TRUE(waitForOffer(kNeedle));
        if (step == kStitchStep) return;
        stitch();
        for (int i = 0; i < 300 && particles("PhaseCompleteParticle.plist") == 0; ++i) frames(1);
        ASSERT_EQ(particles("PhaseCompleteParticle.plist"), 1);
    }
};

}  // namespace level6_test
