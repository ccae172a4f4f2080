// Shared by the baby level's tests: the drag levels' fixture with the baby's
// skeletons, and the steps of a play, each played with the gestures the play
// script uses, so a test can start at any step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Phase1_BabyBornView.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "SkeletonDataCache.h"
#include "dragtool_LevelTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace level1_test {

using engine::Vec2;

class BabyLevel : public dragtool_test::DragLevelTest<Phase1_BabyBornView> {
protected:
    void SetUp() override {
        DragLevelTest::SetUp();
        SkeletonDataCache::clearSlots();
        SkeletonDataCache::install();
        ASSERT_NO_FATAL_FAILURE(startLevel());
    }
    void TearDown() override { SkeletonDataCache::clearSlots(); }


    // ---- the steps of a play, as the play script makes them ----
    // The needle is 80 right of and 110 below the finger: over the arm's zone
    // once the view has zoomed in.
    void placeSyringe() { drag({384, 100}, {362, 505}, 1.0); }
    void confirmVariant() {
        wait(1.1);
        tap({718, 210});  // OK
    }
    void giveInjection() {
        placeSyringe();
        confirmVariant();
        wait(1.1);
        tap({505, 500});
    }
    void pourIodine() { drag({384, 120}, {403, 526}, 1.0); }
    // A slow wipe from the tray up over the belly: the tip, 100 above the
    // finger, works the stain on every move over it.
    void rubCotton() { drag({384, 100}, {397, 460}, 5.5); }
    void drawMarks() {
        // The tip, 195 left of and 80 below the finger, along the marks.
        down({384, 100});
        moveAlong({{384, 100}, {435, 373}, {755, 373}}, 20);
        frames(6);
        up({755, 373});
    }
    void placeScalpel() { drag({384, 100}, {237, 352}, 1.2); }
    void cutAlongTheMarks() { drag({237, 352}, {592, 356}, 8); }
    void placeRetractor() { drag({384, 100}, {630, 240}, 1.0); }
    void tapRetractor(int taps) {
        for (int i = 0; i < taps; ++i) {
            ASSERT_TRUE(waitForFreeInput());
            tap({700, 300});
        }
    }
    void tapWound() { tap({466, 300}); }
    void placeScissors() { drag({384, 100}, {390, 110}, 0.3); }
    void cutCord() { tap({505, 273}); }
    void staple() {
        down({384, 100});
        frames(36);  // the zoom
        // The mouth, 130 right of and 150 below the finger, along the pins.
        moveAlong({{384, 100}, {65, 408}, {380, 408}}, 16);
        frames(6);
        up({380, 408});
    }
    void pourGel() { pourIodine(); }

    // Plays every step before tool n is offered, and waits for its offer
    // (n = 11: the baby waiting to be carried).
    void playUntil(int n) {
        using namespace baby;
        ASSERT_TRUE(waitForOffer(kSyringe));
        if (n == kSyringe) return;
        giveInjection();
        ASSERT_TRUE(waitForOffer(kIodine));
        if (n == kIodine) return;
        pourIodine();
        ASSERT_TRUE(waitForOffer(kRedCotton));
        if (n == kRedCotton) return;
        rubCotton();
        ASSERT_TRUE(waitForOffer(kMarker));
        if (n == kMarker) return;
        drawMarks();
        ASSERT_TRUE(waitForOffer(kScalpel));
        if (n == kScalpel) return;
        placeScalpel();
        confirmVariant();
        ASSERT_TRUE(waitForFreeInput());
        cutAlongTheMarks();
        ASSERT_TRUE(waitForOffer(kRetractor));
        if (n == kRetractor) return;
        placeRetractor();
        tapRetractor(6);
        ASSERT_TRUE(waitForFreeInput());
        tapWound();
        ASSERT_TRUE(waitForOffer(kScissors));
        if (n == kScissors) return;
        placeScissors();
        ASSERT_TRUE(waitForFreeInput());
        cutCord();
        ASSERT_TRUE(waitForOffer(kRetractor));
        tapRetractor(6);
        ASSERT_TRUE(waitForOffer(kStapler));
        if (n == kStapler) return;
        staple();
        ASSERT_TRUE(waitForOffer(kGel));
        if (n == kGel) return;
        pourGel();
        ASSERT_TRUE(waitForOffer(kGreenCotton));
        if (n == kGreenCotton) return;
        rubCotton();
        for (int i = 0; i < 600 && (level->babyState != 3 || level->isTouch); ++i) frames(1);
        ASSERT_EQ(level->babyState, 3);
        ASSERT_FALSE(level->isTouch);
    }
};

}  // namespace level1_test
