// The shoulder level's variant sub-panel: a chosen look exchanges only the
// tool's texture, OK alone keeps the first look, the cutter's family opens on
// its first page, and a touch above the strip confirms only once it is at rest.
#include <gtest/gtest.h>

#include "engine/nodes/Menu.h"
#include "level7_TestSupport.h"

namespace {

using engine::Vec2;
using level7_test::ShoulderLevel;
namespace sh = shoulder;

// Points to touch on the strip while it is at rest; during its slide they would not lie on the
// same items.
constexpr Vec2 kSlot1{184, 100};
constexpr Vec2 kSlot2{384, 100};
constexpr Vec2 kNext{728, 100};

class ShoulderSubPanel : public ShoulderLevel {
protected:
    // Items are indexed by their tag, which counts from 1, and the name of the texture on the
    // item's normal image tells which look it shows.
    std::string itemPicture(int tag) const { return picture(level->subPanelItems[tag]->getNormalImage()); }
};

// One row for each tool that has variants; the name becomes the suffix of the test's name.
struct Family {
    const char* name;
    int tool;
    const char* look;  // of the variant in the second slot
};

class ShoulderLooks : public ShoulderSubPanel, public ::testing::WithParamInterface<Family> {};

// The tool keeps the rectangle it drew before, whatever the new picture's size.
TEST_P(ShoulderLooks, AChosenLookExchangesOnlyTheToolsTexture) {
    const Family& f = GetParam();
    // The injection is the level's first tool, so waiting for its offer is enough. The cutter is
    // reached only by playing the steps before it.
    if (f.tool == sh::kInjection) {
        ASSERT_TRUE(waitForOffer(sh::kInjection));
        placeInjection();
    } else {
        ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCutter));
        placeCutter();
    }
    engine::Sprite* t = tool(f.tool);
    ASSERT_EQ(t->getOpacity(), drag_tool::kPlaced);
    // A rectangle chosen by hand. If the exchange took over the new picture's own rectangle, the
    // checks of the rectangle and the content size would both show it.
    const engine::Rect drawn{0, 0, 50, 150};
    t->setTextureRect(drawn);
    wait(1.1);
    tap(kSlot2);
    EXPECT_EQ(picture(t), f.look);
    EXPECT_EQ(t->getTextureRect(), drawn);
    EXPECT_EQ(t->getContentSize(), engine::Size(50, 150));
    EXPECT_EQ(level->chosenVariant, 2);
    EXPECT_EQ(t->getOpacity(), drag_tool::kPlaced) << "it changes look where it lies";
}

INSTANTIATE_TEST_SUITE_P(Families, ShoulderLooks,
                         ::testing::Values(Family{"Injection", sh::kInjection, "InjectionOnBody2.png"},
                                           Family{"Cutter", sh::kCutter, "Panel_Cutter_2.png"}),
                         [](const auto& row) { return std::string(row.param.name); });

// No slot is touched, so the first look stands. OK raises the tool from its placed opacity to 255
// and its state to 1, and a tap on it where it lies then gives the injection.
TEST_F(ShoulderSubPanel, OkAloneKeepsTheFirstLookAndArmsTheInjectionWhereItLies) {
    ASSERT_TRUE(waitForOffer(sh::kInjection));
    placeInjection();
    confirmVariant();
    EXPECT_EQ(state(sh::kInjection), 1);
    EXPECT_EQ(tool(sh::kInjection)->getOpacity(), 255);
    EXPECT_EQ(picture(tool(sh::kInjection)), "InjectionOnBody1.png");
    wait(0.6);
    EXPECT_EQ(level->subPanel->getPosition(), Vec2(1536, 0));
    wait(0.5);
    tap({485, 655});
    EXPECT_EQ(picture(tool(sh::kInjection)), "InjectionOnBody1_1.png");
    EXPECT_EQ(state(sh::kInjection), drag_tool::kDone);
}

// A page holds three looks, so slot 1 of page 2 is look 3 + 1 = 4, and the used needle's picture
// follows that choice. The page and the choice must both go back to 1 before the cutter's family
// is shown.
TEST_F(ShoulderSubPanel, AfterTheInjectionsSecondPageTheCuttersFamilyOpensOnItsFirst) {
    ASSERT_TRUE(waitForOffer(sh::kInjection));
    placeInjection();
    wait(1.1);
    tap(kNext);
    EXPECT_EQ(level->subPanelPage, 2);
    wait(1.6);
    tap(kSlot1);
    EXPECT_EQ(picture(tool(sh::kInjection)), "InjectionOnBody4.png");
    tap(level7_test::kOk);
    wait(1.1);
    tap({485, 655});
    EXPECT_EQ(picture(tool(sh::kInjection)), "InjectionOnBody4_1.png");
    // The injection is already done, so playUntil skips it and goes on from the bottle.
    ASSERT_NO_FATAL_FAILURE(playUntil(sh::kCutter));
    EXPECT_EQ(level->subPanelKind, 2);
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(level->chosenVariant, 1);
    EXPECT_EQ(level->subPanelPrevious->getOpacity(), 150);
    EXPECT_EQ(level->subPanelNext->getOpacity(), 255);
    for (int tag = 1; tag <= 3; ++tag) EXPECT_EQ(itemPicture(tag), "Panel_Cutter_" + std::to_string(tag) + ".png");
    EXPECT_EQ(level->subPanelItems[1]->getPosition(), level->subPanelSlots[0]);
    // The items are shared by both families and only those with a cutter look get a new picture.
    // Item 10 therefore still shows the injection's.
    EXPECT_EQ(itemPicture(10), "Panel_Injection_10.png") << "the cutter has nine looks";
}

TEST_F(ShoulderSubPanel, ATouchAboveTheStripConfirmsOnlyOnceItIsAtRest) {
    ASSERT_TRUE(waitForOffer(sh::kInjection));
    placeInjection();
    wait(0.3);  // sliding in, and the placing's hold over
    // The holds on touch are cleared by hand, so that the slide alone can be the reason the next
    // tap is refused.
    level->isTouch = level->isTouchHold = false;
    tap({384, 500});
    EXPECT_EQ(state(sh::kInjection), 0) << "not while it slides";
    wait(1.0);
    // Same kind of touch, but now the strip has stopped, and the point is only just above it.
    tap({384, 216});
    EXPECT_EQ(state(sh::kInjection), 1);
    EXPECT_EQ(sounds("Other button.mp3"), 0) << "silently, unlike OK";
    EXPECT_GT(level->subPanel->getNumberOfRunningActions(), 0u) << "it slides out";
}

}  // namespace
