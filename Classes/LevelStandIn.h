// What a level shows until its own code is written: its number, the home
// button, and a back key that returns to the level screen once. All ten level
// classes share this, so each level's own work replaces one small file.
#pragma once

namespace engine {
class Layer;
class Scene;
}  // namespace engine

class LevelStandIn {
public:
    LevelStandIn() = delete;

    // Builds the stand-in on the level's layer (after the layer's own init).
    static bool setUp(engine::Layer* level, int number, const char* className);
    // A new scene holding the layer; null when there is no layer.
    static engine::Scene* sceneHolding(engine::Layer* level);
};
