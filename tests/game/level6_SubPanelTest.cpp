// The stomach level's strip of looks: what a look does to the tools, the
// tick that arms them, and the two pages that offer six of each family.
#include "level6_TestSupport.h"

namespace {

using engine::Vec2;
using level6_test::StomachLevel;

constexpr Vec2 kSlot1{184, 100}, kSlot3{584, 100}, kNext{728, 100}, kTick{718, 210};

class StomachSubPanel : public StomachLevel {};

TEST_F(StomachSubPanel, ALookDressesTheInjectionLyingOnTheBellyAndTheTickKeepsIt) {
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    placeInjection();
    wait(1.1);
    tap(kNext);
    wait(1.6);
    tap(kSlot3);  // look 6, the last one offered
    EXPECT_EQ(level->subPanelChoice, 6);
    EXPECT_EQ(tool(1)->getTexture()->getName(), "InjectionOnBody6.png");
    tap(kNext);
    EXPECT_EQ(level->subPanelPage, 2) << "there is no third page: looks 7 to 10 never show";
    tap(kTick);
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(tool(1)->getOpacity(), 255);
    wait(1.1);
    tap({508, 359});
    EXPECT_EQ(tool(1)->getTexture()->getName(), "InjectionOnBody6_1.png");
}

TEST_F(StomachSubPanel, TheScalpelsLookDressesBothScalpelsTheSecondStillAway) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level6_test::kCutStep));
    EXPECT_EQ(level->subPanelChoice, 1) << "the refill starts again at look 1";
    drag({384, 150}, {515, 716}, 1.0);
    wait(1.1);
    tap(kSlot1);
    EXPECT_EQ(tool(stomach::kScalpel)->getTexture()->getName(), "Use_Cutter_1.png");
    tap({384, 100});
    EXPECT_EQ(tool(stomach::kScalpel)->getTexture()->getName(), "Use_Cutter_2.png");
    EXPECT_EQ(tool(stomach::kCarefulScalpel)->getTexture()->getName(), "Use_Cutter_2.png");
    EXPECT_EQ(tool(stomach::kCarefulScalpel)->getPosition(), Vec2(384, -600));
    tap(kTick);
    EXPECT_EQ(state(stomach::kScalpel), 1);
    EXPECT_EQ(tool(stomach::kScalpel)->getOpacity(), 255);
    wait(0.55);
    EXPECT_EQ(level->subPanel->getPosition(), Vec2(1536, 0));
}

TEST_F(StomachSubPanel, TheStripsButtonsRestWhileTheLayDownHoldsInput) {
    ASSERT_TRUE(waitForOffer(stomach::kInjection));
    down({384, 150});
    wait(0.55);  // the zoom
    for (float y = 150; tool(1)->getOpacity() != 254 && y < 600; y += 4) {
        frames(1);
        move({450, y});
    }
    up({450, 400});
    wait(0.75);  // at rest, but the lay-down's 1.0 s hold is on
    ASSERT_TRUE(level->isTouch);
    tap({384, 100});
    EXPECT_EQ(level->subPanelChoice, 1);
    EXPECT_EQ(sounds("Other button.mp3"), 0);
    wait(0.3);
    tap({384, 100});
    EXPECT_EQ(level->subPanelChoice, 2);
}

}  // namespace
