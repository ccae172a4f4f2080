/*
 * Counts references and deletes the object when the last one is released, so a counted object must
 * come from new.
 */
#include "engine/core/Ref.h"

#include <cassert>

#include "engine/core/ReleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a destroyed object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a destroyed object");
    // The object may be gone after this, so nothing may touch a member below.
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

}  // namespace engine
