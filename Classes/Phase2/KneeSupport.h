// Small helpers the knee level's files share: sprites and particle systems
// that never come back null (a missing file draws as its placeholder or
// emits nothing), the screen factors, the parking place and one-shot sounds.
#pragma once

#include <cstdio>
#include <string>

#include "GameGlobals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace knee {

inline constexpr engine::Vec2 kParked{100000, 100000};

inline float sx() { return screenFactorX(); }
inline float sy() { return screenFactorY(); }
// A design point in screen units.
inline engine::Vec2 at(float x, float y) { return {x * sx(), y * sy()}; }

inline engine::Sprite* makeSprite(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setScale(sx(), sy());
    return sprite;
}

inline engine::ParticleSystem* makeParticles(const std::string& file) {
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    if (!system) system = engine::ParticleSystem::create("");
    return system;
}

inline std::string numbered(const char* pattern, int number) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

inline unsigned playSfx(const std::string& file, bool loop = false) {
    return engine::AudioPlayer::getInstance().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// Goes home: a move to the place, hidden, then parked out of play.
inline engine::Sequence* flyHome(float seconds, engine::Vec2 place, bool backOut) {
    engine::FiniteAction* move = engine::MoveTo::create(seconds, place);
    if (backOut) move = engine::EaseBackOut::create(move);
    return engine::Sequence::create(move, engine::Hide::create(), engine::MoveTo::create(0, kParked));
}

}  // namespace knee
