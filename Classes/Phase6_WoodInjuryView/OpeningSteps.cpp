// The opening: the injection (it ends the alarm), the iodine poured and
// spread with cotton, the cut along the marked line, the retractor widening
// the gap in three taps and the careful cut down to the branch (tools 1 to 6).
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase6_WoodInjuryView.h"
#include "Phase6_WoodInjuryView/StomachData.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kKnife = "Knife.mp3";
constexpr const char* kClaw = "Skin pull With Claw.mp3";

void playEffect(const char* file) { level_kit::playEffect(file); }

}  // namespace

// ---- 1: the injection ----

void Phase6_WoodInjuryView::pickInjection() {
    using namespace stomach;
    engine::Sprite* injection = tray.tool(kInjection);
    const int state = tray.state(kInjection);
    if (state == 0) {
        checkAndPlayVocalOnce(1, "USE AN INJECTION .mp3");
        playEffect(kTapSound);
        arrows[0]->setPosition(kInjectionArrowAt);
        injection->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.05f), engine::ScaleTo::create(0.2f, 1.0f)));
        ViewZoomIn();
    } else if (state == 1) {
        // The tap that gives it: the alarm ends.
        stopRedEffect();
        playEffect("Injection.mp3");
        tray.setState(kInjection, drag_tool::kDone);
        injection->setTexture(level_kit::numbered("InjectionOnBody%d_1.png", subPanelChoice));
        finishTool(kInjection);
    }
}

void Phase6_WoodInjuryView::moveInjection() {
    using namespace stomach;
    if (tray.state(kInjection) != 0 || !meetsZone()) return;
    engine::Sprite* injection = tray.tool(kInjection);
    drag_tool::parkArrow(arrows[0]);
    injection->setPosition(besideZone(injection));
    injection->setOpacity(drag_tool::kPlaced);
    injection->setRotation(-40);
    currentTool = 0;
    holdTouchOFF(1.0f);
    subPanelControl.slideIn();
}

// ---- 2: the iodine ----

void Phase6_WoodInjuryView::pickBottle() {
    ViewZoomIn();
    playEffect(kTapSound);
    arrows[0]->setPosition(targetZone->getPosition());
    checkAndPlayVocalOnce(2, "apply the iodine.mp3");
}

void Phase6_WoodInjuryView::moveBottle() {
    using namespace stomach;
    if (!meetsZone()) return;
    engine::Sprite* bottle = tray.tool(kIodine);
    drag_tool::parkArrow(arrows[0]);
    bottle->setPosition(kPouringBottleAt);
    bottle->setOpacity(drag_tool::kPlaced);
    bottle->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.7f, -85), engine::CallFunc::create([this] { startParticles(); }),
        engine::MoveBy::create(2.5f, {0, 100}), engine::CallFunc::create([this] { stopParticles(); }),
        engine::RotateTo::create(0.5f, 0)));
    bottle->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.85f), SoundAction::create("liquid Drop.mp3", 2.7f, 0)));
    stain->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::FadeTo::create(0.1f, 255),
                                              engine::ScaleTo::create(2.5f, 0.7f),
                                              engine::CallFunc::create([this] { finishTool(kIodine); })));
    toolNo = kIodine;
    currentTool = 0;
    holdTouchOFF(4.0f);
}

// ---- 3: the cotton spreads the iodine ----

void Phase6_WoodInjuryView::pickCotton() {
    checkAndPlayVocalOnce(3, "USE SOME COTTON .mp3");
    ViewZoomIn();
    playEffect(kTapSound);
    Hint6->RoundHint1(stomach::kRubRingAt, 0, 0.6f);
}

void Phase6_WoodInjuryView::rubCotton() {
    if (!meets(stain) || stain->getOpacity() <= 9) return;
    playSfx("cotton rub.mp3");
    // Rubbing also spreads the iodine towards its full size.
    if (drag_tool::rubAway(stain, tray.cap(stomach::kCotton))) {
        finishTool(stomach::kCotton);
        holdTouchOFF(2.0f);
    }
}

// ---- 4: the cut along the marked line ----

void Phase6_WoodInjuryView::pickScalpel() {
    if (tray.state(stomach::kScalpel) != 0) return;
    checkAndPlayVocalOnce(4, "MAKE A CUT .mp3");
    playEffect(kTapSound);
    arrows[0]->setPosition(targetZone->getPosition());
    arrows[0]->setOpacity(255);
}

void Phase6_WoodInjuryView::moveScalpel() {
    using namespace stomach;
    const int state = tray.state(kScalpel);
    if (state == 0) {
        if (!meetsZone()) return;
        engine::Sprite* scalpel = tray.tool(kScalpel);
        drag_tool::parkArrow(arrows[0]);
        scalpel->setPosition(besideZone(scalpel));
        scalpel->setOpacity(drag_tool::kPlaced);
        currentTool = 0;
        holdTouchOFF(1.0f);
        subPanelControl.slideIn();
    } else if (state == 1) {
        cutAlongTheGuide();
    }
}

// One cut step whenever the blade is on the zone and the zone has come to
// rest: the zone walks down the line and the opened skin shows 4 % further.
void Phase6_WoodInjuryView::cutAlongTheGuide() {
    using namespace stomach;
    if (targetZone->getNumberOfRunningActions() > 0 || !meetsZone()) return;
    playEffect(kKnife);
    drag_tool::spurtBlood(zoomLayer, targetZone->getPosition(), 50);
    const float walk = cutGuide->getContentSize().height - 130;
    targetZone->runAction(engine::MoveBy::create(0.2f, {0, -walk / 18}));
    const float shown = WoundReveal->getPercentage();
    WoundReveal->runAction(engine::ProgressFromTo::create(0.2f, shown, shown + 4));
    if (shown > 85) {
        WoundReveal->stopAllActions();
        WoundReveal->runAction(engine::ProgressFromTo::create(0.1f, shown, 100));
        gapIndex = 1;
        finishTool(kScalpel);
        cutGuide->setOpacity(0);
    }
}

// ---- 5: the retractor widens the gap ----

void Phase6_WoodInjuryView::pickRetractor() {
    using namespace stomach;
    switch (tray.state(kRetractor)) {
    case 0:
        playEffect(kTapSound);
        arrows[0]->setPosition(targetZone->getPosition());
        arrows[0]->setOpacity(255);
        break;
    case 1:
        openGap();
        break;
    case kClosing:
        closeGap();
        break;
    default:
        break;
    }
}

void Phase6_WoodInjuryView::moveRetractor() {
    using namespace stomach;
    if (tray.state(kRetractor) != 0 || !meetsZone()) return;
    checkAndPlayVocalOnce(5, "WIDEN THE GAP .mp3");
    tray.setState(kRetractor, 1);
    drag_tool::parkArrow(arrows[0]);
    // Unseen on the belly, still lit: its pieces show it, and it takes the taps.
    engine::Sprite* retractor = tray.tool(kRetractor);
    retractor->setPosition(zoneInTray() - engine::Vec2{0, retractor->getContentSize().height / 2});
    retractor->setScale(1.5f);
    retractor->setVisible(false);
    currentTool = 0;
    holdTouchOFF(1.0f);
    WoundReveal->setPosition(level_kit::kParked);
    woundSkin->setOpacity(255);
    for (engine::Sprite* flap : gapFlaps) flap->setOpacity(255);
    Hint6->BlinkHint(flapHintPoint());
    targetZone->setPosition(level_kit::kParked);
}

void Phase6_WoodInjuryView::openGap() {
    using namespace stomach;
    // A tap while the bar still fills is refused, and nothing stays in hand:
    // its release must not send the retractor off the belly.
    if (progressRuns()) {
        currentTool = 0;
        return;
    }
    playEffect(kClaw);
    ++gapIndex;
    woundSkin->setTexture(level_kit::numbered("P6_outer%d.png", gapIndex));
    placeGapFlaps(gapIndex);
    Hint6->BlinkHint(flapHintPoint());
    const float p = progressBar->getPercentage();
    progressBar->runAction(engine::ProgressFromTo::create(0.1f, p, p + 20));
    if (gapIndex >= kGapOpen) {
        fillProgress();
        // It stays on the belly, unseen and no longer taken, until the closing.
        tray.tool(kRetractor)->setOpacity(drag_tool::kPlaced);
        particle6->ResetParticle(false, kBurstAt, 0.3f, true);
        setPanelTool(this, kCarefulScalpel);
        slideProgressAway();
    }
    currentTool = 0;
}

// ---- 6: the careful cut ----

void Phase6_WoodInjuryView::pickCarefulScalpel() {
    using namespace stomach;
    const int state = tray.state(kCarefulScalpel);
    if (state == 0) {
        checkAndPlayVocalOnce(6, "MAKE A CUT CAREFULLY .mp3");
        playEffect(kTapSound);
        arrows[0]->setPosition(targetZone->getPosition());
        arrows[0]->setOpacity(255);
    } else if (state == 1) {
        cutCarefully();
    }
}

void Phase6_WoodInjuryView::moveCarefulScalpel() {
    using namespace stomach;
    if (tray.state(kCarefulScalpel) != 0 || !meetsZone()) return;
    tray.setState(kCarefulScalpel, 1);
    drag_tool::parkArrow(arrows[0]);
    // Still lit where it lies: the tap on it makes the cut.
    engine::Sprite* scalpel = tray.tool(kCarefulScalpel);
    scalpel->setPosition(besideZone(scalpel));
    Hint6->OneWayHintAnimation(0.5f, kCarefulHintStart.x, kCarefulHintStart.y, kCarefulHintEnd.x, kCarefulHintEnd.y,
                               kCutHint, 1);
    currentTool = 0;
    holdTouchOFF(1.0f);
    WoundReveal->setSprite(level_kit::makeSprite("P6_knife-cut-injury.png"));
    WoundReveal->setPosition(kCarefulCutAt);
    WoundReveal->setPercentage(0);
}

// The whole cut runs from the tap: the deeper wound opens in a second as the
// blade slides down it, twice the knife's sound.
void Phase6_WoodInjuryView::cutCarefully() {
    using namespace stomach;
    holdTouchOFF(3.0f);
    WoundReveal->runAction(engine::Sequence::create(engine::ProgressFromTo::create(1.0f, 0, 100),
                                                    engine::DelayTime::create(0.5f),
                                                    engine::CallFunc::create([this] { finishTool(kCarefulScalpel); })));
    WoundReveal->runAction(engine::Repeat::create(SoundAction::create(kKnife, 0.5f, 0), 2));
    engine::Sprite* scalpel = tray.tool(kCarefulScalpel);
    const engine::Vec2 r = WoundReveal->getPosition();
    const engine::Vec2 end{r.x + scalpel->getContentSize().width / 2 - 20, r.y - WoundReveal->getContentSize().height / 2};
    scalpel->runAction(engine::Spawn::create(engine::RotateTo::create(1.0f, 5), engine::MoveTo::create(1.0f, end)));
    toolNo = kCarefulScalpel;
    currentTool = 0;
}
