// Small helpers the knee level's files share: sprites and particle systems
// that never come back null (a missing file draws as its placeholder or
// emits nothing), the screen factors, the parking place and one-shot sounds.
#pragma once

#include <string>

#include "GameGlobals.h"
#include "LevelKit.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace knee {

inline float sx() { return screenFactorX(); }
inline float sy() { return screenFactorY(); }
// A design point in screen units.
inline engine::Vec2 at(float x, float y) { return {x * sx(), y * sy()}; }

// Sprites are scaled by the screen factors, as the knee level's layout is.
inline engine::Sprite* makeSprite(const std::string& file) {
    engine::Sprite* sprite = level_kit::makeSprite(file);
    sprite->setScale(sx(), sy());
    return sprite;
}

using level_kit::kParked;
using level_kit::makeParticles;
using level_kit::numbered;

inline unsigned playSfx(const std::string& file, bool loop = false) { return level_kit::playEffect(file, loop); }

// Goes home: a move to the place, hidden, then parked out of play.
inline engine::Sequence* flyHome(float seconds, engine::Vec2 place, bool backOut) {
    engine::FiniteAction* move = engine::MoveTo::create(seconds, place);
    if (backOut) move = engine::EaseBackOut::create(move);
    return engine::Sequence::create(move, engine::Hide::create(), engine::MoveTo::create(0, kParked));
}

}  // namespace knee
