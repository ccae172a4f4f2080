#include "Phase7_ShoulderView.h"

#include "LevelStandIn.h"

engine::Scene* Phase7_ShoulderView::scene() { return LevelStandIn::sceneHolding(create()); }

Phase7_ShoulderView* Phase7_ShoulderView::create() { return engine::createAndInit<Phase7_ShoulderView>(); }

bool Phase7_ShoulderView::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 7, "Phase7_ShoulderView");
}
