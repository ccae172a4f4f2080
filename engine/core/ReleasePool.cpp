/*
 * Holds plain pointers, each standing for one reference that drain gives back, so an object added
 * twice is released twice.
 */
#include "engine/core/ReleasePool.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

ReleasePool::ReleasePool() = default;

ReleasePool::~ReleasePool() {
    // Releasing may autorelease more objects (a destructor handing children back).
    while (!objects_.empty()) drain();
}

void ReleasePool::add(Ref* obj) { objects_.push_back(obj); }

void ReleasePool::drain() {
    std::vector<Ref*> batch;
    // Emptied into a local first: a release can run a destructor that calls add, which would
    // otherwise grow the vector being walked.
    batch.swap(objects_);
    for (Ref* obj : batch) obj->release();
}

bool ReleasePool::contains(const Ref* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

ReleasePool& ReleasePool::current() {
    if (Engine::hasCurrent()) return Engine::current().releasePool();
    static ReleasePool processPool;
    return processPool;
}

}  // namespace engine
