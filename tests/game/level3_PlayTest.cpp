// The whole head level as a child plays it: every step's voice-over heard
// once, the tools completed in order, and the level's end.
#include "level3_TestSupport.h"

#include "ParticleSetup.h"

namespace {

using level3_test::HeadLevel;

TEST_F(HeadLevel, AWholePlayHearsEachVoiceOnceCompletesTheToolsInOrderAndCelebrates) {
    playUntil(head_steps::kGelCotton);
    rubCotton();
    ASSERT_TRUE(waitFor([&] { return particles("PhaseCompleteParticle.plist") == 1; }, 10));
    EXPECT_EQ(sounds("IT'S DONE YOU DID AN AWESOME JOB .mp3"), 1);

    for (const head_steps::Voice& v : head::kVoices) EXPECT_EQ(sounds(v.file), 1) << v.file;
    EXPECT_EQ(sounds("LET'S PERFORM A BRAIN SURGERY.mp3"), 1);

    // The plate and the bolts finish without ToolComplete: the bolts bring the screw machine.
    std::vector<int> completed;
    for (const auto& e : game.events("log")) {
        int n = 0;
        if (std::sscanf(e["text"].get<std::string>().c_str(), " toolNo = %d ", &n) == 1) completed.push_back(n);
    }
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 20, 21}));
    for (int n = 1; n <= head::kTrayTools; ++n)
        EXPECT_EQ(state(n), n >= head_steps::kPlate && n <= head_steps::kLastBolt ? 0 : drag_tool::kDone) << n;
}

}  // namespace
