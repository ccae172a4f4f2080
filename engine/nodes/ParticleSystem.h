// Particles from a property list in the common designer format (gravity or
// radial emitters; emission rate = maxParticles / particleLifespan).
//
// Time rules: the system steps once a frame (a per-frame update from onEnter
// on), by the frame's time. A step first ages and moves the live particles
// (one whose life is used up goes), then emits for the step while active, and
// an emitter with a duration stops emitting at the end of the step in which
// its time reaches it. A particle is drawn from the frame it is emitted in.
// A finished one-shot system (stopped, no particles left) set to remove itself
// does so at the end of that step.
//
// Each start (the automatic one at creation, or resetSystem) is reported once,
// as the trace event "particle" with the plist's name and the system's world
// position (to hundredths of a unit), in the first step after the start, when
// it begins to emit on stage; several starts before that step count as one,
// and a stop before it cancels the report. The report follows the game's
// starts even when the file defines no particles.
//
// Positions: free particles stay where they were emitted in the world (a
// moving parent leaves a trail); relative ones move with the system.
// Random draws come from the engine's random source, so a seed replays a run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/nodes/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"  // DrawList holds textures

namespace engine {

class Texture;

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    static constexpr int kMaxParticles = 10000;  // a cap against damaged files

    enum class PositionType { Free, Relative };
    enum class EmitterMode { Gravity, Radius };

    struct Particle {
        Vec2 pos;          // in the system's space (free: the space it had when emitted)
        Vec2 origin;       // where it was emitted, same space
        AffineTransform birth;  // the system's world transform at emission
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        double timeToLive = 0;  // seconds left
        Vec2 dir;  // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode (angle in radians)
    };

    // By bare plist name; a missing or damaged file gives a system that emits nothing (one log line).
    static ParticleSystem* create(const std::string& plistFile);
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& name);

    // Starts emitting from the beginning; live particles are dropped.
    void resetSystem();
    // Emission stops; live particles live out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // Not emitting and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    // The colours of particles emitted from now on (live ones keep theirs);
    // the definition's variances still apply.
    void setStartColor(const Color4F& color) { startColor_ = color; }
    const Color4F& getStartColor() const { return startColor_; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    const Color4F& getEndColor() const { return endColor_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    EmitterMode getEmitterMode() const { return mode_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    int getTotalParticles() const { return totalParticles_; }
    float getEmissionRate() const { return emissionRate_; }
    const std::string& getFileName() const { return fileName_; }

    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Where a particle is now in world space.
    Vec2 worldPositionOf(const Particle& p) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

    ParticleSystem();
    ~ParticleSystem() override;

private:
    void emitParticle();
    void advance(Particle& p, float dt) const;
    void report();
    float random11();

    std::string fileName_;
    // Definition
    EmitterMode mode_ = EmitterMode::Gravity;
    int totalParticles_ = 0;
    float duration_ = 0;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    bool endSizeEqualsStart_ = false;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Vec2 posVar_;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    float emissionRate_ = 0;
    BlendFunc blend_ = BlendFunc::alpha();
    RefPtr<Texture> texture_;

    // State
    std::vector<Particle> particles_;
    PositionType positionType_ = PositionType::Free;
    bool active_ = false;
    bool autoRemove_ = false;
    bool reportPending_ = false;
    double elapsed_ = 0;
    double emitCounter_ = 0;
};

}  // namespace engine
