/*
 * Reads a particle definition from a property list and simulates and draws the particles it
 * describes. Initialisation turns the dictionary into plain numbers, copies them into the
 * emitter's settings and ends by resetting the system, which makes it active. Once the node enters
 * a scene, update runs each frame: it ages and moves the living particles, emits new ones at a
 * steady rate and finally checks whether the system is over. A particle carries its own rates of
 * change, fixed at birth, so later changes to the settings for size, colour or spin would not
 * touch it. Drawing turns each particle into one textured quad.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/PlistLoader.h"
#include "engine/trace/Trace.h"

namespace engine {

namespace {

constexpr const char* kTag = "particles";
// Lifetimes and durations are reached by adding up frame times, so a remainder this small counts
// as zero and rounding does not cost an extra frame.
constexpr double kTimeTolerance = 1e-7;

bool isBlendFactor(float value) {
    // Tested as a float: a negative or huge one has no unsigned value to cast to.
    if (!(value >= 0 && value <= static_cast<float>(BlendFunc::ONE_MINUS_DST_COLOR)) || value != std::floor(value))
        return false;
    // Being whole and in range is not enough: 2 lies between ONE and the colour factors of OpenGL,
    // which start at 768, and falls to the default.
    switch (static_cast<unsigned>(value)) {
        case BlendFunc::ZERO: case BlendFunc::ONE: case BlendFunc::SRC_COLOR: case BlendFunc::ONE_MINUS_SRC_COLOR:
        case BlendFunc::SRC_ALPHA: case BlendFunc::ONE_MINUS_SRC_ALPHA: case BlendFunc::DST_ALPHA:
        case BlendFunc::ONE_MINUS_DST_ALPHA: case BlendFunc::DST_COLOR: case BlendFunc::ONE_MINUS_DST_COLOR:
            return true;
        default:
            return false;
    }
}

// The numbers a definition gives (0 when missing or not finite), read in one
// walk of its sorted keys: systems are made by the dozen in one frame.
struct Numbers {
    // The field names are the dictionary's keys, letter for letter, since numberFields makes the
    // key text from them. A new field needs an entry there too; without one the constructor would
    // leave it unset.
    float maxParticles, duration, emitterType, angle, angleVariance, speed, speedVariance, gravityx, gravityy,
        radialAcceleration, radialAccelVariance, tangentialAcceleration, tangentialAccelVariance, particleLifespan,
        particleLifespanVariance, startParticleSize, startParticleSizeVariance, finishParticleSize,
        finishParticleSizeVariance, rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance,
        sourcePositionVariancex, sourcePositionVariancey, maxRadius, maxRadiusVariance, minRadius,
        minRadiusVariance, rotatePerSecond, rotatePerSecondVariance, blendFuncSource, blendFuncDestination;
    // Each colour is read from four keys, one per channel.
    Color4F startColor, startColorVariance, finishColor, finishColorVariance;

    explicit Numbers(const ValueMap& d);
};

// Built and sorted on the first call, then shared. The views point at string literals, so they
// stay valid for the whole run.
const std::vector<std::pair<std::string_view, std::size_t>>& numberFields() {
    // By offset into Numbers, sorted as the dictionary sorts its keys.
    static const std::vector<std::pair<std::string_view, std::size_t>> fields = [] {
        // SURGERY_NUMBER(angle) yields the key "angle" with the offset of that field;
        // SURGERY_COLOUR(startColor) yields "startColorRed", "startColorGreen", "startColorBlue"
        // and "startColorAlpha" with the offsets of its channels.
        std::vector<std::pair<std::string_view, std::size_t>> f = {
#define SURGERY_NUMBER(name) {#name, offsetof(Numbers, name)}
#define SURGERY_COLOUR(name)                                                                                 \
    {#name "Red", offsetof(Numbers, name) + offsetof(Color4F, r)},                                          \
        {#name "Green", offsetof(Numbers, name) + offsetof(Color4F, g)},                                    \
        {#name "Blue", offsetof(Numbers, name) + offsetof(Color4F, b)},                                     \
        {#name "Alpha", offsetof(Numbers, name) + offsetof(Color4F, a)}
            SURGERY_NUMBER(maxParticles), SURGERY_NUMBER(duration), SURGERY_NUMBER(emitterType),
            SURGERY_NUMBER(angle), SURGERY_NUMBER(angleVariance), SURGERY_NUMBER(speed),
            SURGERY_NUMBER(speedVariance), SURGERY_NUMBER(gravityx), SURGERY_NUMBER(gravityy),
            SURGERY_NUMBER(radialAcceleration), SURGERY_NUMBER(radialAccelVariance),
            SURGERY_NUMBER(tangentialAcceleration), SURGERY_NUMBER(tangentialAccelVariance),
            SURGERY_NUMBER(particleLifespan), SURGERY_NUMBER(particleLifespanVariance),
            SURGERY_NUMBER(startParticleSize), SURGERY_NUMBER(startParticleSizeVariance),
            SURGERY_NUMBER(finishParticleSize), SURGERY_NUMBER(finishParticleSizeVariance),
            SURGERY_NUMBER(rotationStart), SURGERY_NUMBER(rotationStartVariance), SURGERY_NUMBER(rotationEnd),
            SURGERY_NUMBER(rotationEndVariance), SURGERY_NUMBER(sourcePositionVariancex),
            SURGERY_NUMBER(sourcePositionVariancey), SURGERY_NUMBER(maxRadius), SURGERY_NUMBER(maxRadiusVariance),
            SURGERY_NUMBER(minRadius), SURGERY_NUMBER(minRadiusVariance), SURGERY_NUMBER(rotatePerSecond),
            SURGERY_NUMBER(rotatePerSecondVariance), SURGERY_NUMBER(blendFuncSource),
            SURGERY_NUMBER(blendFuncDestination), SURGERY_COLOUR(startColor), SURGERY_COLOUR(startColorVariance),
            SURGERY_COLOUR(finishColor), SURGERY_COLOUR(finishColorVariance),
#undef SURGERY_NUMBER
#undef SURGERY_COLOUR
        };
        // Pairs compare by key first, byte by byte, and the merge in the Numbers constructor works
        // only if both sides have this same order.
        std::sort(f.begin(), f.end());
        return f;
    }();
    return fields;
}

Numbers::Numbers(const ValueMap& d) {
    // Field list and dictionary are walked side by side. With the keys angle, configName and
    // duration, the field angle matches; angleVariance moves on to configName, which is greater,
    // so it gets 0 and the iterator waits there; duration then skips configName and matches.
    const auto& fields = numberFields();
    auto it = d.begin();
    for (const auto& [key, offset] : fields) {
        // The offset is counted from the start of this object and leads to a float, either a field
        // of its own or a colour channel.
        float& out = *reinterpret_cast<float*>(reinterpret_cast<char*>(this) + offset);
        while (it != d.end() && std::string_view(it->first) < key) ++it;
        out = 0;
        if (it == d.end() || std::string_view(it->first) != key) continue;
        const float v = it->second.asFloat();
        out = std::isfinite(v) ? v : 0;
    }
}

// A soft white dot for files that name no picture.
Texture* makeDot() {
    constexpr int kSide = 16;
    Image img;
    img.width = kSide;
    img.height = kSide;
    img.rgba.resize(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Pixel centres are mapped to the range -1 to 1, and alpha is one minus the distance
            // from the middle. Pixel (7, 7) has distance 0.088 and alpha 232; corner (0, 0) has
            // distance 1.33 and is clamped to 0.
            float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &img.rgba[(y * kSide + x) * 4];
            // The picture stays white and fades by alpha alone, so the particle's colour tints it
            // unchanged.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    // The caller receives the creation reference and has to release it.
    return new Texture("particle dot", std::move(img));
}

// Channels must lie in 0 to 1 before they become bytes, or the cast would wrap round.
Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();
    if (ps->initWithFile(plistFile)) {
        // The caller gets no reference of its own: the system has to be added to a parent or
        // retained before the release pool is emptied.
        ps->autorelease();
        return ps;
    }
    delete ps;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    if (!Engine::hasCurrent()) return initWithDictionary(loadPlistAsset(plistFile), plistFile);
    // The name goes along because log lines and the trace quote it.
    return initWithDictionary(Engine::current().particleDefinition(plistFile), plistFile);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& name) {
    if (!init()) return false;
    fileName_ = name;
    const Numbers n(d);
    // Clamped while still a float, since casting an out-of-range float to int is undefined. A
    // fraction is cut off: 30.7 gives 30.
    int total = static_cast<int>(std::clamp(n.maxParticles, 0.0f, static_cast<float>(kMaxParticles)));
    // Like the loader's, the line comes once per file however often it is loaded.
    if (!d.empty() && total == 0 && firstReportOf("particles " + name))
        logTagged(kTag, "%s defines no particles", name.c_str());
    totalParticles_ = total;
    particles_.reserve(static_cast<std::size_t>(total));

    duration_ = d.count("duration") ? n.duration : 0;
    // Any negative duration stands for endless emission. A duration of 0, also the result of a
    // missing key, emits nothing: the first update already finds the time used up.
    if (duration_ < 0) duration_ = kDurationInfinity;
    // Exactly 1 selects the radius mode; any other number, or none, means gravity.
    mode_ = n.emitterType == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    angle_ = n.angle;
    angleVar_ = n.angleVariance;
    speed_ = n.speed;
    speedVar_ = n.speedVariance;
    gravity_ = {n.gravityx, n.gravityy};
    radialAccel_ = n.radialAcceleration;
    radialAccelVar_ = n.radialAccelVariance;
    tangentialAccel_ = n.tangentialAcceleration;
    tangentialAccelVar_ = n.tangentialAccelVariance;
    life_ = std::max(0.0f, n.particleLifespan);
    lifeVar_ = n.particleLifespanVariance;
    startSize_ = n.startParticleSize;
    startSizeVar_ = n.startParticleSizeVariance;
    endSize_ = n.finishParticleSize;
    endSizeVar_ = n.finishParticleSizeVariance;
    endSizeEqualsStart_ = endSize_ == -1;  // the designers' "same as the start"
    startColor_ = n.startColor;
    startColorVar_ = n.startColorVariance;
    endColor_ = n.finishColor;
    endColorVar_ = n.finishColorVariance;
    startSpin_ = n.rotationStart;
    startSpinVar_ = n.rotationStartVariance;
    endSpin_ = n.rotationEnd;
    endSpinVar_ = n.rotationEndVariance;
    posVar_ = {n.sourcePositionVariancex, n.sourcePositionVariancey};
    // Particles travel from the maximum radius to the minimum one, so these serve as start and
    // end.
    startRadius_ = n.maxRadius;
    startRadiusVar_ = n.maxRadiusVariance;
    endRadius_ = n.minRadius;
    endRadiusVar_ = n.minRadiusVariance;
    rotatePerSecond_ = n.rotatePerSecond;
    rotatePerSecondVar_ = n.rotatePerSecondVariance;
    // This rate replaces particles as fast as they die at the average lifetime: 100 particles
    // living 2 seconds need 50 a second. A lifetime of 0 gives rate 0, and update then emits
    // nothing.
    emissionRate_ = life_ > 0 ? static_cast<float>(total) / life_ : 0;

    float src = n.blendFuncSource, dst = n.blendFuncDestination;
    // Presence is asked of the dictionary, because Numbers turns a missing key into 0, which is
    // itself a valid factor.
    bool given = d.count("blendFuncSource") && d.count("blendFuncDestination");
    blend_ = BlendFunc::alpha();
    if (given && isBlendFactor(src) && isBlendFactor(dst)) {
        blend_ = BlendFunc{static_cast<unsigned>(src), static_cast<unsigned>(dst)};
    } else if (given && firstReportOf("particles " + name)) {
        logTagged(kTag, "%s has blend factors %g, %g that are not GL blend factors; blending by alpha", name.c_str(),
                  static_cast<double>(src), static_cast<double>(dst));
    }

    // An embedded picture (textureImageData) is not read: the name is what counts.
    std::string textureName;
    if (auto it = d.find("textureFileName"); it != d.end()) textureName = it->second.asString();
    if (textureName.empty()) {
        Texture* dot = makeDot();
        texture_ = dot;
        // texture_ holds its own reference by now, so the one from creation is given back.
        dot->release();
    } else {
        texture_ = engine_->textures().addImage(textureName);
    }

    // Comes last, when the settings are complete, and leaves the system ready to emit.
    resetSystem();
    return true;
}

void ParticleSystem::setTexture(Texture* texture) { texture_ = texture; }

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // Clearing keeps the room reserved at initialisation, so a restart allocates nothing.
    particles_.clear();
    // The report waits for the next update, as the node has usually not been placed yet when it is
    // created.
    reportPending_ = true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    reportPending_ = false;  // it never began to emit
}

void ParticleSystem::onEnter() {
    // Goes first so that running_ is set when scheduleUpdate reads it; the update is then
    // registered unpaused.
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::random11() {
    // Dividing by two to the 32nd maps a draw of 0 to -1 and one of 2147483648 to 0; results lie
    // between -1 and 1.
    return static_cast<float>(engine_->random().next() / 4294967296.0 * 2.0 - 1.0);
}

void ParticleSystem::report() {
    Vec2 w = convertToWorldSpace(Vec2::ZERO);
    // Rounds to two decimals for the trace: 12.3456 becomes 1234.56, then 1235, then 12.35.
    auto hundredths = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    engine_->trace().emit("particle", {{"file", fileName_}, {"x", hundredths(w.x)}, {"y", hundredths(w.y)}});
}

void ParticleSystem::emitParticle() {
    Particle p;
    // The order of the random draws is part of the behaviour, since a different order gives other
    // particles from the same generator state. Braced lists evaluate left to right, which fixes
    // the order inside them as well, and a draw is made even when its variance is 0.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    p.pos = {posVar_.x * random11(), posVar_.y * random11()};
    p.origin = p.pos;
    // Kept for free particles, which stay where they were born in the world when the emitter moves
    // on.
    p.birth = getNodeToWorldTransform();

    Color4F start = clampColor({startColor_.r + startColorVar_.r * random11(), startColor_.g + startColorVar_.g * random11(),
                                startColor_.b + startColorVar_.b * random11(), startColor_.a + startColorVar_.a * random11()});
    Color4F end = clampColor({endColor_.r + endColorVar_.r * random11(), endColor_.g + endColorVar_.g * random11(),
                              endColor_.b + endColorVar_.b * random11(), endColor_.a + endColorVar_.a * random11()});
    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
    // Replaced after the draw for the end size, so this case uses up as many random numbers as the
    // other.
    if (endSizeEqualsStart_) endSize = startSize;
    float startSpin = startSpin_ + startSpinVar_ * random11();
    float endSpin = endSpin_ + endSpinVar_ * random11();
    float angle = degreesToRadians(angle_ + angleVar_ * random11());
    if (mode_ == EmitterMode::Gravity) {
        float speed = speed_ + speedVar_ * random11();
        // dir is a velocity in units per second: angle 90 and speed 100 give (0, 100).
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * random11();
        float endRadius = endRadius_ + endRadiusVar_ * random11();
        p.radius = startRadius;
        p.angle = angle;
        // Holds radians per second in spite of its name, as advance adds it to an angle in
        // radians.
        p.degreesPerSecond = degreesToRadians(rotatePerSecond_ + rotatePerSecondVar_ * random11());
        p.pos = p.origin + Vec2{std::cos(angle), std::sin(angle)} * startRadius;
        if (p.timeToLive > 0) p.deltaRadius = static_cast<float>((endRadius - startRadius) / p.timeToLive);
    }
    // Leaving here also keeps the divisions by lifetime below away from zero. The random draws are
    // done by now, so the sequence does not depend on this exit.
    if (p.timeToLive <= kTimeTolerance) return;  // born dead: nothing to show
    // Spreads a change evenly over the lifetime: size 20 to 5 in 3 seconds gives -5 a second.
    auto perSecond = [&p](float from, float to) { return static_cast<float>((to - from) / p.timeToLive); };
    p.color = start;
    p.deltaColor = {perSecond(start.r, end.r), perSecond(start.g, end.g), perSecond(start.b, end.b),
                    perSecond(start.a, end.a)};
    p.size = startSize;
    p.deltaSize = perSecond(startSize, endSize);
    p.rotation = startSpin;
    p.deltaRotation = perSecond(startSpin, endSpin);
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (mode_ == EmitterMode::Gravity) {
        // The radial direction points from the node's origin to the particle, not from the place
        // of birth. The tangential one is a quarter turn counter-clockwise from it: (1, 0) gives
        // (0, 1).
        Vec2 radial = p.pos.normalized();
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        // Velocity changes before position, so the new speed counts in the same step. From rest,
        // with acceleration (0, -100) and a step of 0.1, dir becomes (0, -10) and the particle
        // moves by (0, -1).
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is computed anew from angle and radius, so gravity and the accelerations
        // have no part in this mode.
        p.pos = p.origin + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    // Rounding could carry a shrinking particle slightly below zero, which would turn its quad
    // inside out. Colours are left to drift, as draw clamps them.
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (reportPending_) {
        reportPending_ = false;
        report();
    }
    // Age first, so a particle is drawn where it was born in its first frame.
    auto dead = [dt](Particle& p) {
        p.timeToLive -= dt;
        return p.timeToLive <= kTimeTolerance;
    };
    // The dead leave before the others move and before emission, so their places can be filled in
    // this same frame.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());
    for (Particle& p : particles_) advance(p, dt);

    bool emitting = active_ && (duration_ < 0 || elapsed_ < duration_ - kTimeTolerance);
    if (emitting && emissionRate_ > 0 && particles_.size() < static_cast<std::size_t>(totalParticles_)) {
        // Fractions carry over between frames. At 50 a second and steps of 1/60 the counter
        // reaches 0.83 and emits none, then 1.67 and emits one, keeping 0.67. A system that is
        // already full adds nothing, so waiting builds up no burst.
        emitCounter_ += static_cast<double>(dt) * emissionRate_;
        while (emitCounter_ >= 1.0 - 1e-9 && particles_.size() < static_cast<std::size_t>(totalParticles_)) {
            emitParticle();
            // Taken off even if the particle was born dead and never stored, so the loop is sure
            // to end.
            emitCounter_ -= 1.0;
        }
        // The small slack in the loop's test can leave the counter just under zero.
        emitCounter_ = std::max(0.0, emitCounter_);
    }
    elapsed_ += dt;
    if (active_ && duration_ >= 0 && elapsed_ >= duration_ - kTimeTolerance) active_ = false;
    // Stays last: removal runs the exit steps and clears the schedule. The object itself lives on
    // in the release pool until the frame ends.
    if (autoRemove_ && isFinished()) removeFromParent();
}

Vec2 ParticleSystem::worldPositionOf(const Particle& p) const {
    // Free particles use the transform stored at birth; others follow the node as it is placed
    // now.
    if (positionType_ == PositionType::Free) return p.birth.apply(p.pos);
    return getNodeToWorldTransform().apply(p.pos);
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (particles_.empty() || !texture_) return;
    // Free particles live in the world; the list may be drawn in another space
    // (a render texture's), so map world to it through this node's two transforms.
    AffineTransform worldToList = AffineTransform::identity();
    if (positionType_ == PositionType::Free) {
        AffineTransform world = getNodeToWorldTransform();
        // A zero determinant, as from a scale of 0, has no inverse, so the identity is kept.
        if (world.a * world.d - world.b * world.c != 0) worldToList = nodeToWorld * world.inverse();
    }
    const Size ts = texture_->getContentSize();
    const Rect texRect{0, 0, ts.width, ts.height};
    for (const Particle& p : particles_) {
        AffineTransform base = positionType_ == PositionType::Free ? worldToList * p.birth : nodeToWorld;
        // Translation stands left of rotation, so the quad turns about its own centre and not
        // about the emitter.
        AffineTransform t = base * AffineTransform::translation(p.pos.x, p.pos.y);
        if (p.rotation != 0) t = t * AffineTransform::rotationDegrees(p.rotation);
        Color4F c = clampColor(p.color);
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
        // The node's opacity scales the particle's alpha: 0.5 at opacity 128 gives 64. The node's
        // own colour is not applied.
        Color4B color{byte(c.r), byte(c.g), byte(c.b), byte(c.a * opacity_ / 255.0f)};
        float half = p.size / 2;
        // The quad is centred on the particle: size 10 reaches from -5 to 5 on both axes.
        addPictureQuad(list, texture_.get(), texRect, Rect{-half, -half, p.size, p.size}, t, color, blend_);
    }
}

}  // namespace engine
