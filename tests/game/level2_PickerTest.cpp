// The three variant pickers, one table row each: choices, page turns and
// their lock, the dimmed buttons, and leaving by the tick or a tap above.
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "level2_TestSupport.h"

namespace {

using engine::Vec2;

// One row describes how a picker differs from the others; the step also chooses which picker, flag
// and choice the fixture reads.
struct PickerCase {
    const char* name;
    int step;
    const char* handPattern;   // the hand tool's picture for a choice (%d = choice + 1)
    const char* plateHand;     // the hand tool's picture before any choice
    // The scale an item rests at when shown, and returns to after its bounce.
    float itemScale;
    // True if items of the other page are moved out to x = 100000 as well as shrunk; false if they
    // stay in place and only their scale of zero hides them.
    bool parksHiddenItems;
    bool pagesTurn;
};

// The order counts, since the paged suite takes the first two rows by index. The plucker's picture
// before a choice ends in _2 while its pattern ends in _0, so it cannot be made from the pattern
// and has a field of its own.
const PickerCase kCases[] = {
    {"Injection", 0, "InjectionOnBody%d.png", "InjectionOnBody1.png", 1.0f, true, true},
    {"Cutter", 4, "Use_Cutter_%d.png", "Use_Cutter_1.png", 0.8f, true, true},
    {"Plucker", 7, "Plucker_Use_%d_0.png", "Plucker_Use_1_2.png", 1.0f, false, false},
};

// The pattern must hold one %d and nothing else to fill in. A result over 63 characters would be
// cut short.
std::string named(const char* pattern, int n) {
    char out[64];
    std::snprintf(out, sizeof out, pattern, n);
    return out;
}

// Taken from the bounding box and not from the position, so the tap lands in the middle wherever
// the node's anchor is.
Vec2 middleOf(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// Runs each test against all rows. The helpers choose by step: 0 is the injection, 4 the cutter,
// and anything else falls through to the plucker, so a row with a new step needs a branch in each
// of them.
class KneePicker : public knee_test::KneeTest, public ::testing::WithParamInterface<PickerCase> {
protected:
    // The opening has to be over first, so that its own plate is not still on the way. The picker
    // then gets 0.6 s to slide in, and the events are cleared last so that sound counts start from
    // zero.
    void SetUp() override {
        KneeTest::SetUp();
        seconds(3.1);
        level->currentTool = GetParam().step;
        show();
        seconds(0.6);
        game.clearEvents();
    }
    // Separate from SetUp because a test may close the picker and open it again.
    void show() {
        switch (GetParam().step) {
        case 0: level->Show_Inj_In(); break;
        case 4: level->Show_Cutter_In(); break;
        default: level->Show_Plucker_In(); break;
        }
    }
    ScrollPicker& picker() {
        return GetParam().step == 0 ? level->injectionPicker
                                    : GetParam().step == 4 ? level->cutterPicker : level->pluckerPicker;
    }
    bool isOpen() {
        return GetParam().step == 0 ? level->injectionPickerOpen
                                    : GetParam().step == 4 ? level->cutterPickerOpen : level->pluckerPickerOpen;
    }
    int choice() {
        return GetParam().step == 0 ? level->injectionChoice
                                    : GetParam().step == 4 ? level->cutterChoice : level->pluckerChoice;
    }
    std::string handImage() { return level->handTool[GetParam().step]->getTexture()->getName(); }
    void tapItem(int index) { tapAt(middleOf(picker().items[index])); }
    // The injection keeps a flag, while the cutter and the tweezer use a mode whose value 1 means
    // armed.
    bool armed() {
        switch (GetParam().step) {
        case 0: return level->injectionArmed;
        case 4: return level->cutterMode == 1;
        default: return level->tweezerMode == 1;
        }
    }
};

TEST_P(KneePicker, TheTickWithoutAChoiceKeepsTheFirstVariantAndArmsTheStep) {
    ASSERT_TRUE(isOpen());
    tapAt(middleOf(picker().tickButton));
    // Closing and arming are checked before the strip has had its time to slide out, so neither
    // waits for that movement.
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(armed());
    EXPECT_EQ(choice(), 0);
    EXPECT_EQ(handImage(), GetParam().plateHand);
    EXPECT_EQ(plays("tap button.mp3"), 1);
    seconds(0.6);
    EXPECT_FLOAT_EQ(picker().layer->getPositionX(), 1024.0f);
    // Gone and switched off: its items answer nothing until it shows again.
    game.clearEvents();
    // Brings the strip back by hand. Left at x = 1024 its items would be out of the tap's reach,
    // and the silence would say nothing about their being switched off.
    picker().layer->setPosition(0, 0);
    tapItem(2);
    EXPECT_EQ(plays("tap button.mp3"), 0);
    EXPECT_EQ(choice(), 0);
}

TEST_P(KneePicker, TheLastOfSeveralChoicesCountsAndEveryItemBounceBackToItsScale) {
    tapItem(1);
    // The second tap comes 0.1 s after the first, and the 0.7 s wait further down lets both
    // bounces end before the scales are read.
    seconds(0.1);
    tapItem(2);
    EXPECT_EQ(plays("tap button.mp3"), 2);
    EXPECT_EQ(choice(), 2);
    // Choices count from 0 and pictures from 1, so choice 2 gives for example Use_Cutter_3.png.
    EXPECT_EQ(handImage(), named(GetParam().handPattern, 3));
    seconds(0.7);
    EXPECT_FLOAT_EQ(picker().items[1]->getScale(), GetParam().itemScale);
    EXPECT_FLOAT_EQ(picker().items[2]->getScale(), GetParam().itemScale);
    EXPECT_TRUE(isOpen());
}

TEST_P(KneePicker, TheDimmedPreviousButtonDoesNothing) {
    tapAt(middleOf(picker().previousButton));
    // Leaves time for a page turn to show itself if the tap had started one.
    seconds(0.5);
    EXPECT_EQ(plays("tap button.mp3"), 0);
    EXPECT_EQ(picker().previousButton->getOpacity(), 150);
    EXPECT_FLOAT_EQ(picker().items[0]->getScale(), GetParam().itemScale);
}

TEST_P(KneePicker, ItemsOfThePageNotShownWaitAtScaleZero) {
    // Item 3 is already on the second page of the injection and cutter pickers; for the plucker
    // the test takes item 5.
    const int hidden = GetParam().step == 7 ? 5 : 3;
    const engine::MenuItemImage* item = picker().items[hidden];
    EXPECT_FLOAT_EQ(item->getScale(), 0.0f);
    if (GetParam().parksHiddenItems) {
        EXPECT_FLOAT_EQ(item->getPositionX(), 100000.0f);
    } else {
        // The hidden item stands exactly on item 0, so only its zero scale keeps it from covering
        // it.
        EXPECT_EQ(item->getPosition(), picker().items[0]->getPosition());
    }
}

TEST_P(KneePicker, ThePageTurnLocksTheItemsForASecond) {
    tapAt(middleOf(picker().nextButton));
    if (!GetParam().pagesTurn) {
        // The plucker's next button stays dimmed: its second page never shows.
        EXPECT_EQ(picker().nextButton->getOpacity(), 155);
        EXPECT_EQ(plays("tap button.mp3"), 0);
        // Making a choice must not light the next button either.
        tapItem(1);
        EXPECT_EQ(picker().nextButton->getOpacity(), 155);
        return;
    }
    EXPECT_EQ(plays("tap button.mp3"), 1);
    // Both buttons are dimmed while the lock lasts, so no second turn can start.
    EXPECT_EQ(picker().nextButton->getOpacity(), 150);
    EXPECT_EQ(picker().previousButton->getOpacity(), 150);
    EXPECT_FLOAT_EQ(picker().items[0]->getPositionX(), 100000.0f);
    // 0.8 s is still inside the lock: the tap on item 3 makes no sound and leaves the choice at 0.
    // Another 0.3 s brings the clock to 1.1 s, and the same tap counts.
    seconds(0.8);
    tapItem(3);
    EXPECT_EQ(plays("tap button.mp3"), 1);
    EXPECT_EQ(choice(), 0);
    seconds(0.3);
    EXPECT_EQ(picker().previousButton->getOpacity(), 255);
    EXPECT_FLOAT_EQ(picker().items[3]->getScale(), GetParam().itemScale);
    tapItem(3);
    EXPECT_EQ(choice(), 3);
    EXPECT_EQ(handImage(), named(GetParam().handPattern, 4));
    // Back to the first page.
    seconds(0.7);
    tapAt(middleOf(picker().previousButton));
    seconds(1.1);
    EXPECT_EQ(picker().nextButton->getOpacity(), 255);
    EXPECT_EQ(picker().previousButton->getOpacity(), 150);
    EXPECT_FLOAT_EQ(picker().items[3]->getPositionX(), 100000.0f);
    EXPECT_FLOAT_EQ(picker().items[0]->getScale(), GetParam().itemScale);
}

// The pickers whose pages turn (the plucker's next button stays dimmed).
class KneePagedPicker : public KneePicker {};

// The lock holds back the items but not the tick.
TEST_P(KneePagedPicker, TheTickDuringTheLockClosesAtOnceAndThePreviousButtonStillLights) {
    tapAt(middleOf(picker().nextButton));
    seconds(0.3);
    tapAt(middleOf(picker().tickButton));
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(armed());
    // 1.1 s after the turn the lock has run out. Its end still lights the button although the
    // picker closed in between.
    seconds(0.8);
    EXPECT_EQ(picker().previousButton->getOpacity(), 255);
}

TEST_P(KneePicker, ATapAboveTheStripClosesItAsTheTickDoes) {
    tapAt({600, 600});
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(armed());
    seconds(0.6);
    EXPECT_FLOAT_EQ(picker().layer->getPositionX(), 1024.0f);
    // A touch below the line leaves it open: only the strip's own buttons answer there.
    show();
    // The strip must have slid in fully before the tap, which is aimed at its resting place.
    seconds(0.6);
    tapAt({384, 222});
    EXPECT_TRUE(isOpen());
}

// The generator uses the row's name, so a failure names the picker and not its index.
INSTANTIATE_TEST_SUITE_P(Pickers, KneePicker, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });
// The derived fixture shares the helpers but not the tests, which belong to the KneePicker suite.
// The plucker row is left out because its pages do not turn.
INSTANTIATE_TEST_SUITE_P(Pickers, KneePagedPicker, ::testing::Values(kCases[0], kCases[1]),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
