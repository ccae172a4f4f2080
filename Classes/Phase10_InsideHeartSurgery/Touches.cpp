// The valve level's three touch handlers: on touch down a choice layer's
// close tap, the injection, the tool table's pick-up chain and the tap modes
// on the tools that lie on the patient; on touch moved the tool in hand and
// its step's test; on release a line for the recorded cut and the tool in
// hand going home, with the gate shut until it is there.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Motions.h"
#include "PanelTool/Retractor.h"
#include "Phase10_InsideHeartSurgery.h"
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

// A choice layer takes the touch before the injection and the tool table. If its tap closes
// nothing, done stays false and the touch still goes on to tapModes, as it does after a tool is
// picked up.
bool Phase10_InsideHeartSurgery::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    stage.take(touch);
    if (selectionMode != 0) {
        bool done = false;
        closeChoiceLayer(done);
        if (done) return true;
    } else if (currentTool == kInjectionLoaded && panel_tool::holds(bodySyringe, touchPoint)) {
        giveInjection();
    } else {
        tools().pickUp(*this, panel_tool::Pick::Chain);
    }
    tapModes();
    return true;
}

// Each test looks at currentTool again, so a handler that empties the hand also switches off the
// tests after it for the same touch. After the last opening tap, for instance, currentTool is 0
// and no closing mode can match.
void Phase10_InsideHeartSurgery::tapModes() {
    using panel_tool::holds;
    using panel_tool::idle;
    // The id of the beat loop has to be kept from the opening to the closing, because the closing
    // hook stops the loop by it. Both retractor taps get the same hooks.
    const panel_tool::RetractorHooks hooks{
        .firstOpening = [this] { heartBeatSoundId = playLoop("heart beat.mp3"); },
        .closed =
            [this] {
                engine::AudioPlayer& audio = engine::AudioPlayer::getInstance();
                audio.stopEffect(heartBeatSoundId);
                heartBeatSoundId = 0;
                audio.stopAllEffects();
            },
    };
    panel_tool::openingTap(stage, retractorParts(), valve::kRetractor, hooks);
    // The limit of 3 is tested before the tap counts, so a tap can bring clipCount to 4 but not
    // beyond. A touch that fails any part of this test is offered to the needle instead.
    if (currentTool == kClipOpening && holds(bodyClip, zoomTouchPoint) && clipCount <= 3 && idle(bodyClip))
        clipOpeningTap();
    else
        tools().pickUp(*this, panel_tool::Pick::AfterTaps);  // the needle
    // With at least 1 required here, the countdown cannot pass below 0.
    if (currentTool == kClipClosing && holds(bodyClip, zoomTouchPoint) && clipCount >= 1 && idle(bodyClip))
        clipClosingTap();
    if (currentTool == kPliersTap && holds(trayPliers, zoomTouchPoint) && idle(beatingHeart)) pliersTap();
    panel_tool::closingTap(stage, retractorParts(), valve::kRetractor, hooks);
    if (currentTool == kKnifeOnHeart && holds(trayKnife, zoomTouchPoint)) startHeartCut();
}

// One count picks the picture of the clip, the cut and the old valve, so the three stay in step. A
// tap at 2 makes it 3, loads P10Chipiyo3.png and shifts the clip; the next makes it 4 and ends the
// step.
void Phase10_InsideHeartSurgery::clipOpeningTap() {
    ++clipCount;
    bodyClip->setTexture(level_kit::numbered("P10Chipiyo%d.png", clipCount));
    // Wide open, the clip sits a little higher and to the left.
    if (clipCount == 3) {
        // These moves are relative and must happen once, which holds because the count passes 3
        // once on the way up. Closing does not undo them; it places the clip afresh at its end.
        bodyClip->setPositionY(bodyClip->getPositionY() + 25);
        bodyClip->setPositionX(bodyClip->getPositionX() - 10);
    }
    heartCut->setTexture(level_kit::numbered("HeartCut%d.png", clipCount));
    dirtyValve->setTexture(level_kit::numbered("DirtyValv%d.png", clipCount));
    level_kit::playEffect("scissor pick.mp3");
    if (clipCount != 4) return;
    // The gate shuts and the mode is cleared before the tray changes, so no further tap counts.
    // nextStep must be set before ChangePanelTool, since ReplaceTool reads it and then resets it
    // to 0. Step 9 offers the forceps.
    TouchOff();
    currentTool = 0;
    nextStep = 9;
    ChangePanelTool();
    hintAnimation->HideHint();
    stage.stepBurst(bodyClip->getPosition(), 0.3f);
}

// Runs the opening's pictures backwards, with the new valve's added: from 4 the taps give 3, 2, 1
// and 0, and the fourth ends the step. currentTool stays in closing mode until step 16 empties the
// hand, and meanwhile the count of 0 turns taps away.
void Phase10_InsideHeartSurgery::clipClosingTap() {
    --clipCount;
    level_kit::playEffect("scissor pick.mp3");
    bodyClip->setTexture(level_kit::numbered("P10Chipiyo%d.png", clipCount));
    heartCut->setTexture(level_kit::numbered("HeartCut%d.png", clipCount));
    dirtyValve->setTexture(level_kit::numbered("DirtyValv%d.png", clipCount));
    cleanValve->setTexture(level_kit::numbered("CleanValv%d.png", clipCount));
    if (clipCount != 0) return;
    bodyClip->setVisible(false);
    // The heart beats again until the chest is closed.
    engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
    // The new id overwrites the old one, so the earlier loop has to be stopped first or nothing
    // could stop it by id. The retractor's closing hook ends this one.
    heartBeatSoundId = playLoop("heart beat.mp3");
    hintAnimation->HideHint();
    bodyClip->setRotation(0);
    bodyClip->setPosition(443, 356);
    // Without this, a beat still running would work on the heart together with the new endless
    // one.
    beatingHeart->stopAllActions();
    beatingHeart->runAction(engine::RepeatForever::create(oneBeat()));
    nextStep = 16;
    ChangePanelTool();
    stage.stepBurst(bodyClip->getPosition(), 0);
}

void Phase10_InsideHeartSurgery::pliersTap() {
    currentTool = 0;
    TouchOff();
    hintAnimation->HideHint();
    engine::Animation* squeeze = engine::Animation::create();
    squeeze->addSpriteFrameWithFile("P10Swissclose.png");
    squeeze->addSpriteFrameWithFile("P10Swissopen.png");
    squeeze->setDelayPerUnit(0.2f);
    level_kit::playEffect("Part Tight with plier.mp3");
    // Set now but used later: the tray change is the last action of the pliers' sequence below.
    nextStep = 15;
    cleanValve->stopAllActions();
    cleanValve->runAction(engine::MoveBy::create(0.1f, {0, 5}));
    trayPliers->stopAllActions();
    stage.stepBurst(cleanValve->getPosition(), 0);
    trayPliers->runAction(engine::Sequence::create(
        engine::Animate::create(squeeze),
        engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {409, 48})),
                              engine::RotateTo::create(0.5f, -25), engine::ScaleTo::create(0.5f, 1)),
        stage.callChangePanelTool()));
    // The shadow waits for the pliers to land: two frames of 0.2 seconds and a flight of 0.5 make
    // 0.9.
    panel_tool::showAfter(trayPliersShadow, 0.9f);
}

void Phase10_InsideHeartSurgery::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    stage.take(touch);
    if (selectionMode != 0) return;
    tools().drag(*this);
}

void Phase10_InsideHeartSurgery::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    stage.take(touch);
    // Where the finger lifted, as a line ready for the recorded cut.
    engine::log("heartCutPath->insertControlPoint(ccp(POSX*%2.0f,POSY*%2.0f),%d);", zoomTouchPoint.x, zoomTouchPoint.y,
                touchEndCounter);
    // Counted before the choice layer's return, so releases over an open layer are numbered too.
    ++touchEndCounter;
    if (selectionMode != 0) return;
    // The tool has to be sent home while it is still the one in hand; emptyHand comes after.
    tools().release(*this);
    stage.emptyHand();
}

void Phase10_InsideHeartSurgery::releaseKnife() {
    panel_tool::releaseKnife(stage, incisionParts(), valve::kIncision, chestOpened);
}

// Empty, the forceps vanish into their tray picture; holding the new valve, they rest beside it.
void Phase10_InsideHeartSurgery::releaseForceps() {
    panel_tool::removeArrow(zoomLayer, arrowTag - 1);
    trayForcepsValve->stopAllActions();
    // The old valve's visibility tells the two uses apart. While it shows, the forceps are empty
    // and hide on landing, as their tray picture appears after 0.5 seconds; once it is gone they
    // hold the new valve and stay visible. Either way TouchOn is the sequence's last action, so
    // the gate opens only when they are home.
    if (dirtyValve->isVisible()) {
        trayForcepsValve->runAction(engine::Sequence::create(panel_tool::homeTo(valve::kForcepsEmptyRest),
                                                             engine::Hide::create(), stage.callTouchOn()));
        trayForceps->runAction(panel_tool::afterDelay(0.5f, engine::Show::create()));
    } else {
        trayForcepsValve->runAction(
            engine::Sequence::create(panel_tool::homeTo(valve::kForcepsFullRest), stage.callTouchOn()));
    }
    panel_tool::showAfter(trayForcepsShadow, 0.5f);
    panel_tool::runHint(hintAnimation, tools().rules(9)->back.hint);
}
