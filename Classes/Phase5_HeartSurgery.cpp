#include "Phase5_HeartSurgery.h"

#include "LevelStandIn.h"

engine::Scene* Phase5_HeartSurgery::scene() { return LevelStandIn::sceneHolding(create()); }

Phase5_HeartSurgery* Phase5_HeartSurgery::create() { return engine::createAndInit<Phase5_HeartSurgery>(); }

bool Phase5_HeartSurgery::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 5, "Phase5_HeartSurgery");
}
