/*
 * Applies one-off changes to a node: its visibility, its position or its removal from the parent.
 * The updates ignore their progress argument and do nothing without a target. Clones and reverses
 * are new actions built through create, so they share no state with the source; Show and Hide
 * reverse into each other, the rest into their own kind.
 */
#include "engine/actions/InstantActions.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create() { return createAndInit<Show>(); }
Show* Show::clone() const { return create(); }
Action* Show::reverse() const { return Hide::create(); }
void Show::update(double) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createAndInit<Hide>(); }
Hide* Hide::clone() const { return create(); }
Action* Hide::reverse() const { return Show::create(); }
void Hide::update(double) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createAndInit<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// A second toggle undoes the first, so a toggle is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

void ToggleVisibility::startWithTarget(Node* target) {
    InstantAction::startWithTarget(target);
    // Cleared on each start, so an action that is started again toggles again.
    toggled_ = false;
}

void ToggleVisibility::update(double) {
    if (!target_ || toggled_) return;
    // Setting a fixed visibility twice does no harm, but toggling twice would cancel out. The flag
    // is set before the node is touched, so an update made from within setVisible finds the work
    // done.
    toggled_ = true;
    target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) { return createAndInit<Place>(position); }

bool Place::init(const Vec2& position) {
    // Refusing NaN and infinity here means a stored position is finite, so clone passes this same
    // check.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return false;
    position_ = position;
    return true;
}

Place* Place::clone() const { return create(position_); }
Place* Place::reverse() const { return clone(); }
void Place::update(double) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAndInit<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
RemoveSelf* RemoveSelf::reverse() const { return clone(); }
void RemoveSelf::update(double) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
