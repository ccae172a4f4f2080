// What a touch on a tool does: a pick plays the step's voice-over and tap
// sound and shows where to go; a tool the steps left lying on the arm at
// 255 is a tap (the injection, the claw's opening and closing, the two
// cuts, the hammer), done here in full, with currentTool cleared so no drag
// or release follows. The hammer's blow, its end and the drill's turning.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "LocalZOrderAction.h"
#include "ParticleSetup.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase4_ElbowSurgeryView/ElbowData.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using engine::Vec2;

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kClawSound = "Skin pull With Claw.mp3";

void playEffect(const char* file) { level_kit::playEffect(file); }

// The bar's frame leaves upward, its bar full.
void finishProgress(engine::Sprite* frame, engine::ProgressTimer* bar) {
    // EaseBackIn first draws the frame back a little the other way, so it dips before it shoots up
    // to y 1104, above the visible 944.
    frame->runAction(engine::EaseBackIn::create(engine::MoveTo::create(0.7f, elbow::kProgressAway)));
    // The stop has to come first: an action still raising the bar would write its own percentage
    // over the 100 on its next frame.
    bar->stopAllActions();
    bar->setPercentage(100);
}

// An arrow in a look of its own, bobbing its own way.
void pointArrow(engine::Sprite* arrow, Vec2 at, float scale, float rotation, Vec2 bob) {
    // Ends the arrow's earlier movement, which would otherwise go on shifting it alongside the new
    // bob.
    arrow->stopAllActions();
    arrow->setPosition(at);
    arrow->setScale(scale);
    arrow->setRotation(rotation);
    drag_tool::bob(arrow, bob);
}

// After the hammer the tray's three parts sink below the screen, greyed.
void sinkAway(engine::Node* node) {
    using namespace engine;
    // Runs side by side with the 0.5 s flight to the tray that HammerComplete starts on the same
    // node. The 1.6 s wait keeps the two moves apart; the node is below the screen at 2.1 s and
    // changes opacity in one step only then, out of sight.
    node->runAction(Sequence::create(DelayTime::create(1.6f),
                                     EaseBackIn::create(MoveTo::create(0.5f, elbow::kTrayAway)),
                                     FadeTo::create(0, drag_tool::kIdle)));
}

}  // namespace

// Old arrows and the old hint are cleared before the switch, so a case has to place just the
// arrows its own step needs. Simple picks are handled in place; tools whose state decides between
// a pick and a tap go to their own method.
void Phase4_ElbowSurgeryView::touchBeganAction() {
    using namespace elbow;
    drag_tool::resetArrows(guideArrows, -90, {0, 20});
    Hint4->HideHint();
    const int state = tray.state(currentTool);
    switch (currentTool) {
    case kInjection: pickInjection(); break;
    case kRedBottle:
        checkAndPlayVocalOnce(2, "apply the iodine.mp3");
        playEffect(kTapSound);
        showArrowAtZone();
        break;
    case kCotton:
    case kSecondCotton:
        if (currentTool == kCotton)
            checkAndPlayVocalOnce(3, "USE THE COTON .mp3");
        else
            checkAndPlayVocalOnce(19, "USE SOME COTTON .mp3");
        playEffect(kTapSound);
        Hint4->RoundHint1(targetZone->getPosition(), 0, 0.6f);
        break;
    case kMarker:
        tray.tool(kMarker)->setTexture("MarkerUse.png");
        checkAndPlayVocalOnce(4, "MAKE A MARK .mp3");
        playEffect(kTapSound);
        for (int i = 0; i < kDots; ++i) {
            // A dot with any opacity is already drawn and gets no arrow. Arrow i belongs to dot i,
            // so skipping one doesn't shift the rest. The tilt follows the curve of the line: -80
            // degrees at dot 0, -55 at dot 5.
            if (lineDots[i]->getOpacity() != 0) continue;
            pointArrow(arrows[i], lineDots[i]->getPosition(), 0.6f, 5.0f * i - 80, {10, 20});
        }
        break;
    case kCutter:
        checkAndPlayVocalOnce(5, "MAKE A CUT .mp3");
        playEffect(kTapSound);
        // In a later state the pick still speaks and clicks, but the start of the cut is no longer
        // pointed out.
        if (state == 0) showArrowAtZone();
        break;
    case kClaw: pickClaw(); break;
    case kSecondCutter: pickSecondCutter(); break;
    case kTweezer: pickTweezer(); break;
    case kChisel:
        playEffect(kTapSound);
        checkAndPlayVocalOnce(10, "LET'S CUT THE INFECTED AREA.mp3");
        showArrowAtZone();
        // The tilt stays on while the chisel stands on the bone; HammerComplete turns it back to
        // 0.
        tray.tool(kChisel)->runAction(engine::RotateTo::create(0.2f, 35));
        break;
    case kHammer: pickHammer(); break;
    case kMetalBone:
        playEffect(kTapSound);
        checkAndPlayVocalOnce(12, "LET'S PUT A NEW PIECE .mp3");
        showArrowAtZone();
        break;
    case kFirstClamp:
    case kSecondClamp:
        playEffect(kTapSound);
        checkAndPlayVocalOnce(13, "PUT SOME CLIPS.mp3");
        // The free area: the first one while neither clamp is in.
        if (!clampPlaced[1]) targetZone->setPosition(kSecondClampZone);
        // Tested after the second clamp's area so that it wins when both are free: the zone then
        // ends at (416.04, 705.65). With just the first clamp in, the zone keeps (475.91, 670.64).
        // It must be settled before showArrowAtZone reads it.
        if (!clampPlaced[0]) targetZone->setPosition(kFirstClampZone);
        showArrowAtZone();
        break;
    case kDrill:
        playEffect(kTapSound);
        checkAndPlayVocalOnce(15, "TIGHTEN THEM PROPERLY .mp3");
        targetZone->setPosition(level_kit::kParked);
        for (int k = 0; k < kHoles; ++k) {
            // The flag is read the opposite way from the bolts' case: there the arrows go to holes
            // where it is unset, here to those where it is set.
            if (!boltLoose[k]) continue;
            arrows[k]->setScale(0.5f);
            arrows[k]->setPosition(kDrillArrows[k]);
        }
        break;
    case kNeedle:
        checkAndPlayVocalOnce(16, "IT'S STITCHING TIMIE .mp3");
        // The voice-over comes before this test, so it is asked for in any state, while the click
        // and the arrows belong to state 0.
        if (state != 0) break;
        playEffect(kTapSound);
        for (int j = 0; j < kPins; ++j) {
            // A stitch at 255 is already set. This loop reaches furthest into arrows: with 17 pins
            // it uses indices 0 to 16, so the array must be at least that long.
            if (stitchPins[j]->getOpacity() == 255) continue;
            pointArrow(arrows[j], stitchPins[j]->getPosition(), 0.5f, -110, {-10, 10});
        }
        break;
    case kGreenBottle:
        checkAndPlayVocalOnce(18, "APPLY SOME GEL .mp3");
        playEffect(kTapSound);
        showArrowAtZone();
        break;
    default:
        // A range test, because bolts 15 and 16 have no names of their own in Tool. Any other
        // number falls through with nothing done beyond the clearing above.
        if (currentTool >= kFirstBolt && currentTool <= kLastBolt) {
            playEffect(kTapSound);
            checkAndPlayVocalOnce(14, "PLACE THE SCREW.mp3");
            targetZone->setPosition(level_kit::kParked);
            for (int k = 0; k < kHoles; ++k) {
                if (boltLoose[k]) continue;
                arrows[k]->setScale(0.5f);
                arrows[k]->setPosition(kBoltArrows[k]);
            }
        }
        break;
    }
}

// Copies the zone's place at the moment of the call. Set the zone first; moving it afterwards
// leaves the arrow behind.
void Phase4_ElbowSurgeryView::showArrowAtZone() { arrows[0]->setPosition(targetZone->getPosition()); }

// ---- 1: the injection ----

void Phase4_ElbowSurgeryView::pickInjection() {
    // State 0 is the pick from the tray, state 1 the tap on the injection lying on the arm; in
    // other states a touch does nothing here. The same subPanelChoice names both pictures, so
    // choice 2 shows InjectionOnBody2.png now and InjectionOnBody2_1.png once given.
    const int state = tray.state(elbow::kInjection);
    if (state == 1) {
        giveInjection();
        return;
    }
    if (state != 0) return;
    checkAndPlayVocalOnce(1, "USE AN INJECTION .mp3");
    tray.tool(elbow::kInjection)->setTexture(level_kit::numbered("InjectionOnBody%d.png", subPanelChoice));
    playEffect(kTapSound);
    showArrowAtZone();
    ViewZoomIn();
}

void Phase4_ElbowSurgeryView::giveInjection() {
    // The alarm ends with the injection, and every sound with it.
    stopRedEffect();
    // Has to start after stopRedEffect, which would silence it along with everything else.
    playEffect("Injection.mp3");
    tray.setState(elbow::kInjection, drag_tool::kDone);
    tray.tool(elbow::kInjection)->setTexture(level_kit::numbered("InjectionOnBody%d_1.png", subPanelChoice));
    finishTool(elbow::kInjection);
}

// ---- 6: the claw opens and later closes the skin ----

void Phase4_ElbowSurgeryView::pickClaw() {
    // openSkin itself moves the state from 1 to 2 when the wound is open, and from then on the
    // same touch leads to closeSkin.
    switch (tray.state(elbow::kClaw)) {
    case 0:
        checkAndPlayVocalOnce(6, "WIDEN THE GAP .mp3");
        playEffect(kTapSound);
        arrows[0]->setPosition(elbow::kClawArrow);
        break;
    case 1: openSkin(); break;
    case 2: closeSkin(); break;
    default: break;
    }
}

// One tap of the opening. stepCounter carries the progress between taps and picks both the skin
// picture and the hooks' places; the tap that brings it to 4 also finishes the step.
void Phase4_ElbowSurgeryView::openSkin() {
    using namespace elbow;
    Hint4->BlinkHint(kClawTapHand, 0.5f);
    playEffect(kClawSound);
    drag_tool::raiseProgress(progressBar, kClawProgressPerTap);
    const int k = ++stepCounter;
    holdTouchOFF(0.3f);
    // Keeps k - 1 inside the ten-entry hook tables; count 4, for example, reads entry 3. A count
    // outside the range leaves the picture and hooks as they are.
    if (k >= 1 && k <= kHookPoints) {
        startStep->setTexture(level_kit::numbered("P4_start_step_%d.png", k));
        connectors[1]->setPosition(connector2OpenPoints[k - 1]);
        connectors[2]->setPosition(connector3OpenPoints[k - 1]);
    }
    if (k == kOpeningTaps + 1) {
        // Open: the bone and the loose pieces show, the claw stays on the wound.
        Hint4->HideHint();
        for (int i : {1, 2, 0}) bonePieces[i]->setOpacity(255);
        for (engine::Sprite* piece : skinPieces) piece->setOpacity(255);
        // Replaces the P4_start_step_4.png set a moment earlier in this same tap, so that picture
        // isn't seen.
        startStep->setTexture("P4_back_skin.png");
        holdTouchOFF(1.5f);
        particle4->ResetParticle(false, kElbowBurst, 0, true);
        finishProgress(progressFrame, progressBar);
        tray.tool(kClaw)->setOpacity(drag_tool::kPlaced);
        tray.setState(kClaw, 2);
        holdTouchOFF(1.0f);
        toolNo = kClaw;
        // The next tool is offered directly instead of through ToolComplete: the claw isn't going
        // home yet, and its completion is tied to the needle in kNextOffers, which belongs to the
        // closing.
        setPanelTool(this, kSecondCutter);
    }
    currentTool = 0;
}

// One tap of the closing, which walks the counter down instead of up. A tap at count 7 gives k =
// 6, so it shows P4_end_step_6.png and reads entry 5 of the closing tables; k = 1 ends it.
void Phase4_ElbowSurgeryView::closeSkin() {
    using namespace elbow;
    Hint4->BlinkHint(kClawTapHand, 0.5f);
    bonePieces[1]->setOpacity(0);
    // Relies on the metal bone, both clamps and all four bolts being numbered in a row, 11 to 17.
    // A tool inserted among them would be hidden too.
    for (int n = kMetalBone; n <= kLastBolt; ++n) tray.tool(n)->setOpacity(0);
    playEffect(kClawSound);
    const int k = --stepCounter;
    if (k >= 1 && k <= kHookPoints) {
        startStep->setTexture(level_kit::numbered("P4_end_step_%d.png", k));
        connectors[1]->setPosition(connector2ClosePoints[k - 1]);
        connectors[2]->setPosition(connector3ClosePoints[k - 1]);
    }
    drag_tool::raiseProgress(progressBar, kClawProgressPerTap);
    holdTouchOFF(0.3f);
    if (k == 1) {
        // Closed: the claw comes off the arm and goes home.
        Hint4->HideHint();
        // The hook pictures give way to the claw's own sprite, which is made visible where the
        // wound closed so that it can travel home from there.
        for (engine::Sprite* hook : connectors) hook->setOpacity(0);
        engine::Sprite* claw = tray.tool(kClaw);
        claw->setVisible(true);
        claw->setPosition(kClawClosedAt);
        finishProgress(progressFrame, progressBar);
        toolNo = kClaw;
        holdTouchOFF(3.0f);
        // toolNo is set first because ToolComplete runs a second later, as finishTool also sets it
        // before its direct call. The 3 s touch hold covers that wait.
        scheduleOnce(&Phase4_ElbowSurgeryView::ToolComplete, 1.0f);
        // The zero-length move puts the tray below the screen whatever its place was, so it rises
        // from the same spot. It is up after 0.5 s, ahead of ToolComplete at 1 s.
        toolTray->runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::MoveTo::create(0, kTrayAway),
                                                     engine::MoveTo::create(0.5f, kTrayIn)));
    }
    currentTool = 0;
}

// ---- 7: the two short cuts ----

void Phase4_ElbowSurgeryView::pickSecondCutter() {
    using namespace elbow;
    // States 1 and 3 mean the cutter lies at the first or the second cut and a tap makes that cut.
    // States 0 and 2 are picks, with an arrow for each cut still open.
    const int state = tray.state(kSecondCutter);
    if (state == 1 || state == 3) {
        cutSkin();
        return;
    }
    checkAndPlayVocalOnce(7, "MAKE 2 CUT .mp3");
    playEffect(kTapSound);
    if (state != 0 && state != 2) return;
    // Below 50 means not cut yet. The cuts run their timers from 18 to 80 and from 43 to 95, so 50
    // lies between start and end for both.
    if (cutTimers[0]->getPercentage() < 50) arrows[0]->setPosition(kCut1Start);
    if (cutTimers[1]->getPercentage() < 50) arrows[1]->setPosition(kCut2Start);
}

// Makes one cut, whichever comes first. Several actions run at once on the cutter: the sounds, the
// 1 s cut and the delayed trip home, timed so that the two moves don't overlap.
void Phase4_ElbowSurgeryView::cutSkin() {
    using namespace elbow;
    engine::Sprite* cutter = tray.tool(kSecondCutter);
    const bool firstCut = tray.state(kSecondCutter) == 1;
    const auto dragHintAgain = [this] {
        Hint4->HideHint();
        Hint4->OneWayHintAnimation(1.49f, kHintStart.x, kHintStart.y, toolTargets[kSecondCutter].x,
                                   toolTargets[kSecondCutter].y, kHintRepeats, 1);
    };
    if (firstCut) {
        // Looks at the other cut's timer: the drag is shown again just when that cut is still to
        // be made.
        if (cutTimers[1]->getPercentage() < 50) dragHintAgain();
        targetZone->setPosition(level_kit::kParked);
        tray.setState(kSecondCutter, 2);
    } else {
        targetZone->setPosition(level_kit::kParked);
        // With the first cut still open the cutter goes back to state 0 for another drag. If it is
        // done, the state stays 3 and checkSkinDone takes over when the blade stops.
        if (cutTimers[0]->getPercentage() < 50) {
            tray.setState(kSecondCutter, 0);
            dragHintAgain();
        }
        // Waits out the 1 s cut and the 0.5 s return, then shifts the piece in a single jump, as
        // the move has no length.
        skinPieces[1]->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.5f), engine::MoveBy::create(0, {-7, -10})));
    }

    // Half the cutter's width is added to x, so a picture 100 wide would end the first cut at
    // (556.81, 405.08).
    const Vec2 end = (firstCut ? kCut1End : kCut2End) + Vec2{cutter->getContentSize().width / 2, 0};
    cutter->runAction(engine::Sequence::create(SoundAction::create("Knife.mp3", 0.5f, 0),
                                               SoundAction::create("Knife.mp3", 0.5f, 0)));
    cutter->runAction(engine::Sequence::create(engine::MoveTo::create(1.0f, end),
                                               engine::CallFunc::create([this] { checkSkinDone(); })));
    if (firstCut)
        cutTimers[0]->runAction(engine::ProgressFromTo::create(1.0f, 18, 80));
    else
        cutTimers[1]->runAction(engine::ProgressFromTo::create(1.0f, 43, 95));
    toolNo = kSecondCutter;
    currentTool = 0;
    // Outlasts the 1.5 s the cutter needs to cut and get home, so it can't be picked in
    // mid-flight.
    holdTouchOFF(2.0f);
    if (firstCut) {
        skinPieces[2]->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.5f), engine::MoveBy::create(0, {-15, -15})));
        skinPieces[3]->setVisible(false);
    }
    // The 1 s delay equals the length of the cut; starting sooner would have two moves pulling the
    // cutter at once. It lands 50 below toolHomePoint, this tool's lower spot, and changes its
    // drawing order on arrival.
    cutter->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::MoveTo::create(0.5f, toolHomePoint - Vec2{0, 50}),
        LocalZOrderAction::create(1), engine::CallFunc::create([this] { toolPutSFX(); })));
    // A tool may have no shadow, hence the test. The shadow starts to come back at 1.49 s, just
    // before the cutter lands at 1.5 s.
    if (engine::Sprite* shadow = tray.shadow(kSecondCutter))
        shadow->runAction(engine::Sequence::create(engine::DelayTime::create(1.49f), engine::FadeTo::create(0.1f, 255)));
}

// ---- 8: the tweezer ----

void Phase4_ElbowSurgeryView::pickTweezer() {
    using namespace elbow;
    playEffect(kTapSound);
    const int state = tray.state(kTweezer);
    // In states 0 and 2 the arrows mark the pieces to take; in state 1 the arrow marks the tray,
    // where the piece goes.
    if (state == 0 || state == 2) {
        checkAndPlayVocalOnce(8, "USE THE TWEEZER .mp3");
        // A piece that is null or no longer at 255 gets no arrow. The arrow stands in the middle
        // of the drop area: a 60 by 60 square at (465.9, 719.52) gives (495.9, 749.52).
        for (int k = 0; k < kPieces; ++k)
            if (skinPieces[k] && skinPieces[k]->getOpacity() == 255)
                arrows[k]->setPosition({dropAreas[k].getMidX(), dropAreas[k].getMidY()});
    } else if (state == 1) {
        checkAndPlayVocalOnce(9, "REMOVE THE PART VERY CAREFULLY .mp3");
        if (!trayArrowDone) {
            // The place is worked out from the tray picture's size, a quarter across and half way
            // up: a 600 by 200 plate gives (150, 100).
            const engine::Size plate = toolTray->getContentSize();
            trayArrow->setPosition(plate.width / 4, plate.height / 2);
        }
    }
    // The panel's sixth item has no tweezer look: it stays out of sight for good.
    if (engine::MenuItemImage* sixth = subPanelItems[6]) {
        // This runs on every tweezer pick, but it sets fixed values, so repeating it changes
        // nothing further.
        sixth->setPosition(level_kit::kParked);
        sixth->setScale(0);
        sixth->setOpacity(0);
    }
}

// ---- 10: the hammer ----

void Phase4_ElbowSurgeryView::pickHammer() {
    using namespace elbow;
    switch (tray.state(kHammer)) {
    case 0:
        playEffect(kTapSound);
        // Stands 50 to the right of the zone and bobs sideways, so showArrowAtZone, which puts it
        // right on the zone, doesn't fit here.
        pointArrow(arrows[0], targetZone->getPosition() + Vec2{50, 0}, 0.7f, 0, {20, 0});
        tray.tool(kHammer)->runAction(engine::RotateTo::create(0.2f, -70));
        break;
    case 1: tapHammer(); break;
    default: break;
    }
}

void Phase4_ElbowSurgeryView::tapHammer() {
    using namespace elbow;
    engine::Sprite* hammer = tray.tool(kHammer);
    ++stepCounter;
    holdTouchOFF(1.0f);
    // The blow lands 0.2 s in, when the hammer is down, and the whole swing takes 0.7 s. Touches
    // are held for 1 s, so a new swing can't begin before this one is over. It returns to -70, the
    // tilt given at the pick.
    hammer->runAction(engine::Sequence::create(engine::RotateTo::create(0.2f, -20),
                                               engine::CallFunc::create([this] { crackAction(); }),
                                               engine::RotateTo::create(0.5f, -70)));
    Hint4->BlinkHint(kHammerTapHand, 0.3f);
    checkAndPlayVocalOnce(11, "LET'S REMOVE THE CRACK PART OF THE BONE .mp3");
    // The fourth blow starts the ending at 0.8 s, 0.1 s after its swing is finished, so the crack
    // is seen before HammerComplete hides it.
    if (stepCounter == 4)
        hammer->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f),
                                                   engine::CallFunc::create([this] { HammerComplete(); })));
    currentTool = 0;
}

// One blow on the chisel.
void Phase4_ElbowSurgeryView::crackAction() {
    engine::Sprite* chisel = tray.tool(elbow::kChisel);
    engine::ParticleSystem* hit = level_kit::makeParticles("hammerHit.plist");
    // Measured in the chisel's own space, 15 in from its right edge and 20 up. As a child of the
    // chisel the burst follows its tilt.
    hit->setPosition(chisel->getContentSize().width - 15, 20);
    // Each blow adds a new burst; without this the finished ones would pile up on the chisel.
    hit->setAutoRemoveOnFinish(true);
    chisel->addChild(hit);
    playEffect("hammer hit.mp3");
    chisel->setTexture("P4_Skrewdriver1.png");
    crack->setOpacity(255);
}

// Chisel, hammer and the cracked part land side by side in the tray and sink
// away; the metal piece follows.
void Phase4_ElbowSurgeryView::HammerComplete() {
    using namespace elbow;
    Hint4->HideHint();
    crack->setOpacity(0);
    bonePieces[0]->setOpacity(0);
    bonePieces[1]->setOpacity(255);
    bonePieces[2]->setOpacity(255);

    engine::Sprite* piece = bonePieces[2];
    if (piece->getParent() != panelLayer) {
        // Removing the piece drops its parent's hold on it, which could free it before panelLayer
        // takes it over; keep holds it in between. Passing false leaves its actions in place.
        engine::RefPtr<engine::Sprite> keep(piece);
        piece->removeFromParentAndCleanup(false);
        panelLayer->addChild(piece, 10);
    }
    piece->setAnchorPoint({0.5f, 0});
    particle4->ResetParticle(false, kElbowBurst, 0.3f, true);
    const auto put = [this] { toolPutSFX(); };
    // The piece lands in the middle, the chisel 60 to the right and the hammer 60 to the left.
    // Their orders 1, 3 and 2 settle which lies on top where they overlap.
    piece->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, toolHomePoint), LocalZOrderAction::create(1),
                                              engine::CallFunc::create(put)));
    sinkAway(piece);

    engine::Sprite* chisel = tray.tool(kChisel);
    chisel->setTexture("P4_Skrewdriver.png");
    chisel->runAction(engine::RotateTo::create(0.4f, 0));
    chisel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, toolHomePoint + Vec2{60, 0}),
                                               LocalZOrderAction::create(3), engine::CallFunc::create(put)));
    sinkAway(chisel);

    engine::Sprite* hammer = tray.tool(kHammer);
    // Clears what is left of the hammer's swings before the new turn and flight are started, since
    // these would act on the same rotation.
    hammer->stopAllActions();
    hammer->runAction(engine::RotateTo::create(0.4f, 0));
    hammer->setAnchorPoint({0.2f, 0.2f});
    // The metal bone is offered at 1.5 s, after the 0.5 s flight and 1 s of rest, just before the
    // three parts begin to sink at 1.6 s.
    hammer->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, toolHomePoint - Vec2{60, 0}), LocalZOrderAction::create(2),
        engine::DelayTime::create(1.0f), engine::CallFunc::create(put),
        engine::CallFunc::create([this] { setPanelTool(this, kMetalBone); })));
    sinkAway(hammer);
    tray.setState(kChisel, drag_tool::kDone);
    tray.setState(kHammer, drag_tool::kDone);
    // The hammer stays lit on its way home: no touch may take it before the next offer.
    holdTouchOFF(2.5f);
}

// The drill turns 1.4 s and ends on its first picture.
void Phase4_ElbowSurgeryView::SkrewMachineAnimation() {
    engine::Animation* turn = engine::Animation::create();
    // Thirteen pictures alternate, starting and ending with P4_Drill_2.png, and the resting one
    // follows: 14 frames at 0.1 s make the 1.4 s.
    for (int i = 0; i < 13; ++i) turn->addSpriteFrameWithFile(i % 2 == 0 ? "P4_Drill_2.png" : "P4_Drill_3.png");
    turn->addSpriteFrameWithFile("P4_Drill_1.png");
    turn->setDelayPerUnit(0.1f);
    // Leaves the last frame showing instead of going back to the picture the drill had before the
    // animation.
    turn->setRestoreOriginalFrame(false);
    engine::Sprite* drill = tray.tool(elbow::kDrill);
    drill->runAction(engine::Animate::create(turn));
    drill->runAction(engine::Sequence::create(SoundAction::create("drill.mp3", 0.7f, 0),
                                              SoundAction::create("drill.mp3", 0.7f, 0)));
}

// The common ending for a tool that is finished at once. toolNo is set before ToolComplete is
// called, and currentTool is cleared so that the touch which finished the tool can't go on to drag
// it.
void Phase4_ElbowSurgeryView::finishTool(int n) {
    toolNo = n;
    currentTool = 0;
    ToolComplete();
}
