// The levels' celebration overlay. ResetParticle fires one burst after a
// delay: a step burst at a point (with the sound when asked) or the
// completion burst at the screen centre (always with the sound). A call while
// a burst is pending keeps that burst's time and replaces its arguments.
// Bursts stay on the overlay until the level's scene goes, unless the level
// asks for finished ones to go (removesFinishedBursts).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/nodes/Scene.h"

class ParticleSetup : public engine::Layer {
public:
    static constexpr const char* kStepBurst = "eventPartical1.plist";
    static constexpr const char* kCompleteBurst = "PhaseCompleteParticle.plist";
    static constexpr const char* kBurstSound = "particleSound.mp3";

    static ParticleSetup* create();
    ~ParticleSetup() override;
    bool init() override;

    void ResetParticle(bool complete, engine::Vec2 position, float delay, bool sound);
    // The scheduled step that fires the pending burst.
    void ResetTimer(float dt);

    bool isComplete = false;
    engine::Vec2 burstPosition;
    bool playSound = false;
    // A finished burst takes itself off the overlay, so a visit does not pile them up.
    bool removesFinishedBursts = false;
};
