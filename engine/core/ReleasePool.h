// Objects handed over by autorelease, released together at the end of a frame.
// Also where the tree parks nodes removed during a walk, so nothing is
// destroyed while its own callback still runs.
#pragma once

#include <vector>

namespace engine {

class Ref;

class ReleasePool {
public:
    ReleasePool();
    ~ReleasePool();
    ReleasePool(const ReleasePool&) = delete;
    ReleasePool& operator=(const ReleasePool&) = delete;

    void add(Ref* obj);
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* obj) const;
    std::size_t size() const { return objects_.size(); }

    // The pool of the current engine, or a process pool when none exists.
    static ReleasePool& current();

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
