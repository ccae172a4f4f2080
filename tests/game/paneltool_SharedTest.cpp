// The shared panel-tool code as the other panel-tool levels will configure
// it: the lung's quicker tray slide, ten-picture choice layers, park tables
// of their own, a sequencer row with extras, and the lung's single key route.
#include <gtest/gtest.h>

#include <vector>

#include "HintAnimation.h"
#include "PanelTool/BackKey.h"
#include "PanelTool/ChoiceLayer.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/InputGate.h"
#include "PanelTool/TrayChange.h"
#include "engine/actions/Action.h"
#include "engine/nodes/Menu.h"
#include "screens_TestSupport.h"

namespace {

class PanelTool : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        stage = game.stage();
        level = engine::Layer::create();
        stage->addChild(level);
        game.step();
    }
    engine::Scene* stage = nullptr;
    engine::Layer* level = nullptr;
};

// A level of the design as far as the sequencer sees it.
struct TinyLevel {
    engine::Sprite* bottle = nullptr;
    engine::Sprite* cap = nullptr;
    int currentTool = 0;
    void turnTapModeOn() { currentTool = 205; }
};

}  // namespace

TEST_F(PanelTool, TheTrayChangeKeepsItsPausesWhateverItsSlideOut) {
    struct Case {
        float slideOut, replacedAt, openedAt;
    };
    for (const Case c : {Case{0.5f, 1.0f, 1.5f}, Case{0.2f, 0.7f, 1.2f}}) {
        SCOPED_TRACE(c.slideOut);
        engine::Layer* tray = engine::Layer::create();
        level->addChild(tray);
        double replaced = -1, opened = -1;
        const double start = engine().seconds();
        tray->runAction(panel_tool::trayChange(
            c.slideOut, [&] { replaced = engine().seconds() - start; }, [&] { opened = engine().seconds() - start; }));
        game.stepSeconds(c.slideOut);
        EXPECT_FLOAT_EQ(tray->getPositionX(), 768);
        game.stepSeconds(1.3);
        EXPECT_NEAR(replaced, c.replacedAt, 1e-6);
        EXPECT_NEAR(opened, c.openedAt, 1e-6);
        EXPECT_FLOAT_EQ(tray->getPositionX(), 0);
        tray->removeFromParent();
    }
    EXPECT_EQ(plays(panel_tool::kTraySound), 4) << "out and back, each change";
}

TEST_F(PanelTool, TenPicturesStillShowOnlyTwoPagesOfThree) {
    panel_tool::ChoiceLayer choice;
    std::vector<int> pressed;
    choice.open(level, "Panel_Cutter_%d.png", 10, [&](engine::Ref* sender) {
        int tag = 0;
        if (choice.press(sender, tag) == panel_tool::ChoiceLayer::Press::Picture) pressed.push_back(tag);
    });
    ASSERT_EQ(choice.pictures.size(), 10u);
    auto onPlate = [&] {
        std::vector<int> shown;
        const engine::Size plate = choice.plate->getContentSize();
        for (auto* p : choice.pictures)
            if (p->getPositionX() >= 0 && p->getPositionX() <= plate.width) shown.push_back(p->getTag());
        return shown;
    };
    EXPECT_EQ(onPlate(), (std::vector<int>{1, 2, 3}));
    int tag = 0;
    EXPECT_EQ(choice.press(choice.previousButton, tag), panel_tool::ChoiceLayer::Press::Refused);
    EXPECT_EQ(choice.press(choice.nextButton, tag), panel_tool::ChoiceLayer::Press::Page);
    EXPECT_EQ(onPlate(), (std::vector<int>{4, 5, 6}));
    game.stepSeconds(0.5);
    EXPECT_EQ(choice.press(choice.nextButton, tag), panel_tool::ChoiceLayer::Press::Refused) << "no third page";
    EXPECT_EQ(choice.press(choice.okButton, tag), panel_tool::ChoiceLayer::Press::Ok);
    EXPECT_EQ(choice.press(choice.pictures[4], tag), panel_tool::ChoiceLayer::Press::Picture);
    EXPECT_EQ(tag, 5);
    EXPECT_EQ(choice.press(choice.pictures[4], tag), panel_tool::ChoiceLayer::Press::Refused) << "still bouncing";
    EXPECT_EQ(choice.press(choice.okButton, tag), panel_tool::ChoiceLayer::Press::Ok) << "OK acts at any time";

    // Opening it again replaces the layer.
    engine::Layer* first = choice.layer;
    choice.open(level, "Panel_Cutter_%d.png", 10, {});
    EXPECT_NE(choice.layer, first);
    EXPECT_EQ(level->getChildrenCount(), 1u);
}

TEST_F(PanelTool, TheSequencerParksByTheLevelsOwnTableAndRunsARowsExtrasFirst) {
    TinyLevel tiny;
    tiny.bottle = engine::Sprite::create("Panel_Red_Bottal.png");
    tiny.cap = engine::Sprite::create("Panel_Bottal_Cap.png");
    level->addChild(tiny.bottle);
    level->addChild(tiny.cap);
    HintAnimation* hint = HintAnimation::create();
    level->addChild(hint);
    using P = panel_tool::Placement<TinyLevel>;
    // The lung's park points are its own, not a home's x times 1000.
    const P parks[] = {{&TinyLevel::bottle, 403000, 41}, {&TinyLevel::cap, 398000, 230}};
    const panel_tool::PanelStep<TinyLevel> steps[] = {
        {2, {{{&TinyLevel::bottle, 403, 41}, {&TinyLevel::cap, 402, 180}}}, "apply the iodine.mp3",
         panel_tool::dragHint(428, 112, 389, 507), nullptr},
        {11, {}, "close them up properly  and you are done.mp3", panel_tool::blinkHint(636, 313),
         &TinyLevel::turnTapModeOn},
    };
    panel_tool::parkAll<TinyLevel>(tiny, parks);
    EXPECT_FALSE(panel_tool::showStep<TinyLevel>(tiny, steps, 7, hint));
    EXPECT_EQ(tiny.cap->getPosition(), (engine::Vec2{398000, 230}));
    EXPECT_TRUE(panel_tool::showStep<TinyLevel>(tiny, steps, 2, hint));
    EXPECT_EQ(tiny.cap->getPosition(), (engine::Vec2{402, 180}));
    EXPECT_TRUE(panel_tool::showStep<TinyLevel>(tiny, steps, 11, hint));
    EXPECT_EQ(tiny.currentTool, 205);
    EXPECT_EQ(hint->hand->getPosition(), (engine::Vec2{636, 313}));
    EXPECT_EQ(plays("apply the iodine.mp3") + plays("close them up properly  and you are done.mp3"), 2);
}

TEST_F(PanelTool, OneKeyRouteAloneAnswersAndTwoAnswerOnce) {
    panel_tool::KeyRoutes keys;
    int answers = 0;
    auto count = [&](engine::KeyCode, engine::Event*) { ++answers; };
    back();
    keys.setKeypadOn(level, count);  // the lung's only route
    back();
    EXPECT_EQ(answers, 1);
    keys.enableKeyBack(level, count);
    back();
    EXPECT_EQ(answers, 2);
    keys.setKeypadOff();
    back();
    EXPECT_EQ(answers, 3) << "the key listener route is still open";
}

TEST_F(PanelTool, ArrowTagsOnlyGrowAndRemovingAMissingOneDoesNothing) {
    int arrowTag = panel_tool::kFirstArrowTag;
    panel_tool::setAero({100, 100}, 1.0f, -90, level, arrowTag);
    panel_tool::removeArrow(level, arrowTag - 1);
    EXPECT_EQ(arrowTag, panel_tool::kFirstArrowTag + 1);
    panel_tool::removeArrow(level, arrowTag - 1);
    panel_tool::removeArrow(level, 12345);
    for (int i = 0; i < 3; ++i) panel_tool::setAero({100, 100.0f * i}, 0.8f, 67, level, arrowTag);
    EXPECT_EQ(level->getChildrenCount(), 3u);
    panel_tool::clearArrows(level, arrowTag);
    EXPECT_EQ(level->getChildrenCount(), 0u);
}

TEST_F(PanelTool, TheGateOpensUntilTheLevelStartsLeaving) {
    panel_tool::InputGate gate;
    gate.attach(level, nullptr);
    gate.off();
    EXPECT_FALSE(engine().eventDispatcher().isEnabled());
    gate.on();
    EXPECT_TRUE(engine().eventDispatcher().isEnabled());
    gate.off();
    gate.markLeaving();
    gate.on();
    EXPECT_FALSE(engine().eventDispatcher().isEnabled());
}
