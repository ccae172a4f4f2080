#include "Phase8_LungSurgery.h"

#include "LevelStandIn.h"

engine::Scene* Phase8_LungSurgery::scene() { return LevelStandIn::sceneHolding(create()); }

Phase8_LungSurgery* Phase8_LungSurgery::create() { return engine::createAndInit<Phase8_LungSurgery>(); }

bool Phase8_LungSurgery::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 8, "Phase8_LungSurgery");
}
