#include "ParticleSetup.h"

#include "GameGlobals.h"
#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scenes/SceneManager.h"


ParticleSetup* ParticleSetup::create() { return engine::createAndInit<ParticleSetup>(); }

ParticleSetup::~ParticleSetup() = default;

bool ParticleSetup::init() {
    if (!engine::Layer::init()) return false;
    // Whatever the previous screen left, a level starts with input on.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool complete, engine::Vec2 position, float delay, bool sound) {
    playSound = sound;
    isComplete = complete;
    burstPosition = position;
    // A burst still pending keeps its time: this call only changes what it fires.
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
    const char* file = isComplete ? kCompleteBurst : kStepBurst;
    engine::Vec2 where = burstPosition;
    int z = 10000;  // step bursts above any completion burst
    if (isComplete) {
        engine::Size win = engine::SceneManager::getInstance().getWinSize();
        where = {win.width / 2, win.height / 2};
        z = 9990;
    }
    engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
    burst->setScale(screenFactorX(), screenFactorY());
    burst->setPosition(where);
    burst->setAutoRemoveOnFinish(removesFinishedBursts);
    addChild(burst, z);
    burst->resetSystem();
    if (isComplete || playSound) engine::AudioPlayer::getInstance().playEffect(kBurstSound, false, 1.0f, 0.0f, 1.0f);
}
