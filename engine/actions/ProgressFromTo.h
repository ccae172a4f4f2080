// Progress from one percentage to another on a progress target (the bar-type
// progress timer). First acts on the next frame and sets `to` exactly when the
// duration is up (a 0 s one on the next frame); stop changes nothing. On a
// target that is no progress target it does nothing.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// What a progress action drives; the progress-timer node implements it.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

class ProgressFromTo : public TimedAction {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    // From `to` back to `from`.
    ProgressFromTo* reverse() const override;

    void update(double t) override;

    float getFrom() const { return from_; }
    float getTo() const { return to_; }

private:
    float from_ = 0, to_ = 100;
};

}  // namespace engine
