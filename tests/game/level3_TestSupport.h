// Shared by the head level's tests: the level run as the first scene, time
// from the frame it went on stage, touches as a finger makes them (a drag
// moves once a frame), and the steps of a play with the gestures the play
// script uses, so a test can start at any step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HintAnimation.h"
#include "Phase3_HeadSurgery.h"
#include "Phase3_HeadSurgery/HeadData.h"
#include "SettingPanel.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "screens_TestSupport.h"

namespace level3_test {

using engine::Vec2;
using namespace head_steps;

// Where the finger goes for each step (design units, y up), as the play script has them.
namespace at {
inline constexpr Vec2 kTray{384, 100};
// The injection's needle, right of and below the finger, reaches its zone once the view has zoomed.
inline constexpr Vec2 kInjectionDrop{294, 869};
inline constexpr Vec2 kLaidInjection{439, 780};
inline constexpr Vec2 kIodineDrop{526, 560};
// The cotton's tip, a little above and right of the finger, ends on the stain.
inline constexpr Vec2 kCottonRub{268, 678};
// The marker's tip lies 40 left of and 180 below the finger.
inline constexpr Vec2 kMarkerTip{-40, -180};
// The cutter's blade lies 165 right of and 38 below the finger.
inline constexpr Vec2 kCutterDrop{100, 826};
inline constexpr Vec2 kFirstScissorsDrop{538, 625};
inline constexpr Vec2 kSecondScissorsDrop{270, 565};
inline constexpr Vec2 kDrillDrop{238, 661};
inline constexpr Vec2 kProblem{232, 720};
// The sucker's nozzle lies 39 left of and 236 below the finger: one pool a drag.
inline constexpr Vec2 kSuckerOver[3] = {{308, 925}, {390, 972}, {223, 990}};
inline constexpr Vec2 kStrip{384, 100};  // the sub-panel's middle item
inline constexpr Vec2 kAboveStrip{600, 500};
inline constexpr Vec2 kTick{718, 210};
inline constexpr Vec2 kNext{728, 100};
inline constexpr Vec2 kPrevious{40, 100};
inline constexpr Vec2 kNeedleDrop{391, 804};
// The screw machine's bit and the needle's point, right of and above the finger.
inline constexpr Vec2 kScrewBit{125, 120};
inline constexpr Vec2 kNeedlePoint{40, 170};
inline constexpr Vec2 kGelDrop{526, 560};
inline constexpr Vec2 kHome{50, 950};
}  // namespace at

class HeadLevel : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        whichLevel = 3;
        beforeStart();
        level = startLayer<Phase3_HeadSurgery>(Phase3_HeadSurgery::scene());
        ASSERT_NE(level, nullptr);
        startedAt = engine().seconds();
    }

    virtual void beforeStart() {}

    // ---- time ----
    double since() const { return const_cast<HeadLevel*>(this)->engine().seconds() - startedAt; }
    void stepTo(double t) { game.stepUntil(startedAt + t); }
    // As the driver's `wait`: round(seconds * 60) frames.
    void wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
    void frames(int n) { game.step(n); }

    // ---- touches (down, move, up and drag are the screen tests') ----
    void tap(Vec2 p) { tapAt(p); }
    // A held finger going through the points, `between` seconds apart, then
    // once more on the last (a step counts what the move before it drew).
    void path(const std::vector<Vec2>& points, double between) {
        down(points.front());
        for (std::size_t k = 1; k < points.size(); ++k) {
            wait(between);
            move(points[k]);
        }
        wait(between);
        move(points.back());
        up(points.back());
    }

    // ---- what the level shows ----
    engine::Sprite* tool(int n) const { return level->toolSprites[n]; }
    int state(int n) const { return level->toolState[n]; }
    bool pickable(int n) const { return tool(n)->getOpacity() == 255 && !level->isTouch; }
    bool waitFor(const std::function<bool()>& done, double limit = 12) {
        const double until = engine().seconds() + limit;
        while (!done() && engine().seconds() < until) frames(1);
        return done();
    }
    bool waitForOffer(int n, double limit = 12) { return waitFor([&] { return pickable(n); }, limit); }
    bool waitForFreeInput(double limit = 8) { return waitFor([&] { return !level->isTouch; }, limit); }
    bool waitForRestingSubPanel(double limit = 4) {
        return waitFor([&] { return level->subPanel->getNumberOfRunningActions() == 0 && !level->isTouch; }, limit);
    }
    int sounds(const std::string& file) const { return plays(file); }
    int particles(const std::string& file) const { return particlesOf(file); }
    // Where a tap lands on a node: the middle of its box, in its parent's space (the layers rest unscaled).
    static Vec2 middleOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    // ---- the steps of a play ----
    void placeInjection() { drag(at::kTray, at::kInjectionDrop, 1.0); }
    void confirmAbove() {
        ASSERT_TRUE(waitForRestingSubPanel());
        tap(at::kAboveStrip);
    }
    void giveInjection() {
        placeInjection();
        confirmAbove();
        ASSERT_TRUE(waitForFreeInput());
        tap(at::kLaidInjection);
    }
    void pourIodine() { drag({384, 110}, at::kIodineDrop, 1.0); }
    void rubCotton() { drag(at::kTray, at::kCottonRub, 1.5); }
    // From the tray up to the marks, then the tip from arrow to arrow round the wound.
    void drawMarks() {
        std::vector<Vec2> points{at::kTray, {330, 600}};
        // The arrows stand a little beside the marks, by run of marks.
        for (int i = 0; i < kMarks; ++i) {
            const Vec2 beside = i < 4 ? Vec2{0, 10} : i < 8 ? Vec2{-20, 15} : i < 12 ? Vec2{-20, 20} : Vec2{0, 0};
            points.push_back(head::kMarksAt[i] + beside - at::kMarkerTip);
        }
        path(points, 0.05);
    }
    void placeCutter() { drag(at::kTray, at::kCutterDrop, 1.2); }
    // Each tap on the laid cutter, wherever its last stroke left it.
    void cutFourTimes() {
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(waitFor([&] { return !level->isTouch && tool(currentCutter)->getNumberOfRunningActions() == 0; }));
            tap(middleOf(tool(currentCutter)));
        }
    }
    void cutFirst() {
        currentCutter = kFirstCutter;
        placeCutter();
        ASSERT_TRUE(waitForRestingSubPanel());
        tap(at::kTick);
        ASSERT_TRUE(waitForFreeInput());
        cutFourTimes();
    }
    void cutSecond() {
        currentCutter = kSecondCutter;
        placeCutter();
        ASSERT_TRUE(waitForFreeInput());
        cutFourTimes();
    }
    void liftFirstSkin() { drag(at::kTray, at::kFirstScissorsDrop, 1.0); }
    void liftSecondSkin() { drag(at::kTray, at::kSecondScissorsDrop, 1.0); }
    void drill() {
        drag(at::kTray, at::kDrillDrop, 1.0);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(waitFor([&] { return !level->isTouch && tool(kDrill)->getNumberOfRunningActions() == 0; }));
            tap(drillGrip());
        }
    }
    // A point on the drill's picture near its bit, however it has turned.
    Vec2 drillGrip() const { return middleOf(tool(kDrill)); }
    void tapProblemAway() {
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(waitFor([&] { return !level->isTouch && level->isProblemTap && level->problemSprite->getOpacity() == 255; }));
            tap(middleOf(level->problemSprite));
        }
    }
    void suckPools() {
        for (const Vec2& over : at::kSuckerOver) {
            if (level->suckedPools == 3) break;
            ASSERT_TRUE(waitForOffer(head::kSucker));
            ASSERT_TRUE(waitFor([&] { return tool(head::kSucker)->getNumberOfRunningActions() == 0; }));
            drag(at::kTray, over, 1.0);
        }
    }
    void placePlate() { drag(at::kTray, {400, 400}, 0.5); }
    void boltAll() {
        for (int b = kFirstBolt; b <= kLastBolt; ++b) {
            ASSERT_TRUE(waitForFreeInput());
            const engine::Sprite* hole = firstFreeHole();
            ASSERT_NE(hole, nullptr);
            const Vec2 rest = level->boltRestPoints[b];
            drag(rest + Vec2{0, 30}, hole->getPosition() - Vec2{0, 70}, 1.0);
        }
    }
    const engine::Sprite* firstFreeHole() const {
        for (const engine::Sprite* hole : level->plateHoles)
            if (hole->getOpacity() == 255) return hole;
        return nullptr;
    }
    void screwAll() {
        for (int i = 0; i < kHoles; ++i) {
            ASSERT_TRUE(waitForOffer(kScrewMachine));
            const Vec2 bolt = tool(kFirstBolt + i)->getPosition();
            drag({384, 120}, bolt - at::kScrewBit, 1.0);
        }
    }
    // Along the stitches with the needle's point; one stitch a move, after
    // the bar's tenth of a second.
    void stitch() {
        std::vector<Vec2> points{{384, 150}, {400, 500}};
        for (const Vec2& p : head::kStitchPoints) points.push_back(p - at::kNeedlePoint);
        path(points, 0.15);
    }
    void pourGel() { drag({384, 110}, at::kGelDrop, 1.0); }

    // Plays every step before tool n is offered and waits for its offer.
    void playUntil(int n) {
        ASSERT_TRUE(waitForOffer(kInjection));
        if (n == kInjection) return;
        giveInjection();
        ASSERT_TRUE(waitForOffer(kIodine));
        if (n == kIodine) return;
        pourIodine();
        ASSERT_TRUE(waitForOffer(kIodineCotton));
        if (n == kIodineCotton) return;
        rubCotton();
        ASSERT_TRUE(waitForOffer(kMarker));
        if (n == kMarker) return;
        drawMarks();
        ASSERT_TRUE(waitForOffer(kFirstCutter));
        if (n == kFirstCutter) return;
        cutFirst();
        ASSERT_TRUE(waitForOffer(kFirstScissors));
        if (n == kFirstScissors) return;
        liftFirstSkin();
        ASSERT_TRUE(waitForOffer(kSecondCutter));
        if (n == kSecondCutter) return;
        cutSecond();
        ASSERT_TRUE(waitForOffer(kSecondScissors));
        if (n == kSecondScissors) return;
        liftSecondSkin();
        ASSERT_TRUE(waitForOffer(kDrill));
        if (n == kDrill) return;
        drill();
        tapProblemAway();
        ASSERT_TRUE(waitForOffer(head::kSucker));
        if (n == head::kSucker) return;
        suckPools();
        ASSERT_TRUE(waitForOffer(kPlate));
        if (n == kPlate) return;
        placePlate();
        confirmAbove();
        if (n == kFirstBolt) {
            ASSERT_TRUE(waitForFreeInput());
            return;
        }
        boltAll();
        ASSERT_TRUE(waitForOffer(kScrewMachine));
        if (n == kScrewMachine) return;
        screwAll();
        ASSERT_TRUE(waitForOffer(kNeedle));
        if (n == kNeedle) return;
        stitch();
        ASSERT_TRUE(waitForOffer(kGel));
        if (n == kGel) return;
        pourGel();
        ASSERT_TRUE(waitForOffer(kGelCotton));
        if (n == kGelCotton) return;
        rubCotton();
    }

    Phase3_HeadSurgery* level = nullptr;
    double startedAt = 0;
    int currentCutter = kFirstCutter;
};

}  // namespace level3_test
