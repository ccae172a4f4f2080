#include "Phase10_InsideHeartSurgery.h"

#include "LevelStandIn.h"

engine::Scene* Phase10_InsideHeartSurgery::scene() { return LevelStandIn::sceneHolding(create()); }

Phase10_InsideHeartSurgery* Phase10_InsideHeartSurgery::create() { return engine::createAndInit<Phase10_InsideHeartSurgery>(); }

bool Phase10_InsideHeartSurgery::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 10, "Phase10_InsideHeartSurgery");
}
