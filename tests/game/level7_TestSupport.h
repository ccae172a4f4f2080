// Shared by the shoulder level's tests: the level run as the first scene,
// time counted from the frame it went on stage, touches as a finger makes
// them (a drag moves once a frame), and the steps of a play, each made with
// the gestures of the play script, so a test can start at any step.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "HintAnimation.h"
#include "Phase7_ShoulderView.h"
#include "Phase7_ShoulderView/DragRules.h"
#include "Phase7_ShoulderView/ShoulderData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "dragtool_LevelTestSupport.h"

namespace level7_test {

using engine::Vec2;
namespace sh = shoulder;

inline constexpr Vec2 kTapHand{594.67f, 348.18f};  // where the claw's taps go
inline constexpr Vec2 kOk{718, 210};

class ShoulderLevel : public dragtool_test::DragLevelTest<Phase7_ShoulderView> {
protected:
    void SetUp() override {
        DragLevelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startLevel());
    }

    // ---- what the level shows ----
    bool waitFor(const std::function<bool()>& done, double limit = 12) {
        const double until = engine().seconds() + limit;
        while (!done() && engine().seconds() < until) frames(1);
        return done();
    }
    std::string picture(const engine::Sprite* s) const { return s->getTexture() ? s->getTexture()->getName() : ""; }

    // One move of the tool in hand with its tip at p (patient space): the step code alone.
    void tipAt(Vec2 p) {
        level->layerDummy->setPosition(p);
        level->touchMoveAction();
    }

    // ---- the steps of a play, as the play script makes them ----
    // The needle, below and left of the finger once the view has zoomed in, onto the arm.
    void placeInjection() { drag({384, 100}, {470, 700}, 1.2); }
    void confirmVariant() {
        wait(1.1);
        tap(kOk);
    }
    void giveInjection() {
        placeInjection();
        confirmVariant();
        wait(1.1);
        tap({485, 655});
    }
    void pourIodine() { drag({384, 110}, {399, 598}, 1.0); }
    // A slow wipe up: the cotton's top, above the finger, works the stain.
    void rubCotton() { drag({384, 100}, {384, 650}, 6.0); }
    // The marker's tip, below and left of the finger, along the dots.
    void drawMarks() {
        down({384, 100});
        moveAlong({{384, 100}, {335.5f, 675}, {627.5f, 675}}, 16);
        frames(6);
        move({629.5f, 675});
        up({629.5f, 675});
    }
    void placeCutter() { drag({384, 100}, {300, 660}, 1.0); }
    // From the cutter waiting on the body along the hand's line below the pins.
    void cutAlongThePins() { drag({258, 640}, {570, 590}, 6.0); }
    void placeClaw() { drag({384, 100}, {450, 350}, 1.0); }
    void tapClaw(int taps) {
        for (int i = 0; i < taps; ++i) {
            ASSERT_TRUE(waitForFreeInput());
            tap(kTapHand);
        }
    }
    void drillBone() { drag({384, 100}, {380, 560}, 1.0); }
    void layPlate() { drag({384, 100}, {400, 580}, 1.0); }
    // Each screw from its own slot onto the arrow of a free hole: tool, finger's end.
    struct ScrewDrop {
        int screw;
        Vec2 to;
    };
    static constexpr ScrewDrop kScrewDrops[sh::kScrews] = {
        {9, {383, 619}}, {10, {314, 607}}, {11, {350, 615}}, {12, {416, 634}}, {13, {448, 641}}};
    static Vec2 slotOf(int screw) { return sh::kDragRules.tray.ways[screw - sh::kFirstScrew].spot + Vec2{0, 20}; }
    void seatScrew(const ScrewDrop& d) { drag(slotOf(d.screw), d.to, 0.8); }
    // The screw drill's bit, above and right of the finger, onto screw k.
    static Vec2 drillFingerFor(int k) {
        const Vec2 hole = sh::kHoles[k].hole;
        return hole + sh::kScrewFromHole + Vec2{0, 18} - Vec2{144, 160};
    }
    void tightenScrew(int k) { drag({384, 100}, drillFingerFor(k), 1.0); }
    // The needle's point, above and right of the finger, along the pins.
    void stitch() {
        down({384, 100});
        moveAlong({{384, 100}, {146, 592}, {470, 592}}, 3);
        frames(6);
        move({472, 592});
        up({472, 592});
    }

    // Plays every step not yet done before tool n is offered and waits for its
    // offer. n = 0: the claw lit again for the closing, the five screws tight.
    void playUntil(int n) {
        struct Stage {
            int tool;
            std::function<bool()> done;
            std::function<void()> play;
        };
        auto finished = [this](int t) { return [this, t] { return state(t) == drag_tool::kDone; }; };
        const Stage stages[] = {
            {sh::kInjection, finished(sh::kInjection), [this] { giveInjection(); }},
            {sh::kBottle, finished(sh::kBottle), [this] { pourIodine(); }},
            {sh::kCotton, finished(sh::kCotton), [this] { rubCotton(); }},
            {sh::kMarker, finished(sh::kMarker), [this] { drawMarks(); }},
            {sh::kCutter, finished(sh::kCutter),
             [this] {
                 placeCutter();
                 confirmVariant();
                 ASSERT_TRUE(waitForFreeInput());
                 cutAlongThePins();
             }},
            {sh::kClaw, [this] { return state(sh::kClaw) >= 2; },
             [this] {
                 placeClaw();
                 tapClaw(4);
             }},
            {sh::kCuttingDrill, finished(sh::kCuttingDrill), [this] { drillBone(); }},
            {sh::kPlate, finished(sh::kPlate), [this] { layPlate(); }},
            {sh::kFirstScrew,
             [this] {
                 for (int t = sh::kFirstScrew; t <= sh::kLastScrew; ++t)
                     if (tool(t)->getParent() != level->zoomLayer) return false;
                 return true;
             },
             [this] {
                 for (const ScrewDrop& d : kScrewDrops) {
                     ASSERT_TRUE(waitForFreeInput());
                     seatScrew(d);
                 }
             }},
            {sh::kScrewDrill,
             [this] {
                 return level->screwHeads[sh::kScrews - 1]->getOpacity() == 255 || state(sh::kClaw) == drag_tool::kDone;
             },
             [this] {
                 for (int k = 0; k < sh::kScrews; ++k) {
                     ASSERT_TRUE(waitForOffer(sh::kScrewDrill));
                     tightenScrew(k);
                 }
             }},
            {sh::kNoTool, finished(sh::kClaw), [this] { tapClaw(4); }},
        };
        for (const Stage& stage : stages) {
            const int offered = stage.tool == sh::kNoTool ? sh::kClaw : stage.tool;
            if (stage.done()) continue;
            ASSERT_TRUE(waitForOffer(offered)) << "tool " << stage.tool;
            if (stage.tool == n) return;
            ASSERT_NO_FATAL_FAILURE(stage.play());
        }
        ASSERT_TRUE(waitForOffer(sh::kNeedle));
    }
};

}  // namespace level7_test
