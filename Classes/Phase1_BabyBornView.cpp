#include "Phase1_BabyBornView.h"

#include "LevelStandIn.h"

engine::Scene* Phase1_BabyBornView::scene() { return LevelStandIn::sceneHolding(create()); }

Phase1_BabyBornView* Phase1_BabyBornView::create() { return engine::createAndInit<Phase1_BabyBornView>(); }

bool Phase1_BabyBornView::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 1, "Phase1_BabyBornView");
}
