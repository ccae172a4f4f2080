#include "Phase2.h"

#include "LevelStandIn.h"

engine::Scene* Phase2::scene() { return LevelStandIn::sceneHolding(create()); }

Phase2* Phase2::create() { return engine::createAndInit<Phase2>(); }

bool Phase2::init() {
    if (!engine::Layer::init()) return false;
    return LevelStandIn::setUp(this, 2, "Phase2");
}
