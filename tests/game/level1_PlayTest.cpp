// The whole operation, step by step, and what it leaves behind: every tool
// done, each step's burst where its step happened, each instruction heard
// once, and the celebration.
#include <map>

#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/nodes/Menu.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level1_TestSupport.h"

namespace {

using engine::Vec2;
using level1_test::BabyLevel;

class BabyPlay : public BabyLevel {
protected:
    // The step bursts, in the order they fired.
    std::vector<Vec2> stepBursts() const {
        std::vector<Vec2> out;
        for (const auto& e : game.events("particle"))
            if (e["file"] == ParticleSetup::kStepBurst) out.push_back({e["x"].get<float>(), e["y"].get<float>()});
        return out;
    }
};

TEST_F(BabyPlay, TheOperationPlaysToTheCelebration) {
    ASSERT_NO_FATAL_FAILURE(playUntil(baby::kFinale));
    // Carried to the mother.
    down(world(level->babySkeleton) + Vec2{0, 40});
    moveAlong({world(level->babySkeleton) + Vec2{0, 40}, {394, 800}}, 12);
    up({394, 800});
    frames(20);

    EXPECT_EQ(level->babyState, 10);
    for (int n = 1; n <= baby::kTrayTools; ++n) EXPECT_EQ(state(n), 100) << "tool " << n;
    EXPECT_EQ(particles(ParticleSetup::kCompleteBurst), 1);
    ASSERT_NE(level->finaleSkeleton, nullptr);
    ASSERT_NE(level->finaleSkeleton->getCurrent(1), nullptr);
    EXPECT_EQ(level->finaleSkeleton->getCurrent(1)->animation->name, "Animation");
    EXPECT_EQ(level->backdrop->getParent(), level);
    EXPECT_EQ(level->finaleSkeleton->getPosition(), Vec2(364, 0));

    // Each tool's burst where its step happened: the bottles' and cottons' at
    // the screen centre, the syringe's at the arm, the marker's and the cut's
    // on the cut, and the head, the wound tap and the later tools on the wound.
    const std::vector<Vec2> expected = {
        {615.63f, 508.11f}, {384, 512}, {384, 512}, {401.02f, 315.33f}, {401.02f, 315.33f},
        {405.99f, 303.44f},  // the head comes out
        {405.99f, 303.44f},  // the wound tap
        {405.99f, 303.44f},  // scissors
        {405.99f, 303.44f},  // retractor, closed
        {405.99f, 303.44f},  // stapler
        {384, 512},         {384, 512}};
    const std::vector<Vec2> fired = stepBursts();
    ASSERT_EQ(fired.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(fired[i].fuzzyEquals(expected[i], 0.01f)) << "burst " << i;

    // Every instruction once: the voice-overs 1 to 16 and one of the two closing ones.
    const char* voices[] = {"USE AN INJECTION .mp3",
                            "apply the iodine.mp3",
                            "APPLY SOME GEL .mp3",
                            "MAKE A MARK .mp3",
                            "USE SOME COTTON .mp3",
                            "USE COTTON TO SPREAD IT EVENLY .mp3",
                            "NOW CUT IT .mp3",
                            "CUT IT WITH THE KNIFE.mp3",
                            "USE THE TONGS .mp3",
                            "WIDEN THE GAP .mp3",
                            "GENTLY PULL THE HEAD OUT .mp3",
                            "CUT THE UMBILICAL CORD.mp3",
                            "NOW CLOSE THE CUT.mp3",
                            "PUT SOME STITCHES .mp3",
                            "YOU SUCCESSFULLY DONE DELIVER A BABY .mp3",
                            "SPREAD THE GEL PROPERLY .mp3"};
    for (const char* v : voices) EXPECT_EQ(sounds(v), 1) << v;
    EXPECT_EQ(sounds("YOU DID A GREAT JOB WELL DONE .mp3") +
                  sounds("WOW LOOK AT A MAMMA SHE IS SO HAPPY WITH A BABY .mp3"),
              1);
    EXPECT_EQ(sounds("Knife.mp3"), 11);
    EXPECT_EQ(sounds("Stapler Use.mp3"), 6);
    EXPECT_EQ(sounds("Marker pen.mp3"), 5);
    EXPECT_EQ(sounds("Skin pull back Tap.mp3"), 12);
}

}  // namespace
