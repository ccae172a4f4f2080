// The lung level's two choice layers: what opens them, their pages and looks,
// OK, and the tap above the plate that confirms the look shown; while one is
// open the level's own touches change nothing.
#include <gtest/gtest.h>

#include "engine/nodes/Menu.h"
#include "level8_TestSupport.h"

namespace {

// The plate shows centred at (384, 82): its page buttons at its ends, OK
// above its right end, the three pictures 200 apart.
constexpr engine::Vec2 kOk{728, 192};
constexpr engine::Vec2 kNext{728, 82};
constexpr engine::Vec2 kPrevious{40, 82};
constexpr engine::Vec2 kSlots[3] = {{184, 82}, {384, 82}, {584, 82}};

class LungChoice : public level8_test::LungTest {
protected:
    // The syringe dropped on the site: its choice slides in.
    void openInjectionChoice() {
        settle();
        drag({474, 60}, {520, 300});
        seconds(0.6);
    }
    // The knife met the upper marks: its choice slides in.
    void openCutterChoice() {
        atStep(5);
        seconds(0.6);
        drag({440, 80}, {400, 600});
        seconds(0.6);
    }
    void tapAndSettle(engine::Vec2 p) {
        tapAt(p);
        seconds(0.5);
    }
};

TEST_F(LungChoice, TheSyringeOnTheSiteOpensTheChoiceOnItsFirstPage) {
    openInjectionChoice();
    EXPECT_EQ(level->selectionMode, 1);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_TRUE(inputOn()) << "the gate is not touched";
    EXPECT_FLOAT_EQ(level->layerDummy->getScaleX(), 1);
    ASSERT_NE(level->selectionLayer.layer, nullptr);
    EXPECT_EQ(level->selectionLayer.layer->getPosition(), (engine::Vec2{0, -430}));
    EXPECT_EQ(level->selectionLayer.previousButton->getOpacity(), 150);
    EXPECT_EQ(level->selectionLayer.nextButton->getOpacity(), 255);
    EXPECT_EQ(level->selectionLayer.pictures.size(), 10u);
    EXPECT_EQ(level->selectionLayer.pictures[6]->getPosition(), (engine::Vec2{1000, 0})) << "7 to 10 wait off the plate";
    EXPECT_FALSE(level->syringe->isVisible());
    EXPECT_TRUE(level->bodySyringe->isVisible());
    EXPECT_EQ(particles("eventPartical1.plist"), 1);
}

TEST_F(LungChoice, OkWithoutAPictureLoadsTheFirstLookAndTheHandShowsTheTap) {
    openInjectionChoice();
    tapAndSettle(kOk);
    EXPECT_EQ(level->selectionMode, 0);
    EXPECT_EQ(level->currentTool, 2);
    EXPECT_EQ(level->syringe->getPosition(), (engine::Vec2{576, 834}));
    EXPECT_FALSE(level->syringe->isVisible());
    EXPECT_EQ(picture(level->syringe), "InjectionOnBody1_1.png");
    ASSERT_NE(level->selectionLayer.layer, nullptr) << "OK parks the layer, a child still";
    EXPECT_EQ(level->selectionLayer.layer->getPosition(), (engine::Vec2{1000, 10000}));
    EXPECT_LT(hand().x, 640.1f);
    EXPECT_GT(hand().y, 499.9f) << "from (640, 690) down to (594, 500)";
    EXPECT_TRUE(inputOn());
}

TEST_F(LungChoice, APictureOfPageTwoChoosesItsLookAndTheNextButtonActsOncePerPage) {
    openInjectionChoice();
    tapAt(kNext);
    tapAt(kNext);  // still bouncing, then dimmed on the last page
    seconds(0.5);
    EXPECT_EQ(level->selectionLayer.page, 2);
    EXPECT_TRUE(game.logged("whichselection2"));
    EXPECT_FALSE(game.logged("whichselection3"));
    EXPECT_EQ(level->selectionLayer.nextButton->getOpacity(), 150);
    EXPECT_EQ(level->selectionLayer.pictures[4]->getPosition(), (engine::Vec2{384, 100}));
    tapAndSettle(kNext);
    EXPECT_EQ(level->selectionLayer.page, 2) << "no page 3";
    tapAt(kSlots[1]);
    tapAt(kSlots[1]);  // still bouncing
    seconds(0.5);
    EXPECT_EQ(level->injectionChoice, 5);
    EXPECT_EQ(picture(level->bodySyringe), "InjectionOnBody5.png");
    EXPECT_EQ(plays("tap button.mp3"), 1 + 1 + 1) << "the pick, one page turn, one picture";
    tapAndSettle(kPrevious);
    EXPECT_EQ(level->selectionLayer.page, 1);
    tapAndSettle(kPrevious);
    EXPECT_EQ(level->selectionLayer.page, 1);
    tapAndSettle(kOk);
    EXPECT_EQ(picture(level->syringe), "InjectionOnBody5_1.png");
}

TEST_F(LungChoice, TheKnifesChoiceStartsAtLookOneAndItsOkLeavesTheKnifeToBePickedAgain) {
    openCutterChoice();
    EXPECT_EQ(level->selectionMode, 2);
    EXPECT_EQ(level->cutterChoice, 1);
    EXPECT_TRUE(level->cutterLayerOpened);
    EXPECT_EQ(level->cutter->getPosition(), (level->chestPoint->getPosition() + engine::Vec2{120, 10}));
    EXPECT_FLOAT_EQ(level->cutterShadow->getScaleX(), 0);
    tapAndSettle(kSlots[2]);
    EXPECT_EQ(picture(level->cutter), "Panel_Cutter_3.png");
    tapAndSettle(kOk);
    EXPECT_EQ(level->selectionMode, 0);
    EXPECT_EQ(level->currentTool, 0);
    EXPECT_EQ(picture(level->cutter), "Panel_Cutter_3.png");
    EXPECT_EQ(level->cutterChoice, 3);
    EXPECT_EQ(level->selectionLayer2.layer->getPosition(), (engine::Vec2{1000, 10000}));
}

// Above the plate a touch confirms the look shown and takes the layer off the
// level; on the plate's height it leaves the layer open.
struct CloseTap {
    const char* name;
    bool injection;
    float y;
    bool closes;
};
void PrintTo(const CloseTap& c, std::ostream* os) { *os << c.name; }

class LungCloseTap : public LungChoice, public ::testing::WithParamInterface<CloseTap> {};

TEST_P(LungCloseTap, OnlyATapAboveThePlateClosesTheLayer) {
    const CloseTap& c = GetParam();
    if (c.injection)
        openInjectionChoice();
    else
        openCutterChoice();
    panel_tool::ChoiceLayer& layer = c.injection ? level->selectionLayer : level->selectionLayer2;
    const int taps = plays("tap button.mp3");
    tapAndSettle({284, c.y});  // between the pictures
    EXPECT_EQ(level->selectionMode == 0, c.closes);
    EXPECT_EQ(layer.layer == nullptr, c.closes) << "closed, the layer is off the level";
    EXPECT_EQ(plays("tap button.mp3") - taps, c.closes ? 1 : 0);
    if (!c.closes) return;
    EXPECT_TRUE(inputOn());
    if (c.injection) {
        EXPECT_EQ(level->currentTool, 2);
        EXPECT_EQ(picture(level->syringe), "InjectionOnBody1_1.png");
        EXPECT_FALSE(level->syringe->isVisible());
        EXPECT_EQ(level->syringe->getPosition(), (engine::Vec2{576, 834}));
    } else {
        EXPECT_EQ(level->currentTool, 0);
        EXPECT_EQ(picture(level->cutter), "Panel_Cutter_1.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, LungCloseTap,
                         ::testing::Values(CloseTap{"InjectionAbove", true, 178, true},
                                           CloseTap{"InjectionOnThePlate", true, 177, false},
                                           CloseTap{"CutterAbove", false, 600, true},
                                           CloseTap{"CutterOnThePlate", false, 150, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// The loaded syringe waits for its tap: a tap on the site before the choice does nothing.
TEST_F(LungChoice, TheSiteAnswersOnlyTheLoadedSyringe) {
    settle();
    level->bodySyringe->setVisible(true);
    tapAndSettle({457, 705});
    EXPECT_EQ(level->nextStep, 0);
    EXPECT_EQ(plays("Injection.mp3"), 0);
}

TEST_F(LungChoice, WhileALayerIsOpenDragsAndReleasesChangeNothing) {
    openCutterChoice();
    const engine::Vec2 knife = level->cutter->getPosition();
    level->currentTool = 6;  // even with a tool in hand
    down({300, 150});
    move({400, 400});
    up({400, 400});
    EXPECT_EQ(level->cutter->getPosition(), knife);
    EXPECT_EQ(level->currentTool, 6);
    EXPECT_TRUE(inputOn());
}

}  // namespace
