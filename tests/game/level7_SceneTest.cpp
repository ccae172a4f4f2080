// The shoulder level as init leaves it and as it starts and ends: what the
// steps will show starts hidden in its place, the alarm runs, the entry
// voice-over waits for the story, the back key, and leaving, which no late
// timer undoes (input stays off, one scene change, the overlays forgotten).
#include <gtest/gtest.h>

#include "GameGlobals.h"
#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/nodes/ParticleSystem.h"
#include "level7_TestSupport.h"

namespace {

using engine::Vec2;
using level7_test::ShoulderLevel;
namespace sh = shoulder;

// Far outside the screen: an arrow here is out of use though it still exists and keeps bobbing.
constexpr Vec2 kParked{100000, 100000};


class ShoulderScene : public ShoulderLevel {};

struct Placed {
    const char* name;
    // A plain function pointer, so the table can name a node before there is a level in hand. It
    // is called with the fixture's level when the row is checked.
    engine::Node* (*of)(Phase7_ShoulderView*);
    Vec2 at;
    int z;
    int opacity;  // -1: not checked
};

TEST_F(ShoulderScene, WhatTheStepsWillShowWaitsHiddenInItsPlace) {
    // The lambdas spell out their return type because the nodes have different classes. Without it
    // a lambda returning a Sprite pointer would not convert to the table's function pointer type.
    const Placed rows[] = {
        {"red overlay", [](Phase7_ShoulderView* l) -> engine::Node* { return l->redOverlay; }, {384, 512}, 5, -1},
        {"progress frame", [](Phase7_ShoulderView* l) -> engine::Node* { return l->progressFrame; }, {384, 1104}, 10, 255},
        {"background", [](Phase7_ShoulderView* l) -> engine::Node* { return l->background; }, {384, 512}, 0, 255},
        {"cut line", [](Phase7_ShoulderView* l) -> engine::Node* { return l->cutLine; }, {345.15f, 629.79f}, 3, -1},
        {"wound", [](Phase7_ShoulderView* l) -> engine::Node* { return l->woundImage; }, {345.15f, 629.79f}, 0, 0},
        {"stain", [](Phase7_ShoulderView* l) -> engine::Node* { return l->stain; }, {334.13f, 627.84f}, 5, 0},
        {"cracked bone", [](Phase7_ShoulderView* l) -> engine::Node* { return l->crackedBone; }, {401.99f, 662.64f}, 0, 0},
        {"claw hook 1", [](Phase7_ShoulderView* l) -> engine::Node* { return l->clawParts[0]; }, {403, 495}, 5, 0},
        {"claw hook 3", [](Phase7_ShoulderView* l) -> engine::Node* { return l->clawParts[2]; }, {416, 629}, 5, 0},
        {"first screw head", [](Phase7_ShoulderView* l) -> engine::Node* { return l->screwHeads[0]; }, {326, 651}, 12, 0},
        {"last screw head", [](Phase7_ShoulderView* l) -> engine::Node* { return l->screwHeads[4]; }, {461, 683}, 12, 0},
        {"first pin", [](Phase7_ShoulderView* l) -> engine::Node* { return l->stitchPins[0]; }, {181.44f, 665.66f}, 3, 0},
        {"last pin", [](Phase7_ShoulderView* l) -> engine::Node* { return l->stitchPins[13]; }, {488.87f, 662.64f}, 3, 0},
        {"first dot", [](Phase7_ShoulderView* l) -> engine::Node* { return l->markDots[0]; }, {168.47f, 669.77f}, 2, 0},
        {"last dot", [](Phase7_ShoulderView* l) -> engine::Node* { return l->markDots[4]; }, {430.95f, 662.64f}, 2, 0},
        {"sub-panel", [](Phase7_ShoulderView* l) -> engine::Node* { return l->subPanel; }, {1536, 0}, 100, -1},
    };
    for (const Placed& r : rows) {
        engine::Node* n = r.of(level);
        // Stops the test on a missing node and names its row, as the checks below go through the
        // pointer.
        ASSERT_NE(n, nullptr) << r.name;
        EXPECT_EQ(n->getPosition(), r.at) << r.name;
        EXPECT_EQ(n->getLocalZOrder(), r.z) << r.name;
        // The rows with -1 leave opacity out; the red overlay's, for one, changes while the alarm
        // blinks.
        if (r.opacity >= 0) {
            EXPECT_EQ(n->getOpacity(), r.opacity) << r.name;
        }
    }
    // The stain waits tiny as well as transparent, at a tenth of its size.
    EXPECT_FLOAT_EQ(level->stain->getScaleX(), 0.1f);
    EXPECT_FLOAT_EQ(level->cutLine->getPercentage(), 0);
    EXPECT_FLOAT_EQ(level->progressBar->getPercentage(), 0);
    for (engine::Sprite* part : {level->clawParts[0], level->clawParts[1], level->clawParts[2]}) {
        EXPECT_FLOAT_EQ(part->getRotation(), 90);
        EXPECT_TRUE(part->isFlippedY());
    }
    for (int k = 0; k < sh::kPins; ++k) {
        EXPECT_FLOAT_EQ(level->stitchPins[k]->getRotation(), -70) << k;
        EXPECT_FLOAT_EQ(level->cutPercents[k], sh::kCutPercents[k]) << k;
    }
    // The holes sit in screwPoints from index 5 on, so hole 0 is entry 5 and hole 4 is entry 9.
    for (int k = 0; k < sh::kScrews; ++k) EXPECT_EQ(level->screwPoints[k + 5], sh::kHoles[k].hole) << k;
    for (int i = 0; i < Phase7_ShoulderView::kArrows; ++i) {
        EXPECT_EQ(level->arrows[i]->getPosition(), kParked) << i;
        EXPECT_GT(level->arrows[i]->getNumberOfRunningActions(), 0u) << "bobbing";
    }
    // The slot after the last arrow exists and must stay null.
    EXPECT_EQ(level->arrows[Phase7_ShoulderView::kArrows], nullptr) << "19 arrows, no more";
    // Tools are numbered from 1. They all start with the same target point, whatever their step.
    for (int n = 1; n <= sh::kTrayTools; ++n) EXPECT_EQ(level->toolTargets[n], Vec2(349.15f, 598.88f)) << n;
    EXPECT_FALSE(level->layerDummy->isVisible());
    EXPECT_FALSE(level->targetZone->isVisible());
    // The tray draws above the progress bar, the overlays above everything.
    EXPECT_EQ(level->panelLayer->getLocalZOrder(), 10);
    EXPECT_EQ(setting7->getParent(), level);
    // One above the hint and particle layers, so the settings are drawn over both.
    EXPECT_EQ(setting7->getLocalZOrder(), 100001);
    EXPECT_EQ(Hint7->getLocalZOrder(), 100000);
    EXPECT_EQ(particle7->getLocalZOrder(), 100000);
}

TEST_F(ShoulderScene, TheTrayToolsWaitBelowTheScreenAsTheirTableSays) {
    for (int n = 1; n <= sh::kTrayTools; ++n) {
        if (n == sh::kInjection) continue;  // already riding in
        EXPECT_EQ(tool(n)->getPosition(), Vec2(384, -600)) << n;
        // The idle look: 253, just short of the 255 of a tool that can be picked.
        EXPECT_EQ(tool(n)->getOpacity(), 253) << n;
    }
    // A negative x scale flips the picture, so code that rescales these two drills has to keep the
    // sign.
    EXPECT_FLOAT_EQ(tool(sh::kCuttingDrill)->getScaleX(), -1) << "mirrored";
    EXPECT_FLOAT_EQ(tool(sh::kScrewDrill)->getScaleX(), -1);
    // A fifth of the way up the picture, so a screw's position names a point near its lower end,
    // unlike the needle's, which is its middle.
    EXPECT_EQ(tool(sh::kFirstScrew)->getAnchorPoint(), Vec2(0.5f, 0.2f));
    EXPECT_EQ(tool(sh::kNeedle)->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // A zero scale hides the shadow while the node stays in the array, so toolShadows has no gap
    // at the plate's number.
    EXPECT_FLOAT_EQ(level->toolShadows[sh::kPlate]->getScaleX(), 0) << "the plate shows no shadow";
    // The marker's shadow is a dark copy of the marker.
    engine::Sprite* markerShadow = level->toolShadows[sh::kMarker];
    EXPECT_EQ(picture(markerShadow), "Panel_Marker.png");
    // Tinted black and drawn at 150 of 255, about 59 percent, the marker's own picture serves as
    // its shadow.
    EXPECT_EQ(markerShadow->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(markerShadow->getOpacity(), 150);
    EXPECT_EQ(markerShadow->getPosition(), Vec2(tool(sh::kMarker)->getContentSize().width / 2 + 10, 95));
    // The caps: the bottle's below the tray, the marker's behind it, turned.
    EXPECT_EQ(level->toolCaps[sh::kBottle]->getPosition(), Vec2(384, -700));
    EXPECT_EQ(level->toolCaps[sh::kMarker]->getPosition(), Vec2(384, -600));
    EXPECT_FLOAT_EQ(level->toolCaps[sh::kMarker]->getRotation(), 45);
    EXPECT_EQ(level->toolCaps[sh::kMarker]->getLocalZOrder(), -4);
    EXPECT_EQ(picture(level->toolCaps[sh::kCotton]), "P7_Blood.png");
    EXPECT_EQ(level->toolCaps[sh::kCotton]->getOpacity(), 0);
    // The pour waits stopped in the bottle.
    ASSERT_NE(level->pourParticles, nullptr);
    // As a child of the bottle the pour moves and turns with it. It must exist but stay inactive,
    // or liquid would run while the bottle waits below the screen.
    EXPECT_EQ(level->pourParticles->getParent(), tool(sh::kBottle));
    EXPECT_FALSE(level->pourParticles->isActive());
    EXPECT_EQ(level->trayPoint, Vec2(384, 60));
}

TEST_F(ShoulderScene, TheAlarmBlinksAndItsSirenIsCutAtEightAndTwelveSeconds) {
    EXPECT_TRUE(level->redOverlay->isVisible());
    EXPECT_TRUE(level->sirenPlayed);
    // Reads the log anew on each call, so the number of ids grows as the test steps on. The ids
    // tell the two plays of the same file apart.
    auto sirens = [this] {
        std::vector<unsigned> ids;
        for (const auto& e : game.events("effect.play"))
            if (e["file"] == "Ambulance Sound.mp3") ids.push_back(e["id"].get<unsigned>());
        return ids;
    };
    wait(0.1);
    // The count is required before an id is taken by index, here and again at 8.4 s.
    ASSERT_EQ(sirens().size(), 1u);
    stepTo(8.3);
    EXPECT_TRUE(audio().isEffectActive(sirens()[0]));
    stepTo(8.4);
    ASSERT_EQ(sirens().size(), 2u);
    // The first siren goes silent as the second starts, so the two never overlap at these looks.
    EXPECT_FALSE(audio().isEffectActive(sirens()[0]));
    stepTo(11.9);
    EXPECT_TRUE(audio().isEffectActive(sirens()[1]));
    stepTo(12.1);
    EXPECT_FALSE(audio().isEffectActive(sirens()[1])) << "cut with the end of the first blinking";
    EXPECT_EQ(sirens().size(), 2u) << "the siren sounds once a visit";
    EXPECT_TRUE(level->redOverlay->isVisible());
    EXPECT_GT(level->redOverlay->getNumberOfRunningActions(), 0u) << "the blinking goes on";
}

TEST_F(ShoulderScene, TheLayersOwnInputJoinsThreeSecondsAfterTheEntryVoiceOver) {
    wait(0.05);
    EXPECT_EQ(sounds("LET'S PERFORM A SHOULDER SURGERY.mp3"), 1);
    EXPECT_FALSE(level->drag.isLayerKeypadEnabled());
    stepTo(3.0);
    // The voice-over starts a moment after the level does, so its 3 s are not quite over at 3.0 s
    // on the level's clock.
    EXPECT_FALSE(level->drag.isLayerKeypadEnabled());
    stepTo(3.1);
    EXPECT_TRUE(level->drag.isLayerKeypadEnabled());
    EXPECT_TRUE(engine().eventDispatcher().isEnabled());
}

// The story still showing: the entry voice-over and the 3 s timers wait, touches are live.
TEST(ShoulderStart, TheEntryVoiceOverWaitsForTheStoryToClose) {
    // Builds its own game instead of using the level fixture, because isStory has to be true
    // before the scene is made.
    services_test::GameFixture f;
    isStory = true;
    auto& scenes = f.game.engine().sceneManager();
    scenes.runWithScene(Phase7_ShoulderView::scene());
    // Longer than the 3 s timers, so a voice-over that waited on time alone would have been heard
    // by now.
    f.game.stepSeconds(4.0);
    auto voices = [&f] {
        int n = 0;
        for (const auto& e : f.game.events("effect.play"))
            if (e["file"] == "LET'S PERFORM A SHOULDER SURGERY.mp3") ++n;
        return n;
    };
    EXPECT_EQ(voices(), 0);
    EXPECT_TRUE(f.game.engine().eventDispatcher().isEnabled()) << "touches are live meanwhile";
    isStory = false;
    // Two frames are enough: the level notices the closed story by itself, without being told.
    f.game.step(2);
    EXPECT_EQ(voices(), 1);
    // Runs past the timers once more to show that the voice-over does not repeat.
    f.game.stepSeconds(4.0);
    EXPECT_EQ(voices(), 1);
}

// ---- the back key ----

TEST_F(ShoulderScene, TheBackKeyIsDeadForASecondThenLeavesOnceSilencingEverything) {
    wait(0.9);
    back();
    // The handler is called directly as well, so the key is dead on this route too and not just on
    // the one that back() takes.
    level->onKeyReleased(engine::KeyCode::ESCAPE, nullptr);
    // At 1.4 s the dead second is over. Still no scene change means that the early presses were
    // dropped, not kept for later.
    wait(0.5);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
    stepTo(3.2);  // the layer's keypad has joined: two routes hear the key
    ASSERT_TRUE(level->drag.isLayerKeypadEnabled());
    back();
    // With two routes hearing one press, a single stopAll shows that the second found the level
    // already leaving.
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    EXPECT_EQ(audio().activeEffectCount(), 0u) << "the entry voice-over and the siren are cut";
    game.step();
    EXPECT_FALSE(engine().eventDispatcher().isEnabled());
    EXPECT_EQ(incoming(), "Level_Screen");
    wait(1.6);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    EXPECT_TRUE(engine().eventDispatcher().isEnabled()) << "the level screen switches input on";
}

// ---- leaving ----

struct WayOut {
    const char* name;
    bool homeButton;
};

class ShoulderLeaving : public ShoulderLevel, public ::testing::WithParamInterface<WayOut> {
protected:
    void leave() {
        if (GetParam().homeButton)
            tapAt({50, 950});
        else
            back();
    }
};

// The layer's timer that switches input on comes due while the level leaves.
TEST_P(ShoulderLeaving, NothingSwitchesInputBackOnAndOnlyOneSceneChangeStarts) {
    // Leaving at 2.8 s puts the 3.0 s timer inside the departure. The 30 frames that follow last
    // half a second and reach about 3.3 s.
    stepTo(2.8);
    leave();
    for (int i = 0; i < 30; ++i) {  // past the 3.0 s timer and into the fade
        game.step();
        // Looked at on every frame, since input switched on for a single one would let another
        // touch through.
        EXPECT_FALSE(engine().eventDispatcher().isEnabled()) << since();
    }
    // Both ways out are tried again during the fade, whichever was used first, and neither may
    // start a second scene change.
    tapAt({50, 950});
    back();
    wait(2.0);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    for (const auto& e : game.events("effect.play")) EXPECT_FALSE(e["loop"].get<bool>()) << e["file"];
}

TEST_P(ShoulderLeaving, TheLevelsOverlaysAreForgottenWhenItGoes) {
    // Past the first second, during which the back key does nothing; otherwise that variant would
    // never leave.
    wait(1.2);
    leave();
    wait(2.5);
    ASSERT_EQ(running(), "Level_Screen");
    game.step(2);  // the old scene is freed at a frame's end
    // These globals point at nodes that die with the scene. They must be null afterwards, or later
    // code would reach freed memory through them.
    EXPECT_EQ(setting7, nullptr);
    EXPECT_EQ(Hint7, nullptr);
    EXPECT_EQ(particle7, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, ShoulderLeaving,
                         ::testing::Values(WayOut{"HomeButton", true}, WayOut{"BackKey", false}),
                         [](const auto& way) { return std::string(way.param.name); });

}  // namespace
