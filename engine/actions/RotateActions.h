// Rotations in degrees, clockwise. First act on the next frame and land on the
// end angle when the duration is up; stop changes nothing. A rotate-to turns
// the shortest way (at most half a turn) and ends on the asked angle itself.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public TimedAction {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateTo* clone() const override;
    // A plain copy (a rotation to an angle has no reverse).
    RotateTo* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float end_ = 0;
    double start_ = 0, diff_ = 0;
};

class RotateBy : public TimedAction {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool init(float duration, float deltaAngle);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double delta_ = 0, start_ = 0;
};

}  // namespace engine
