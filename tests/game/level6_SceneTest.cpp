// The stomach level's scene as init leaves it: the belly with the branch,
// everything the steps will show hidden, the alarm on, a new visit built
// afresh with its own overlays, and the overlays' globals cleared with them.
#include <algorithm>

#include "HintAnimation.h"
#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/nodes/ProgressTimer.h"
#include "level6_TestSupport.h"

namespace {

using engine::Vec2;
using level6_test::StomachLevel;

// Reads the scene's nodes as the level builds them, before a step is played, and then replaces the
// scene to see what a level leaves behind. The first tests check what shows, where the hidden
// pieces wait and whether the wound is long enough for the cut. The last two follow the overlays'
// global pointers, which must point to the new level's overlays after a second visit and be null
// after leaving for the level screen.
class StomachScene : public StomachLevel {};

TEST_F(StomachScene, OnlyTheBellyTheBranchAndTheTopOfTheWoundShowAtTheStart) {
    std::vector<const engine::Node*> shown;
    // A node can be kept out of sight in three ways: by its visible flag, by zero opacity, or by
    // being parked far to the right. The filter has to rule out all three.
    for (engine::Node* child : level->zoomLayer->getChildren())
        if (child->isVisible() && child->getOpacity() > 0 && child->getPositionX() < 10000) shown.push_back(child);
    // The comparison covers order as well as content, so these four must also come in this
    // sequence among the layer's children.
    EXPECT_EQ(shown, (std::vector<const engine::Node*>{level->background, level->WoundReveal, level->branch,
                                                       level->branchWound}));
    // The cut's first step starts from this 10, so the top of the wound shows before anything is
    // cut.
    EXPECT_FLOAT_EQ(level->WoundReveal->getPercentage(), 10);
    for (const engine::Sprite* s : {level->woundSkin, level->stain, level->cutGuide}) EXPECT_EQ(s->getOpacity(), 0);
    for (int k = 0; k < stomach::kArrows; ++k) {
        EXPECT_EQ(level->arrows[k]->getPosition(), level_kit::kParked);
        EXPECT_GT(level->arrows[k]->getNumberOfRunningActions(), 0u) << "they bob while they wait";
    }
    EXPECT_FALSE(level->layerDummy->isVisible());
    EXPECT_FALSE(level->targetZone->isVisible());
    // The frame's position is its middle, so half its height is taken off to test the lower edge
    // against the screen's top at 1024.
    EXPECT_GT(world(level->progressFrame).y - level->progressFrame->getContentSize().height / 2, 1024)
        << "the progress bar waits above the screen";
    frames(1);
    EXPECT_TRUE(level->redAlarm->isVisible());
    EXPECT_GT(level->redAlarm->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sounds("Ambulance Sound.mp3"), 1);
}

TEST_F(StomachScene, TheRetractorsPiecesWaitHiddenAboutTheGap) {
    // The first and third piece share their x and the second lies 100 to the right. The opening
    // taps measure their offsets from these places.
    const Vec2 at[] = {{414.96f, 384.42f}, {514.96f, 284.42f}, {414.96f, 284.42f}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(level->gapFlaps[k]->getPosition().fuzzyEquals(at[k], 0.01f)) << "piece " << k;
        EXPECT_EQ(level->gapFlaps[k]->getOpacity(), 0);
        EXPECT_EQ(level->bloodSpots[k]->getOpacity(), 0);
    }
    EXPECT_FLOAT_EQ(level->bloodSpots[2]->getRotation(), -10);
    EXPECT_FLOAT_EQ(level->cutGuide->getPositionX() - level->woundSkin->getPositionX(), 5);
    // The line is drawn above the stitches: the same z, added after them.
    const std::vector<engine::Node*> children = level->zoomLayer->getChildren();
    // Gives an iterator, not a number. Two of them can be compared because both point into the one
    // copied list above.
    const auto index = [&children](const engine::Node* n) { return std::find(children.begin(), children.end(), n); };
    EXPECT_EQ(level->cutGuide->getLocalZOrder(), level->stitchPins[18]->getLocalZOrder());
    EXPECT_GT(index(level->cutGuide), index(level->stitchPins[18]));
    for (int k = 0; k < stomach::kStitches; ++k) EXPECT_EQ(level->stitchPins[k]->getOpacity(), 0);
    for (int k = 0; k < stomach::kStaples; ++k) EXPECT_EQ(level->staplePins[k]->getOpacity(), 0);
}

// The wound and its line are long enough for the cut's twenty steps, and every
// point a step walks lies on the screen.
TEST_F(StomachScene, TheCutWalksDownTheLineAndStaysOnIt) {
    const float top = level->cutGuide->getPositionY() + level->cutGuide->getContentSize().height / 2;
    const float bottom = level->cutGuide->getPositionY() - level->cutGuide->getContentSize().height / 2;
    const float walk = level->cutGuide->getContentSize().height - 130;
    const float start = top - 50, end = start - 20 * walk / 18;
    EXPECT_GT(end, bottom);
    EXPECT_LT(end, level->stitchPins[14]->getPositionY()) << "the cut reaches the lower stitches";
    const engine::Size wound = level->woundSkin->getContentSize();
    // The wound must reach from the first stitch to the last, or stitches would lie on whole skin.
    EXPECT_GE(level->woundSkin->getPositionY() + wound.height / 2, level->stitchPins[0]->getPositionY());
    EXPECT_LE(level->woundSkin->getPositionY() - wound.height / 2, level->stitchPins[18]->getPositionY());
}

TEST_F(StomachScene, ANewVisitIsBuiltAfreshWithItsOwnOverlays) {
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    drag({384, 150}, {491.9f, 360.28f}, 1.0);
    ASSERT_EQ(state(1), 0);
    // Laid down but with its look not confirmed: a half-played step, so anything carried over to
    // the next visit would show.
    ASSERT_EQ(tool(1)->getOpacity(), 254);
    // Kept for comparing addresses only; the panel may be gone once its level has been replaced.
    SettingPanel* firstPanel = setting6;

    scenes().replaceScene(Phase6_WoodInjuryView::scene());
    game.step(2);
    auto* again = layerOf<Phase6_WoodInjuryView>(scenes().getRunningScene());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, level);
    EXPECT_NE(setting6, firstPanel);
    EXPECT_EQ(setting6->getParent(), again);
    EXPECT_EQ(Hint6->getParent(), again);
    EXPECT_EQ(particle6->getParent(), again);
    // Back at the idle opacity, not the 254 that the first visit left.
    EXPECT_EQ(again->tools[1]->getOpacity(), 253);
    EXPECT_EQ(again->gapIndex, 0);
    // With these flags unset the spoken instructions can sound again on the new visit.
    for (bool once : again->vocalOnce) EXPECT_FALSE(once);
    EXPECT_EQ(sounds("Ambulance Sound.mp3"), 2) << "the siren sounds again";
}

TEST_F(StomachScene, TheOverlaysGlobalsAreClearedWhenTheLevelGoes) {
    // Makes sure there is something to clear; otherwise the null checks below would pass without
    // proving anything.
    ASSERT_NE(setting6, nullptr);
    scenes().replaceScene(Level_Screen::createScene());
    game.step(3);
    EXPECT_EQ(setting6, nullptr);
    EXPECT_EQ(Hint6, nullptr);
    EXPECT_EQ(particle6, nullptr);
}

}  // namespace
