/*
 * Shows a list of frames on a sprite over time. Animate works on its own clone of the animation
 * and takes its duration from that clone. Each update turns progress t into a frame step counted
 * across the loops, and touches the sprite only when the step differs from shown_. startWithTarget
 * must run first, since it resets shown_ and saves the frame that stop may put back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Animation ----

Animation* Animation::create() { return createAndInit<Animation>(); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, int loops) {
    return createAndInit<Animation>(frames, delayPerFrame, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerFrame, int loops) {
    // Checked in a pass of its own, so a list with a null fails before anything is added.
    for (SpriteFrame* f : frames)
        if (!f) return false;
    for (SpriteFrame* f : frames) frames_.emplace_back(f);
    setDelayPerUnit(delayPerFrame);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& fileName) { addSpriteFrame(SpriteFrame::create(fileName)); }

double Animation::getDuration() const {
    // Widened to double before multiplying, so long animations don't gather float rounding: 4
    // frames at 0.5 s for 2 loops give 4.0.
    return static_cast<double>(frames_.size()) * static_cast<double>(delay_) * loops_;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    copy->frames_ = frames_;
    copy->delay_ = delay_;
    copy->loops_ = loops_;
    copy->restore_ = restore_;
    return copy;
}

// ---- Animate ----

Animate* Animate::create(Animation* animation) { return createAndInit<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return false;
    animation_ = animation->clone();
    duration_ = animation_->getDuration();
    return true;
}

Animate* Animate::clone() const { return create(animation_.get()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        frames.push_back(it->get());
    Animation* a = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(a);
}

void Animate::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // No step is -1, so the first update sets a frame even when it lands on step 0.
    shown_ = -1;
    original_.reset();
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && animation_->getRestoreOriginalFrame())
        original_ = sprite->getSpriteFrame();
}

void Animate::stop() {
    if (original_) {
        // Uses target_, so it runs before the base stop; clearing original_ afterwards keeps a
        // second stop from restoring again.
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_.get());
        original_.reset();
    }
    TimedAction::stop();
}

void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    const long long n = static_cast<long long>(frames.size());
    const long long steps = n * animation_->getLoops();
    const double delay = animation_->getDelayPerUnit();
    // Which frame step the time has reached: step i from i delays on.
    long long k = steps - 1;
    // The end of the time and a zero delay both go to the last step, which also avoids dividing by
    // 0. With 3 frames at 0.5 s and 2 loops the duration is 3; t = 0.5 gives 1.5 / 0.5 = step 3,
    // and 3 % 3 shows frame 0 of the second loop. The tolerance keeps a time that rounding left
    // just short of a boundary from showing the step before.
    if (t < 1.0 && delay > 0) {
        double reached = std::floor((t * duration_ + kActionTimeTolerance) / delay);
        if (reached < 0) return;  // before the start (a back-eased animation)
        k = std::min(static_cast<long long>(reached), steps - 1);
    }
    if (k == shown_) return;
    shown_ = k;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(k % n)].get());
}

}  // namespace engine
