// The action base types.
//
// Life cycle: the action manager calls startWithTarget when the action is run
// (inside runAction, without stepping it), step once every frame from the next
// frame on, and stop once the action is done. Taking an action off its node
// early (stop all, stop by tag, removing the node) does not call stop.
//
// Time rule of timed actions: each step adds the frame's time and updates with
// elapsed / duration clamped to 1, so an action of d seconds lands exactly on
// its end value on the first frame at or after d; one of 0 s lands on the
// next frame, and until then its node counts as running an action.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Time sums are compared with this tolerance (seconds), so float frame times
// that add up to a duration count as reaching it.
inline constexpr double kActionTimeTolerance = 1e-7;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const;

    virtual void startWithTarget(Node* target);
    // Lets go of the target.
    virtual void stop();
    // Taken off its node early (stop all, stop by tag, the node removed): lets go
    // of the target without stop, so a container walks none of its actions further.
    virtual void abandon();
    virtual bool isDone() const { return true; }
    // Called by the manager once a frame with the frame's time.
    virtual void step(float dt);
    // t from 0 to 1: the action's progress.
    virtual void update(double t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* t) { target_ = t; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known duration (0 for instant ones). The duration is kept
// in double: a repeat of 2147483647 passes must still split its time exactly.
class FiniteAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }
    double getExactDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    double duration_ = 0;
};

class TimedAction : public FiniteAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
    bool started_ = false;
};

// Acts once, on its first step (or its update(1) inside a container).
class InstantAction : public FiniteAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

// Endless actions: repeat forever and the like.
class ActionEndless : public Action {};

}  // namespace engine
