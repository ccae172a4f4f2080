// The shared drag-the-tool machinery with another level's shape than the
// baby's: more tools than the baby has, rows without a tool, offsets that
// swap width and height, tools that follow in every state, three pages of
// variants. What the baby level never exercises is pinned here.
#include <gtest/gtest.h>

#include "DragTool/SubPanel.h"
#include "DragTool/Tray.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "services_TestSupport.h"

namespace {

using drag_tool::Follow;
using drag_tool::Offset;
using drag_tool::ToolDef;
using engine::Vec2;

// Each axis of an Offset is three numbers, a constant, a factor of the width and a factor of the
// height, added up. For 40 by 100 the second row gives x = 0.5 * 100 = 50 and y = 0.5 * 40 = 20.
// The empty offset must come out as the origin, as a table row that names no tip relies on it.
TEST(DragToolData, OffsetsMixAConstantWithTheToolsWidthAndHeight) {
    constexpr engine::Size size{40, 100};
    struct Case {
        Offset offset;
        Vec2 expected;
    };
    const Case cases[] = {
        {{{150, -0.5f, 0}, {0, 0, -1}}, {130, -100}},  // 150 - w/2, -h
        {{{0, 0, 0.5f}, {0, 0.5f, 0}}, {50, 20}},     // h/2, w/2: the width and height swapped
        {{{-10, 0, 0}, {-70, 0, 1}}, {-10, 30}},      // -10, h - 70
        {{}, {0, 0}},
    };
    // Exact comparison is fine here: halves and whole numbers have no rounding error in a float.
    for (const Case& c : cases) EXPECT_EQ(c.offset.of(size), c.expected);
}

TEST(DragToolData, ATableSaysInWhichStatesAToolFollows) {
    // constexpr is part of the check: a tool table is a compile-time constant, so followIn has to
    // be usable in one.
    constexpr Follow some = drag_tool::followIn({0, 2});
    EXPECT_TRUE(some.allows(0));
    EXPECT_FALSE(some.allows(1));
    EXPECT_TRUE(some.allows(2));
    // States nobody listed answer false, however large or negative. 32 matters most: in a set held
    // as 32 bits it could wrap round to state 0, which is listed here.
    EXPECT_FALSE(some.allows(100));
    EXPECT_FALSE(some.allows(-1));
    EXPECT_FALSE(some.allows(32));
    // The always flag needs no list of states, while a default Follow, with neither flag nor list,
    // does not even allow state 0.
    constexpr Follow always{.always = true};
    EXPECT_TRUE(always.allows(100));
    EXPECT_FALSE(Follow{}.allows(0));
}

// A level of 21 tools with room for 50, whose table leaves tool 3 out.
constexpr ToolDef kTools[] = {
    {},
    {.image = "A.png", .follows = drag_tool::followIn({0})},
    {.image = "B.png", .cap = drag_tool::Cap::Bottle, .capImage = "Cap.png", .capRest = {380, 187}},
    {},
    {.image = "D.png", .follows = Follow{.always = true}, .tip = {{0, 0, 0.5f}, {0, 0.5f, 0}}},
};

// The arrays hold 50 slots but the table has five rows, so the tests can ask for numbers that are
// inside the arrays and still no tool. The tray works on the fixture's own members: build fills
// sprites, caps and home, and the tests set states directly.
class WiderTray : public ::testing::Test {
protected:
    // panelLayer is still null when the tray member is constructed. It has to be set before build,
    // which puts the tools' nodes into it.
    void SetUp() override {
        engine::Scene* scene = f.game.stage();
        panelLayer = engine::Layer::create();
        scene->addChild(panelLayer);
        tray.build();
    }

    // Declared first and so destroyed last: the game outlives the tray and everything the tray
    // points at.
    services_test::GameFixture f;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* sprites[50] = {};
    engine::Sprite* caps[50] = {};
    engine::Sprite* shadows[50] = {};
    Vec2 capRest[50];
    Vec2 targets[50];
    int states[50] = {};
    Vec2 home;
    // Counts the calls of the tray's third argument, which come when a tool has flown home.
    int puts = 0;
    // Has to stay below the members it is built from, since members are initialised in the order
    // of their declaration.
    drag_tool::Tray tray{{panelLayer, toolTray, sprites, caps, shadows, capRest, targets, states, home},
                        kTools,
                        [this] { ++puts; }};
};

TEST_F(WiderTray, OnlyTheTablesRowsWithAPictureBecomeTools) {
    EXPECT_NE(sprites[1], nullptr);
    EXPECT_NE(sprites[4], nullptr);
    EXPECT_EQ(sprites[3], nullptr);
    // Row 3 is inside the table but names no picture, which is what makes it no tool.
    EXPECT_FALSE(tray.isTool(3));
    EXPECT_FALSE(tray.isTool(5)) << "past the table, though the arrays have room";
    EXPECT_EQ(caps[2]->getParent(), panelLayer);
    EXPECT_EQ(tray.bottleCap(2), caps[2]);
    EXPECT_EQ(home, Vec2(384, 60));
    // The numbers cover each way of not being a tool: below the arrays, the empty rows 0 and 3,
    // just past the table, the last array slot, one past the arrays and far beyond. Every call
    // must do nothing for them, without reading outside the arrays.
    for (int n : {-1, 0, 3, 5, 49, 50, 1000}) {
        EXPECT_EQ(tray.tool(n), nullptr) << n;
        tray.riseIn(n);
        tray.sendHome(n);
        tray.flyHome(n, [] { FAIL() << "no tool, no landing"; });
        tray.follow(n, {1, 2});
        EXPECT_FALSE(tray.pickable(n, {384, 60}, 0)) << n;
        EXPECT_EQ(tray.tipOffset(n), Vec2()) << n;
    }
    // Longer than a real flight home takes, so a landing started by mistake above would have fired
    // its FAIL or raised puts by now.
    f.game.stepSeconds(3);
    EXPECT_EQ(puts, 0);
}

TEST_F(WiderTray, AToolThatAlwaysFollowsFollowsInAnyState) {
    // 7 is listed in no row; only the always flag of tool 4 lets it follow.
    states[4] = 7;
    tray.follow(4, {100, 200});
    EXPECT_EQ(sprites[4]->getPosition(), Vec2(100, 200));
    const engine::Size s = sprites[4]->getContentSize();
    // Row 4 of the table swaps the sides: x is half the height and y half the width.
    EXPECT_EQ(tray.tipOffset(4), (Vec2{s.height / 2, s.width / 2}));
    // Tool 1 follows in state 0 only. In state 1 the same call leaves its position alone but still
    // raises its drawing order.
    states[1] = 1;
    const Vec2 before = sprites[1]->getPosition();
    tray.follow(1, {100, 200});
    EXPECT_EQ(sprites[1]->getPosition(), before);
    EXPECT_EQ(sprites[1]->getLocalZOrder(), 5) << "drawn above the others while held";
}

// The checks fall at 1.52, 1.62, 2.12 and 4.12 seconds after the start: at home with the put
// counted, greyed, the caller's callback run, and still run only once.
TEST_F(WiderTray, AFlightHomeLandsGreyedAndCallsOnOnce) {
    int landed = 0;
    tray.flyHome(1, [&landed] { ++landed; });
    f.game.stepSeconds(1.52);
    EXPECT_EQ(sprites[1]->getPosition(), home);
    EXPECT_EQ(puts, 1);
    f.game.stepSeconds(0.1);
    EXPECT_EQ(sprites[1]->getOpacity(), drag_tool::kIdle);
    f.game.stepSeconds(0.5);
    EXPECT_EQ(landed, 1);
    f.game.stepSeconds(2);
    EXPECT_EQ(landed, 1);
}

// ---- a sub-panel of nine variants: three pages ----

class NineVariants : public ::testing::Test {
protected:
    // With three slots to a page, variant v lies on page (v - 1) / 3 + 1 in slot (v - 1) % 3, so
    // variant 8 is on page 3 in slots[1]. Variants and pages count from 1, slots from 0.
    void SetUp() override {
        level = f.game.stage();
        drag_tool::SubPanelLayout layout;
        layout.variants = 9;
        // Built here and not as a plain member, because the layout needs its variant count before
        // the panel is constructed.
        panel = std::make_unique<drag_tool::SubPanel>(
            drag_tool::SubPanelMembers{subPanel, plate, menu, prev, next, ok, items, slots, kind, page, choice}, layout);
        panel->build(level, 100, [this](engine::Ref* sender) { last = panel->press(sender, false); });
        // The %d is filled with the variant's number, so item 1 shows Look_1.png.
        panel->refill(1, {"Look_%d.png", 9});
    }
    // Calls press directly instead of sending a touch, and lets 1.6 seconds pass so that the
    // checks read positions after the page has stopped moving.
    void pressAndRest(engine::MenuItemImage* b) {
        last = panel->press(b, false);
        f.game.stepSeconds(1.6);
    }

    services_test::GameFixture f;
    engine::Scene* level = nullptr;
    engine::Layer* subPanel = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItemImage* prev = nullptr;
    engine::MenuItemImage* next = nullptr;
    engine::MenuItemImage* ok = nullptr;
    // Slots 1 to 9 are filled for nine variants; slot 10 is there to show that no further item is
    // made.
    engine::MenuItemImage* items[11] = {};
    Vec2 slots[3];
    int kind = 0, page = 0, choice = 0;
    drag_tool::SubPanel::Press last = drag_tool::SubPanel::Press::Ignored;
    std::unique_ptr<drag_tool::SubPanel> panel;
};

TEST_F(NineVariants, PagesTurnThroughAllThreeAndBack) {
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(items[10], nullptr) << "only as many items as variants";
    pressAndRest(next);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(next->getOpacity(), 255) << "a third page follows";
    EXPECT_EQ(items[4]->getPosition(), slots[0]);
    pressAndRest(next);
    EXPECT_EQ(page, 3);
    // Opacity 150 marks an arrow with no page behind it, 255 one that can be pressed. Only the
    // last page may dim next.
    EXPECT_EQ(next->getOpacity(), 150);
    EXPECT_EQ(items[7]->getPosition(), slots[0]);
    EXPECT_EQ(items[9]->getPosition(), slots[2]);
    // Items of other pages are not removed but parked far off screen, so item 4 has left slots[0]
    // to item 7.
    EXPECT_EQ(items[4]->getPosition(), Vec2(100000, 100000));
    pressAndRest(next);  // dimmed: nothing
    EXPECT_EQ(last, drag_tool::SubPanel::Press::Ignored);
    EXPECT_EQ(page, 3);
    // The choice is the variant's number across all pages, 8, not its place on the page.
    pressAndRest(items[8]);
    EXPECT_EQ(last, drag_tool::SubPanel::Press::Variant);
    EXPECT_EQ(choice, 8);
    // Two presses back from page 3 reach page 1, where prev is dimmed in its turn.
    pressAndRest(prev);
    pressAndRest(prev);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(prev->getOpacity(), 150);
    EXPECT_EQ(items[1]->getPosition(), slots[0]);
    EXPECT_EQ(items[1]->getNormalImage()->getTexture()->getName(), "Look_1.png");
}

}  // namespace
