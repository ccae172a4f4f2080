// The whole elbow operation, step by step, and what it leaves behind: every
// instruction once and in the order of the steps, no pile of finished
// bursts, the celebration, and nothing of the level once it has gone.
#include <algorithm>

#include "Level_Screen.h"
#include "engine/nodes/ParticleSystem.h"
#include "level4_TestSupport.h"

namespace {

using level4_test::ElbowLevel;

class ElbowPlay : public ElbowLevel {};

// The numbered voice-overs, by their number.
const char* const kVoices[] = {
    "USE AN INJECTION .mp3",
    "apply the iodine.mp3",
    "USE THE COTON .mp3",
    "MAKE A MARK .mp3",
    "MAKE A CUT .mp3",
    "WIDEN THE GAP .mp3",
    "MAKE 2 CUT .mp3",
    "USE THE TWEEZER .mp3",
    "REMOVE THE PART VERY CAREFULLY .mp3",
    "LET'S CUT THE INFECTED AREA.mp3",
    "LET'S REMOVE THE CRACK PART OF THE BONE .mp3",
    "LET'S PUT A NEW PIECE .mp3",
    "PUT SOME CLIPS.mp3",
    "PLACE THE SCREW.mp3",
    "TIGHTEN THEM PROPERLY .mp3",
    "IT'S STITCHING TIMIE .mp3",
    "BE VERY CAREFUL .mp3",
    "APPLY SOME GEL .mp3",
    "USE SOME COTTON .mp3",
    "THE ELBOW SURGERY DONE YOU DID A MARVELOUS JOB .mp3",
};

int particleChildren(const engine::Node* node) {
    const auto children = node->getChildren();
    return static_cast<int>(std::count_if(children.begin(), children.end(), [](const engine::Node* n) {
        return dynamic_cast<const engine::ParticleSystem*>(n) != nullptr;
    }));
}

TEST_F(ElbowPlay, EveryInstructionIsHeardOnceInTheOrderOfTheStepsAndTheLevelEndsCelebrating) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kTheEnd));
    std::vector<double> at;
    for (const char* voice : kVoices) {
        const std::vector<double> plays = playTimes(voice);
        ASSERT_EQ(plays.size(), 1u) << voice;
        at.push_back(plays[0]);
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_EQ(sounds("LET'S PERFORM AN ELBOW SURGERY .mp3"), 1);
    // The gap is called to be closed once, between the screws and the stitches.
    const std::vector<double> gap = playTimes("CLOSE THE GAP .mp3");
    ASSERT_EQ(gap.size(), 1u);
    EXPECT_GT(gap[0], at[14]);
    EXPECT_LT(gap[0], at[15]);
    EXPECT_EQ(bursts(ParticleSetup::kCompleteBurst), (std::vector<engine::Vec2>{{384, 512}}));
    EXPECT_TRUE(logged("the home button pulses"));
    EXPECT_GT(setting4->settingButton->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(level->redAlarm->isVisible()) << "the second alarm ended with the last stitch";
    // Done, but for the tools that stay in the arm or hand over by their own steps.
    for (int n = 1; n <= elbow::kTrayTools; ++n) {
        const bool handsOver = n >= elbow::kMetalBone && n <= elbow::kDrill;
        EXPECT_EQ(state(n), handsOver ? 0 : drag_tool::kDone) << n;
    }
}

TEST_F(ElbowPlay, FinishedBurstsTakeThemselvesAway) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kTheEnd));
    wait(4);
    // Dozens of bursts fired (each cut point, each stitch, each step): none stays.
    EXPECT_GT(bursts("Blood_Fountain.plist").size(), 30u);
    EXPECT_GT(bursts(ParticleSetup::kStepBurst).size(), 15u);
    EXPECT_EQ(particleChildren(level->zoomLayer), 0);
    EXPECT_EQ(particleChildren(particle4), 0);
    EXPECT_EQ(particleChildren(tool(elbow::kChisel)), 0) << "the hammer's dust";
}

TEST_F(ElbowPlay, TheHomeButtonLeadsToTheLevelScreenAndTheLevelsOverlaysAreForgotten) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kTheEnd));
    ASSERT_NE(setting4, nullptr);
    tap({50, 950});
    wait(2.2);
    EXPECT_EQ(running(), "Level_Screen");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
    wait(0.5);
    EXPECT_EQ(setting4, nullptr);
    EXPECT_EQ(Hint4, nullptr);
    EXPECT_EQ(particle4, nullptr);
}

}  // namespace
