// The body and overlay nodes a panel-tool level builds in init: made by the
// makers that never return null, placed, and added to their parent at a z.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace panel_tool {

engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 at, int z = 0);
engine::ParticleSystem* addParticles(engine::Node* parent, const char* file, engine::Vec2 at, int z = 0);
// A bar-type progress timer on the picture, at 0 % once added.
engine::ProgressTimer* addBar(engine::Node* parent, const char* file, engine::Vec2 at, engine::Vec2 midpoint,
                              engine::Vec2 rate, int z);

}  // namespace panel_tool
