// Scales, x and y apart. First act on the next frame and land on the end scale
// when the duration is up; stop changes nothing. A scale-by multiplies the
// scale the node has when the action starts.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public TimedAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    // A plain copy (a scale to a value has no reverse).
    ScaleTo* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    float endX_ = 1, endY_ = 1;
    double startX_ = 1, startY_ = 1;
    double deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    // Scales by 1 / factor; null when a factor is 0.
    ScaleBy* reverse() const override;

    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

}  // namespace engine
