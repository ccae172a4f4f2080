// The levels' tutorial overlay: a hand that slides along a drag path or blinks
// on a spot, an arrow that circles a spot to rub, and a tap arrow. Every
// operation first stops the actions of the sprite it drives, so the latest
// call on a sprite replaces what it was doing. Parked sprites stand far off
// screen at opacity 0.
#pragma once

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Sprite;
}

class HintAnimation : public engine::Layer {
public:
    static HintAnimation* create();
    ~HintAnimation() override;
    bool init() override;

    // The drag hint: after `delay` the hand, drawn 50 units right of the
    // points, slides from start to end in moveSeconds, hides, jumps back,
    // waits 0.2 s and shows again, `repeat` times.
    void OneWayHintAnimation(float delay, float startX, float startY, float endX, float endY, int repeat,
                             int moveSeconds);
    void HideHint();
    // The tap hint: the hand blinks on the point, once every 1.5 s.
    void BlinkHint(engine::Vec2 point);
    // The same blink, unseen (scale 0) until the delay has passed.
    void BlinkHint(engine::Vec2 point, float delay);
    // The rub hint: an arrow circles the point once every 3 s.
    void RoundHint1(engine::Vec2 point, float unused, float scale);
    void HideRoundHint1();
    void HideRoundHint();
    // Places the tap arrow with the middle of its top edge on the point, hidden.
    void ShowTapHintArrow(engine::Vec2 point, float rotation, float unused);
    void HideArrowHint();

    // What the hand was last told to show, in finger points; read by the
    // driver's aimed monkey, never by the game.
    struct Shown {
        enum Kind { None, Drag, Tap } kind = None;
        engine::Vec2 start, end;  // a tap: both the point
    };
    const Shown& shown() const { return shown_; }
    // The point the rub arrow circles, while it shows.
    const std::optional<engine::Vec2>& rubPoint() const { return rubPoint_; }

    engine::Sprite* hand = nullptr;
    engine::Sprite* roundRing = nullptr;
    engine::Sprite* rubRing = nullptr;
    engine::Sprite* orbitArrow = nullptr;
    engine::Sprite* tapArrow = nullptr;

private:
    Shown shown_;
    std::optional<engine::Vec2> rubPoint_;
};
