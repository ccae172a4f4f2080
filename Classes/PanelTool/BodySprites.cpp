/*
 * Creates sprites, particle systems and bars through level_kit's makers, so a file that fails to
 * load still gives a node to place and add to the parent.
 */
#include "PanelTool/BodySprites.h"

#include "LevelKit.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 at, int z) {
    engine::Sprite* sprite = level_kit::makeSprite(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

engine::ParticleSystem* addParticles(engine::Node* parent, const char* file, engine::Vec2 at, int z) {
    engine::ParticleSystem* system = level_kit::makeParticles(file);
    system->setPosition(at);
    parent->addChild(system, z);
    return system;
}

// Starts empty. The midpoint is the fixed point and the rate picks the axes that grow: (0, 1) with
// (1, 0) fills from the left edge at full height.
engine::ProgressTimer* addBar(engine::Node* parent, const char* file, engine::Vec2 at, engine::Vec2 midpoint,
                              engine::Vec2 rate, int z) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(level_kit::makeSprite(file));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate(rate);
    bar->setPosition(at);
    parent->addChild(bar, z);
    bar->setPercentage(0);
    return bar;
}

}  // namespace panel_tool
