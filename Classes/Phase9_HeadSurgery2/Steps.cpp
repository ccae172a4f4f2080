// The frame of the two step dispatchers, and the second head level's own
// steps: the trimmer's pick (its drag is the haircut, Hair.cpp), the spray
// that heals the second small injury and the laser that shrinks the first.
// Every other step is the shared head steps'.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase9_HeadSurgery2.h"
#include "Phase9_HeadSurgery2/DragRules.h"
#include "Phase9_HeadSurgery2/Head2Data.h"
#include "SettingPanel.h"
#include "TipProbe.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

void Phase9_HeadSurgery2::touchBeganAction() {
    steps.startPick(currentTool);
    if (!steps.pick(currentTool)) pickOwnTool();
}

void Phase9_HeadSurgery2::touchMoveAction() {
    // While the view zooms the tool moves but reaches nothing.
    if (!drag.stepMayTest()) return;
    if (steps.move(currentTool)) return;
    if (currentTool == head2::kSpray) moveSpray();
    if (currentTool == head2::kLaser) moveLaser();
}

// The trimmer and the laser follow the finger as their moving copies; the
// tray's own picture hides while they do.
void Phase9_HeadSurgery2::movePanelTools(engine::Vec2 point) {
    drag.movePanelTools(point);
    if (currentTool == head2::kTrimmerHeld) {
        movingTrimmer->setPosition(point + head2::kTrimmerShift);
        if (engine::Sprite* t = tray.tool(head2::kTrimmer)) t->setScale(0);
    } else if (currentTool == head2::kLaser && tray.state(head2::kLaser) == 0) {
        movingLaser->setPosition(point.x, std::min(point.y, head2::kLaserCapY) - head2::kLaserBelow);
        if (engine::Sprite* t = tray.tool(head2::kLaser)) t->setScale(0);
    }
}

void Phase9_HeadSurgery2::arrowToZone() { markerArrows[0]->setPosition(targetZone->getPosition()); }

void Phase9_HeadSurgery2::tapSound() { level_kit::playEffect("tap button.mp3"); }

void Phase9_HeadSurgery2::pickOwnTool() {
    switch (currentTool) {
    case head2::kTrimmerHeld:
        steps.say(head2::kTrimmer);
        tapSound();
        // The hair's arrow stands on the head, not on a zone.
        markerArrows[0]->setPosition(head2::kHairArrowAt);
        break;
    case head2::kSpray:
    case head2::kLaser:
        steps.say(currentTool);
        tapSound();
        arrowToZone();
        break;
    default: break;
    }
}

// ---- 10: the spray ----

void Phase9_HeadSurgery2::moveSpray() {
    if (!layerDummy->getBoundingBox().intersectsRect(targetZone->getBoundingBox())) return;
    engine::Sprite* spray = tray.tool(head2::kSpray);
    drag_tool::parkArrow(markerArrows[0]);
    holdTouchOFF(3);
    toolNo = head2::kSpray;
    currentTool = 0;
    spray->setPosition(344.07f, 512);
    playSfx("spray.mp3");
    engine::ParticleSystem* mist = level_kit::addParticles(spray, "SprayBottle.plist", {45, 150}, 5);
    mist->setDuration(0.7f);
    smallInjuries[1]->runAction(level_kit::frames({"V9_Smallinjury2.png", "V9_Smallinjury3.png"}, 0.4f));
    steps.scheduleToolComplete(1.5f);
}

// ---- 22: the laser ----

void Phase9_HeadSurgery2::moveLaser() {
    TipProbe::report(movingLaser, layerDummy);
    if (!layerDummy->getBoundingBox().intersectsRect(targetZone->getBoundingBox())) return;
    drag_tool::parkArrow(markerArrows[0]);
    holdTouchOFF(3);
    toolNo = head2::kLaser;
    currentTool = 0;
    movingLaser->stopAllActions();
    movingLaser->setPosition(195.31f, 102.67f);
    if (engine::Sprite* t = tray.tool(head2::kLaser)) t->setPosition(664.74f, 394.33f);
    playSfx("laser.mp3");
    // The beam stays with the laser and is gone after half a second.
    engine::Sprite* beam = level_kit::addSprite(movingLaser, "Lazerspary.png", {-20, 870}, 0);
    beam->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeTo::create(0, 0)));
    smallInjuries[0]->runAction(engine::ScaleTo::create(1.0f, 0));
    scheduleOnce([this](float) { ShowUpperStich(); }, 1.0f, "head2.ShowUpperStich");
    returnCopy(movingLaser, 2);
    steps.scheduleToolComplete(1.0f);
}

// The moving copy waits, rides to the tray, sinks below it and is parked.
void Phase9_HeadSurgery2::returnCopy(engine::Sprite* copy, float wait) {
    copy->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                             engine::MoveTo::create(0.5f, trayPoint),
                                             engine::MoveTo::create(1.0f, trayPoint - engine::Vec2{0, 60}),
                                             engine::Place::create(level_kit::kParked)));
}

void Phase9_HeadSurgery2::ShowUpperStich() { smallInjuries[1]->setTexture("Upperstich.png"); }

// ---- the steps' turns ----

// After the third drilling the skull opens and the two small injuries show.
void Phase9_HeadSurgery2::skullOpened() {
    for (engine::Sprite* injury : smallInjuries)
        injury->runAction(engine::Sequence::create(engine::DelayTime::create(2.2f), engine::FadeTo::create(0, 255)));
    cutPart->runAction(engine::Sequence::create(engine::DelayTime::create(1.8f),
                                                level_kit::frames({"ProblemPart1.png", "Stichskin.png"}, 0.4f)));
}

// The gel rubbed away is the level's end, 2.0 s on; scheduled once a visit.
void Phase9_HeadSurgery2::rubbed(int n) {
    if (n != head_steps::kGelCotton || iodineStain->getOpacity() != 0 || endScheduled) return;
    endScheduled = true;
    steps.cancelToolComplete();
    scheduleOnce([this](float) { ViewComplete(); }, 2.0f, "head2.ViewComplete");
}
