/*
 * Runs a stored function at most once per start. startWithTarget clears called_, the first update
 * claims the call, and the virtual invoke passes the arguments that fit the class. Later updates
 * in the same run do nothing.
 */
#include "engine/actions/CallFunc.h"

#include "engine/nodes/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) { return createAndInit<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    if (!fn) return false;
    fn_ = std::move(fn);
    return true;
}

CallFunc* CallFunc::clone() const { return create(fn_); }
CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::startWithTarget(Node* target) {
    InstantAction::startWithTarget(target);
    called_ = false;
}

bool CallFunc::claimCall() {
    if (called_) return false;
    // Set before the function runs, so an update reached from inside it returns without calling
    // again.
    called_ = true;
    return true;
}

void CallFunc::update(double) {
    if (!claimCall()) return;
    // The call may drop the last other hold on this action (its node stops all actions).
    RefPtr<CallFunc> keep(this);
    invoke();
}

void CallFunc::invoke() { fn_(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createAndInit<CallFuncN>(std::move(fn)); }

bool CallFuncN::init(std::function<void(Node*)> fn) {
    if (!fn) return false;
    fnNode_ = std::move(fn);
    // The base init refuses an empty function, so it gets one that does nothing; the overridden
    // invoke never calls it.
    return CallFunc::init([] {});
}

CallFuncN* CallFuncN::clone() const { return create(fnNode_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::invoke() { fnNode_(target_); }

CallFuncWithData* CallFuncWithData::create(std::function<void(Node*, void*)> fn, void* data) {
    return createAndInit<CallFuncWithData>(std::move(fn), data);
}

bool CallFuncWithData::init(std::function<void(Node*, void*)> fn, void* data) {
    if (!fn) return false;
    fnData_ = std::move(fn);
    data_ = data;
    return CallFunc::init([] {});
}

// The copy carries the same data pointer, so what it points to must live as long as any copy whose
// function uses it.
CallFuncWithData* CallFuncWithData::clone() const { return create(fnData_, data_); }
CallFuncWithData* CallFuncWithData::reverse() const { return clone(); }
void CallFuncWithData::invoke() { fnData_(target_, data_); }

}  // namespace engine
