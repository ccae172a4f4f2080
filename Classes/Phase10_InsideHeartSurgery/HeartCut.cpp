// The heart's cut after the knife's tap: every 0.01 s the cut point steps
// three points along the recorded path, the knife follows it at its blade's
// offset and the blood fountain trails one point behind; past the path's
// end the heart rests and the knife goes home for the clip's step.
#include "GameGlobals.h"
#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/Motions.h"
#include "Phase10_InsideHeartSurgery.h"
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr int kPointsATick = 3;

}  // namespace

void Phase10_InsideHeartSurgery::startHeartCut() {
    currentTool = 0;
    TouchOff();
    hintAnimation->HideHint();
    cutPathIndex = 1;
    schedule(&Phase10_InsideHeartSurgery::MoveCutterAutomatically, kCutTick);
}

void Phase10_InsideHeartSurgery::MoveCutterAutomatically() {
    const auto points = static_cast<int>(heartCutPath->count());
    // Checked before a point is read: a walk never reads past the path.
    if (cutPathIndex < 0 || cutPathIndex >= points) {
        endHeartCut();
        return;
    }
    bloodFountain->setPosition(cutPoint->getPosition());
    cutPoint->setPosition(heartCutPath->getControlPointAtIndex(cutPathIndex));
    knifeHome = cutPoint->getPosition() +
                engine::Vec2{valve::kKnifeBesideCut.x * screenFactorX(), valve::kKnifeBesideCut.y * screenFactorY()};
    trayKnife->stopAllActions();
    trayKnife->setPosition(knifeHome);
    cutPathIndex += kPointsATick;
    if (panel_tool::idle(bloodFountain)) {
        // Its wait throttles the restart and the sound to once every 0.5 s.
        bloodFountain->resetSystem();
        bloodFountain->runAction(engine::DelayTime::create(0.5f));
        level_kit::playEffect("Knife.mp3");
    }
    if (cutPathIndex >= points) endHeartCut();
}

void Phase10_InsideHeartSurgery::endHeartCut() {
    unschedule(&Phase10_InsideHeartSurgery::MoveCutterAutomatically);
    bloodFountain->stopSystem();
    engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
    heartBeatSoundId = 0;
    beatingHeart->stopAllActions();
    beatingHeart->runAction(oneBeat());
    trayKnifeShadow->stopAllActions();
    trayKnifeShadow->setScale(1);
    nextStep = 7;
    panel_tool::homeThenChange(stage, trayKnife, tools().home(6));
    trayKnifeShadow->runAction(panel_tool::afterDelay(0.5f, engine::Show::create()));
}
