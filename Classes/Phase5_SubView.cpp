/*
 * Runs the wire puzzle as a small drag machine. A touch on a hidden pad picks up one end of a
 * tube, moves carry an invisible probe with the finger, and reaching the pad at the other end of
 * the same tube joins it. wireDragging says whether an end is held, and leftWire or rightWire says
 * which, the other being -1. The third join reports success to the parent level and the close
 * button reports failure; either way the popup then removes itself.
 */
#include "Phase5_SubView.h"

#include "ListenerBinding.h"

#include <cstdio>
#include <string>

#include "HintAnimation.h"
#include "Phase5_HeartSurgery.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace {

// A place beyond the reach of any touch. Moving pads, probe and spark here takes them out of play
// while they stay children of the popup.
const engine::Vec2 kAway{10000, 10000};

// Where the pieces of one tube go. The pads are the touch areas at its two outer ends and stand
// apart from the pictures.
struct WirePlaces {
    engine::Vec2 left, right, full, leftPad, rightPad;
};
// The halves and the whole tube of one index share a place; the right pads
// stand in the order 2, 1, 3 from the top against 1, 2, 3 on the left.
constexpr WirePlaces kPlaces[Phase5_SubView::kWires] = {
    {{385, 644}, {385, 644}, {385, 644}, {295, 678}, {612, 579}},
    {{392, 562}, {392, 559}, {393, 565}, {154, 462}, {658, 739}},
    {{390, 319}, {392, 317}, {390, 312}, {283, 342}, {567, 307}},
};
constexpr engine::Color4F kSparkColours[Phase5_SubView::kWires] = {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0.43f, 1}};

// The format must hold exactly one int conversion. A name of more than 63 characters would be cut
// short.
std::string named(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

void click() { engine::AudioPlayer::getInstance().playEffect("Other button.mp3"); }

}  // namespace

Phase5_SubView* Phase5_SubView::create() { return engine::createAndInit<Phase5_SubView>(); }

Phase5_SubView::~Phase5_SubView() { clearSubView(); }

void Phase5_SubView::clearSubView() {
    // The comparison keeps a popup that goes late from wiping the pointer to a newer one. Both
    // onExit and the destructor come through here, and the second call finds nothing to do.
    if (SubView == this) SubView = nullptr;
}

void Phase5_SubView::onExit() {
    clearSubView();
    engine::Layer::onExit();
}

bool Phase5_SubView::init() {
    if (!engine::Layer::init()) return false;
    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    engine::AudioPlayer::getInstance().playEffect("MATCH THE COLOR .mp3");
    wireDragging = false;

    popupHint = HintAnimation::create();
    addChild(popupHint, 100);
    popupHint->OneWayHintAnimation(0, 293, 607, 650, 517, 10000, 1);

    leftWire = -1;
    rightWire = -1;
    joinedWires = 0;

    // Children of equal order are drawn as added, so the backgrounds come first, then bubbles and
    // tubes, and the frame lies over the tube ends. The hint and the spark stand above them all
    // with 100.
    addSprite(this, "Black_BackgroundBg.png", {384, 512});
    addSprite(this, "Popup_Background.png", {384, 512});
    engine::ParticleSystem* bubbles = engine::ParticleSystem::create("BubblePArticle.plist");
    bubbles->setPosition(384, 512);
    addChild(bubbles);
    for (int i = 0; i < kWires; ++i) {
        const int n = i + 1;
        leftHalves[i] = addSprite(this, named("HalfWire_%d_1.png", n), kPlaces[i].left);
        rightHalves[i] = addSprite(this, named("HalfWire_%d_2.png", n), kPlaces[i].right);
        fullWires[i] = addSprite(this, named("FullWire%d.png", n), kPlaces[i].full);
        // Present from the start but fully transparent; join() fades it in over the two halves.
        fullWires[i]->setOpacity(0);
        leftPads[i] = addSprite(this, "WireHidden.png", kPlaces[i].leftPad);
        // Hidden, yet still used: the touch tests read only its bounding box.
        leftPads[i]->setVisible(false);
        rightPads[i] = addSprite(this, "WireHidden.png", kPlaces[i].rightPad);
        rightPads[i]->setVisible(false);
    }
    addSprite(this, "Popup_Frame.png", {384, 512});
    // Gives the finger a size. On touch down its whole box is tested against the pads, so a near
    // miss still picks up an end.
    wireProbe = addSprite(this, "MovePoint.png", {384, 512});
    wireProbe->setVisible(false);
    wireSpark = engine::ParticleSystem::create("Green_Wire.plist");
    wireSpark->setPosition(kAway);
    addChild(wireSpark, 100);
    closeButton = addSprite(this, "Setting_close.png", {720, 950});

    touchListener = listenToTouches(this);

    engine().eventDispatcher().setEnabled(true);
    return true;
}

// Stopping an action leaves the sprite at whatever angle it had reached, up to 1 degree, so the
// rotation is set back by hand.
void Phase5_SubView::stopWobbles() {
    for (int i = 0; i < kWires; ++i) {
        for (engine::Sprite* half : {leftHalves[i], rightHalves[i]}) {
            half->stopAllActions();
            half->setRotation(0);
        }
    }
}

// halves must be the array of the side named by left. All halves of that side are set straight
// before the chosen one starts to wobble.
void Phase5_SubView::pickEnd(engine::Sprite* const* halves, int wire, bool left) {
    wireDragging = true;
    popupHint->HideHint();
    for (int i = 0; i < kWires; ++i) {
        halves[i]->stopAllActions();
        halves[i]->setRotation(0);
    }
    halves[wire]->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(0.1f, 1), engine::RotateTo::create(0.1f, 0))));
    // Exactly one of the two is a wire and the other is -1, which onTouchesMoved relies on.
    // Picking the right end of wire 2 gives leftWire -1 and rightWire 2, so the goal becomes
    // leftPads[2].
    leftWire = left ? wire : -1;
    rightWire = left ? -1 : wire;
    wireSpark->setStartColor(kSparkColours[wire]);
    wireSpark->setEndColor(kSparkColours[wire]);
    engine::log(left ? "LeftSideWire : %d" : "RightSideWire : %d", wire);
    click();
}

bool Phase5_SubView::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocationInView());
    wireProbe->setPosition(touchPoint);
    const engine::Rect probe = wireProbe->getBoundingBox();
    for (int i = 0; i < kWires; ++i) {
        // While an end is held, another touch cannot pick up a second one. Joined tubes need no
        // test here, since their pads have been moved to kAway.
        if (!wireDragging && leftPads[i]->getBoundingBox().intersectsRect(probe)) {
            pickEnd(leftHalves, i, true);
            return true;
        }
        if (!wireDragging && rightPads[i]->getBoundingBox().intersectsRect(probe)) {
            pickEnd(rightHalves, i, false);
            return true;
        }
    }
    if (closeButton->getBoundingBox().containsPoint(touchPoint)) {
        click();
        auto* level = dynamic_cast<Phase5_HeartSurgery*>(getParent());
        // The level is told before the removal, while getParent() still leads to it. Nothing of
        // the popup is used after removeFromParent, which may destroy it.
        if (level) level->HeartJoinFail();
        removeFromParent();
    }
    return true;
}

void Phase5_SubView::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocationInView());
    if (!wireDragging) return;
    wireSpark->setPosition(touchPoint);
    wireProbe->setPosition(touchPoint);
    const int wire = leftWire == -1 ? rightWire : leftWire;
    engine::Sprite* farPad = leftWire == -1 ? leftPads[rightWire] : rightPads[leftWire];
    // Here the centre of the probe must lie inside the pad, which is stricter than the box test on
    // touch down. Pads of other tubes are not tested, so crossing them does nothing and the drag
    // goes on.
    if (farPad->getBoundingBox().containsPoint(wireProbe->getPosition())) join(wire);
}

void Phase5_SubView::join(int wire) {
    wireDragging = false;
    wireProbe->setPosition(kAway);
    wireSpark->setPosition(kAway);
    fullWires[wire]->runAction(engine::FadeTo::create(0.2f, 255));
    engine::AudioPlayer::getInstance().playEffect("New heart tube joint.mp3");
    for (engine::Sprite* half : {leftHalves[wire], rightHalves[wire]}) {
        half->stopAllActions();
        half->runAction(engine::FadeTo::create(0.3f, 0));
    }
    // With both pads gone the tube can be neither picked up nor joined again, so joinedWires
    // counts each tube once.
    leftPads[wire]->setPosition(kAway);
    rightPads[wire]->setPosition(kAway);
    // Counts first, then compares: the third join makes 3 and starts the close. The 1 s wait
    // leaves time for the fades of 0.2 and 0.3 s to be seen.
    if (++joinedWires == kWires)
        runAction(engine::Sequence::create(engine::DelayTime::create(1),
                                           engine::CallFunc::create([this] { CloseView(); })));
}

void Phase5_SubView::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocationInView());
    if (wireDragging) {
        // Letting go short of the goal drops the end. The wire numbers keep their old values, but
        // they are not read until a new pick sets them.
        wireDragging = false;
        wireProbe->setPosition(kAway);
        wireSpark->setPosition(kAway);
        stopWobbles();
    }
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
}

// Runs from the action started by the last join. As with the close button, the level hears of it
// before the popup leaves its parent.
void Phase5_SubView::CloseView() {
    auto* level = dynamic_cast<Phase5_HeartSurgery*>(getParent());
    if (level) level->HeartJoinClose();
    removeFromParent();
}
