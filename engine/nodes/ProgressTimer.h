// A bar that shows part of a sprite's picture. The midpoint is where the bar
// grows from (0 to 1 of the picture on each axis); the change rate says which
// axes grow with the percentage (1) and which always show whole (0). With the
// midpoint on an edge the bar fills from that edge; in the middle it grows both
// ways. The reverse direction grows from the opposite side of the midpoint
// (1 - midpoint on the growing axes). Radial timers are not provided.
//
// The sprite is not a child: the timer draws its picture, cut, with the
// sprite's colour, opacity and blend, times the timer's own colour and opacity.
// The timer's content size is the sprite's at setSprite.
#pragma once

#include "engine/actions/ProgressFromTo.h"
#include "engine/nodes/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Components are kept within 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Kept within 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part as fractions (0..1) of the picture, origin bottom left; empty at 0 percent.
    Rect getVisibleFraction() const;

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

    ProgressTimer();
    ~ProgressTimer() override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

}  // namespace engine
