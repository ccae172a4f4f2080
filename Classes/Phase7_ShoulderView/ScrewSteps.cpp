// The move steps of the closing: the five screws seated in any free hole,
// the screw drill tightening them one a move, and the fourteen stitches.
// looseScrews marks, per hole, a seated screw that waits for the drill.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "LocalZOrderAction.h"
#include "ParticleSetup.h"
#include "Phase7_ShoulderView.h"
#include "Phase7_ShoulderView/ShoulderData.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

void Phase7_ShoulderView::parkScrewArrows() {
    for (engine::Sprite* arrow : std::span(arrows).first(shoulder::kScrews)) park(arrow);
}

// ---- 9 to 13: any screw into any free hole, in any order ----

void Phase7_ShoulderView::seatScrew() {
    using namespace shoulder;
    // The arrows over the free holes are the targets; the higher one wins.
    int hole = -1;
    for (int i = 0; i < kScrews; ++i) {
        if (!meets(arrows[i])) continue;
        targetZone->setPosition(kHoles[i].seat);
        hole = i;
    }
    if (hole >= 0 && meetsZone() && !looseScrews[hole]) {
        engine::log("TOOL NO : %d", currentTool);
        level_kit::playEffect("bolt put.mp3");
        looseScrews[hole] = true;
        park(layerDummy);
        parkScrewArrows();

        // Into the body, its running actions ended.
        engine::Sprite* screw = tray.tool(currentTool);
        engine::RefPtr<engine::Sprite> keep(screw);
        screw->removeFromParentAndCleanup(true);
        zoomLayer->addChild(screw);
        screw->setOpacity(drag_tool::kPlaced);
        screw->setPosition(kHoles[hole].hole + kScrewFromHole);
        particle7->ResetParticle(false, targetZone->getPosition(), 0, true);
        park(targetZone);
        currentTool = 0;
    }
    if (!std::all_of(std::begin(looseScrews), std::end(looseScrews), [](bool loose) { return loose; })) return;
    // All five in: screw k moves to hole k, where the drill expects it.
    for (int k = 0; k < kScrews; ++k) {
        engine::Sprite* screw = tray.tool(kFirstScrew + k);
        screw->stopAllActions();
        screw->setPosition(kHoles[k].hole + kScrewFromHole);
    }
    setPanelTool(this, kScrewDrill);
}

// ---- 14: the screw drill, one seated screw a move ----

void Phase7_ShoulderView::tightenScrew() {
    using namespace shoulder;
    engine::Sprite* drill = tray.tool(kScrewDrill);
    for (int k = 0; k < kScrews; ++k) {
        engine::Sprite* screw = tray.tool(kFirstScrew + k);
        if (!meets(screw) || !looseScrews[k]) continue;
        holdTouchOFF(3.0f);
        engine::log("TOOL NO : %d", currentTool);
        looseScrews[k] = false;
        park(layerDummy);  // the rest of the move meets nothing
        parkScrewArrows();
        screw->runAction(engine::ScaleTo::create(1.0f, 0));  // it sinks in

        drill->setRotation(90);
        drill->setPosition(kHoles[k].drillStand + kDrillFromStand);
        SkrewMachineAnimation();
        Hint7->HideHint();
        const engine::Vec2 end = toolTargets[kScrewDrill];
        Hint7->OneWayHintAnimation(1.49f, 401.02f, 96.61f, end.x, end.y, 10000000, 1);
        drill->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, {6, -24}),
                                                  engine::MoveTo::create(0.5f, trayPoint), LocalZOrderAction::create(1),
                                                  engine::CallFunc::create([this] { toolPutSFX(); })));
        drill->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RotateTo::create(0.4f, 0)));
        if (engine::Sprite* shadow = tray.shadow(kScrewDrill))
            shadow->runAction(
                engine::Sequence::create(engine::DelayTime::create(1.49f), engine::FadeTo::create(0.1f, 255)));
        particle7->ResetParticle(false, screw->getPosition(), 1.1f, true);
        currentTool = 0;

        engine::Sprite* head = screwHeads[k];
        head->stopAllActions();
        head->setScale(1.1f);
        for (int h = 0; h < kScrews; ++h) screwHeads[h]->setPosition(kHoles[h].head);
        head->runAction(engine::Sequence::create(engine::DelayTime::create(0.9f), engine::FadeTo::create(0, 255)));
    }
    if (std::any_of(std::begin(looseScrews), std::end(looseScrews), [](bool loose) { return loose; })) return;

    // All five tight: the claw is to close the wound.
    stepCounter = kClawCounts;
    tray.tool(kClaw)->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.0f), engine::FadeTo::create(0, drag_tool::kOffered)));
    holdTouchOFF(2.2f);
    Hint7->BlinkHint(kClawTapHand, 2.0f);
    progressBar->setPercentage(0);
    progressFrame->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.8f), engine::EaseBackIn::create(engine::MoveTo::create(0.7f, kProgressShown))));
    // Spoken for 1.2 s and cut there: not one of the once-only voice-overs.
    progressFrame->runAction(engine::Sequence::create(engine::DelayTime::create(1.8f),
                                                      SoundAction::create("CLOSE THE GAP .mp3", 1.2f, 0)));
    drill->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::FadeTo::create(0, drag_tool::kIdle),
        engine::CallFuncWithData::create([this](engine::Node* node, void* n) {
            setPanelTool(node, static_cast<int>(reinterpret_cast<std::intptr_t>(n)));
        }, reinterpret_cast<void*>(static_cast<std::intptr_t>(kNoTool)))));
}

// ---- 15: the needle, one stitch each tenth of a second ----

void Phase7_ShoulderView::stitch() {
    using namespace shoulder;
    engine::Sprite* needle = tray.tool(kNeedle);
    int stitched = 0;
    for (int j = 0; j < kPins; ++j) {
        engine::Sprite* pin = stitchPins[j];
        if (meets(pin) && pin->getOpacity() != 255 && progressBar->getNumberOfRunningActions() == 0) {
            const float now = progressBar->getPercentage();
            progressBar->runAction(engine::ProgressFromTo::create(0.1f, now, now + 6));
            level_kit::playEffect("stitches.mp3");
            drag_tool::parkArrow(arrows[j]);
            if (needle->getNumberOfRunningActions() == 0)
                needle->runAction(
                    engine::Sequence::create(engine::RotateTo::create(0.1f, 20), engine::RotateTo::create(0.1f, 0)));
            drag_tool::popUp(pin);
            drag_tool::spurtBlood(zoomLayer, pin->getPosition(), 5);
        }
        // A stitch set in this move shows from the next frame, so it counts on the move after.
        if (pin->getOpacity() != 255) continue;
        ++stitched;
        if (stitched > 9) checkAndPlayVocalOnce(13, "BE VERY CAREFUL .mp3");
        if (stitched < kPins) continue;
        stopRedEffect();
        progressBar->runAction(engine::ProgressFromTo::create(0.1f, progressBar->getPercentage(), 100));
        finishTool(kNeedle);
        holdTouchOFF(2.0f);
        moveProgressFrame(kProgressAway, false);
    }
}
