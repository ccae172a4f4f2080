#include "ParticleSetup.h"

ParticleSetup* ParticleSetup::create() { return engine::createAndInit<ParticleSetup>(); }
ParticleSetup::~ParticleSetup() = default;
bool ParticleSetup::init() { return engine::Layer::init(); }
void ParticleSetup::ResetParticle(bool, engine::Vec2, float, bool) {}
void ParticleSetup::ResetTimer(float) {}
