// The shared panel-tool code as the three levels configure it: their tray
// change, back key, entry and end timelines, ten-picture choice layers, park
// tables of their own, a sequencer row with extras, the lung's single key
// route, arrows and the gate.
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
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "SettingPanel.h"
#include "paneltool_TestSupport.h"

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

using paneltool_test::bindingFor;
using paneltool_test::TinyLevel;
using Level = paneltool_test::PanelToolTest;

}  // namespace

// Each level's tray change: the gate shut at once, the tray out, the
// sequencer while it is away, the tray back and the gate open.
TEST_F(Level, TheTrayChangeKeepsEachLevelsTimeline) {
    struct Case {
        const char* level;
        const panel_tool::LevelRules& rules;
        double out, replacedAt, openedAt;
    };
    const Case cases[] = {{"heart", heart::kLevel, 0.5, 1.0, 1.5},
                          {"lung", lung::kLevel, 0.2, 0.7, 1.2},
                          {"valve", valve::kLevel, 0.5, 1.0, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.clearEvents();
        tiny.gate.on();
        double replaced = -1;
        const double start = engine().seconds();
        panel_tool::changeTray(tiny.stage, c.rules, [&] { replaced = engine().seconds() - start; });
        EXPECT_FALSE(inputOn());
        seconds(c.out);
        EXPECT_FLOAT_EQ(tiny.panelLayer->getPositionX(), 768);
        seconds(c.replacedAt - c.out);
        EXPECT_NEAR(replaced, c.replacedAt, 1e-6);
        EXPECT_FALSE(inputOn());
        seconds(c.openedAt - c.replacedAt - 1.0 / 60);
        EXPECT_FALSE(inputOn()) << "a frame before the tray is back";
        seconds(2.0 / 60);
        EXPECT_TRUE(inputOn());
        EXPECT_FLOAT_EQ(tiny.panelLayer->getPositionX(), 0);
        EXPECT_EQ(plays(panel_tool::kTraySound), 2) << "out and back";
    }
}

// The back key is dead until the level's first key route opens.
TEST_F(Level, TheBackKeyLivesFromTheLevelsFirstRoute) {
    struct Case {
        const char* level;
        const panel_tool::LevelRules& rules;
        double deadAt, livesAt;
    };
    const Case cases[] = {{"heart", heart::kLevel, 0.95, 1.05}, {"lung", lung::kLevel, 1.45, 1.55}, {"valve", valve::kLevel, 0.95, 1.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Layer* level = engine::Layer::create();
        tiny.layer->addChild(level);
        panel_tool::KeyRoutes keys;
        int answers = 0;
        auto count = [&](engine::KeyCode, engine::Event*) { ++answers; };
        panel_tool::openKeyRoutes(
            level, c.rules, [&] { keys.enableKeyBack(level, count); }, [&] { keys.setKeypadOn(level, count); });
        seconds(c.deadAt);
        back();
        EXPECT_EQ(answers, 0);
        seconds(c.livesAt - c.deadAt);
        back();
        EXPECT_EQ(answers, 1);
        seconds(1);
        back();
        EXPECT_EQ(answers, 2) << "both routes open answer a release once";
        level->removeFromParent();
    }
}

// The entry: input is on from the start; the zoom ends in 1.5 s and opens the
// gate; the hand shows the first drag from then on.
TEST_F(Level, TheEntryZoomEndsWithTheGateOpenAndTheFirstHint) {
    for (const panel_tool::LevelRules* rules : {&heart::kLevel, &lung::kLevel, &valve::kLevel}) {
        tiny.hint->HideHint();
        panel_tool::enterLevel(tiny.stage, *rules);
        EXPECT_FLOAT_EQ(tiny.zoomLayer->getScaleX(), 1.4f);
        EXPECT_EQ(tiny.hint->hand->getPosition(), (engine::Vec2{500, 112})) << "beside the syringe";
        tiny.gate.off();  // as a step picked during the zoom may leave it
        seconds(1.45);
        EXPECT_EQ(tiny.hint->hand->getOpacity(), 0);
        EXPECT_FALSE(inputOn());
        seconds(0.1);
        EXPECT_FLOAT_EQ(tiny.zoomLayer->getScaleX(), 1.0f);
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(tiny.hint->hand->getOpacity(), 255);
    }
}

// The last step: its voice-over, the tray gone for good (the tray change that
// called the sequencer never comes back to open the gate), the home button,
// the burst at the centre, and the gate open at once.
TEST_F(Level, TheLastStepEndsTheLevelWhateverTheTrayChangeWasDoing) {
    SettingPanel* home = SettingPanel::create();
    tiny.layer->addChild(home, 500);
    for (const panel_tool::LevelRules* rules : {&heart::kLevel, &lung::kLevel, &valve::kLevel}) {
        tiny.panelLayer->setPosition(0, 0);
        game.clearEvents();
        panel_tool::changeTray(tiny.stage, *rules, [&] { panel_tool::endLevel(tiny.stage, *rules, home); });
        seconds(1.0);
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(tiny.panelLayer->getPosition(), (engine::Vec2{10000, 100000}));
        EXPECT_EQ(plays(rules->closingVoiceOver), 1);
        EXPECT_EQ(plays(panel_tool::kTraySound), 1) << "it never slides back";
        seconds(1.0);
        EXPECT_EQ(tiny.panelLayer->getPosition(), (engine::Vec2{10000, 100000}));
        int bursts = 0;
        for (const auto& e : game.events("particle"))
            if (e["file"] == "PhaseCompleteParticle.plist") ++bursts;
        EXPECT_EQ(bursts, 1);
    }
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

// The lung's iodine bottle: parked at its own points, not at an offer's x
// times 1000; a step's extras run before its voice-over and hint.
TEST_F(Level, TheSequencerParksByTheLevelsOwnTableAndRunsARowsExtrasFirst) {
    const panel_tool::ToolRules& bottle = lung::kTools[1];
    ASSERT_EQ(bottle.number, 3);
    const panel_tool::ToolBinding<TinyLevel> b = bindingFor(bottle);
    const panel_tool::ToolTable<TinyLevel> table{std::span(&bottle, 1), std::span(&b, 1)};
    table.build(tiny);
    const panel_tool::StepExtra<TinyLevel> extras[] = {{11, &TinyLevel::test}};
    EXPECT_FALSE(panel_tool::replaceTool<TinyLevel>(tiny, table, lung::kSteps, extras, 1));
    EXPECT_EQ(tiny.cap->getPosition(), (engine::Vec2{398000, 230}));
    EXPECT_EQ(tiny.tool->getPosition(), (engine::Vec2{403000, 41}));
    EXPECT_TRUE(panel_tool::replaceTool<TinyLevel>(tiny, table, lung::kSteps, extras, 2));
    EXPECT_EQ(tiny.cap->getPosition(), (engine::Vec2{402, 180}));
    EXPECT_EQ(tiny.shadow->getPosition(), (engine::Vec2{448, 35}));
    EXPECT_TRUE(panel_tool::replaceTool<TinyLevel>(tiny, table, lung::kSteps, extras, 11));
    EXPECT_EQ(tiny.tests, 1);
    EXPECT_EQ(tiny.cap->getPosition(), (engine::Vec2{398000, 230})) << "parked again";
    EXPECT_EQ(tiny.hint->hand->getPosition(), (engine::Vec2{636, 313}));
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
