// The stomach level's tray and sub-panel: the step zone each offer sets, the
// retractor offered again on the belly after the stapler, what a finished or
// released tool does besides flying home, the end of the level, and what a
// look or the tick does to the tool on the belly.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase6_WoodInjuryView.h"
#include "Phase6_WoodInjuryView/StomachData.h"
#include "SettingPanel.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

void Phase6_WoodInjuryView::CreatePanel() {
    tray.build();

    // The iodine's pour starts stopped; the pour step starts and stops it.
    pourParticle = level_kit::makeParticles("RedLiquid.plist");
    pourParticle->stopSystem();
    if (engine::Sprite* bottle = tray.tool(stomach::kIodine)) {
        const engine::Size s = bottle->getContentSize();
        pourParticle->setPosition(s.width / 2, s.height - 25);
        bottle->addChild(pourParticle, 0);
    }
}

void Phase6_WoodInjuryView::setPanelTool(engine::Node*, int n) { drag.setPanelTool(n); }

// After the stapler the retractor waits on the belly for its closing: the
// empty bar comes in at once, the plate stays up and no tool rides in.
drag_tool::Offer Phase6_WoodInjuryView::remapTool(int n) {
    if (tray.state(stomach::kRetractor) != stomach::kClosing) return {.n = n};
    progressBar->setPercentage(0);
    slideProgressIn(0);
    return {.n = n, .dips = false};
}

void Phase6_WoodInjuryView::setUpStep(int n) {
    using namespace stomach;
    if (n < 0 || n > kLevelEnd) return;
    const Zone& zone = kZones[n];
    targetZone->setScale(zone.scale);
    if (zone.placed) targetZone->setPosition(zone.at);
    switch (n) {
    case kScalpel:
        // The cut starts near the top of the marked line and walks down it.
        targetZone->setPosition(cutGuide->getPositionX(), cutGuide->getPositionY() +
                                                              cutGuide->getContentSize().height / 2 -
                                                              kScalpelZoneBelowTop);
        cutGuide->runAction(engine::FadeTo::create(1.0f, 200));
        break;
    case kRetractor:
    case kNeedle:
        progressBar->setPercentage(0);
        slideProgressIn(1.5f);
        break;
    case kLevelEnd:
        endLevel();
        break;
    default:
        break;
    }
}

// The dip setPanelTool began is cut short: the plate leaves for good.
void Phase6_WoodInjuryView::endLevel() {
    checkAndPlayVocalOnce(12, "YOU DID AN AMAZING JOB WELL DONE .mp3");
    tray.leave();
    setting6->OpenSettingPanel();
    // Reported as the pulse first shows, on the next frame.
    setting6->runAction(engine::CallFunc::create([] { engine::log("the home button pulses"); }));
    particle6->ResetParticle(true, {0, 0}, 0.1f, true);
}

// The retractor, the forceps and the stapler leave what they were doing for
// their flight home (the forceps from inside their own step's sequence).
void Phase6_WoodInjuryView::ToolComplete() {
    using namespace stomach;
    if (toolNo == kRetractor || toolNo == kForceps || toolNo == kStapler) tray.tool(toolNo)->stopAllActions();
    drag.ToolComplete();
}

void Phase6_WoodInjuryView::completeStep(int n) {
    using namespace stomach;
    particle6->ResetParticle(false, kBurstAt, 0.3f, true);
    switch (n) {
    case kInjection:
    case kIodine:
        scheduleOnce(&Phase6_WoodInjuryView::ViewZoomOut, 1.5f);
        break;
    case kCotton:
        scheduleOnce(&Phase6_WoodInjuryView::ViewZoomOut, 1.5f);
        setSubPanelTexture(SubPanelCutter6);
        break;
    case kForceps: {
        // Lifted by its middle, the branch in its jaws, straight to the tray.
        engine::Sprite* forceps = tray.tool(n);
        forceps->setAnchorPoint({0.5f, 0.6f});
        forceps->setPosition(kForcepsLiftedAt);
        break;
    }
    case kStapler: {
        checkAndPlayVocalOnce(11, "CLOSE THE GAP .mp3");
        Hint6->BlinkHint(flapHintPoint(), 1.0f);
        tray.setState(kRetractor, kClosing);
        tray.tool(kRetractor)->setOpacity(drag_tool::kOffered);
        for (engine::Sprite* flap : gapFlaps) flap->setLocalZOrder(5);
        scheduleOnce(&Phase6_WoodInjuryView::ViewZoomOut, 1.5f);
        break;
    }
    default:
        break;
    }
}

void Phase6_WoodInjuryView::touchEndAction() { drag.touchEndAction(); }

void Phase6_WoodInjuryView::returnExtras(int n) {
    using namespace stomach;
    const int state = tray.state(n);
    switch (n) {
    case kInjection:
    case kIodine:
    case kCotton:
    case kStapler:
        if (state == 0) ViewZoomOut();
        break;
    case kScalpel:
        if (state == 1) {
            // Let go mid-cut, the scalpel goes back to where the cut has reached.
            engine::Sprite* scalpel = tray.tool(n);
            tray.keepInPlace(n);
            scalpel->runAction(engine::MoveTo::create(0.45f, besideZone(scalpel)));
            const engine::Vec2 zone = targetZone->getPosition();
            const float guideEnd = cutGuide->getPositionY() - cutGuide->getContentSize().height / 2;
            Hint6->HideHint();
            Hint6->OneWayHintAnimation(0.45f, zone.x + 10, zone.y - 60, zone.x + 10, guideEnd, kCutHint, 1);
        }
        break;
    default:
        break;
    }
}

// ---- the progress bar ----

bool Phase6_WoodInjuryView::progressRuns() const { return progressBar->getNumberOfRunningActions() > 0; }

void Phase6_WoodInjuryView::fillProgress() {
    progressBar->runAction(engine::ProgressFromTo::create(0.1f, progressBar->getPercentage(), 100));
}

void Phase6_WoodInjuryView::slideProgressIn(float delay) {
    engine::FiniteAction* in = engine::EaseBackOut::create(engine::MoveTo::create(0.7f, stomach::kProgressShown));
    progressFrame->runAction(delay > 0 ? engine::Sequence::create(engine::DelayTime::create(delay), in) : in);
}

void Phase6_WoodInjuryView::slideProgressAway() {
    progressFrame->runAction(engine::EaseBackIn::create(engine::MoveTo::create(0.7f, stomach::kProgressAway)));
}

// ---- the variant sub-panel ----

void Phase6_WoodInjuryView::CreateSubPanel() {
    subPanelControl.build(this, pickers::kStomachSubPanel.z, [this](engine::Ref* sender) { MenuSelector(sender); });
}

void Phase6_WoodInjuryView::setSubPanelTexture(SubPanelFor6 kind) {
    subPanelControl.refill(kind, pickers::kStomachFamilies[kind]);
}

void Phase6_WoodInjuryView::MenuSelector(engine::Ref* sender) {
    subPanelControl.select(sender, isTouch, [this](int choice) { chooseVariant(choice); },
                           [this] { confirmSubPanel(); });
}

// The tool on the belly wears the chosen look at once; both scalpels take the cutter's.
void Phase6_WoodInjuryView::chooseVariant(int choice) {
    using pickers::kStomachFamilies;
    if (subPanelKind == SubPanelInjection6 + 1) {
        tray.tool(stomach::kInjection)->setTexture(level_kit::numbered(kStomachFamilies[SubPanelInjection6].look, choice));
    } else if (subPanelKind == SubPanelCutter6 + 1) {
        const std::string look = level_kit::numbered(kStomachFamilies[SubPanelCutter6].look, choice);
        tray.tool(stomach::kScalpel)->setTexture(look);
        tray.tool(stomach::kCarefulScalpel)->setTexture(look);
    }
}

void Phase6_WoodInjuryView::confirmSubPanel() {
    using namespace stomach;
    holdTouchOFF(1.0f);
    if (subPanelKind == SubPanelInjection6 + 1) {
        engine::Sprite* injection = tray.tool(kInjection);
        tray.setState(kInjection, 1);
        injection->setOpacity(drag_tool::kOffered);
        const engine::Vec2 at = injection->getPosition();
        Hint6->OneWayHintAnimation(0, at.x + 60, at.y + 60, at.x + 10, at.y + 10, kLongHint, 1);
    } else if (subPanelKind == SubPanelCutter6 + 1) {
        tray.setState(kScalpel, 1);
        tray.tool(kScalpel)->setOpacity(drag_tool::kOffered);
        const engine::Vec2 zone = targetZone->getPosition();
        const float guideEnd = cutGuide->getPositionY() - cutGuide->getContentSize().height / 2;
        Hint6->OneWayHintAnimation(0, zone.x + 10, zone.y - 60, zone.x + 10, guideEnd, kCutHint, 1);
    }
    subPanelControl.slideOut();
}
