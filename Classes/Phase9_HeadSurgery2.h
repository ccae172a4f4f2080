// Level 9. Until the level itself is written, a stand-in that shows its
// number and leads back to the level screen.
#pragma once

#include "engine/nodes/Scene.h"

class Phase9_HeadSurgery2 : public engine::Layer {
public:
    // The level's own work replaces this stand-in, and this mark with it.
    static constexpr bool kStandIn = true;

    // A new scene holding one layer of this level; null when the layer cannot be made.
    static engine::Scene* scene();
    static Phase9_HeadSurgery2* create();
    bool init() override;
};
