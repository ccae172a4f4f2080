// Moves and jumps. First act on the next frame and land on their end point when
// the duration is up; stop changes nothing. They stack: each update first adds
// to its own start whatever others did to the node's position since its last
// update, so moves on one node add up and a move-by adds its change to wherever
// other actions have put the node. A -to action fixes its change on start.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveBy : public TimedAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    // Positions are summed in double so a move lands on its end exactly.
    double deltaX_ = 0, deltaY_ = 0;
    double startX_ = 0, startY_ = 0;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // No reverse: a move to a point has none; this is a plain copy.
    MoveTo* reverse() const override;

    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// Hops along a straight line: height above the line at the middle of each hop.
class JumpBy : public TimedAction {
public:
    // jumps >= 0 (0: a plain move).
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    double deltaX_ = 0, deltaY_ = 0;
    double height_ = 0;
    int jumps_ = 1;
    double startX_ = 0, startY_ = 0;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    // A plain copy (a jump to a point has no reverse).
    JumpTo* reverse() const override;

    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

}  // namespace engine
