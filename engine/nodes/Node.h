// The scene-graph node.
//
// Rules it keeps: children draw in (local z, order of arrival); changing a
// child's z at run time makes it the latest arrival among its equals. Negative
// z children draw before their parent. Opacity and colour are the node's own
// (they do not pass to children); visibility does. A node is placed by its
// anchor unless it ignores the anchor for its position (scenes, layers); scale
// and rotation (degrees, clockwise) pivot about the anchor. Removing a node
// parks it in the release pool, so it lives to the end of the frame even when
// it removed itself from its own callback. Life cycle: enter runs the parent
// before its children, exit runs the children before the parent.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class DrawList;
class Engine;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In draw order once the children were sorted; in the order added before.
    std::vector<Node*> getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();

    // Placement
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    // The x scale (the scale of both axes when they agree).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setAnchorIgnoredForPosition(bool ignore);
    bool isAnchorIgnoredForPosition() const { return ignoreAnchorForPosition_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // Identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // Look
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    // Spaces. Bounding boxes are in the parent's space.
    virtual Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // Life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDone();
    virtual void onExitTransitionStart();
    virtual void onExit();
    // Stops actions and callbacks of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling, by key. A key still pending keeps its time (see Scheduler).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Member-function callbacks, keyed by the member itself.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0) {
        schedule(bindSelector(selector), interval, selectorKey(selector));
    }
    template <class T>
    void schedule(void (T::*selector)(float), float interval, unsigned repeat, float delay) {
        schedule(bindSelector(selector), interval, repeat, delay, selectorKey(selector));
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        scheduleOnce(bindSelector(selector), delay, selectorKey(selector));
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(), float delay) {
        scheduleOnce(bindSelector(selector), delay, selectorKey(selector));
    }
    template <class T>
    void schedule(void (T::*selector)(), float interval) {
        schedule(bindSelector(selector), interval, selectorKey(selector));
    }
    // Member functions only: a key given as a string literal must reach the text overloads.
    template <class M>
        requires std::is_member_function_pointer_v<M>
    void unschedule(M selector) { unschedule(selectorKey(selector)); }
    template <class M>
        requires std::is_member_function_pointer_v<M>
    bool isScheduled(M selector) const { return isScheduled(selectorKey(selector)); }

    // Pausing stops this node's actions, callbacks and listeners (those it gets
    // while paused too), not its children's.
    virtual void pause();
    virtual void resume();

    // Drawing: the node adds its own geometry; visit walks the subtree in draw order.
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
    virtual void draw(DrawList& list, const AffineTransform& nodeToWorld);
    // The nodes of this subtree in draw order (listeners hear in the reverse order).
    virtual void collectDrawOrder(std::vector<const Node*>& out) const;

    Engine& engine() const { return *engine_; }

    Node();

protected:

    template <class M>
    static std::string selectorKey(M selector) {
        unsigned char bytes[sizeof(M)];
        std::memcpy(bytes, &selector, sizeof(M));
        std::string key = "sel:";
        static const char* hex = "0123456789abcdef";
        for (unsigned char b : bytes) {
            key += hex[b >> 4];
            key += hex[b & 15];
        }
        return key;
    }
    template <class T>
    std::function<void(float)> bindSelector(void (T::*selector)(float)) {
        T* self = static_cast<T*>(this);
        return [self, selector](float dt) { (self->*selector)(dt); };
    }
    template <class T>
    std::function<void(float)> bindSelector(void (T::*selector)()) {
        T* self = static_cast<T*>(this);
        return [self, selector](float) { (self->*selector)(); };
    }

    Engine* engine_;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool reorderDirty_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    std::uint8_t opacity_ = 255;
    Color3B color_;

private:
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
};

}  // namespace engine
