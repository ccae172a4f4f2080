// The elbow's sub-panel of looks: each family logged as it is filled, a
// cutter look on both cutters, the tweezer's two halves and its fifth and
// last look, the touch above the resting panel, and where each confirmed
// tool's hint starts.
#include "HintAnimation.h"
#include "engine/nodes/Menu.h"
#include "level4_TestSupport.h"

namespace {

using engine::Vec2;
using level4_test::ElbowLevel;
using Kind = Phase4_ElbowSurgeryView::SubPanelFor4;

constexpr Vec2 kOk{718, 210};
constexpr Vec2 kNext{728, 100};
constexpr Vec2 kSlots[3] = {{184, 100}, {384, 100}, {584, 100}};

class ElbowSubPanel : public ElbowLevel {
protected:
    // The panel in, at rest, for a family, with its tool lying on the arm.
    void open(Kind kind) {
        wait(3.1);
        level->setSubPanelTexture(kind);
        level->currentTool = 0;
        level->drag.setIsTouch();
        level->subPanelControl.slideIn();
        wait(0.8);
    }
    int backHalves() const {
        int n = 0;
        for (engine::Node* child : tool(elbow::kTweezer)->getChildren())
            if (child->getTag() == elbow::kTweezerBack) ++n;
        return n;
    }
};

TEST_F(ElbowSubPanel, EachFamilyIsLoggedAndStartsAtItsFirstLook) {
    EXPECT_TRUE(logged("SubPanel No : 0"));
    open(Phase4_ElbowSurgeryView::SubPanelCutter4);
    tap(kSlots[2]);
    EXPECT_EQ(level->subPanelChoice, 3);
    level->setSubPanelTexture(Phase4_ElbowSurgeryView::SubPanelTweezer4);
    EXPECT_TRUE(logged("SubPanel No : 2"));
    EXPECT_EQ(level->subPanelKind, 3);
    EXPECT_EQ(level->subPanelChoice, 1);
    EXPECT_EQ(level->subPanelPage, 1);
    EXPECT_EQ(picture(level->subPanelItems[5]->getNormalImage()), "Plucker_Panel_5.png");
    EXPECT_EQ(picture(level->subPanelItems[6]->getNormalImage()), "Panel_Cutter_6.png") << "no sixth tweezer look";
}

TEST_F(ElbowSubPanel, ACutterLookDressesBothCutters) {
    open(Phase4_ElbowSurgeryView::SubPanelCutter4);
    tap(kNext);
    wait(1.6);
    tap(kSlots[0]);  // look 4, on page 2
    EXPECT_EQ(picture(tool(elbow::kCutter)), "Use_Cutter_4.png");
    EXPECT_EQ(picture(tool(elbow::kSecondCutter)), "Use_Cutter_4.png");
}

TEST_F(ElbowSubPanel, TweezerLooksChosenTwiceLeaveOneBackHalfBehindTheTweezer) {
    open(Phase4_ElbowSurgeryView::SubPanelTweezer4);
    tap(kSlots[1]);
    wait(0.1);
    tap(kSlots[2]);
    EXPECT_EQ(picture(tool(elbow::kTweezer)), "Plucker_Use_3_1.png");
    ASSERT_EQ(backHalves(), 1);
    auto* back = static_cast<engine::Sprite*>(tool(elbow::kTweezer)->getChildByTag(elbow::kTweezerBack));
    EXPECT_EQ(picture(back), "Plucker_Use_3_0.png");
    EXPECT_EQ(back->getLocalZOrder(), -100);
    EXPECT_EQ(back->getPosition(), Vec2(30, 100));
}

TEST_F(ElbowSubPanel, TheTweezersSixthPlaceStaysEmptyAndAnswersNothing) {
    ASSERT_NO_FATAL_FAILURE(playUntil(level4_test::kTweezerStep));
    takeFirstPiece();
    wait(1.5);
    EXPECT_EQ(level->subPanelItems[6]->getScale(), 0);
    EXPECT_EQ(level->subPanelItems[6]->getOpacity(), 0);
    tap(kNext);
    wait(1.6);
    const int presses = sounds("Other button.mp3");
    tap(kSlots[2]);
    EXPECT_EQ(sounds("Other button.mp3"), presses);
    EXPECT_EQ(level->subPanelChoice, 1);
    tap(kSlots[1]);  // look 5
    EXPECT_EQ(level->subPanelChoice, 5);
    EXPECT_EQ(picture(tool(elbow::kTweezer)), "Plucker_Use_5_1.png");
}

// ---- confirming ----

struct Confirm {
    const char* what;
    Vec2 at;
    double after;  // seconds after the panel began to slide in
    bool confirms;
    bool sound;
};

void PrintTo(const Confirm& c, std::ostream* os) { *os << c.what; }

const Confirm kConfirms[] = {
    {"above_the_strip_at_rest", {400, 216}, 0.8, true, false},
    {"at_the_strips_edge", {400, 215}, 0.8, false, false},
    {"while_it_slides_in", {400, 600}, 0.4, false, false},
    {"the_ok_button", kOk, 0.8, true, true},
};

class ElbowConfirm : public ElbowSubPanel, public ::testing::WithParamInterface<Confirm> {};

TEST_P(ElbowConfirm, ATouchAboveTheRestingPanelConfirmsSilentlyAndOkWithItsSound) {
    const Confirm& c = GetParam();
    wait(3.1);
    engine::Sprite* injection = tool(elbow::kInjection);
    injection->setOpacity(drag_tool::kPlaced);
    level->subPanelControl.slideIn();
    wait(c.after);
    const int presses = sounds("Other button.mp3");
    tap(c.at);
    EXPECT_EQ(state(elbow::kInjection), c.confirms ? 1 : 0);
    EXPECT_EQ(injection->getOpacity(), c.confirms ? drag_tool::kOffered : drag_tool::kPlaced);
    EXPECT_EQ(sounds("Other button.mp3") - presses, c.sound ? 1 : 0);
    if (c.confirms) {
        EXPECT_TRUE(level->isTouch) << "a confirming tap picks nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, ElbowConfirm, ::testing::ValuesIn(kConfirms),
                         [](const ::testing::TestParamInfo<Confirm>& p) { return std::string(p.param.what); });

// The tweezer's hint runs from the piece in hand, its own drop area, to the tray.
TEST_F(ElbowSubPanel, TheTweezersHintStartsBesideTheAreaOfThePieceInHand) {
    open(Phase4_ElbowSurgeryView::SubPanelTweezer4);
    for (int k = 0; k < elbow::kPieces; ++k)
        level->dropAreas[k] = {elbow::kDropAreas[k].x, elbow::kDropAreas[k].y, 60, 60};
    level->stepCounter = 2;
    tap(kOk);
    EXPECT_EQ(state(elbow::kTweezer), 1);
    // Drawn 50 right of the start: (area 1's middle + half the tweezer + 10, its middle), then 20 right and 80 down.
    const Vec2 middle{430.95f, 644.7f};
    EXPECT_EQ(Hint4->hand->getPosition(), (middle + Vec2{30 + 10 + 20 + 50, -80}));
}

TEST_F(ElbowSubPanel, AConfirmedCutterShowsTheCutsCourseFromTheZoneToTheLastStitch) {
    open(Phase4_ElbowSurgeryView::SubPanelCutter4);
    level->targetZone->setPosition(elbow::kLineDots[0].at);
    tap(kOk);
    EXPECT_EQ(state(elbow::kCutter), 1);
    EXPECT_EQ(tool(elbow::kCutter)->getOpacity(), drag_tool::kOffered);
    EXPECT_EQ(Hint4->hand->getPosition(), (elbow::kLineDots[0].at + Vec2{20 + 50, -80}));
    // Half way along its one-second stroke it is half way to 80 below the last stitch.
    wait(0.5 + 1.0 / 60);
    const Vec2 from = elbow::kLineDots[0].at + Vec2{20, -80};
    const Vec2 to = elbow::kStitchPins[16] - Vec2{0, 80};
    EXPECT_NEAR(Hint4->hand->getPositionX(), (from.x + to.x) / 2 + 50, 10);
    EXPECT_NEAR(Hint4->hand->getPositionY(), (from.y + to.y) / 2, 10);
}

}  // namespace
