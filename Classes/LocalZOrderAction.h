// A timed action of no duration that gives its target a local z-order when it
// starts: inside a sequence the change falls exactly where the action stands.
#pragma once

#include "engine/actions/Action.h"

class LocalZOrderAction : public engine::TimedAction {
public:
    static LocalZOrderAction* create(const unsigned& z);
    ~LocalZOrderAction() override;

    void startWithTarget(engine::Node* target) override;
    virtual bool init(const unsigned& z);
    LocalZOrderAction* clone() const override;

protected:
    unsigned zOrder = 0;
};
