// The moves of the skin tools: the injection and the first cutter laid on
// the arm for their looks, the two pours, the two rubs, the marker's dots,
// the cut along the stitches, the claw set into the cut and the second
// cutter's two short cuts. What every move does first, and the tip's tests.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase4_ElbowSurgeryView/ElbowData.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using engine::Vec2;

std::uint8_t plus(std::uint8_t value, int by) { return static_cast<std::uint8_t>(std::clamp(value + by, 0, 255)); }

}  // namespace

void Phase4_ElbowSurgeryView::touchMoveAction() {
    using namespace elbow;
    Hint4->HideHint();
    Hint4->HideRoundHint1();
    // While the arm zooms the tool moves but reaches nothing.
    if (!drag.stepMayTest()) return;
    switch (currentTool) {
    case kInjection: moveInjection(); break;
    case kRedBottle:
    case kGreenBottle: moveBottle(currentTool); break;
    case kCotton:
    case kSecondCotton: rubCotton(currentTool); break;
    case kMarker: moveMarker(); break;
    case kCutter: moveCutter(); break;
    case kClaw: moveClaw(); break;
    case kSecondCutter: moveSecondCutter(); break;
    case kTweezer: moveTweezer(); break;
    case kChisel: moveChisel(); break;
    case kHammer: moveHammer(); break;
    case kMetalBone: moveMetalBone(); break;
    case kFirstClamp:
    case kSecondClamp: moveClamp(currentTool); break;
    case kDrill: moveDrill(); break;
    case kNeedle: moveNeedle(); break;
    default:
        if (currentTool >= kFirstBolt && currentTool <= kLastBolt) moveBolt(currentTool);
        break;
    }
}

bool Phase4_ElbowSurgeryView::meets(const engine::Node* node) const {
    return node && layerDummy->getBoundingBox().intersectsRect(node->getBoundingBox());
}

bool Phase4_ElbowSurgeryView::meets(const engine::Rect& area) const {
    return layerDummy->getBoundingBox().intersectsRect(area);
}

// The zone as the screen shows it, where a tool of the unzoomed tray lies over it.
engine::Vec2 Phase4_ElbowSurgeryView::zoneOnScreen() const {
    return drag_tool::convertBetween(zoomLayer, targetZone->getPosition(), panelLayer);
}

// ---- 1: the injection, laid on the arm ----

void Phase4_ElbowSurgeryView::moveInjection() {
    if (!meetsZone()) return;
    engine::Sprite* injection = tray.tool(elbow::kInjection);
    drag_tool::parkArrow(arrows[0]);
    injection->setPosition(zoneOnScreen() + Vec2{injection->getContentSize().width / 2, 0});
    injection->setOpacity(drag_tool::kPlaced);
    slideSubPanelIn();
}

// ---- 2 and 20: the bottles pour ----

void Phase4_ElbowSurgeryView::moveBottle(int n) {
    using namespace elbow;
    if (!meetsZone()) return;
    engine::Sprite* bottle = tray.tool(n);
    drag_tool::parkArrow(arrows[0]);
    bottle->setPosition(n == kRedBottle ? kRedPourAt : kGreenPourAt);
    bottle->setOpacity(drag_tool::kPlaced);
    bottle->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.7f, -85), engine::CallFunc::create([this] { startParticles(); }),
        engine::MoveBy::create(2.5f, {0, 80}), engine::CallFunc::create([this] { stopParticles(); }),
        engine::RotateTo::create(0.5f, 0)));
    bottle->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.7f), SoundAction::create("liquid Drop.mp3", 2.7f, 0)));
    stain->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::FadeTo::create(0.1f, 255),
                                              engine::ScaleTo::create(2.5f, 0.7f),
                                              engine::CallFunc::create([this] { ToolComplete(); })));
    toolNo = currentTool;
    currentTool = 0;
    holdTouchOFF(4.0f);
}

// ---- 3 and 21: the cottons rub the puddle away ----

void Phase4_ElbowSurgeryView::rubCotton(int n) {
    const Vec2 at = stain->getPosition();
    const float r = elbow::kRubSquareHalf;
    if (!meets(engine::Rect{at.x - r, at.y - r, 2 * r, 2 * r})) return;
    if (stain->getOpacity() < 10) return;
    playSfx("cotton rub.mp3");
    engine::Sprite* tip = tray.cap(n);
    if (tip) tip->setOpacity(plus(tip->getOpacity(), 2));
    stain->setOpacity(plus(stain->getOpacity(), -2));
    if (stain->getOpacity() < 16) {
        if (tip) tip->setOpacity(255);
        stain->setOpacity(0);
        stain->setScale(1, 1);
        finishTool(n);
        holdTouchOFF(2.0f);
    }
    // Rubbing spreads the puddle back towards its full size, 0.05 every half second.
    if ((stain->getScaleX() < 1 || stain->getScaleY() < 1) && stain->getNumberOfRunningActions() == 0)
        stain->runAction(engine::ScaleTo::create(0.5f, stain->getScaleX() + 0.05f, stain->getScaleY() + 0.05f));
}

// ---- 4: the marker's six dots ----

void Phase4_ElbowSurgeryView::moveMarker() {
    int marked = 0;
    for (int i = 0; i < elbow::kDots; ++i) {
        engine::Sprite* dot = lineDots[i];
        if (meets(dot) && dot->getOpacity() != 255 && dot->getNumberOfRunningActions() == 0) {
            level_kit::playEffect("Marker pen.mp3");
            drag_tool::parkArrow(arrows[i]);
            // The dot pops up from a flat line, from the next frame on.
            dot->runAction(engine::Sequence::create(engine::FadeTo::create(0, 255), engine::ScaleTo::create(0, 1, 0),
                                                    engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1, 1))));
        }
        if (dot->getOpacity() == 255) ++marked;
        if (marked == elbow::kDots) {
            finishTool(elbow::kMarker);
            holdTouchOFF(2.0f);
            return;
        }
    }
}

// ---- 5: the cutter along the stitch line ----

void Phase4_ElbowSurgeryView::moveCutter() {
    using namespace elbow;
    if (!meetsZone()) return;
    engine::Sprite* cutter = tray.tool(kCutter);
    const int state = tray.state(kCutter);
    if (state == 0) {
        drag_tool::parkArrow(arrows[0]);
        cutter->setPosition(zoneOnScreen() + Vec2{cutter->getContentSize().width / 2 - 20, 0});
        cutter->setOpacity(drag_tool::kPlaced);
        cutter->setScale(0.7f);
        slideSubPanelIn();
        return;
    }
    // The zone hops point to point along the stitches and waits for the blade.
    if (state != 1 || targetZone->getNumberOfRunningActions() > 0) return;
    playSfx("Knife.mp3");
    drag_tool::spurtBlood(zoomLayer, targetZone->getPosition(), 5);
    cutter->runAction(engine::ScaleTo::create(0.2f, 1.0f));

    const int k = std::clamp(stepCounter, 0, kPins - 1);
    stepCounter = k + 1;
    targetZone->runAction(engine::MoveTo::create(0.2f, stitchPins[k]->getPosition()));
    drag_tool::raiseProgress(startStepTimer, kCutPercentPerPoint, 0.2f);

    if (stepCounter > kCutPointsDoneAbove) {
        cutter->setScale(1.0f);
        drag_tool::fillProgress(startStepTimer);
        stepCounter = 0;
        finishTool(kCutter);
        layerDummy->setScale(1);
        // The marker's dots give way to the cut.
        for (int i = 0; i < kDots; ++i) lineDots[i]->setOpacity(0);
    }
}

// ---- 6: the claw set into the cut ----

void Phase4_ElbowSurgeryView::moveClaw() {
    using namespace elbow;
    if (!meetsZone() || tray.state(kClaw) != 0) return;
    tray.setState(kClaw, 1);
    drag_tool::parkArrow(arrows[0]);
    // From here the claw is an unseen tap area just above the tray; the hooks show in the cut.
    engine::Sprite* claw = tray.tool(kClaw);
    claw->setPosition(kClawOnTray);
    claw->setOpacity(drag_tool::kOffered);
    claw->setVisible(false);
    for (engine::Sprite* hook : connectors) hook->setOpacity(255);
    connectors[1]->setPosition(connector2OpenPoints[0]);
    connectors[2]->setPosition(connector3OpenPoints[0]);
    startStepTimer->setPosition(level_kit::kParked);
    startStep->setOpacity(255);
    stepCounter = 1;
    currentTool = 0;
    holdTouchOFF(1.0f);
    Hint4->BlinkHint(kClawTapHand, 0.5f);
    progressBar->setPercentage(0);
    progressFrame->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.7f, kProgressShown)));
}

// ---- 7: the second cutter to the start of a cut ----

void Phase4_ElbowSurgeryView::moveSecondCutter() {
    using namespace elbow;
    if (meets(arrows[0])) {
        targetZone->setPosition(arrows[0]->getPosition());
        tray.setState(kSecondCutter, 0);
    }
    if (meets(arrows[1])) {
        targetZone->setPosition(arrows[1]->getPosition());
        tray.setState(kSecondCutter, 2);
    }
    if (!meetsZone()) return;
    drag_tool::parkArrow(arrows[0]);
    drag_tool::parkArrow(arrows[1]);
    const int state = tray.state(kSecondCutter);
    if (state != 0 && state != 2) return;
    const bool firstCut = state == 0;
    tray.setState(kSecondCutter, firstCut ? 1 : 3);
    // It stays lit where it lies: a tap on it makes the cut.
    engine::Sprite* cutter = tray.tool(kSecondCutter);
    cutter->setPosition(targetZone->getPosition() + Vec2{cutter->getContentSize().width / 2, 0});
    currentTool = 0;
    holdTouchOFF(1.0f);
    Hint4->HideHint();
    const Vec2 from = firstCut ? kCut1HintFrom : kCut2HintFrom;
    const Vec2 to = firstCut ? kCut1HintTo : kCut2HintTo;
    Hint4->OneWayHintAnimation(0.3f, from.x, from.y, to.x, to.y, kEndlessHint, 1);
}

// Both cuts over half way: the second cutter is done.
void Phase4_ElbowSurgeryView::checkSkinDone() {
    if (cutTimers[0]->getPercentage() > 50 && cutTimers[1]->getPercentage() > 50)
        ToolComplete();
    else
        toolNo = 0;
}
