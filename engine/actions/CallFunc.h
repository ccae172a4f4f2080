// Calls of a function as an action. Instant: the function runs exactly once per
// start, on the next frame when run on a node, or when a sequence, spawn or
// repeat reaches it. Inside the call the node may remove itself or stop all
// of its actions. Stop changes nothing.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public InstantAction {
public:
    // Null for an empty function.
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // a plain copy

    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    // Runs the call unless it already ran since the start.
    bool claimCall();
    virtual void invoke();

private:
    std::function<void()> fn_;
    bool called_ = false;
};

// The function gets the node the action runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    void invoke() override;

private:
    std::function<void(Node*)> fnNode_;
};

// The function gets the node and a data pointer given at creation (the action
// neither owns nor reads it).
class CallFuncWithData : public CallFunc {
public:
    static CallFuncWithData* create(std::function<void(Node*, void*)> fn, void* data);
    bool init(std::function<void(Node*, void*)> fn, void* data);
    CallFuncWithData* clone() const override;
    CallFuncWithData* reverse() const override;
    void* getData() const { return data_; }

protected:
    void invoke() override;

private:
    std::function<void(Node*, void*)> fnData_;
    void* data_ = nullptr;
};

}  // namespace engine
