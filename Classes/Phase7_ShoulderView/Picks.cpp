// What a pick starts for each tool (voice-over, guide arrows, hints, zoom),
// and the level's tap steps: the injection given where it lies, and the
// claw's taps that open the wound and, after the screws, close it.
// stepCounter counts the claw: up from 1 while opening, down from 5 while closing.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase7_ShoulderView.h"
#include "Phase7_ShoulderView/ShoulderData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kPullSound = "Skin pull With Claw.mp3";

void playEffect(const char* file) { level_kit::playEffect(file); }

// An arrow stopped and set over a spot, bobbing its own way.
void pointAt(engine::Sprite* arrow, engine::Vec2 at, float scale, float rotation, engine::Vec2 by) {
    arrow->stopAllActions();
    arrow->setPosition(at);
    arrow->setScale(scale);
    arrow->setRotation(rotation);
    drag_tool::bob(arrow, by);
}

}  // namespace

void Phase7_ShoulderView::touchBeganAction() {
    using namespace shoulder;
    drag_tool::resetArrows(std::span(arrows).first(kArrows), -90, {0, 20});
    Hint7->HideHint();
    const int tool = currentTool;
    const int state = tray.state(tool);
    // The tap steps: the injection given where it lies, the claw's taps in the wound.
    if (tool == kInjection && state == 1) {
        giveInjection();
        return;
    }
    if (tool == kClaw && state != 0) {
        if (state == 1) openWound();
        if (state == 2) closeWound();
        return;
    }
    if (tool == kNeedle && state != 0) return;
    announcePick(tool);

    if (tool >= kFirstScrew && tool <= kLastScrew) {
        park(targetZone);
        showHoleArrows(false, kScrewArrowFromHint);
        return;
    }
    switch (tool) {
    case kInjection:
    case kBottle:
    case kCuttingDrill:
    case kPlate:
        arrows[0]->setPosition(targetZone->getPosition());
        break;
    case kCutter:
        if (state == 0) arrows[0]->setPosition(targetZone->getPosition());
        break;
    case kCotton:
        Hint7->RoundHint1(targetZone->getPosition(), 0, 0.6f);
        break;
    case kMarker:
        showMarkArrows();
        break;
    case kClaw:
        arrows[0]->setPosition(kClawArrow);
        break;
    case kScrewDrill:
        park(targetZone);
        showHoleArrows(true, kDrillArrowFromHint);
        break;
    case kNeedle:
        showStitchArrows();
        break;
    default:
        break;
    }
    if (tool == kInjection || tool == kCotton) ViewZoomIn();
}

// The picked tool's voice-over, heard once a visit, and the tap sound, in the tool's order.
void Phase7_ShoulderView::announcePick(int tool) {
    if (tool < 1 || tool > shoulder::kTrayTools) return;
    const shoulder::PickCue& cue = shoulder::kPickCues[tool];
    if (cue.tapFirst) playEffect(kTapSound);
    checkAndPlayVocalOnce(cue.voice, cue.file);
    if (!cue.tapFirst) playEffect(kTapSound);
}

void Phase7_ShoulderView::showMarkArrows() {
    for (int n = 0; n < shoulder::kDots; ++n)
        if (markDots[n]->getOpacity() == 0) pointAt(arrows[n], markDots[n]->getPosition(), 0.6f, 170, {20, 2});
}

// An arrow over each hole whose screw waits (loose) or not; these arrows are
// also what a screw is dropped on.
void Phase7_ShoulderView::showHoleArrows(bool loose, engine::Vec2 fromHint) {
    for (int k = 0; k < shoulder::kScrews; ++k) {
        if (looseScrews[k] != loose) continue;
        arrows[k]->setScale(0.5f);
        arrows[k]->setPosition(shoulder::kHoles[k].hint + fromHint);
    }
}

void Phase7_ShoulderView::showStitchArrows() {
    for (int j = 0; j < shoulder::kPins; ++j)
        if (stitchPins[j]->getOpacity() != 255) pointAt(arrows[j], stitchPins[j]->getPosition(), 0.5f, -110, {-10, 10});
}

// ---- 1: the injection, given where it lies ----

void Phase7_ShoulderView::giveInjection() {
    using namespace shoulder;
    stopRedEffect();
    playEffect("Injection.mp3");
    tray.setState(kInjection, drag_tool::kDone);
    tray.tool(kInjection)->setTexture(level_kit::numbered("InjectionOnBody%d_1.png", chosenVariant));
    finishTool(kInjection);
}

// ---- 6: the claw, tapped open and, after the screws, closed ----

// Four taps from claw count 1: pictures 2, 3 and 4, then the wound lies open.
void Phase7_ShoulderView::openWound() {
    using namespace shoulder;
    currentTool = 0;
    if (stepCounter < 1 || stepCounter >= kClawCounts) return;
    Hint7->BlinkHint(kClawTapHand, 0.5f);
    playEffect(kPullSound);
    drag_tool::raiseProgress(progressBar, 20);
    ++stepCounter;
    if (stepCounter < kClawCounts) woundImage->setTexture(level_kit::numbered("P7_start_%d.png", stepCounter));
    clawParts[1]->setPosition(clawPointsA[stepCounter - 1]);
    clawParts[2]->setPosition(clawPointsB[stepCounter - 1]);
    holdTouchOFF(0.3f);
    if (stepCounter < kClawCounts) return;

    Hint7->HideHint();
    crackedBone->setOpacity(255);
    woundImage->setTexture("P7_Full_Open.png");
    holdTouchOFF(1.5f);
    particle7->ResetParticle(false, kBurstAt, 0, true);
    moveProgressFrame(kProgressAway, false);
    progressBar->stopAllActions();
    progressBar->setPercentage(100);
    tray.tool(kClaw)->setOpacity(drag_tool::kPlaced);
    tray.setState(kClaw, 2);
    holdTouchOFF(1.0f);
    toolNo = kClaw;
    setPanelTool(this, kCuttingDrill);
}

// Four taps from claw count 5: pictures 4, 3, 2 and 1, and the claw is done.
void Phase7_ShoulderView::closeWound() {
    using namespace shoulder;
    currentTool = 0;
    if (stepCounter <= 1 || stepCounter > kClawCounts) return;
    Hint7->BlinkHint(kClawTapHand, 0.5f);
    for (engine::Sprite* head : std::span(screwHeads).first(kScrews)) head->setOpacity(0);
    for (int n = kPlate; n <= kLastScrew; ++n) tray.tool(n)->setOpacity(0);
    playEffect(kPullSound);
    --stepCounter;
    woundImage->setTexture(level_kit::numbered("P7_End_%d.png", stepCounter));
    clawParts[1]->setPosition(clawPointsA[stepCounter - 1]);
    clawParts[2]->setPosition(clawPointsB[stepCounter - 1]);
    drag_tool::raiseProgress(progressBar, 20);
    holdTouchOFF(0.3f);
    if (stepCounter > 1) return;

    Hint7->HideHint();
    for (engine::Sprite* part : std::span(clawParts).first(3)) part->setOpacity(0);
    engine::Sprite* claw = tray.tool(kClaw);
    claw->setVisible(true);
    claw->setPosition(kClawClosedAt);
    moveProgressFrame(kProgressAway, false);
    progressBar->stopAllActions();
    progressBar->setPercentage(100);
    toolNo = kClaw;
    holdTouchOFF(3.0f);
    scheduleOnce(&Phase7_ShoulderView::ToolComplete, 1.0f);
    toolTray->runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::MoveTo::create(0, kTraySunk),
                                                 engine::MoveTo::create(0.5f, {kTraySunk.x, 90})));
}
