// Frame animations on a sprite. An animation is a list of picture frames shown
// for the same delay each, run for a number of loops. Animate lasts
// frames x delay x loops; it first acts on the next frame (showing frame 0)
// and shows frame i once the time passes i delays into a loop, so it ends on
// the last frame. With restore, stop puts back the frame the sprite showed
// before the animation started (also when stopped before its end); without, the
// last frame stays. Each frame change also sets the sprite's content size.
// On a target that is no sprite it does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"  // frames hold their textures

namespace engine {

class Animation : public Ref {
public:
    static Animation* create();
    // delayPerFrame in seconds (negative counts as 0); loops >= 1.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, int loops = 1);
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerFrame, int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of the file (a placeholder when it is missing).
    void addSpriteFrameWithFile(const std::string& fileName);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    void setDelayPerUnit(float delay) { delay_ = delay > 0 ? delay : 0; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(int loops) { loops_ = loops > 0 ? loops : 1; }
    int getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    // All loops.
    double getDuration() const;

    Animation* clone() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    int loops_ = 1;
    bool restore_ = false;
};

class Animate : public TimedAction {
public:
    // Null for a null animation or one without frames. The frames, delay, loops
    // and restore flag are taken as they are now.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;  // a copy, so later edits of the caller's animation change nothing
    long long shown_ = -1;         // frame step last shown since the start
    RefPtr<SpriteFrame> original_;
};

}  // namespace engine
