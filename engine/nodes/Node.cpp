/*
 * Keeps a tree of reference-counted nodes in which a parent owns its children and a child holds a
 * plain pointer back. Children enter through insertChild and leave through detachChild, which also
 * run the enter and exit steps while the parent is running. Placement setters store values and
 * transforms are built from them on request, so there is no cached matrix to refresh. Actions and
 * timed callbacks live in the engine's services under the node's address: a node that is not
 * running registers them paused, onEnter resumes them and the destructor withdraws them. Drawing
 * sorts the children when needed, then walks them around the node itself.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
// One counter serves the children of all parents, so two insertions never share a number and equal
// z orders still have a definite order. The first number given is 1; a node never inserted keeps
// 0.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

// The engine is fixed at construction and used again in the destructor, so it has to outlive the
// node.
Node::Node() : engine_(&Engine::current()) {}

Node* Node::create() { return createAndInit<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    // Forget the pause as well: a later node may get the same address.
    engine_->scheduler().resumeTarget(this);
    // The update callback holds this node as a plain pointer, so it must be gone before the memory
    // is.
    engine_->scheduler().unscheduleAllForTarget(this);
    engine_->actionManager().removeAllActionsFromTarget(this);
    engine_->eventDispatcher().removeEventListenersForTarget(this);
    // Another owner may keep a child alive, and its parent_ would then point at freed memory.
    for (auto& child : children_) child->parent_ = nullptr;
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before insertion, because insertChild may run onEnter at once and that code can already
    // look at the tag.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    assert(child && "addChild of null");
    if (!child) return;
    // A node under itself would make the tree a loop that every walk follows for ever.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logTagged("node", "a node cannot be added to itself or below itself; refused (tag %d)", child->tag_);
            return;
        }
    }
    if (child->parent_) return;  // already placed elsewhere: refuse rather than corrupt two trees
    // Parent, z and arrival are filled in before onEnter, which may already ask for them or remove
    // the child again.
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextArrival();
    children_.emplace_back(child);
    reorderDirty_ = true;
    if (running_) {
        child->onEnter();
        // onEnter may have taken the child out or stopped this node, so both are checked anew. The
        // child can still be read then, since detachChild leaves it to the release pool.
        if (running_ && child->parent_ == this) child->onEnterTransitionDone();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children alone and returns the first match in their present order, which a
    // later sort may change when several share a tag.
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

std::vector<Node*> Node::getChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // This reference keeps the child alive through its own exit steps, which may drop it from
    // children_.
    RefPtr<Node> child = children_[index];
    // A child that has already exited is not exited a second time.
    if (running_ && child->running_) {
        child->onExitTransitionStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit steps may have moved things; find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // An exit step has removed the child itself, and that nested call did the rest.
    if (it == children_.end()) return;
    child->parent_ = nullptr;
    // Destruction waits for the frame's end: the caller may be the child's own callback.
    child->retain();
    child->autorelease();
    children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// Goes from the back, where erasing shifts no other child, and tests for emptiness on each round
// because exit steps may change the list.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child on top of its equals even when z stays the same;
    // setLocalZOrder returns early in that case and so keeps the old place.
    child->orderOfArrival_ = nextArrival();
    reorderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // Children given as (z, arrival) (1, 5), (0, 7), (0, 3) end up as (0, 3), (0, 7), (1, 5).
    // Negative z therefore comes first, which visit and collectDrawOrder rely on.
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// ---- placement ----

void Node::setPosition(const Vec2& p) { position_ = p; }

void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setAnchorIgnoredForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }

AffineTransform Node::getNodeToParentTransform() const {
    // The rightmost factor acts first: shift the anchor to the origin, scale, rotate, then move to
    // the position. With size 100 x 40, anchor (0.5, 0.5) and position (200, 100) the anchor point
    // is (50, 20), so the corner lands at (150, 80). When the anchor is ignored the position grows
    // to (250, 120) and the corner lands at (200, 100), while scale and rotation still pivot about
    // the middle.
    Vec2 ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    if (ignoreAnchorForPosition_) {
        x += ap.x;
        y += ap.y;
    }
    AffineTransform t = AffineTransform::translation(x, y);
    if (rotation_ != 0) t = t * AffineTransform::rotationDegrees(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * AffineTransform::scaling(scaleX_, scaleY_);
    if (ap.x != 0 || ap.y != 0) t = t * AffineTransform::translation(-ap.x, -ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, as its transform acts after those below it. The walk is
    // repeated on each call, so its cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor point instead of the corner: with the anchor point at (50, 20),
    // node point (60, 20) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// ---- life cycle ----

void Node::onEnter() {
    // Set before the children are walked, so a node added from a child's onEnter is entered by
    // insertChild, as the copy below does not hold it.
    running_ = true;
    resume();
    // A child's enter may remove siblings: walk a copy.
    auto children = children_;
    // The checks skip a child that was taken out during the walk, and one that was taken out and
    // added again, which has entered already.
    for (auto& c : children)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDone() {
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this) c->onEnterTransitionDone();
}

void Node::onExitTransitionStart() {
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this) c->onExitTransitionStart();
}

void Node::onExit() {
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this && c->running_) c->onExit();
    // Comes after the children's exits, so they still find this node running and its callbacks not
    // yet paused.
    pause();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // The copy holds references, so a child removed by a sibling's cleanup stays alive until the
    // walk ends.
    auto children = children_;
    for (auto& c : children) c->cleanup();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument starts the action paused on a node outside a running scene; resume, called
    // by onEnter, sets it going.
    engine_->actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { engine_->actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { engine_->actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { engine_->actionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { engine_->actionManager().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return engine_->actionManager().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return engine_->actionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- scheduling ----

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Calls the virtual update, so a subclass's override runs. The captured pointer stays valid
    // because the destructor unschedules the target.
    engine_->scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { engine_->scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    engine_->scheduler().schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0.0f, !running_,
                                  key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    engine_->scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero interval and zero repeats leave a single call after the delay.
    engine_->scheduler().schedule(std::move(callback), this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { engine_->scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return engine_->scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { engine_->scheduler().unscheduleAllForTarget(this); }

void Node::pause() {
    // The three services keep separate pause states, so pause and resume must name the same three.
    // running_ stays as it is.
    engine_->scheduler().pauseTarget(this);
    engine_->actionManager().pauseTarget(this);
    engine_->eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    engine_->scheduler().resumeTarget(this);
    engine_->actionManager().resumeTarget(this);
    engine_->eventDispatcher().resumeEventListenersForTarget(this);
}

// ---- drawing ----

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
    // Leaves before the children are visited, which is how invisibility reaches the whole subtree.
    if (!visible_) return;
    sortAllChildren();
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    // One index runs through both loops: with z orders -2, -1, 0, 3 the first two children are
    // drawn, then this node, then the other two.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(list, world);
    draw(list, world);
    for (; i < children_.size(); ++i) children_[i]->visit(list, world);
}

void Node::draw(DrawList&, const AffineTransform&) {}

void Node::collectDrawOrder(std::vector<const Node*>& out) const {
    // The sort changes nothing but the order of the children, and the two loops below need it as
    // visit does. Unlike visit, this walk includes invisible nodes.
    const_cast<Node*>(this)->sortAllChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->collectDrawOrder(out);
    out.push_back(this);
    for (; i < children_.size(); ++i) children_[i]->collectDrawOrder(out);
}

}  // namespace engine
