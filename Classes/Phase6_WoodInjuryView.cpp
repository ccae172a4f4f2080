#include "Phase6_WoodInjuryView.h"

#include "LevelStandIn.h"

engine::Scene* Phase6_WoodInjuryView::scene() { return LevelStandIn::sceneHolding(create()); }

Phase6_WoodInjuryView* Phase6_WoodInjuryView::create() { return engine::createAndInit<Phase6_WoodInjuryView>(); }

bool Phase6_WoodInjuryView::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 6, "Phase6_WoodInjuryView");
}
