// The heart level's steps: the tests that finish them as the finger moves
// and what they set off, the chest-opening ones through the shared steps with
// the heart's rules, and the tap modes of its own on the open chest.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "LocalZOrderAction.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Motions.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/Transplant.h"
#include "Phase5_HeartSurgery.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "Phase5_SubView.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"


namespace {

void play(const char* file) { level_kit::playEffect(file); }

engine::CallFunc* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

using panel_tool::afterDelay;

}  // namespace

// The parts are gathered anew at each call, so the shared step gets the sprites as they stand now.
// ambulanceSoundId goes in by address, which lets the step work on the level's own field instead
// of a copy.
panel_tool::InjectionParts Phase5_HeartSurgery::injectionParts() {
    return {traySyringe, syringeShadow, bodySyringe, redAlarm, &ambulanceSoundId, tools().home(1)};
}

// cutterPlaced and cutterHome go in by address because they must outlast one call: moveCutter runs
// again and again during a drag, and releaseCutter builds the same parts when the finger lifts.
panel_tool::IncisionParts Phase5_HeartSurgery::incisionParts() {
    return {cutter, cutterShadow, chestPoint, cutLine, bloodFountain, markLines, &cutterPlaced, &cutterHome, tools().home(6)};
}

// Setting the retractor, the opening taps and the closing taps all take these parts, so they share
// the one retractorCount behind the pointer.
panel_tool::RetractorParts Phase5_HeartSurgery::retractorParts() {
    return {connecterTool, bodyConnecter, chestCover, cutLine, progressFrame, progressTimer, &retractorCount};
}

void Phase5_HeartSurgery::giveInjection() {
    panel_tool::giveInjection(stage, injectionParts(), heart::kInjection, injectionChoice);
}

void Phase5_HeartSurgery::moveCutter() {
    panel_tool::cut(stage, incisionParts(), heart::kIncision, [this] { CreateCutterSelection2Layer(); });
}

// The test for tool 3. capOffer is dereferenced unchecked, so the tray rule of a poured tool must
// have one set; the same holds for tool 12 in pourGel. The two lambdas switch this bottle's own
// particle stream on and off.
void Phase5_HeartSurgery::pourIodine() {
    panel_tool::pour(stage,
                     {redBottle, iodineStain, redCap, tools().home(3), *tools().rules(3)->tray.capOffer,
                      [this] { StartParticle(); }, [this] { StopParticle(); }},
                     heart::kIodinePour);
}

void Phase5_HeartSurgery::pourGel() {
    panel_tool::pour(stage,
                     {greenBottle, gelStain, greenCap, tools().home(12), *tools().rules(12)->tray.capOffer,
                      [this] { StartParticle2(); }, [this] { StopParticle2(); }},
                     heart::kGelPour);
}

void Phase5_HeartSurgery::rubIodine() {
    panel_tool::rub(stage, {redCotton, redCottonTip, redCottonShadow, iodineStain, tools().home(4)}, heart::kIodineRub);
}

void Phase5_HeartSurgery::rubGel() {
    panel_tool::rub(stage, {greenCotton, greenCottonTip, greenCottonShadow, gelStain, tools().home(13)}, heart::kGelRub);
}

// The marks are placed by the iodine stain's position, read at each call, so moving the stain in
// the scene moves the marks with it. staple() leans on cutLine in the same way.
void Phase5_HeartSurgery::mark() {
    panel_tool::mark(stage, {marker, markerShadow, nullptr, markLines, tools().home(5), iodineStain->getPosition()},
                     heart::kMarking);
}

void Phase5_HeartSurgery::staple() {
    panel_tool::setPins(stage, {stapler, staplerShadow, staplePins, tools().home(11), cutLine->getPosition()},
                        heart::kStapling);
}

void Phase5_HeartSurgery::dropSpreader() { panel_tool::setRetractor(stage, retractorParts(), heart::kRetractor); }

void Phase5_HeartSurgery::dropScissor() { panel_tool::setScissors(stage, {scissor, bodyScissor}, heart::kScissors); }

// Handles one tap on the scissors lying in the chest. tapModes calls it in mode 201 while
// scissorCuts is at most 2, so the count after the increment is 1, 2 or 3, and each value has its
// own branch: cut and move on, cut and move on with the gate shut, cut and go back to the tray.
void Phase5_HeartSurgery::cuttingTap() {
    ++scissorCuts;
    hintAnimation->HideHint();
    bodyScissor->setTexture("Scissor_close.png");
    // Builds a new action at each call, since the first two cuts each need one for their own
    // sequence. Its single frame of 0.1 s puts the open picture back over the closed one set
    // above.
    auto opening = [] {
        engine::Animation* open = engine::Animation::create();
        open->addSpriteFrameWithFile("Scissor_open.png");
        open->setDelayPerUnit(0.1f);
        return engine::Animate::create(open);
    };
    bloodFountain->setScale(1);
    // The blood springs from a point 15 left of and 130 below the scissors, read before they move
    // on. At the second cut they rest at (384, 512), so it starts at (369, 382).
    bloodFountain->setPosition(bodyScissor->getPositionX() - 15, bodyScissor->getPositionY() - 130);
    bloodFountain->resetSystem();
    if (scissorCuts == 1) {
        // The heartbeat loop began with the retractor's first opening. Sound and beating stop
        // together here, as the heart is being cut loose.
        engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
        chestHeart->stopAllActions();
        // Wait 0.5 s, move 0.5 s, open 0.1 s: about 1.1 s in all. The gate stays open during this
        // cut, so it is the idle() test in tapModes that holds back the next tap.
        bodyScissor->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                        engine::MoveTo::create(0.5f, {384, 512}), opening()));
        hintAnimation->BlinkHint({384, 512}, 1.0f);
        play("scissor cut.mp3");
        stepBurst(bodyScissor->getPosition(), 0.3f);
    } else if (scissorCuts == 2) {
        // Unlike the first cut, this one shuts the gate and opens it again as the last link of the
        // sequence. An action put after that call would run with touches already on.
        TouchOff();
        bodyScissor->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), opening(),
                                                        engine::MoveTo::create(0.5f, {535, 690}),
                                                        call([this] { TouchOn(); })));
        bodyConnecter->runAction(afterDelay(0.5f, LocalZOrderAction::create(5)));
        hintAnimation->BlinkHint({535, 690}, 1.0f);
        play("scissor cut.mp3");
        stepBurst(bodyScissor->getPosition(), 0.3f);
    } else {
        // The last cut shuts the gate and does not reopen it here, because the tray change
        // follows. Clearing currentTool ends mode 201.
        TouchOff();
        currentTool = 0;
        // Must be set before ChangePanelTool runs, as ReplaceTool reads it at the end of the
        // change. Step 8 then puts the level in mode 202, where a tap lifts the old heart.
        nextStep = 8;
        // The tray's scissors take over from the pair in the chest: at 0.2 s one hides and the
        // other shows, at 0.7 s it has slid home and its shadow appears, and at 1.2 s the tray
        // changes. The shadow's 0.7 s has to follow if the first two times change.
        scissor->setPosition(564, 213);
        scissor->stopAllActions();
        bodyScissor->runAction(afterDelay(0.2f, engine::Hide::create()));
        play("scissor cut.mp3");
        scissor->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f), engine::Show::create(),
            engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {384, -56})),
                                  engine::ScaleTo::create(0.5f, 1)),
            engine::DelayTime::create(0.5f), call([this] { ChangePanelTool(); })));
        scissorShadow->stopAllActions();
        scissorShadow->runAction(afterDelay(0.7f, engine::Show::create()));
        stepBurst(bodyScissor->getPosition(), 0.3f);
    }
}

void Phase5_HeartSurgery::liftOldHeart() {
    panel_tool::liftOut(stage, [this] { HeartInSideAction(); });
}

void Phase5_HeartSurgery::carryOldHeart() { panel_tool::carryToPlate(stage, liftedHeart); }

// The test for tool 9, run as the finger moves. Once the new heart is over its place, it takes the
// heart out of the hand, opens the wire popup and zooms the chest back out. The popup reports back
// through HeartJoinClose or HeartJoinFail.
void Phase5_HeartSurgery::dropNewHeart() {
    // The tag on zoomLayer marks the popup as open. Without this check a further move over the
    // same place could add a second popup.
    if (!panel_tool::inNewOrganPlace(zoomPoint) || zoomLayer->getTag() == kPopupOpenTag) return;
    currentTool = 0;
    // The popup listens for touches itself, so the level's own gate is shut beneath it.
    TouchOff();
    panel_tool::removeArrow(zoomLayer, arrowTag - 1);
    play("New heart put.mp3");
    SubView = Phase5_SubView::create();
    if (SubView) {
        addChild(SubView, 5000, kSubViewTag);
        SubView->setAnchorPoint({0.5f, 0.5f});
        SubView->setScale(0);
        SubView->runAction(engine::ScaleTo::create(0.5f, 1.0f));
    }
    zoomLayer->stopAllActions();
    // Scaling works about the anchor, so this makes the layer shrink towards a point 60 percent of
    // the way up instead of its middle.
    zoomLayer->setAnchorPoint({0.5f, 0.6f});
    zoomLayer->runAction(engine::EaseIn::create(engine::ScaleTo::create(0.5f, 1.0f), panel_tool::kEaseRate));
    zoomLayer->setTag(kPopupOpenTag);
}

void Phase5_HeartSurgery::giveShock() {
    if (!innerHeart->getBoundingBox().containsPoint(layerDummy->getPosition())) return;
    // Cleared first, so that later moves of the same finger find no tool in hand and cannot start
    // the shock twice.
    currentTool = 0;
    TouchOff();
    hintAnimation->HideHint();
    nextStep = 11;
    connecterOverlay->runAction(engine::Spawn::create(
        afterDelay(0.5f, engine::Show::create()),
        engine::Sequence::create(engine::DelayTime::create(2), SoundAction::create("Electric Shock.mp3", 1.62f, 0),
                                 engine::DelayTime::create(1.38f), engine::Hide::create())));
    // Both paddles run the same course: down out of sight, up to the chest, two presses, then off
    // to the right, 4.5 s in all. Only the one marked last calls ReplaceTool, so step 11 is set up
    // once and not once per paddle.
    auto press = [this](engine::Sprite* paddle, bool last) {
        std::vector<engine::FiniteAction*> way = {
            engine::MoveTo::create(0.5f, {paddle->getPositionX(), -20}), engine::MoveTo::create(0.5f, {488, 175}),
            engine::DelayTime::create(0.5f),  engine::ScaleTo::create(0.2f, 0.9f),
            engine::ScaleTo::create(0.8f, 1), engine::ScaleTo::create(0.2f, 0.9f),
            engine::ScaleTo::create(0.8f, 1), LocalZOrderAction::create(10),
            engine::EaseBackIn::create(engine::MoveBy::create(1, {768, 0}))};
        if (last) way.push_back(call([this] { ReplaceTool(); }));
        paddle->runAction(engine::Sequence::create(way));
    };
    press(paddleLeft, false);
    press(paddleRight, true);
    // The 1.5 s wait matches the paddles' two moves and pause of 0.5 s each, so the heart is
    // squeezed exactly as they press. The beat that follows lasts 1 s and is counted, 10000 times
    // or nearly three hours, which gives the sequence an end.
    chestHeart->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::ScaleTo::create(0.2f, 0.8f, 0.9f), engine::ScaleTo::create(0.8f, 1),
        engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.8f, 1),
        engine::Repeat::create(engine::Sequence::create(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.05f)),
                                                        engine::ScaleTo::create(0.5f, 1)),
                               10000)));
    stepBurst(connecterOverlay->getPosition(), 4.99f);
}

