/*
 * Builds a wait from the timing of TimedAction alone, so its reverse is simply a copy.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createAndInit<DelayTime>(duration); }

bool DelayTime::init(float duration) { return initWithDuration(duration); }

DelayTime* DelayTime::clone() const { return create(getDuration()); }
DelayTime* DelayTime::reverse() const { return clone(); }

}  // namespace engine
