// What the picker does beyond its pages, places and timings: the touch above
// the strip in each design, the head levels' row of plate colours, a family
// with fewer looks than items, a step's own slide-in sound and a picker
// taken off its level.
#include "LevelKit.h"
#include "VariantPickerDefs.h"
#include "picker_TestSupport.h"

namespace {

using namespace picker_test;

struct CloseCase {
    const char* name;
    const VariantPickerDef* def;
    bool whileSliding;  // a touch above closes while the layer still moves
    float above;        // the strip's top: a touch must be higher
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const CloseCase kCloseCases[] = {
    {"SubPanel", &pickers::kSubPanel, false, 215},
    {"ChoiceLayer", &pickers::kHeartInjectionLayer, true, 177},
    {"ScrollPicker", &pickers::kKneeInjectionPicker, true, 223},
};

class PickerClose : public PickerTest, public ::testing::WithParamInterface<CloseCase> {};

// The point (384, 600) lies far above all three strip tops (215, 177 and 223), so whenever it is
// refused the reason is the picker's state and not the height of the touch.
TEST_P(PickerClose, OnlyATouchAboveTheShownStripCloses) {
    const CloseCase& c = GetParam();
    build(*c.def);
    EXPECT_FALSE(s->picker.closesAt({384, 600})) << "waiting out of sight";
    s->picker.slideIn();
    // Five frames are about 0.08 s at 60 a second, well inside the 0.5 s slide of the heart and
    // knee pickers, so the layer is still moving here.
    frames(5);
    EXPECT_EQ(s->picker.closesAt({384, 600}), c.whileSliding);
    seconds(1);
    EXPECT_FALSE(s->picker.closesAt({384, c.above})) << "on the line is the strip's";
    EXPECT_TRUE(s->picker.closesAt({384, c.above + 1}));
    s->picker.slideOut();
    // No frame runs between slideOut and this check: closing must be refused from the call itself,
    // even in the designs that accept it while sliding in.
    EXPECT_FALSE(s->picker.closesAt({384, 600}));
    seconds(1);
    EXPECT_FALSE(s->picker.closesAt({384, 600}));
}

INSTANTIATE_TEST_SUITE_P(Designs, PickerClose, ::testing::ValuesIn(kCloseCases), rowName<CloseCase>);

TEST_F(PickerTest, ThePlateColoursStandInOneRowWithoutArrowsUntilAPagedFamilyReturns) {
    build(pickers::kHeadSubPanel);
    // The index counts from 0 and kind from 1, so this family logs as 2 and leaves kind at 3.
    s->picker.refill(SubPanelPlate3, pickers::kSubPanelFor3Families[SubPanelPlate3]);
    EXPECT_TRUE(f.game.logged("SubPanel No : 2"));
    EXPECT_EQ(s->kind, 3);
    const Vec2 row[] = {{154, 100}, {314, 100}, {454, 100}, {614, 100}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(item(n)->getPosition(), row[n - 1]);
        EXPECT_EQ(picture(item(n)), level_kit::numbered("Plate%d.png", n));
    }
    EXPECT_EQ(shown(), "1234");
    EXPECT_EQ(s->previous->getPosition(), level_kit::kParked);
    EXPECT_EQ(s->next->getPosition(), level_kit::kParked);
    // press() is handed the button directly, so parking it out of reach is not enough: the picker
    // itself has to refuse the turn.
    EXPECT_EQ(press(s->next), Press::Ignored) << "one row, no second page";
    EXPECT_EQ(press(item(4)), Press::Variant);
    EXPECT_EQ(s->choice, 4);

    // A refill has to undo the one-row layout: the arrows come back from their parking place and
    // the choice of 4 made above falls back to 1.
    s->picker.refill(SubPanelCutter3, pickers::kSubPanelFor3Families[SubPanelCutter3]);
    EXPECT_EQ(s->next->getPosition(), (Vec2{728, 100}));
    EXPECT_EQ(s->choice, 1);
    EXPECT_EQ(shown(), "123");
}

TEST_F(PickerTest, ItemsBeyondAFamilysLooksKeepTheirPicturesOutOfSight) {
    build(pickers::kShoulderSubPanel);
    s->picker.refill(0, pickers::kShoulderFamilies[0]);
    // The order matters: the second family replaces picture 9 but has none for item 10, which
    // still carries an injection picture.
    s->picker.refill(1, pickers::kShoulderFamilies[1]);
    EXPECT_EQ(picture(item(9)), "Panel_Cutter_9.png");
    EXPECT_EQ(picture(item(10)), "Panel_Injection_10.png");
    EXPECT_EQ(item(10)->getPosition(), (Vec2{1000, 0}));
}

TEST_F(PickerTest, AStepMaySlideThePanelInWithALongerSound) {
    build(pickers::kHead2SubPanel);
    // The argument replaces the 0.16 s sound this definition otherwise plays.
    s->picker.slideIn(0.5f);
    seconds(1);
    const auto plays = f.game.events("effect.play");
    const auto stops = f.game.events("effect.stop");
    ASSERT_EQ(plays.size(), 1u);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(plays[0]["file"], "panel Entry & Exit.mp3");
    // 0.5 s at 60 frames a second makes 30 frames.
    EXPECT_EQ(stops[0]["frame"].get<int>() - plays[0]["frame"].get<int>(), 30);
}

TEST_F(PickerTest, APickerTakenOffItsLevelForgetsItsPartsAndAnswersNothing) {
    build(pickers::kLungCutterLayer);
    s->picker.slideIn();
    engine::MenuItemImage* formerOk = s->ok;
    // The test's own reference keeps the button alive for the press after remove(); it is given
    // back at the end.
    formerOk->retain();
    s->picker.remove();
    EXPECT_EQ(s->layer, nullptr);
    EXPECT_EQ(s->ok, nullptr);
    EXPECT_EQ(s->items[0], nullptr);
    EXPECT_FALSE(s->picker.isOpen());
    EXPECT_EQ(press(formerOk), Press::Ignored);
    s->picker.slideOut();
    s->picker.slideIn();
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    formerOk->release();
    // The slide-in had only just begun when the picker was removed, so one more frame shows that
    // no leftover action trips over the missing nodes.
    frames(1);
}

}  // namespace
