/*
 * The work happens in startWithTarget, which writes the stored order to the target once; nothing
 * here puts the old order back, and clone makes a new action with the same order.
 */
#include "LocalZOrderAction.h"

#include "engine/nodes/Node.h"

LocalZOrderAction* LocalZOrderAction::create(const unsigned& z) { return engine::createAndInit<LocalZOrderAction>(z); }

LocalZOrderAction::~LocalZOrderAction() = default;

bool LocalZOrderAction::init(const unsigned& z) {
    zOrder = z;
    return true;
}

void LocalZOrderAction::startWithTarget(engine::Node* target) {
    engine::TimedAction::startWithTarget(target);
    target->setLocalZOrder(static_cast<int>(zOrder));
}

LocalZOrderAction* LocalZOrderAction::clone() const { return LocalZOrderAction::create(zOrder); }
