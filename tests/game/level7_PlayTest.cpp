// The shoulder level played through by its steps: every voice-over once and
// in order, the tools in the order of the operation, the celebration at the end.
#include <gtest/gtest.h>

#include "ParticleSetup.h"
#include "level7_TestSupport.h"

namespace {

using level7_test::ShoulderLevel;
namespace sh = shoulder;

TEST_F(ShoulderLevel, APlayThroughHearsEachInstructionOnceInOrderAndEndsInTheCelebration) {
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kNeedle));
    stitch();
    ASSERT_TRUE(waitFor([this] { return particles(ParticleSetup::kCompleteBurst) == 1; }, 6));

    const std::vector<std::string> voices = {
        "LET'S PERFORM A SHOULDER SURGERY.mp3", "USE AN INJECTION .mp3",      "apply the iodine.mp3",
        "USE THE COTON .mp3",                   "MAKE A MARK .mp3",           "MAKE A CUT .mp3",
        "WIDEN THE GAP .mp3",                   "CUT THE INFECTED PART .mp3", "LET'S PUT A PLATE ON .mp3",
        "PLACE THE SCREW.mp3",                  "TIGHTEN THEM PROPERLY .mp3", "CLOSE THE GAP .mp3",
        "IT'S STITCHING TIMIE .mp3",            "BE VERY CAREFUL .mp3",
        "THE SURGERY IS SUCCESSFUL YOU DID A GREAT JOB .mp3"};
    std::vector<std::string> heard;
    for (const auto& e : game.events("effect.play")) {
        const std::string file = e["file"];
        if (std::find(voices.begin(), voices.end(), file) != voices.end()) heard.push_back(file);
    }
    EXPECT_EQ(heard, voices);
    // The plate, the screws and the screw drill end by their own steps, not by ToolComplete.
    for (int n = 1; n <= sh::kTrayTools; ++n) {
        if (n >= sh::kPlate && n <= sh::kScrewDrill) continue;
        EXPECT_EQ(state(n), drag_tool::kDone) << n;
    }
    wait(1.0);
    EXPECT_EQ(level->toolTray->getPosition(), engine::Vec2(384, -600));
    EXPECT_FALSE(level->redOverlay->isVisible());
}

}  // namespace
