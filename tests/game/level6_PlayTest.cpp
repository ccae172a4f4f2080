// The whole stomach operation played as the play script plays it: every
// instruction once and in step order, the steps' bursts, the celebration, and
// nothing the steps made left piling up on the way.
#include <algorithm>

#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/nodes/ParticleSystem.h"
#include "level6_TestSupport.h"

namespace {

using level6_test::StomachLevel;

class StomachPlay : public StomachLevel {};

std::vector<std::string> voiceOvers(const services_test::GameEngine& game) {
    static const std::vector<std::string> kVoices = {
        "LET'S PERFORM A STOMACH SURGERY.mp3", "USE AN INJECTION .mp3", "apply the iodine.mp3",
        "USE SOME COTTON .mp3", "MAKE A CUT .mp3", "WIDEN THE GAP .mp3", "MAKE A CUT CAREFULLY .mp3",
        "PULL THE BRANCH OUT .mp3", "WIPE THE BLOOD WITH THE COTTON .mp3", "TAKE SOME STITCHES .mp3",
        "CLOSE THE GAP .mp3", "STITCH IT BACK PROPERLY .mp3", "YOU DID AN AMAZING JOB WELL DONE .mp3"};
    std::vector<std::string> heard;
    for (const auto& e : game.events("effect.play")) {
        const std::string file = e["file"];
        if (std::find(kVoices.begin(), kVoices.end(), file) != kVoices.end()) heard.push_back(file);
    }
    return heard;
}

TEST_F(StomachPlay, TheOperationPlaysToTheCelebrationWithEveryInstructionOnceInStepOrder) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kEnd));
    EXPECT_EQ(voiceOvers(game),
              (std::vector<std::string>{"LET'S PERFORM A STOMACH SURGERY.mp3", "USE AN INJECTION .mp3",
                                        "apply the iodine.mp3", "USE SOME COTTON .mp3", "MAKE A CUT .mp3",
                                        "WIDEN THE GAP .mp3", "MAKE A CUT CAREFULLY .mp3", "PULL THE BRANCH OUT .mp3",
                                        "WIPE THE BLOOD WITH THE COTTON .mp3", "TAKE SOME STITCHES .mp3",
                                        "CLOSE THE GAP .mp3", "STITCH IT BACK PROPERLY .mp3",
                                        "YOU DID AN AMAZING JOB WELL DONE .mp3"}));
    // A burst for each finished tool and for the opened gap, at the belly's middle.
    EXPECT_EQ(particles("eventPartical1.plist"), 11);
    for (const auto& e : game.events("particle"))
        if (e["file"] == "eventPartical1.plist") {
            EXPECT_EQ(e["x"], 384.0) << e.dump();
        }
    for (int n = 1; n <= stomach::kTrayTools; ++n) EXPECT_EQ(state(n), 100) << "tool " << n;
    EXPECT_GT(setting6->settingButton->getNumberOfRunningActions(), 0u) << "the home button pulses";
    EXPECT_TRUE(game.logged("the home button pulses"));
}

TEST_F(StomachPlay, SpurtsAndBurstsGoOnceTheyHaveDiedAway) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kEnd));
    wait(3);
    // 20 cut steps, 7 staples and 19 stitches each spurted blood.
    EXPECT_EQ(particles("Blood_Fountain.plist"), 46);
    auto systems = [](const engine::Node* parent) {
        int n = 0;
        for (engine::Node* child : parent->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) ++n;
        return n;
    };
    EXPECT_EQ(systems(level->zoomLayer), 0);
    EXPECT_EQ(systems(particle6), 0);
    EXPECT_EQ(systems(level), 0) << "the opening sparkle is gone too";
}

}  // namespace
