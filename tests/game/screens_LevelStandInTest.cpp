// The ten level factories while the levels are stand-ins: each scene holds a
// layer of its class that shows its number, and the back key or the home
// button leads to the level screen once, on the page of that level.
#include <vector>

#include "Level_Screen.h"
#include "StoryView.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "screens_Levels.h"
#include "screens_TestSupport.h"

namespace {

struct StandInCase {
    int level;
    const char* className;
};

class StandIn : public screens_test::ScreenTest, public ::testing::WithParamInterface<StandInCase> {
protected:
    engine::Layer* openLevel() {
        whichLevel = GetParam().level;
        engine::Scene* scene = StoryView::levelScenes[GetParam().level - 1]();
        EXPECT_NE(scene, nullptr);
        start(scene);
        return layerOf<engine::Layer>(scene);
    }
    static const engine::Label* numberLabel(engine::Node* level) {
        for (engine::Node* c : level->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(c)) return l;
        return nullptr;
    }
};

TEST_P(StandIn, ShowsItsNumberAndSaysItIsNotBuiltYet) {
    engine().eventDispatcher().setEnabled(false);
    engine::Layer* level = openLevel();
    EXPECT_EQ(running(), GetParam().className);
    EXPECT_TRUE(game.logged(std::string(GetParam().className) + " is not built yet"));
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1);
    EXPECT_TRUE(engine().eventDispatcher().isEnabled());
    const engine::Label* label = numberLabel(level);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Level " + std::to_string(GetParam().level));
}

TEST_P(StandIn, TheBackKeyLeadsToTheLevelScreenOnceOnItsPage) {
    openLevel();
    back();
    back();
    game.step();
    ASSERT_EQ(running(), "TransitionRoundFade");
    auto* fade = dynamic_cast<engine::TransitionScene*>(scenes().getRunningScene());
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    auto* levels = layerOf<Level_Screen>(fade->getInScene());
    ASSERT_NE(levels, nullptr);
    const int index = GetParam().level - 1;
    EXPECT_FLOAT_EQ(levels->levelButtons[index]->getScale(), 1.0f);
    game.stepSeconds(2.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

TEST_P(StandIn, TheHomeButtonLeadsToTheLevelScreen) {
    openLevel();
    tapAt({50, 950});
    game.stepSeconds(0.55);
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "Level_Screen");
}

std::vector<StandInCase> standIns() {
    std::vector<StandInCase> out;
    for (const auto& l : screens_test::kLevelClasses)
        if (l.standIn) out.push_back({l.level, l.className});
    return out;
}

// Every level may be built one day; then nothing is left to instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StandIn);
INSTANTIATE_TEST_SUITE_P(Levels, StandIn, ::testing::ValuesIn(standIns()),
                         [](const auto& param) { return std::string(param.param.className); });

}  // namespace
