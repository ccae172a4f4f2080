/*
 * Builds the nodes levels draw with, in two steps: the make functions load a file and, when that
 * fails, log its name and return an empty node of the same kind; the add functions call them, then
 * set the position and attach the result to the parent. Because of that fallback, the add
 * functions use the result without a null check. The rest stand alone: an effect player, a name
 * formatter and two ways into the same frame animation.
 */
#include "LevelKit.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace level_kit {

unsigned playEffect(const std::string& file, bool loop) {
    return engine::AudioPlayer::getInstance().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// The text is built in a 160-byte buffer, so a longer name is cut at 159 characters. The pattern
// needs exactly one int conversion: "LS_Level%d.png" with 7 gives LS_Level7.png.
std::string numbered(const char* pattern, int n) {
    char name[160];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

engine::Sprite* makeSprite(const std::string& file) {
    if (engine::Sprite* s = engine::Sprite::create(file)) return s;
    engine::log("%s: no sprite; an empty one stands in", file.c_str());
    return engine::Sprite::create();
}

engine::ProgressTimer* makeBar(const std::string& file, engine::Vec2 midpoint, engine::Vec2 rate) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(makeSprite(file));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate(rate);
    bar->setPercentage(0);
    return bar;
}

engine::ParticleSystem* makeParticles(const std::string& file) {
    if (engine::ParticleSystem* p = engine::ParticleSystem::create(file)) return p;
    engine::log("%s: no particle system; an empty one stands in", file.c_str());
    // Built by hand because create gave null. The autorelease leaves the caller with no reference
    // to release, so the node must be attached or retained soon.
    auto* p = new engine::ParticleSystem();
    p->initWithDictionary({}, file);
    p->autorelease();
    return p;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Vec2 at, int z) {
    engine::Sprite* sprite = makeSprite(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

engine::ParticleSystem* addParticles(engine::Node* parent, const std::string& file, engine::Vec2 at, int z) {
    engine::ParticleSystem* system = makeParticles(file);
    system->setPosition(at);
    parent->addChild(system, z);
    return system;
}

engine::ProgressTimer* addBar(engine::Node* parent, const std::string& file, engine::Vec2 at, engine::Vec2 midpoint,
                              engine::Vec2 rate, int z) {
    engine::ProgressTimer* bar = makeBar(file, midpoint, rate);
    bar->setPosition(at);
    parent->addChild(bar, z);
    return bar;
}

engine::SkeletonAnimation* makeSkeleton(const std::string& jsonFile, const std::string& atlasFile) {
    if (auto* s = engine::SkeletonAnimation::createWithFile(jsonFile, atlasFile, 1.0f)) return s;
    engine::log("%s: no skeleton; an empty one stands in", jsonFile.c_str());
    return engine::SkeletonAnimation::createWithData(nullptr);
}

engine::FiniteAction* frames(std::span<const char* const> pictures, float delay) {
    engine::Animation* animation = engine::Animation::create();
    for (const char* picture : pictures) animation->addSpriteFrameWithFile(picture);
    animation->setDelayPerUnit(delay);
    return engine::Animate::create(animation);
}

engine::FiniteAction* frames(std::initializer_list<const char*> pictures, float delay) {
    // The span only borrows the list's array, which works because the other overload reads the
    // pictures before it returns.
    return frames(std::span<const char* const>(pictures.begin(), pictures.size()), delay);
}

}  // namespace level_kit
