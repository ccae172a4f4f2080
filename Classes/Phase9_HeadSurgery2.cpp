#include "Phase9_HeadSurgery2.h"

#include "LevelStandIn.h"

engine::Scene* Phase9_HeadSurgery2::scene() { return LevelStandIn::sceneHolding(create()); }

Phase9_HeadSurgery2* Phase9_HeadSurgery2::create() { return engine::createAndInit<Phase9_HeadSurgery2>(); }

bool Phase9_HeadSurgery2::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 9, "Phase9_HeadSurgery2");
}
