#include "Phase3_HeadSurgery.h"

#include "LevelStandIn.h"

engine::Scene* Phase3_HeadSurgery::scene() { return LevelStandIn::sceneHolding(create()); }

Phase3_HeadSurgery* Phase3_HeadSurgery::create() { return engine::createAndInit<Phase3_HeadSurgery>(); }

bool Phase3_HeadSurgery::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 3, "Phase3_HeadSurgery");
}
