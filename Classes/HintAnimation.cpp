/*
 * Runs the hints laid over a level: a hand that slides along a drag path or blinks at a point, a
 * turning ring that carries an arrow, and a tap arrow. The sprites are built once in init and
 * parked far off screen; later calls only move, scale and restart them, so init must have
 * succeeded first. Drag and blink share the one hand, so each stops its running actions and the
 * last call wins. shown_ and rubPoint_ remember the current hint until HideHint and HideRoundHint1
 * clear them.
 */
#include "HintAnimation.h"

#include "GameGlobals.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

// Distance is what hides the tap arrow after init, since it starts visible and fully opaque.
const engine::Vec2 kParkedAtStart{1000000, 1000000};
const engine::Vec2 kParked{10000, 100000};
const engine::Vec2 kArrowParked{100000, 100000};

float meanFactor() { return (screenFactorX() + screenFactorY()) / 2; }

engine::Sprite* addParked(engine::Node* parent, const char* picture, float scale, std::uint8_t opacity) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setScale(scale * meanFactor());
    sprite->setPosition(kParkedAtStart);
    sprite->setOpacity(opacity);
    parent->addChild(sprite);
    return sprite;
}

// The actions must stop first, or a running move or fade would bring the sprite back.
void park(engine::Sprite* sprite, engine::Vec2 where) {
    sprite->stopAllActions();
    sprite->setPosition(where);
    sprite->setOpacity(0);
}

// Fade in 0.5 s, hold 0.5 s, fade out 0.3 s, rest 0.2 s: one blink every 1.5 s.
void blink(engine::Sprite* hand, engine::Vec2 point) {
    hand->setRotation(0);
    // A drag hint stopped between its Hide and its Show leaves the hand invisible, and fading
    // alone would not bring it back.
    hand->runAction(engine::Show::create());
    hand->setPosition(point);
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(0.5f),
                                 engine::FadeTo::create(0.3f, 0), engine::DelayTime::create(0.2f))));
}

// A full turn every 3 s, forever, after a start of no time.
engine::Action* turnForever(float degrees) {
    // This never finishes by itself; only stopping the sprite's actions ends it.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0), engine::RotateBy::create(3.0f, degrees)));
}

}  // namespace

HintAnimation* HintAnimation::create() { return engine::createAndInit<HintAnimation>(); }

HintAnimation::~HintAnimation() = default;

bool HintAnimation::init() {
    if (!engine::Layer::init()) return false;
    hand = addParked(this, "Hand.png", 1.0f, 0);
    roundRing = addParked(this, "Rub.png", 1.0f, 0);
    rubRing = addParked(this, "Rub.png", 0.7f, 0);
    orbitArrow = engine::Sprite::create("Arow.png");
    orbitArrow->setPosition(10, 10);
    orbitArrow->setRotation(-90);
    orbitArrow->setScale(1.4f);
    // As a child of the ring, the arrow is placed in the ring's space and turns and scales with
    // it.
    rubRing->addChild(orbitArrow);
    tapArrow = addParked(this, "ArrowIndication2.png", 1.0f, 255);
    tapArrow->setVisible(true);
    return true;
}

void HintAnimation::OneWayHintAnimation(float delay, float startX, float startY, float endX, float endY, int repeat,
                                        int moveSeconds) {
    // The points are recorded as given, without the sideways shift used for drawing.
    shown_ = {Shown::Drag, {startX, startY}, {endX, endY}};
    hand->stopAllActions();
    // A delayed blink holds the hand at scale 0, and stopping it early cancels its scale-up, so
    // the scale is restored here.
    hand->setScale(1.0f);
    hand->setRotation(0);
    // The hand is drawn beside the finger's path, not under it.
    engine::Vec2 start{startX + 50 * screenFactorX(), startY};
    // Both ends shift equally, so the path keeps its direction and length; at a factor of 1.5 the
    // shift is 75.
    engine::Vec2 end{endX + 50 * screenFactorX(), endY};
    hand->setPosition(start);

    hand->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
    // The hand hides before jumping back, so the return is not seen. A pass with a 1 s move takes
    // 1.2 s, and the cycle ends with the hand shown at the start.
    engine::FiniteAction* cycle = engine::Sequence::create(
        engine::MoveTo::create(static_cast<float>(moveSeconds), end), engine::Hide::create(),
        engine::MoveTo::create(0, start), engine::DelayTime::create(0.2f), engine::Show::create());
    hand->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeTo::create(0, 255),
                                             engine::Repeat::create(cycle, repeat > 0 ? repeat : 0)));
}

void HintAnimation::HideHint() {
    shown_ = {};
    park(hand, kParked);
}

void HintAnimation::BlinkHint(engine::Vec2 point) {
    shown_ = {Shown::Tap, point, point};
    hand->stopAllActions();
    blink(hand, point);
}

void HintAnimation::BlinkHint(engine::Vec2 point, float delay) {
    shown_ = {Shown::Tap, point, point};
    // Scale 0 hides the hand while the blink already runs, so it appears partway through a cycle:
    // after a 2 s delay it is 0.5 s into its second blink, just fully faded in.
    hand->setScale(0);
    hand->stopAllActions();
    hand->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::ScaleTo::create(0, screenFactorX(),
                                                                                            screenFactorY())));
    // The blink runs beside the delayed scale-up: stopping the hand's actions
    // again here would cancel the scale-up and leave the hand unseen for good.
    blink(hand, point);
}

void HintAnimation::RoundHint1(engine::Vec2 point, float, float scale) {
    rubPoint_ = point;
    rubRing->stopAllActions();
    rubRing->setLocalZOrder(100000);
    rubRing->setRotation(0);
    rubRing->runAction(engine::Show::create());
    rubRing->setPosition(point);
    // The arrow inherits this scale on top of its own: a scale of 0.7 gives it 0.7 * 1.7, or 1.19
    // in all.
    rubRing->setScale(scale);
    rubRing->runAction(turnForever(360));

    // The counter-turn keeps the arrow pointing one way on screen as the ring carries it round.
    orbitArrow->setScale(scale + 1.0f);
    orbitArrow->stopAllActions();
    orbitArrow->setRotation(-90);
    orbitArrow->runAction(turnForever(-360));
}

// Only the ring's actions stop here. The arrow's counter-turn runs on off screen until RoundHint1
// stops it and starts a new one.
void HintAnimation::HideRoundHint1() {
    rubPoint_.reset();
    park(rubRing, kParked);
}

void HintAnimation::HideRoundHint() { park(roundRing, kParked); }

void HintAnimation::ShowTapHintArrow(engine::Vec2 point, float rotation, float) {
    tapArrow->stopAllActions();
    // Placed but left hidden: shown, the knee level's arrows cover the wound
    // they point at, so the call shows nothing.
    tapArrow->setVisible(false);
    // Anchored at its top middle, the arrow has that edge on the point and rotates about it.
    tapArrow->setAnchorPoint({0.5f, 1.0f});
    tapArrow->setRotation(rotation);
    tapArrow->setPosition(point);
}

void HintAnimation::HideArrowHint() {
    tapArrow->stopAllActions();
    tapArrow->setPosition(kArrowParked);
}
