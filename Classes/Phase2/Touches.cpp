// The frame every knee step shares: the touch point, the order of the tests
// in each handler, the pick of the tool from the plate and the release that
// sends it back. A plate tool is pickable at opacity 255 while its step is
// not done; the pick sets 254. Each begin runs two chains, and in each only
// the first test that holds acts.
#include <cmath>

#include "HintAnimation.h"
#include "ImageSwapAction.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"

namespace {
using engine::Vec2;

constexpr int kInjectionStep = 0;
constexpr int kGelStep = 1;
constexpr int kCottonStep = 2;
constexpr int kCreamStep = 15;
constexpr int kSpreadStep = 16;

// The picture of the hint bubble for a step: pictures 1 to 14 for steps 0 to
// 13, then steps 14 to 16 show their own number.
int bubblePicture(int t) { return t <= 13 ? t + 1 : t; }
}  // namespace

void Phase2::updateTouchPoint(engine::Touch* touch) { touchPoint = convertTouchToNodeSpace(touch); }

// Boxes are taken in each node's parent and compared with the point as they
// are, also for the sprites on the zoomed layer.
bool Phase2::touches(const engine::Node* node) const {
    return node && node->getBoundingBox().containsPoint(touchPoint);
}

bool Phase2::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    const int t = currentTool;
    engine::Sprite* inHand = t >= 0 && t < kSteps ? handTool[t] : nullptr;
    engine::Sprite* onPlate = t >= 0 && t < kSteps ? panelTool[t] : nullptr;
    const bool abovePicker = touchPoint.y > 223 * knee::sy();

    if (touches(onPlate) && onPlate->getOpacity() == 255 && !stepDone[t]) {
        pickTool(t);
    } else if (injectionPickerOpen && abovePicker) {
        closeInjectionPicker();
    } else if (injectionArmed && touches(inHand)) {
        injectTap();
    } else if (cutterPickerOpen && abovePicker) {
        closeCutterPicker();
    } else if (cutterMode == 1 && touches(inHand)) {
        takeUpCutter();
    } else if (tongsTaps >= 1 && tongsTaps <= 4 && touches(tongsTargets[0])) {
        tongsTap();
    } else if (boneSearchArmed) {
        findBone();
    } else if (pluckerPickerOpen && abovePicker) {
        closePluckerPicker();
    } else if (tweezerMode == 1 && touches(inHand)) {
        takeUpTweezer();
    } else if (meterArmed && touches(inHand)) {
        readMeter();
    } else if (sawSecondPass && touches(inHand)) {
        secondSawPass();
    }

    // The sander and the closing answer whatever happened above.
    const bool sanderIdle = touches(sander) && sander->getNumberOfRunningActions() == 0;
    if (sanderPass == 1 && sanderIdle) {
        takeSander();
    } else if (sanderPass == 2 && sanderIdle) {
        scrubByTouch();
    } else if ((sanderPass == 3 || sanderPass == 4) && sanderIdle) {
        nextScrub();
    } else if (woundCloseState == 1 && touches(handTool[6])) {
        startClosing();
    } else if (woundCloseCount > 1 && woundCloseCount <= 5 && touches(tongsTargets[0])) {
        closingTap();
    }
    return true;
}

void Phase2::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    if (toolInHand) {
        moveToolInHand(currentTool);
    } else if (sanderPass == 2 && sanderInHand) {
        sanderMoved();
    }
}

void Phase2::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    hintBubble->setVisible(false);
    if (toolInHand && cutterMode == 0 && tweezerMode == 0) {
        releaseTool(currentTool);
    } else if (cutterMode == 2) {
        cutterLifted();
    } else if (tweezerMode == 2) {
        tweezerLifted();
    } else if (sanderPass == 2 && sanderInHand) {
        sanderLifted();
    }
    engine::log("%d %d", static_cast<int>(std::lround(touchPoint.x)), static_cast<int>(std::lround(touchPoint.y)));
}

void Phase2::moveToolInHand(int t) {
    switch (t) {
    case 0: injectionMoved(); break;
    case 1: gelMoved(); break;
    case 2: cottonMoved(t, gelLiquid, "Cotton_scissor_withLiquid.png"); break;
    case 3: markerMoved(); break;
    case 4: cutterMoved(); break;
    case 5: tongsMoved(); break;
    case 6: rotatorMoved(); break;
    case 7: tweezerMoved(); break;
    case 8: meterMoved(); break;
    case 9: sawMoved(); break;
    case 10: upperBeltMoved(); break;
    case 12: lowerBeltMoved(); break;
    case 14: needleMoved(); break;
    case 15: creamMoved(); break;
    case 16: cottonMoved(t, creamLiquid, "Cotton_scissor_withLiquid_Blue.png"); break;
    default: break;  // 11, 13 and the level end have no tool to drive
    }
}

void Phase2::pickTool(int t) {
    hintBubble->setTexture(knee::numbered("P2_Hin%d.png", bubblePicture(t)));
    hintBubble->setVisible(true);
    Tap_Sound();
    toolInHand = true;
    PLay_Vocal(t);

    panelTool[t]->stopAllActions();
    panelTool[t]->setOpacity(254);
    panelTool[t]->setVisible(false);

    handTool[t]->stopAllActions();
    handTool[t]->setVisible(true);
    handTool[t]->setPosition(touchPoint);

    Show_Hint_dest(t);
    if (t == kInjectionStep || t == kCottonStep || t == kSpreadStep) View_Zoom_In();
    if (t == kGelStep || t == kCreamStep) {
        // The cap flies off the bottle to the bottom left.
        bottleCap->stopAllActions();
        bottleCap->setPosition(knee::at(385, 107));
        bottleCap->setVisible(true);
        bottleCap->runAction(engine::Sequence::create(engine::JumpTo::create(0.5f, knee::at(228, -20), 100, 1)));
    }
}

void Phase2::releaseTool(int t) {
    toolInHand = false;
    if (t < 0 || t >= kSteps) return;
    handTool[t]->stopAllActions();
    handTool[t]->runAction(knee::flyHome(0.5f, panelTool[t]->getPosition(), true));
    panelTool[t]->stopAllActions();
    panelTool[t]->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create(), engine::FadeIn::create(0)));
    View_Zoom_Out();
    Show_Hint_Pick(t);
    if (t == kGelStep || t == kCreamStep) {
        // Stays in use until the capped picture is back.
        panelTool[t]->setOpacity(254);
        const char* capped = t == kGelStep ? "Panel_Red_Bottal_withCap.png" : "Panel_Green_Bottal_WithCap.png";
        panelTool[t]->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                         ImageSwapAction::create(capped, 0), engine::FadeIn::create(0)));
        bottleCap->stopAllActions();
        bottleCap->setPosition(knee::at(228, -20));
        bottleCap->setVisible(true);
        bottleCap->runAction(engine::Sequence::create(engine::JumpTo::create(0.5f, knee::at(385, 107), 100, 1),
                                                      engine::Hide::create()));
    }
}
