// The elbow's tray and sub-panel: the step zone and set-up of each offer,
// the level's end, what a finished or released tool does besides flying
// home, and what a chosen look or the OK does to the tool on the arm.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase4_ElbowSurgeryView/ElbowData.h"
#include "SettingPanel.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using engine::Vec2;

// Where the tweezer hangs its piece-to-tray hint from, and where the drop square lies.
Vec2 trayDropPoint(const engine::Sprite* tray) {
    return tray->getPosition() + Vec2{-tray->getContentSize().width / 4, -30};
}

}  // namespace

void Phase4_ElbowSurgeryView::CreatePanel() {
    using namespace elbow;
    tray.build();

    // The pours start stopped; each bottle's step starts and stops its own.
    auto addPour = [](engine::Sprite* bottle, const char* file, float dx) {
        engine::ParticleSystem* pour = level_kit::makeParticles(file);
        bottle->addChild(pour, 0);
        pour->stopSystem();
        const engine::Size s = bottle->getContentSize();
        pour->setPosition(s.width / 2 + dx, s.height - 25);
        return pour;
    };
    pourParticleRed = addPour(tray.tool(kRedBottle), "RedLiquid.plist", 10);
    pourParticleGreen = addPour(tray.tool(kGreenBottle), "GreenLiquid.plist", 0);
}

void Phase4_ElbowSurgeryView::setPanelTool(engine::Node*, int n) { drag.setPanelTool(n); }

void Phase4_ElbowSurgeryView::setUpStep(int n) {
    using namespace elbow;
    if (n < 0 || n > kTheEnd) return;
    if (n == kGreenBottle) {
        // The gel is a puddle of its own, grown from nothing where the wound is.
        stain->setTexture("P4_liquid.png");
        stain->setScale(0);
        stain->setPosition(kGelAt);
    }
    const Zone& zone = kZones[n];
    targetZone->setScale(zone.scale);
    switch (zone.at) {
    case ZoneAt::Point: targetZone->setPosition(zone.point); break;
    case ZoneAt::Stain: targetZone->setPosition(stain->getPosition()); break;
    case ZoneAt::FirstDot: targetZone->setPosition(lineDots[0]->getPosition()); break;
    case ZoneAt::Kept: break;
    }

    switch (n) {
    case kCutter:
        setSubPanelTexture(SubPanelCutter4);
        break;
    case kTweezer:
        stepCounter = 0;
        setSubPanelTexture(SubPanelTweezer4);
        skinPieces[3]->setOpacity(0);
        for (engine::ProgressTimer* cut : cutTimers) cut->setPosition(level_kit::kParked);
        for (int k = 0; k < kPieces; ++k)
            dropAreas[k] = {kDropAreas[k].x, kDropAreas[k].y, kDropAreas[k].w, kDropAreas[k].h};
        break;
    case kChisel:
        // The pieces the tweezer laid in the tray are gone for good; the tray's arrow stays, parked.
        for (int k = 0; k < kPieces; ++k) {
            if (!skinPieces[k]) continue;
            skinPieces[k]->removeFromParent();
            skinPieces[k] = nullptr;
        }
        if (trayArrow->getParent() != zoomLayer) {
            engine::RefPtr<engine::Sprite> keep(trayArrow);
            trayArrow->removeFromParentAndCleanup(false);
            zoomLayer->addChild(trayArrow, 100000);
        }
        trayArrow->setPosition(level_kit::kParked);
        break;
    case kHammer:
        stepCounter = 1;  // the third tap makes it 4
        break;
    case kNeedle:
        setRedEffect();
        progressBar->setPercentage(0);
        progressFrame->runAction(engine::Sequence::create(
            engine::DelayTime::create(0), engine::EaseBackIn::create(engine::MoveTo::create(0.7f, kProgressShown))));
        break;
    case kTheEnd:
        endLevel();
        break;
    default:
        break;
    }
}

void Phase4_ElbowSurgeryView::endLevel() {
    setting4->OpenSettingPanel();
    // Reported as the pulse first shows, on the next frame.
    setting4->runAction(engine::CallFunc::create([] { engine::log("the home button pulses"); }));
    checkAndPlayVocalOnce(20, "THE ELBOW SURGERY DONE YOU DID A MARVELOUS JOB .mp3");
    // The dip that this offer began is cut short: the tray leaves for good.
    tray.leave();
    particle4->ResetParticle(true, {0, 0}, 0.1f, true);
}

// The claw, the second cutter and the tweezers may still be in a step's
// motion; their flight home replaces it.
void Phase4_ElbowSurgeryView::ToolComplete() {
    if (toolNo >= elbow::kClaw && toolNo <= elbow::kTweezer) tray.tool(toolNo)->stopAllActions();
    drag.ToolComplete();
}

void Phase4_ElbowSurgeryView::completeStep(int n) {
    particle4->ResetParticle(false, elbow::completionBurst(n), 0.3f, true);
    if (n == elbow::kInjection) scheduleOnce(&Phase4_ElbowSurgeryView::ViewZoomOut, 1.5f);
}

void Phase4_ElbowSurgeryView::touchEndAction() { drag.touchEndAction(); }

void Phase4_ElbowSurgeryView::returnExtras(int n) {
    using namespace elbow;
    const int state = tray.state(n);
    engine::Sprite* tool = tray.tool(n);
    switch (n) {
    case kInjection:
        if (state == 0) ViewZoomOut();
        break;
    case kMarker:
        tool->setTexture("Panel_Marker.png");
        break;
    case kCutter:
        if (state == 1) {
            // Let go mid-cut, the cutter goes back to where the cut stands.
            const Vec2 zone = targetZone->getPosition();
            const Vec2 last = stitchPins[kPins - 1]->getPosition();
            Hint4->HideHint();
            Hint4->OneWayHintAnimation(0, zone.x, zone.y - 80, last.x, last.y - 80, kHintRepeats, 1);
            tray.keepInPlace(n);
            tool->runAction(
                engine::MoveTo::create(0.5f, zoneOnScreen() + Vec2{tool->getContentSize().width / 2, 0}));
        }
        break;
    case kClaw:
        if (state == 1 || state == 2) tray.keepInPlace(n);
        break;
    case kSecondCutter:
        if (state == 1 || state == 3) tray.keepInPlace(n);
        break;
    case kTweezer:
        if (state == 1 && stepCounter >= 1 && stepCounter <= kPieces) {
            // Let go with a piece, it goes back to where that piece was taken.
            const Vec2 grab = kGrabPoints[stepCounter - 1];
            const Vec2 drop = trayDropPoint(toolTray);
            tray.keepInPlace(n);
            tool->runAction(engine::MoveTo::create(0.5f, grab));
            Hint4->HideHint();
            Hint4->OneWayHintAnimation(0.48f, grab.x + 20, grab.y - 80, drop.x, drop.y, kEndlessHint, 1);
        }
        break;
    case kChisel:
        tool->runAction(engine::RotateTo::create(0.2f, 0));
        break;
    case kHammer:
        if (state == 0) tool->runAction(engine::RotateTo::create(0.2f, 0));
        if (state == 1) tray.keepInPlace(n);
        break;
    default:
        break;
    }
}

// ---- the variant sub-panel ----

void Phase4_ElbowSurgeryView::CreateSubPanel() {
    subPanelControl.build(this, pickers::kElbowSubPanel.z, [this](engine::Ref* sender) { MenuSelector(sender); });
}

void Phase4_ElbowSurgeryView::setSubPanelTexture(SubPanelFor4 kind) {
    subPanelControl.refill(kind, pickers::kElbowFamilies[kind]);
}

void Phase4_ElbowSurgeryView::MenuSelector(engine::Ref* sender) {
    using Press = drag_tool::SubPanel::Press;
    switch (subPanelControl.press(sender, isTouch)) {
    case Press::Variant: chooseVariant(subPanelChoice); break;
    case Press::Ok: confirmSubPanel(); break;
    default: break;
    }
}

// The tool lying on the arm wears the chosen look at once.
void Phase4_ElbowSurgeryView::chooseVariant(int choice) {
    using namespace elbow;
    using pickers::kElbowFamilies;
    switch (subPanelKind) {
    case SubPanelInjection4 + 1:
        tray.tool(kInjection)->setTexture(level_kit::numbered(kElbowFamilies[SubPanelInjection4].look, choice));
        break;
    case SubPanelCutter4 + 1:
        for (int n : {kCutter, kSecondCutter})
            tray.tool(n)->setTexture(level_kit::numbered(kElbowFamilies[SubPanelCutter4].look, choice));
        break;
    case SubPanelTweezer4 + 1:
        dressTweezer(choice);
        break;
    default:
        break;
    }
}

// The tweezer's look in two halves: its front, and its back behind it.
void Phase4_ElbowSurgeryView::dressTweezer(int look) {
    const VariantFamily& family = pickers::kElbowFamilies[SubPanelTweezer4];
    engine::Sprite* tweezer = tray.tool(elbow::kTweezer);
    tweezer->setTexture(level_kit::numbered(family.look, look));
    if (engine::Node* back = tweezer->getChildByTag(elbow::kTweezerBack)) back->removeFromParent();
    engine::Sprite* back = level_kit::makeSprite(level_kit::numbered(family.secondLook, look));
    back->setTag(elbow::kTweezerBack);
    const engine::Size s = tweezer->getContentSize();
    back->setPosition(s.width / 2, s.height / 2);
    tweezer->addChild(back, -100);
}

void Phase4_ElbowSurgeryView::confirmSubPanel() {
    using namespace elbow;
    holdTouchOFF(1.0f);
    Hint4->HideHint();
    switch (subPanelKind) {
    case SubPanelInjection4 + 1: {
        engine::Sprite* injection = tray.tool(kInjection);
        tray.setState(kInjection, 1);
        injection->setOpacity(drag_tool::kOffered);
        const Vec2 at = injection->getPosition();
        Hint4->OneWayHintAnimation(0, at.x + 60, at.y + 60, at.x + 10, at.y + 10, kHintRepeats, 1);
        break;
    }
    case SubPanelCutter4 + 1: {
        tray.setState(kCutter, 1);
        tray.tool(kCutter)->setOpacity(drag_tool::kOffered);
        const Vec2 zone = targetZone->getPosition();
        const Vec2 last = stitchPins[kPins - 1]->getPosition();
        Hint4->OneWayHintAnimation(0, zone.x + 20, zone.y - 80, last.x, last.y - 80, kHintRepeats, 1);
        break;
    }
    case SubPanelTweezer4 + 1: {
        engine::Sprite* tweezer = tray.tool(kTweezer);
        tray.setState(kTweezer, 1);
        tweezer->setOpacity(drag_tool::kOffered);
        // From the piece in hand: its drop area, beside the tweezer.
        const int k = stepCounter;
        if (k < 1 || k > kPieces) break;
        const engine::Rect& area = dropAreas[k - 1];
        const Vec2 centre{area.getMidX(), area.getMidY()};
        const float w = tweezer->getContentSize().width;
        static constexpr Vec2 kFromArea[kPieces] = {{10, 10}, {10, 0}, {6, -25}};
        const Vec2 from = centre + Vec2{w / 2, 0} + kFromArea[k - 1];
        const Vec2 drop = trayDropPoint(toolTray);
        Hint4->OneWayHintAnimation(0.48f, from.x + 20, from.y - 80, drop.x, drop.y, kEndlessHint, 1);
        break;
    }
    default:
        break;
    }
    subPanelControl.slideOut();
}

// A tool laid on the arm for its look: nothing in hand, input held while the panel comes.
void Phase4_ElbowSurgeryView::slideSubPanelIn() {
    currentTool = 0;
    holdTouchOFF(1.0f);
    subPanelControl.slideIn();
}
