// Instant actions: they act once, on the next frame when run on a node, or
// when a sequence, spawn or repeat reaches them (their update(1)); they end in
// that same frame. Stop changes nothing.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    Action* reverse() const override;  // a hide
    void update(double t) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    Action* reverse() const override;  // a show
    void update(double t) override;
};

class ToggleVisibility : public InstantAction {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void startWithTarget(Node* target) override;
    // Toggles once per start, however often it is updated.
    void update(double t) override;

private:
    bool toggled_ = false;
};

class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override;  // a plain copy
    void update(double t) override;

private:
    Vec2 position_;
};

// Takes its node out of its parent. The node lives on to the end of the frame
// (the tree parks it in the release pool), so the walk that removed it is safe.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // a plain copy
    void update(double t) override;

private:
    bool cleanup_ = true;
};

}  // namespace engine
