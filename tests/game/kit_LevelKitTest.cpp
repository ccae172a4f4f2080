// The level kit's makers hand every level a usable node whatever the assets
// folder lacks.
#include "LevelKit.h"

#include <gtest/gtest.h>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services_TestSupport.h"

namespace {

using services_test::GameFixture;

// GameFixture supplies the game and ::testing::Test is what TEST_F needs; as a struct it inherits
// both publicly.
struct LevelKitMakers : GameFixture, ::testing::Test {};

// Not being null is not enough, so each node is also placed, put on a running stage and stepped
// for half a second.
TEST_F(LevelKitMakers, MissingFilesGiveNodesThatCanBePlacedAndRun) {
    engine::Scene* stage = game.stage();
    engine::ParticleSystem* burst = level_kit::makeParticles("No Such Burst.plist");
    engine::SkeletonAnimation* figure = level_kit::makeSkeleton("No Such.json", "No Such.atlas");
    engine::Sprite* picture = level_kit::makeSprite("No Such Picture.png");
    // ASSERT rather than EXPECT, because the loop below dereferences all three.
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(picture, nullptr);
    for (engine::Node* n : {static_cast<engine::Node*>(burst), static_cast<engine::Node*>(figure),
                            static_cast<engine::Node*>(picture)}) {
        n->setPosition(10, 20);
        stage->addChild(n);
    }
    // Starting an effect without its file must be harmless: it runs on but emits nothing.
    burst->resetSystem();
    game.stepSeconds(0.5);
    EXPECT_EQ(burst->getParticleCount(), 0u);
}

TEST(LevelKitNames, NumberedFillsThePatternAndKeepsLongNamesWhole) {
    EXPECT_EQ(level_kit::numbered("Panel_Cutter_%d.png", 2), "Panel_Cutter_2.png");
    EXPECT_EQ(level_kit::numbered("InjectionOnBody%d_1.png", 10), "InjectionOnBody10_1.png");
    // The result is 120 + 5 = 125 characters long, so a short fixed buffer in the formatting would
    // cut it and fail here.
    const std::string longName(120, 'a');
    EXPECT_EQ(level_kit::numbered((longName + "%d.png").c_str(), 7), longName + "7.png");
}

}  // namespace
