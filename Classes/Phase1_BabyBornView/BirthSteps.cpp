// The birth: the retractor opens the cut in six taps and the head comes out,
// a tap on the wound lifts the baby, the scissors cut the cord and the baby
// is carried off; then six more taps on the retractor close the wound.
// stepCounter counts the opening: up while opening, down while closing.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "LocalZOrderAction.h"
#include "ParticleSetup.h"
#include "Phase1_BabyBornView.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kPullSound = "Skin pull back Tap.mp3";

void playEffect(const char* file) { level_kit::playEffect(file); }

}  // namespace

// ---- 6: the retractor ----

void Phase1_BabyBornView::pickRetractor() {
    switch (tray.state(baby::kRetractor)) {
    case 0:
        tray.tool(baby::kRetractor)->setAnchorPoint({0.9f, 0.3f});
        if (checkVocalOnce(9)) playVocal("USE THE TONGS .mp3");
        playEffect(kTapSound);
        guideArrows[0]->setPosition(markLines[3]->getPosition());
        break;
    case 1:
        openWound();
        break;
    case 2:
        closeWound();
        break;
    default:
        break;
    }
}

void Phase1_BabyBornView::moveRetractor() {
    if (!meetsZone()) return;
    drag_tool::parkArrow(guideArrows[0]);
    // Past state 0 the retractor is already placed; going on would put the state back to 1 and
    // turn closing taps into opening ones.
    if (tray.state(baby::kRetractor) != 0) return;
    tray.setState(baby::kRetractor, 1);
    // It stays at 255 on the body: a tap takes it again.
    engine::Sprite* retractor = tray.tool(baby::kRetractor);
    retractor->setPosition(zoneInTray() + engine::Vec2{100, 30});
    Hint->BlinkHint(retractor->getPosition() + engine::Vec2{40, -30});
    // Ends the drag, so the next tap goes through pickRetractor again and finds state 1.
    currentTool = 0;
    holdTouchOFF(1);
    progressTimer->setPercentage(0);
    progressFrame->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.7f, baby::kProgressShown)));
}

// Shows one step of the opening: the wound's height and both connector pictures, which share a
// position so that they stay together. Opening applies rows 0 to 5 and closing applies them from 5
// back to 0; the clamp keeps other values inside the table. The hand is placed from the
// retractor's current position, so callers move the retractor first.
void Phase1_BabyBornView::applyOpeningRow(int row) {
    const baby::OpeningRow& r = baby::kOpening[std::clamp(row, 0, baby::kOpeningTaps - 1)];
    if (r.hand) Hint->BlinkHint(tray.tool(baby::kRetractor)->getPosition() + baby::kOpeningHandFromRetractor);
    wound->setScaleY(r.woundScaleY);
    connector->setPosition(r.connectorAt);
    connectorUp->setPosition(r.connectorAt);
    connector->setTexture(level_kit::numbered("P1_connector_%d.png", r.image));
    connectorUp->setTexture(level_kit::numbered("P1_connector_up_%d.png", r.image));
}

// Runs once per opening tap. It relies on stepCounter being 0 at the first tap, which moveScalpel
// ensures when the cut ends. The row is applied before the counter rises, so the sixth tap shows
// row 5, leaves the counter at 6 and brings the head out.
void Phase1_BabyBornView::openWound() {
    using namespace baby;
    engine::Sprite* retractor = tray.tool(kRetractor);
    // The carry used an anchor of {0.9, 0.3}; centring it makes the positions set from here on
    // refer to the sprite's middle.
    retractor->setAnchorPoint({0.5f, 0.5f});
    if (checkVocalOnce(10)) playVocal("WIDEN THE GAP .mp3");
    playEffect(kPullSound);

    // On the body the retractor is drawn by the connector pictures; its own
    // sprite waits unseen where they rest, still taking the taps.
    cutLine->setVisible(false);
    retractor->setVisible(false);
    retractor->setPosition(kConnectorAt);
    connector->setLocalZOrder(10);
    connectorUp->setLocalZOrder(10);

    applyOpeningRow(stepCounter);
    connector->setOpacity(255);
    connectorUp->setOpacity(255);
    drag_tool::raiseProgress(progressTimer, kProgressPerTap);
    ++stepCounter;
    holdTouchOFF(0.3f);

    if (stepCounter == kOpeningTaps) {
        // The head comes out.
        if (checkVocalOnce(11)) playVocal("GENTLY PULL THE HEAD OUT .mp3");
        Hint->OneWayHintAnimation(0.3f, kHeadOutHintStart.x, kHeadOutHintStart.y, kHeadOutHintEnd.x,
                                  kHeadOutHintEnd.y, 1000000000, 1);
        // From here tapScenery answers a tap on the wound.
        babyState = 1;
        holdTouchOFF(1.5f);
        particle1->ResetParticle(false, kWoundBurst, 0, true);
        progressFrame->runAction(engine::EaseBackIn::create(engine::MoveTo::create(0.7f, kProgressAway)));
        // Six taps add 6 x 16 = 96, so the bar is filled by hand. Its actions are stopped first,
        // or one still running could change the 100 afterwards.
        progressTimer->stopAllActions();
        progressTimer->setPercentage(100);
        retractor->setOpacity(drag_tool::kPlaced);
        // The next taps on the retractor go to closeWound.
        tray.setState(kRetractor, 2);
        holdTouchOFF(1);
        // The id is kept because cutCord needs it to stop the crying.
        cryingSoundId = engine::AudioPlayer::getInstance().playEffect("Baby_Cry.mp3", true, 1.0f, 0.0f, 1.0f);
        babySkeleton->runAction(engine::MoveTo::create(1.0f, kBabyHeadOut));
        cord->runAction(engine::MoveTo::create(1.0f, kCordHeadOut));
        toolTray->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                     engine::MoveTo::create(0.5f, tray.rules().trayOut)));
    }
    currentTool = 0;
}

// Undoes openWound tap by tap. The counter starts at 6 and is lowered before the row is applied,
// so six taps show rows 5 to 0; at 0 the wound is hidden and the tool is finished.
void Phase1_BabyBornView::closeWound() {
    using namespace baby;
    engine::Sprite* retractor = tray.tool(kRetractor);
    retractor->setAnchorPoint({0.5f, 0.5f});
    playEffect(kPullSound);

    stepCounter = std::max(0, stepCounter - 1);
    applyOpeningRow(stepCounter);
    drag_tool::raiseProgress(progressTimer, kProgressPerTap);
    holdTouchOFF(0.3f);

    if (stepCounter == 0) {
        // Must follow applyOpeningRow, since row 0 has just put the blinking hand up again.
        Hint->HideHint();
        connector->setOpacity(0);
        connectorUp->setOpacity(0);
        wound->setOpacity(0);
        cutLine->setVisible(true);
        retractor->setVisible(true);
        // The connector's position is in zoomLayer's space and the retractor's in panelLayer's, so
        // it is converted to make the sprite reappear where the picture was.
        retractor->setPosition(drag_tool::convertBetween(zoomLayer, connector->getPosition(), panelLayer));
        progressFrame->runAction(engine::EaseBackIn::create(engine::MoveTo::create(0.7f, kProgressAway)));
        progressTimer->stopAllActions();
        progressTimer->setPercentage(100);
        // ToolComplete takes no argument, so toolNo has to name the retractor before the scheduled
        // call runs.
        toolNo = kRetractor;
        holdTouchOFF(3);
        scheduleOnce(&Phase1_BabyBornView::ToolComplete, 1.0f);
        toolTray->setPosition(tray.rules().trayOut);
        toolTray->runAction(engine::MoveTo::create(0.5f, tray.rules().trayIn));
    }
    currentTool = 0;
}

// ---- the wound tap and the scissors ----

void Phase1_BabyBornView::tapScenery() {
    using namespace baby;
    // The baby, waiting to be carried to its mother.
    if (babyState == 3 && babySkeleton->getBoundingBox().containsPoint(zoomPoint)) {
        playEffect(kTapSound);
        guideArrows[0]->setOpacity(255);
        guideArrows[0]->setPosition(kMotherArrow);
        Hint->HideHint();
        // Busy while carried: no tool, tap or sub-panel button answers.
        isTouch = true;
        // In state 5 carryBaby takes over the moves, and releaseScenery sends the baby back to 3
        // if it is let go early.
        babyState = 5;
    }
    // The opened wound, once the head is out.
    if (babyState == 1 && wound->getBoundingBox().containsPoint(zoomPoint)) {
        playEffect(kTapSound);
        Hint->HideHint();
        // Leaving state 1 keeps a second tap on the wound from lifting the baby again.
        babyState = 2;
        holdTouchOFF(1.5f);
        particle1->ResetParticle(false, kWoundBurst, 0, true);
        // The bar was left full by the opening; it is emptied here for the closing taps, before
        // cutCord slides it back in.
        progressTimer->setPercentage(0);
        babySkeleton->runAction(engine::MoveTo::create(0.5f, kBabyPulledOut));
        cord->runAction(engine::MoveTo::create(0.5f, kCordPulledOut));
        setPanelTool(this, kScissors);
    }
}

// State 0 starts the carry; state 1, set by moveScissors at the zone, makes the tap cut the cord.
void Phase1_BabyBornView::pickScissors() {
    const int state = tray.state(baby::kScissors);
    if (state == 0) {
        if (checkVocalOnce(12)) playVocal("CUT THE UMBILICAL CORD.mp3");
        playEffect(kTapSound);
    } else if (state == 1) {
        cutCord();
    }
}

void Phase1_BabyBornView::moveScissors() {
    if (!meetsZone()) return;
    drag_tool::parkArrow(guideArrows[0]);
    if (tray.state(baby::kScissors) != 0) return;
    tray.setState(baby::kScissors, 1);
    engine::Sprite* scissors = tray.tool(baby::kScissors);
    scissors->setPosition(zoneInTray() + engine::Vec2{100, 90});
    Hint->BlinkHint(scissors->getPosition() + engine::Vec2{50, 0});
    // The open halves around the cord show; the tool's own sprite, unseen at 255, takes the tap.
    scissors->setVisible(false);
    scissorOpen1->setLocalZOrder(11);
    scissorOpen0->setOpacity(255);
    scissorOpen1->setOpacity(255);
    currentTool = 0;
    holdTouchOFF(1);
}

// Everything is started at once and timed by delays: the scissors slide left from 0.3 to 0.6 s,
// the cord vanishes at 0.5 s, the bar returns from 1.0 s, and the baby's sequence ends with
// ToolComplete after 0.4 + 0.5 + 0.5 = 1.4 s.
void Phase1_BabyBornView::cutCord() {
    using namespace baby;
    if (checkVocalOnce(13)) playVocal("NOW CLOSE THE CUT.mp3");
    playEffect("scissor cut.mp3");
    scissorOpen0->setOpacity(0);
    scissorOpen1->setOpacity(0);
    engine::Sprite* scissors = tray.tool(kScissors);
    scissors->setVisible(true);
    scissors->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::MoveBy::create(0.3f, {-100, 0})));
    cord->setTexture("P1_Pipe1.png");
    cord->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeTo::create(0, 0)));
    holdTouchOFF(3);
    progressFrame->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::EaseBackOut::create(engine::MoveTo::create(0.7f, kProgressShown))));
    engine::AudioPlayer::getInstance().stopEffect(cryingSoundId);
    cryingSoundId = 0;
    // The baby first drops to the cut, then is raised to order 10000 so that it is drawn above its
    // lower-ordered siblings on the way out to the right.
    babySkeleton->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.4f), engine::MoveTo::create(0.5f, kBabyAtCut), LocalZOrderAction::create(10000),
        engine::MoveTo::create(0.5f, kBabyOffScreen), engine::CallFunc::create([this] {
            // Set again here because toolNo may have changed during the 1.4 s before this runs.
            toolNo = kScissors;
            ToolComplete();
        })));
    toolNo = kScissors;
    currentTool = 0;
}
