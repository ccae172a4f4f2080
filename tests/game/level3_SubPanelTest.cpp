// The head level's sub-panel of looks (injection, cutter, plate) and the
// touch routing around it: paging on two pages, the tick and the touch above
// the strip, the rests, and the cutter's family reloaded while it is dragged.
#include "level3_TestSupport.h"

#include "engine/nodes/Menu.h"

namespace {

using level3_test::HeadLevel;
using namespace level3_test;

// Both overloads return the name of the texture being drawn now, so a test can tell which look is
// worn by comparing file names. The menu item is read through its normal image, not its pressed
// one.
std::string pictureOf(const engine::Sprite* s) { return s->getTexture()->getName(); }
std::string pictureOf(const engine::MenuItemImage* b) { return b->getNormalImage()->getTexture()->getName(); }

// Adds the strip's helpers to the level fixture. Each test starts its own level, so pages, looks
// and sound counts begin fresh.
class HeadSubPanel : public HeadLevel {
protected:
    // The injection laid on the head with the strip at rest.
    void openForInjection() {
        // A failed ASSERT here leaves this helper, not the test that called it: the failure is
        // recorded and the test's next lines still run.
        ASSERT_TRUE(waitForOffer(kInjection));
        placeInjection();
        ASSERT_TRUE(waitForRestingSubPanel());
    }
    // The items in sight on the strip, by number: "456".
    std::string shown() const {
        // Goes by position alone, since items off the current page are moved away rather than
        // hidden. The bounds are wider than the view, so an item near an edge still counts.
        // Numbers start at 1, which is why index 0 is not read.
        std::string out;
        for (int n = 1; n <= Phase3_HeadSurgery::kVariants; ++n) {
            const engine::MenuItemImage* item = level->subPanelItems[n];
            const Vec2 p = item->getPosition();
            if (p.x > -100 && p.x < 900 && p.y > -100 && p.y < 400) out += std::to_string(n);
        }
        return out;
    }
    // A running total since the level began, so a test compares it with the number of accepted
    // taps so far.
    int buttonSounds() const { return sounds("Other button.mp3"); }
};

TEST_F(HeadSubPanel, TwoPagesOfThreeLooksAndNextDimsOnTheSecond) {
    openForInjection();
    EXPECT_EQ(shown(), "123");
    EXPECT_EQ(level->previousButton->getOpacity(), 150);
    tap(at::kPrevious);
    EXPECT_EQ(buttonSounds(), 0) << "a dimmed arrow does nothing";
    tap(at::kNext);
    EXPECT_EQ(shown(), "456");
    EXPECT_EQ(level->nextButton->getOpacity(), 150);
    EXPECT_EQ(level->subPanelPage, 2);
    // Outlasts the 1.5 s rest after a page turn. Without it the next tap would be refused by the
    // rest, and the test would say nothing about the dimmed arrow.
    wait(1.6);
    tap(at::kNext);
    EXPECT_EQ(shown(), "456") << "no third page";
    // Still the one sound of the first page turn. The refused tap also starts no rest, as the
    // previous arrow answers straight after it.
    EXPECT_EQ(buttonSounds(), 1);
    tap(at::kPrevious);
    EXPECT_EQ(shown(), "123");
    EXPECT_EQ(level->subPanelPage, 1);
}

// Probes both sides of the rest: at 1.4 s a look and an arrow are refused, and 0.2 s later, at
// about 1.6 s, the same look is taken.
TEST_F(HeadSubPanel, EveryTapRestsForASecondAndAHalfAfterAPageTurn) {
    openForInjection();
    tap(at::kNext);
    wait(1.4);
    tap(at::kStrip);
    tap(at::kPrevious);
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_EQ(level->chosenVariant, 1);
    wait(0.2);
    // The middle item is look 2 on page 1 but look 5 on page 2, which holds 4, 5 and 6. A choice
    // of 2 here would mean the page was ignored.
    tap(at::kStrip);
    EXPECT_EQ(level->chosenVariant, 5) << "a look on page 2 keeps its own number";
    EXPECT_EQ(pictureOf(tool(kInjection)), "InjectionOnBody5.png");
}

TEST_F(HeadSubPanel, TheTickWithoutALookKeepsTheFirstAndArmsTheInjection) {
    openForInjection();
    tap(at::kTick);
    EXPECT_EQ(level->chosenVariant, 1);
    EXPECT_EQ(state(kInjection), 1);
    EXPECT_EQ(tool(kInjection)->getOpacity(), drag_tool::kOffered);
    EXPECT_TRUE(level->isTouch) << "a second's rest";
    // Falls inside the rest, so the count below stays at the tick's own sound.
    tap(at::kStrip);
    EXPECT_EQ(buttonSounds(), 1);
    wait(1.0);
    tap(at::kLaidInjection);
    // The name carries the kept look first, here 1, then the suffix the picture gets once the laid
    // injection is tapped.
    EXPECT_EQ(pictureOf(tool(kInjection)), "InjectionOnBody1_1.png");
    EXPECT_EQ(state(kInjection), drag_tool::kDone);
}

TEST_F(HeadSubPanel, ATouchAboveTheStripConfirmsOnlyOnceItRestsAndNeverFromItsButtons) {
    ASSERT_TRUE(waitForOffer(kInjection));
    placeInjection();
    wait(0.2);  // still sliding in (and resting from the drop)
    // Both gates are opened by hand so that the strip's own slide is the one thing left to refuse
    // the tap. Left closed, they would refuse it themselves and the check would prove nothing.
    level->isTouch = false;
    level->isTouchHold = false;
    tap(at::kAboveStrip);
    EXPECT_EQ(state(kInjection), 0);
    ASSERT_TRUE(waitForRestingSubPanel());
    tap({300, 214});  // on the strip
    EXPECT_EQ(state(kInjection), 0);
    tap(at::kAboveStrip);
    EXPECT_EQ(state(kInjection), 1);
    EXPECT_EQ(sounds("Other button.mp3"), 0) << "silently";
    wait(0.6);
    // Slid out to the right: the view is 768 wide, so 1536 is two widths from its left edge.
    EXPECT_NEAR(level->subPanel->getPositionX(), 1536, 0.5);
}

TEST_F(HeadSubPanel, ACutterLookIsWornByBothCuttersAndTheFirstIsKeptAsSeven) {
    playUntil(kFirstCutter);
    placeCutter();
    ASSERT_TRUE(waitForRestingSubPanel());
    EXPECT_EQ(level->subPanelKind, SubPanelCutter3 + 1);
    EXPECT_EQ(shown(), "123");
    // Look 2 goes first so that the pictures have to change back to look 1, which would otherwise
    // be worn from the start.
    tap(at::kStrip);  // look 2
    tap({184, 100});  // look 1
    // Look 1 is also the value held when nothing was picked, so a first look that was really
    // tapped is kept as 7.
    EXPECT_EQ(level->chosenVariant, 7);
    EXPECT_EQ(pictureOf(tool(kFirstCutter)), "Use_Cutter_1.png");
    // The second cutter is dressed now, several steps before it is offered, because its own step
    // opens no sub-panel.
    EXPECT_EQ(pictureOf(tool(kSecondCutter)), "Use_Cutter_1.png");
    EXPECT_EQ(tool(kFirstCutter)->getRotation(), 0);
    tap(at::kTick);
    EXPECT_EQ(state(kFirstCutter), 1);
    EXPECT_EQ(level->TapCounter, 0);
}

TEST_F(HeadSubPanel, DraggingTheFirstCutterReloadsItsFamilyOnEveryMoveAtPageOneAndLookOne) {
    playUntil(kFirstCutter);
    // Page and look are set to values the cutter's strip does not start with, so the single move
    // below has something to reset.
    level->subPanelPage = 2;
    level->chosenVariant = 4;
    down(at::kTray);
    frames(1);
    move({300, 300});
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(level->chosenVariant, 1);
    EXPECT_EQ(pictureOf(level->subPanelItems[1]), "Panel_Cutter_1.png");
    up({300, 300});
}

TEST_F(HeadSubPanel, ThePlateShowsFourColoursInARowAndAColourRecoloursItWithABurst) {
    playUntil(kPlate);
    placePlate();
    ASSERT_TRUE(waitForRestingSubPanel());
    EXPECT_EQ(shown(), "1234");
    // One shared height shows a single row.
    for (int n = 1; n <= 4; ++n) EXPECT_NEAR(level->subPanelItems[n]->getPositionY(), 100, 0.5) << n;
    EXPECT_GT(level->nextButton->getPositionX(), 10000) << "no paging";
    // Taken before the tap, because earlier steps may have shown the same burst; the check is for
    // one more than this.
    const int bursts = particles("eventPartical1.plist");
    tap({614, 100});  // colour 4
    EXPECT_EQ(pictureOf(level->plateSprite), "StichBase4.png");
    wait(0.1);
    EXPECT_EQ(particles("eventPartical1.plist"), bursts + 1);
    tap(at::kAboveStrip);
    // Confirming the plate offers the whole run of bolts together, unlike the other steps, which
    // offer one tool.
    for (int b = kFirstBolt; b <= kLastBolt; ++b) EXPECT_EQ(tool(b)->getOpacity(), drag_tool::kOffered) << b;
}

}  // namespace
