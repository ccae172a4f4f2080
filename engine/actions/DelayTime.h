// A wait. Does nothing for its duration; ends on the first frame at or after
// it (a 0 s wait ends on the next frame). Stop changes nothing.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public TimedAction {
public:
    static DelayTime* create(float duration);
    bool init(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;  // a wait of the same length

    void update(double) override {}
};

}  // namespace engine
