// Shared by the panel-tool design's tests: a small level of the design as the
// shared code sees it (two layers, the tool tip, the overlays, the gate and a
// stage), with one set of sprites that a test binds to whichever tool row of
// the heart's, the lung's or the valve's rules it drives.
#pragma once

#include <ostream>
#include <string>

#include "HintAnimation.h"
#include "PanelTool/InputGate.h"
#include "PanelTool/Stage.h"
#include "PanelTool/ToolTable.h"
#include "PanelTool/TrayChange.h"
#include "ParticleSetup.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "screens_TestSupport.h"

namespace paneltool_test {

struct TinyLevel {
    engine::Layer* layer = nullptr;
    engine::Layer* zoomLayer = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* layerDummy = nullptr;
    HintAnimation* hint = nullptr;
    ParticleSetup* particles = nullptr;
    panel_tool::InputGate gate;
    int currentTool = 0, nextStep = 0, arrowTag = 500;
    engine::Vec2 touchPoint, panelPoint, zoomPoint;
    int changes = 0, tests = 0;
    panel_tool::Stage stage;

    // One row's sprites, made by the table from the row's looks.
    engine::Sprite* tool = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* cap = nullptr;
    engine::Sprite* partner = nullptr;
    engine::ParticleSystem* pour = nullptr;
    engine::Sprite* soak = nullptr;
    engine::Sprite* target = nullptr;  // a stain on the body
    engine::Sprite* reveal = nullptr;  // an emptied place on the body

    void test() { ++tests; }
    // The same finger in all three spaces (the layers rest at the origin).
    void touchAt(engine::Vec2 p) { touchPoint = panelPoint = zoomPoint = p; }
};

// The row's own sprites bound, as a level binds them.
inline panel_tool::ToolBinding<TinyLevel> bindingFor(const panel_tool::ToolRules& r) {
    panel_tool::ToolBinding<TinyLevel> b;
    b.number = r.number;
    b.tool = &TinyLevel::tool;
    if (r.shadow.file) b.shadow = &TinyLevel::shadow;
    if (r.cap.file) b.cap = &TinyLevel::cap;
    if (r.partner.file) b.partner = &TinyLevel::partner;
    if (r.liquid.pour) b.pour = &TinyLevel::pour;
    if (r.soak.file) b.soak = &TinyLevel::soak;
    b.target = &TinyLevel::target;
    if (r.back.modeAfter != 0) b.reveal = &TinyLevel::reveal;
    b.test = &TinyLevel::test;
    return b;
}

// Level, rules, and the one row a case reads.
struct LevelRow {
    const char* level;
    const panel_tool::ToolRules* rules;
};
inline void PrintTo(const LevelRow& row, std::ostream* os) { *os << row.level << " tool " << row.rules->number; }

class PanelToolTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::Scene* scene = game.stage();
        tiny.layer = engine::Layer::create();
        scene->addChild(tiny.layer);
        tiny.zoomLayer = engine::Layer::create();
        tiny.layer->addChild(tiny.zoomLayer, 0);
        tiny.panelLayer = engine::Layer::create();
        tiny.layer->addChild(tiny.panelLayer, 8);
        tiny.hint = HintAnimation::create();
        tiny.layer->addChild(tiny.hint, 100);
        tiny.particles = ParticleSetup::create();
        tiny.layer->addChild(tiny.particles, 100);
        tiny.layerDummy = engine::Sprite::create("MovePoint.png");
        tiny.zoomLayer->addChild(tiny.layerDummy, 500);
        tiny.target = engine::Sprite::create("P5_ChestLiquid1.png");
        tiny.target->setPosition(382, 519);
        tiny.zoomLayer->addChild(tiny.target);
        tiny.reveal = engine::Sprite::create("Heart2.png");
        tiny.reveal->setVisible(false);
        tiny.zoomLayer->addChild(tiny.reveal);
        tiny.gate.attach(tiny.layer, nullptr);
        tiny.stage = {.level = tiny.layer,
                      .zoomLayer = tiny.zoomLayer,
                      .panelLayer = tiny.panelLayer,
                      .layerDummy = tiny.layerDummy,
                      .hint = tiny.hint,
                      .particles = tiny.particles,
                      .gate = &tiny.gate,
                      .currentTool = &tiny.currentTool,
                      .nextStep = &tiny.nextStep,
                      .arrowTag = &tiny.arrowTag,
                      .touchPoint = &tiny.touchPoint,
                      .panelPoint = &tiny.panelPoint,
                      .zoomPoint = &tiny.zoomPoint,
                      .changePanelTool = [this] { ++tiny.changes; }};
        game.step();
    }

    bool inputOn() { return engine().eventDispatcher().isEnabled(); }
    void seconds(double s) { game.stepSeconds(s); }
    // The hand's place on the hint overlay (drawn 50 units right of a drag's points).
    engine::Vec2 hand() const { return tiny.hint->hand->getPosition(); }

    TinyLevel tiny;
};

}  // namespace paneltool_test
