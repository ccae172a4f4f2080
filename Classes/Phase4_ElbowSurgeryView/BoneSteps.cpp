// The moves of the bone and closing tools: the tweezer carries the three
// loose pieces to the tray, the chisel and the hammer are laid on the bone,
// the metal piece, two clamps and four bolts go in, the drill tightens the
// bolts one by one and hands over to the claw, and the needle sets the
// seventeen stitches. Nodes that change parent keep their position numbers.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "LocalZOrderAction.h"
#include "ParticleSetup.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase4_ElbowSurgeryView/ElbowData.h"
#include "SoundAction.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using engine::Vec2;

constexpr const char* kPluckSound = "plucker pick.mp3";

void moveInto(engine::Node* node, engine::Node* parent, int z) {
    if (node->getParent() == parent) return;
    engine::RefPtr<engine::Node> keep(node);
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
}

// Uniform in [-20, 20).
float scatter(std::uint32_t r) { return static_cast<float>(40.0 * r / 4294967296.0 - 20); }

}  // namespace

// ---- 8: the tweezer ----

void Phase4_ElbowSurgeryView::moveTweezer() {
    if (stepCounter == 0) {
        for (int i = 0; i < elbow::kPieces; ++i) {
            if (meets(skinPieces[i])) arrows[i]->setPosition(level_kit::kParked);
            if (stepCounter == 0 && skinPieces[i] && skinPieces[i]->getOpacity() == 255 && meets(dropAreas[i]))
                takePiece(i);
        }
        return;
    }
    dropPiece();
}

void Phase4_ElbowSurgeryView::takePiece(int i) {
    using namespace elbow;
    engine::Sprite* tweezer = tray.tool(kTweezer);
    level_kit::playEffect(kPluckSound);
    dressTweezer(subPanelChoice);
    stepCounter = i + 1;
    engine::log("BGdummyMoveCounter=%d", stepCounter);

    // The piece hangs mirrored in the tweezer, where the last area the tip met puts it.
    int met = i;
    for (int k = 0; k < kPieces; ++k)
        if (meets(dropAreas[k])) met = k;
    engine::Sprite* piece = skinPieces[i];
    moveInto(piece, tweezer, -1);
    piece->setScaleX(-1);
    piece->setPosition(kPieceInTweezer[i][met]);

    if (tray.state(kTweezer) == 0) {
        // The first piece: the tweezer lies down and its looks slide in.
        drag_tool::parkArrow(arrows[0]);
        tweezer->setPosition(kGrabPoints[i]);
        tweezer->setOpacity(drag_tool::kPlaced);
        slideSubPanelIn();
    } else if (tray.state(kTweezer) == 2) {
        tray.setState(kTweezer, 1);
    }
}

void Phase4_ElbowSurgeryView::dropPiece() {
    using namespace elbow;
    const Vec2 plate = toolTray->getPosition();
    const float w = toolTray->getContentSize().width;
    if (!meets(engine::Rect{plate.x - w / 4 - 50, plate.y + 120, 100, 100})) return;
    const int k = stepCounter;
    if (k < 1 || k > kPieces || !skinPieces[k - 1]) return;

    engine::Sprite* tweezer = tray.tool(kTweezer);
    tweezer->setRotation(0);
    level_kit::playEffect(kPluckSound);
    trayArrow->setPosition(level_kit::kParked);
    trayArrowDone = true;
    tray.setState(kTweezer, 2);
    stepCounter = 0;

    // Laid in the tray at half size, turned and scattered a little.
    engine::Sprite* piece = skinPieces[k - 1];
    moveInto(piece, toolTray, 10);
    piece->runAction(SoundAction::create("put in plate.mp3", 0.5f, 0));
    engine::Random& random = engine().random();
    const float jx = scatter(random.next());
    const float jy = scatter(random.next());
    piece->setPosition(plate.x - w / 4 + jx, plate.y + jy);
    piece->setOpacity(drag_tool::kPlaced);
    piece->setScale(0.5f);
    piece->setRotation(static_cast<float>(random.next() % 161 + 100));
    piece->setAnchorPoint(kPieceAnchors[k - 1]);

    if (engine::Node* back = tweezer->getChildByTag(kTweezerBack)) back->removeFromParent();
    tweezer->setTexture(level_kit::numbered("Plucker_Use_%d_2.png", subPanelChoice));
    tweezer->runAction(engine::RotateTo::create(0.2f, 0));

    const bool allIn = std::all_of(skinPieces, skinPieces + kPieces, [](const engine::Sprite* p) {
        return p && p->getOpacity() == drag_tool::kPlaced;
    });
    if (allIn) finishTool(kTweezer);
}

// ---- 9 and 10: the chisel on the crack, the hammer on the chisel ----

void Phase4_ElbowSurgeryView::moveChisel() {
    using namespace elbow;
    if (!meetsZone()) return;
    engine::Sprite* chisel = tray.tool(kChisel);
    chisel->setPosition(kChiselOnBone);
    chisel->setOpacity(drag_tool::kPlaced);
    arrows[0]->setPosition(level_kit::kParked);
    targetZone->setPosition(level_kit::kParked);
    currentTool = 0;
    level_kit::playEffect("Screw driver put.mp3");
    particle4->ResetParticle(false, kChiselOnBone, 0.1f, true);
    // The chisel stays on the bone; the hammer finishes both.
    setPanelTool(this, kHammer);
}

void Phase4_ElbowSurgeryView::moveHammer() {
    using namespace elbow;
    if (tray.state(kHammer) != 0 || !meetsZone()) return;
    arrows[0]->setPosition(level_kit::kParked);
    holdTouchOFF(1.0f);
    // Still lit: a tap on it is a blow.
    tray.tool(kHammer)->setPosition(kHammerOnChisel);
    Hint4->BlinkHint(kHammerTapHand, 0.3f);
    tray.setState(kHammer, 1);
    currentTool = 0;
}

// ---- 11 to 17: the metal piece, the clamps and the bolts go into the arm ----

void Phase4_ElbowSurgeryView::moveMetalBone() {
    using namespace elbow;
    if (!meetsZone()) return;
    level_kit::playEffect("New bone put.mp3");
    arrows[0]->setPosition(level_kit::kParked);
    engine::Sprite* bone = tray.tool(kMetalBone);
    moveInto(bone, zoomLayer, 1);
    bone->setOpacity(drag_tool::kPlaced);
    bone->setPosition(kMetalBoneAt);
    particle4->ResetParticle(false, kMetalBoneAt, 0.3f, true);
    setPanelTool(this, kFirstClamp);
    currentTool = 0;
}

void Phase4_ElbowSurgeryView::moveClamp(int n) {
    using namespace elbow;
    if (!meetsZone()) return;
    arrows[0]->setPosition(level_kit::kParked);
    engine::Sprite* clamp = tray.tool(n);
    moveInto(clamp, zoomLayer, clamp->getLocalZOrder());
    clamp->setOpacity(drag_tool::kPlaced);
    level_kit::playEffect("Clamp put.mp3");
    Hint4->OneWayHintAnimation(0.49f, kHintStart.x, kHintStart.y, toolTargets[n].x, toolTargets[n].y, kHintRepeats, 1);
    const Vec2 dropped = clamp->getPosition();
    // Whichever clamp comes first takes the first area; the second brings the bolts.
    if (!clampPlaced[1] && clampPlaced[0]) {
        Hint4->HideHint();
        particle4->ResetParticle(false, dropped, 0.3f, true);
        clamp->setPosition(kSecondClampAt);
        clampPlaced[1] = true;
        setPanelTool(this, kFirstBolt);
    }
    if (!clampPlaced[0]) {
        particle4->ResetParticle(false, dropped, 0.3f, true);
        clamp->setPosition(kFirstClampAt);
        clampPlaced[0] = true;
    }
    currentTool = 0;
}

void Phase4_ElbowSurgeryView::moveBolt(int n) {
    using namespace elbow;
    // The tip finds a hole by its arrow; the last arrow met wins.
    int hole = -1;
    for (int k = 0; k < kHoles; ++k) {
        if (meets(arrows[k]) && !holeFilled[k]) {
            targetZone->setPosition(kBoltPoints[k]);
            hole = k;
        }
    }
    if (hole >= 0 && meetsZone() && !boltLoose[hole] && !holeFilled[hole]) {
        holeFilled[hole] = true;
        engine::log("TOOL NO : %d", currentTool);
        level_kit::playEffect("Clamp put.mp3");
        boltLoose[hole] = true;
        layerDummy->setPosition(level_kit::kParked);
        for (int k = 0; k < kHoles; ++k) arrows[k]->setPosition(level_kit::kParked);
        engine::Sprite* bolt = tray.tool(n);
        moveInto(bolt, zoomLayer, bolt->getLocalZOrder());
        bolt->setOpacity(drag_tool::kPlaced);
        bolt->setPosition(targetZone->getPosition());
        bolt->setAnchorPoint({0.5f, 0.5f});
        particle4->ResetParticle(false, kBoltPoints[hole], 0, true);
        targetZone->setPosition(level_kit::kParked);
        currentTool = 0;
    }
    if (std::all_of(boltLoose, boltLoose + kHoles, [](bool loose) { return loose; })) {
        // The bolts look alike: put them in hole order for the drill.
        Hint4->HideHint();
        for (int k = 0; k < kHoles; ++k) tray.tool(kFirstBolt + k)->setPosition(kBoltPoints[k]);
        setPanelTool(this, kDrill);
    }
}

// ---- 18: the drill ----

void Phase4_ElbowSurgeryView::moveDrill() {
    using namespace elbow;
    for (int k = 0; k < kHoles; ++k)
        if (boltLoose[k] && meets(tray.tool(kFirstBolt + k))) tightenBolt(k);
    if (std::none_of(boltLoose, boltLoose + kHoles, [](bool loose) { return loose; })) readyToClose();
}

void Phase4_ElbowSurgeryView::tightenBolt(int k) {
    using namespace elbow;
    holdTouchOFF(3.0f);
    engine::log("TOOL NO : %d", currentTool);
    boltLoose[k] = false;
    // One bolt a move: the tip leaves the arm.
    layerDummy->setPosition(level_kit::kParked);
    for (int a = 0; a < kHoles; ++a) arrows[a]->setPosition(level_kit::kParked);
    engine::Sprite* drill = tray.tool(kDrill);
    drill->setPosition(kDrillPoints[k]);
    SkrewMachineAnimation();
    Hint4->HideHint();
    Hint4->OneWayHintAnimation(1.99f, kHintStart.x, kHintStart.y, toolTargets[kDrill].x, toolTargets[kDrill].y,
                               kHintRepeats, 1);
    // Still lit at home: it is taken again for the next bolt.
    drill->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                              engine::MoveTo::create(0.5f, toolHomePoint), LocalZOrderAction::create(1),
                                              engine::CallFunc::create([this] { toolPutSFX(); })));
    if (engine::Sprite* shadow = tray.shadow(kDrill))
        shadow->runAction(engine::Sequence::create(engine::DelayTime::create(1.99f), engine::FadeTo::create(0.1f, 255)));
    engine::Sprite* bolt = tray.tool(kFirstBolt + k);
    bolt->runAction(engine::RotateBy::create(1.4f, 360));
    particle4->ResetParticle(false, bolt->getPosition(), 1.5f, true);
    currentTool = 0;
}

// All four bolts tight: the claw closes the skin next, after an empty dip of the tray.
void Phase4_ElbowSurgeryView::readyToClose() {
    using namespace elbow;
    stepCounter = kClosingCount;
    tray.tool(kClaw)->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.0f), engine::FadeTo::create(0, drag_tool::kOffered)));
    holdTouchOFF(2.2f);
    Hint4->BlinkHint(kClawTapHand, 2.0f);
    progressBar->setPercentage(0);
    progressFrame->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.8f), engine::EaseBackIn::create(engine::MoveTo::create(0.7f, kProgressShown))));
    // Spoken as a timed sound: it cuts no voice-over and is cut after 1.2 s.
    progressFrame->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.8f), SoundAction::create("CLOSE THE GAP .mp3", 1.2f, 0)));
    engine::Sprite* drill = tray.tool(kDrill);
    drill->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                              engine::FadeTo::create(0, drag_tool::kIdle),
                                              engine::CallFunc::create([this, drill] { setPanelTool(drill, 0); })));
}

// ---- 19: the needle ----

void Phase4_ElbowSurgeryView::moveNeedle() {
    using namespace elbow;
    engine::Sprite* needle = tray.tool(kNeedle);
    int stitched = 0;
    for (int j = 0; j < kPins; ++j) {
        engine::Sprite* pin = stitchPins[j];
        // The bar's 0.1 s fill spaces the stitches.
        if (meets(pin) && pin->getOpacity() != 255 && progressBar->getNumberOfRunningActions() == 0) {
            drag_tool::raiseProgress(progressBar, kProgressPerStitch);
            level_kit::playEffect("stitches.mp3");
            drag_tool::parkArrow(arrows[j]);
            if (needle->getNumberOfRunningActions() == 0)
                needle->runAction(engine::Sequence::create(engine::RotateTo::create(0.1f, 20),
                                                           engine::RotateTo::create(0.1f, 0)));
            pin->runAction(engine::Sequence::create(engine::FadeTo::create(0, 255), engine::ScaleTo::create(0, 0),
                                                    engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1, 1))));
            drag_tool::spurtBlood(zoomLayer, pin->getPosition(), 5);
        }
        if (pin->getOpacity() == 255) {
            ++stitched;
            if (stitched > kTalkAfterStitches) checkAndPlayVocalOnce(17, "BE VERY CAREFUL .mp3");
        }
        if (stitched == kPins) {
            stopRedEffect();
            progressBar->runAction(engine::ProgressFromTo::create(0.1f, progressBar->getPercentage(), 100));
            finishTool(kNeedle);
            holdTouchOFF(2.0f);
            progressFrame->runAction(engine::EaseBackIn::create(engine::MoveTo::create(0.7f, kProgressAway)));
            return;
        }
    }
}
