// Shared by the elbow level's tests: the level run as the first scene, and
// the steps of a play with the gestures of the
// play script (tests/e2e/level4/whole-level.script), so a test can start at
// any step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase4_ElbowSurgeryView/ElbowData.h"
#include "SettingPanel.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "dragtool_LevelTestSupport.h"

namespace level4_test {

using engine::Vec2;

// The steps of the play, by the step number setPanelTool offers.
enum Step {
    kInjectionStep = 1,
    kIodineStep = 2,
    kCottonStep = 3,
    kMarkerStep = 4,
    kCutterStep = 5,
    kClawStep = 6,
    kCutsStep = 7,
    kTweezerStep = 8,
    kChiselStep = 9,
    kHammerStep = 10,
    kMetalBoneStep = 11,
    kClampsStep = 12,
    kBoltsStep = 14,
    kDrillStep = 18,
    kClosingStep = 0,  // the claw's closing taps, after the empty dip
    kNeedleStep = 19,
    kGelStep = 20,
    kSecondCottonStep = 21,
    kTheEnd = 22,
};

class ElbowLevel : public dragtool_test::DragLevelTest<Phase4_ElbowSurgeryView> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        whichLevel = 4;
        ASSERT_NO_FATAL_FAILURE(startLevel());
    }

    // Down at the first point, along the others a frame at a time, up at the last.
    void stroke(const std::vector<Vec2>& points, float step, int framesPerMove = 1) {
        down(points.front());
        moveAlong(points, step, framesPerMove);
        frames(3);
        up(points.back());
    }

    // ---- what the level shows ----
    static std::string picture(const engine::Sprite* s) { return s->getTexture()->getName(); }
    std::vector<double> playTimes(const std::string& file) const {
        std::vector<double> at;
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == file) at.push_back(e["frame"].get<std::uint64_t>() / 60.0);
        return at;
    }
    std::vector<Vec2> bursts(const std::string& file) const {
        std::vector<Vec2> at;
        for (const auto& e : game.events("particle"))
            if (e["file"] == file) at.push_back({e["x"].get<float>(), e["y"].get<float>()});
        return at;
    }
    bool logged(const std::string& text) const { return game.logged(text); }

    // ---- the steps of a play, as the play script makes them ----
    void pickLook(Vec2 item) {
        wait(1.5);
        tap(item);
        wait(0.3);
        tap({718, 210});  // OK
        wait(1.1);
    }
    void giveInjection() {
        drag({384, 150}, {467, 708}, 1.0);
        pickLook({384, 100});
        tap({459, 700});
    }
    void pour() { drag({384, 110}, {390, 523}, 1.0); }
    void rubIodine() { drag({384, 110}, {300, 480}, 6.0); }
    void markDots() {
        stroke({{384, 130}, {574, 850}, {570, 745}, {529, 650}, {465, 565}, {385, 494}, {293, 434}}, 16);
    }
    void placeCutter() { drag({384, 100}, {600, 700}, 1.0); }
    // Taken by the middle of its laid look (its blade 31 left of and 88 below the finger).
    void cutAlongTheStitches() { drag({690, 925}, {326, 485}, 5.0); }
    void placeClaw() { drag({384, 150}, {590, 310}, 1.0); }
    void tapClaw(int taps) {
        for (int i = 0; i < taps; ++i) {
            ASSERT_TRUE(waitForFreeInput());
            tap({520, 195});
        }
    }
    // The second cutter's tip is its lower left corner, 71 left of and 108 below the finger.
    void placeCut1() { drag({384, 120}, {451, 648}, 1.0); }
    void placeCut2() { drag({384, 120}, {453, 848}, 1.2); }
    void takeFirstPiece() { stroke({{384, 150}, {620, 300}, {556, 600}}, 16); }
    void carryAllPieces() {
        stroke({{574, 900}, {252, 110}, {406, 375}, {252, 110}, {491, 495}, {252, 110}}, 16);
    }
    void placeChisel() { drag({384, 80}, {418, 610}, 1.0); }
    void placeHammer() { drag({384, 120}, {386, 600}, 1.0); }
    void blow() {
        ASSERT_TRUE(waitForFreeInput());
        tap({281, 745});
    }
    void placeMetalBone() { drag({384, 120}, {418, 610}, 1.0); }
    void placeClamp(Vec2 from) { drag(from, {418, 610}, 1.0); }
    // Each bolt's end, 90 above the finger, onto its hole's arrow.
    void placeBolts() {
        const Vec2 paths[4][2] = {
            {{234, 80}, {408, 614}}, {{334, 80}, {424, 646}}, {{434, 80}, {468, 564}}, {{534, 80}, {485, 594}}};
        for (const auto& p : paths) {
            ASSERT_TRUE(waitForFreeInput());
            drag(p[0], p[1], 1.0);
        }
    }
    // The drill's bit, 164 right of and 160 above the finger, on the bolts of holes 3, 2, 1, 0.
    void tightenBolt(int order) {
        ASSERT_TRUE(waitForOffer(elbow::kDrill));
        switch (order) {
        case 0: drag({384, 120}, {296, 460}, 1.0); break;
        case 1: drag({384, 120}, {321, 502}, 1.0); break;
        case 2: stroke({{384, 120}, {300, 620}, {266, 568}}, 10); break;
        default: drag({384, 120}, {244, 522}, 1.0); break;
        }
    }
    std::vector<Vec2> needlePath() const {
        std::vector<Vec2> points{{384, 100}};
        points.push_back(elbow::kStitchPins[0] - Vec2{35, 110});
        for (Vec2 pin : elbow::kStitchPins) points.push_back(pin - Vec2{35, 70});
        return points;
    }
    void stitch() { stroke(needlePath(), 9, 3); }
    void rubGel() { drag({384, 110}, {450, 640}, 7.0); }

    // Plays every step before step n and waits until it can be played
    // (kTheEnd: until the celebration has fired).
    void playUntil(int n) {
        using namespace elbow;
        ASSERT_TRUE(waitForOffer(kInjection));
        if (n == kInjectionStep) return;
        giveInjection();
        ASSERT_TRUE(waitForOffer(kRedBottle));
        if (n == kIodineStep) return;
        pour();
        ASSERT_TRUE(waitForOffer(kCotton));
        if (n == kCottonStep) return;
        rubIodine();
        ASSERT_TRUE(waitForOffer(kMarker));
        if (n == kMarkerStep) return;
        markDots();
        ASSERT_TRUE(waitForOffer(kCutter));
        if (n == kCutterStep) return;
        placeCutter();
        pickLook({384, 100});
        cutAlongTheStitches();
        ASSERT_TRUE(waitForOffer(kClaw));
        if (n == kClawStep) return;
        placeClaw();
        tapClaw(3);
        ASSERT_TRUE(waitForOffer(kSecondCutter));
        if (n == kCutsStep) return;
        placeCut1();
        ASSERT_TRUE(waitForFreeInput());
        tap({308, 690});
        ASSERT_TRUE(waitForOffer(kSecondCutter));
        placeCut2();
        ASSERT_TRUE(waitForFreeInput());
        tap({402, 800});
        ASSERT_TRUE(waitForOffer(kTweezer));
        if (n == kTweezerStep) return;
        takeFirstPiece();
        pickLook({584, 100});
        carryAllPieces();
        ASSERT_TRUE(waitForOffer(kChisel));
        if (n == kChiselStep) return;
        placeChisel();
        ASSERT_TRUE(waitForOffer(kHammer));
        if (n == kHammerStep) return;
        placeHammer();
        for (int i = 0; i < 3; ++i) blow();
        ASSERT_TRUE(waitForOffer(kMetalBone));
        if (n == kMetalBoneStep) return;
        placeMetalBone();
        ASSERT_TRUE(waitForOffer(kFirstClamp));
        if (n == kClampsStep) return;
        placeClamp({314, 100});
        ASSERT_TRUE(waitForFreeInput());
        placeClamp({454, 100});
        ASSERT_TRUE(waitForOffer(kFirstBolt));
        if (n == kBoltsStep) return;
        placeBolts();
        ASSERT_TRUE(waitForOffer(kDrill));
        if (n == kDrillStep) return;
        for (int k = 0; k < 4; ++k) tightenBolt(k);
        ASSERT_TRUE(waitForOffer(kClaw));
        if (n == kClosingStep) return;
        tapClaw(6);
        ASSERT_TRUE(waitForOffer(kNeedle));
        if (n == kNeedleStep) return;
        stitch();
        ASSERT_TRUE(waitForOffer(kGreenBottle));
        if (n == kGelStep) return;
        pour();
        ASSERT_TRUE(waitForOffer(kSecondCotton));
        if (n == kSecondCottonStep) return;
        rubGel();
        const double until = engine().seconds() + 5;
        while (bursts(ParticleSetup::kCompleteBurst).empty() && engine().seconds() < until) frames(1);
        ASSERT_FALSE(bursts(ParticleSetup::kCompleteBurst).empty());
    }

};

}  // namespace level4_test
