// The small helpers every level uses: numbered picture names, node makers
// that never hand back null (a missing picture draws as its placeholder, a
// missing particle file emits nothing, unreadable skeleton files give a figure
// with no bones), and effects played the one way the game plays them
// (pitch 1, pan 0, gain 1).
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class FiniteAction;
class Node;
class ParticleSystem;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

namespace level_kit {

// Far off screen: where the levels keep nodes that are out of play.
inline constexpr engine::Vec2 kParked{100000, 100000};

unsigned playEffect(const std::string& file, bool loop = false);

// A picture name with a number in it: numbered("Panel_Cutter_%d.png", 2).
std::string numbered(const char* pattern, int n);

engine::Sprite* makeSprite(const std::string& file);
// A bar-type progress timer on the picture at 0 %, filling from `midpoint` at `rate`
// (by default from its left edge, whole in height).
engine::ProgressTimer* makeBar(const std::string& file, engine::Vec2 midpoint = {0, 1}, engine::Vec2 rate = {1, 0});
engine::ParticleSystem* makeParticles(const std::string& file);
// Made as above, placed and added to the parent at z.
engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Vec2 at, int z = 0);
engine::ParticleSystem* addParticles(engine::Node* parent, const std::string& file, engine::Vec2 at, int z = 0);
engine::ProgressTimer* addBar(engine::Node* parent, const std::string& file, engine::Vec2 at, engine::Vec2 midpoint,
                              engine::Vec2 rate, int z = 0);
engine::SkeletonAnimation* makeSkeleton(const std::string& jsonFile, const std::string& atlasFile);

// A frame animation of the pictures, `delay` seconds a frame, ending on the last.
engine::FiniteAction* frames(std::span<const char* const> pictures, float delay);
engine::FiniteAction* frames(std::initializer_list<const char*> pictures, float delay);

}  // namespace level_kit
