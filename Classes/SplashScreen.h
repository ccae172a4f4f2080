// The first screen: one full-screen picture for a second, then the main
// screen without a transition. It takes no input and plays no sound.
#pragma once

#include "engine/nodes/Scene.h"

namespace engine {
class Sprite;
}

class SplashScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    static SplashScreen* create();
    bool init() override;

    // Scheduled once, 1.0 s after init.
    void RunMyScene(float dt);

    engine::Sprite* splash = nullptr;
};
