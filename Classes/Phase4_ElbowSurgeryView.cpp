#include "Phase4_ElbowSurgeryView.h"

#include "LevelStandIn.h"

engine::Scene* Phase4_ElbowSurgeryView::scene() { return LevelStandIn::sceneHolding(create()); }

Phase4_ElbowSurgeryView* Phase4_ElbowSurgeryView::create() { return engine::createAndInit<Phase4_ElbowSurgeryView>(); }

bool Phase4_ElbowSurgeryView::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 4, "Phase4_ElbowSurgeryView");
}
