// The frame of the two step dispatchers, and the head level's own steps: the
// problem part opened by the drill and tapped away, and the sucker (tool 10)
// dragged over the three blood pools it leaves. Every other step is the
// shared head steps'.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase3_HeadSurgery.h"
#include "Phase3_HeadSurgery/HeadData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

void Phase3_HeadSurgery::touchBeganAction() {
    steps.startPick(currentTool);
    if (currentTool == head::kSucker)
        pickSucker();
    else
        steps.pick(currentTool);
}

void Phase3_HeadSurgery::touchMoveAction() {
    // While the view zooms the tool moves but reaches nothing.
    if (!drag.stepMayTest()) return;
    if (currentTool == head::kSucker)
        moveSucker();
    else
        steps.move(currentTool);
}

// ---- the problem part ----

// The third drilling opens the skull: the problem part shows its frames and
// waits for its taps.
void Phase3_HeadSurgery::openSkull() {
    problemSprite->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.8f), level_kit::frames(head::kProblemFrames, 0.4f)));
    holdTouchOFF(2.5f);
    Hint3->BlinkHint(problemSprite->getPosition(), 5.0f);
    problemSprite->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.3f), engine::MoveBy::create(0, {-40, 0})));
}

// A touch on the opened problem part, after the tray pick: one tap every
// 0.2 s at most; the third leaves the brain clear and brings the sucker.
void Phase3_HeadSurgery::tapProblem() {
    if (isTouch || !isProblemTap || problemSprite->getOpacity() != 255 ||
        !problemSprite->getBoundingBox().containsPoint(touchPoint))
        return;
    problemSprite->setOpacity(254);
    problemSprite->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeTo::create(0, 255)));
    ++TapCounter;
    switch (TapCounter) {
    case 1:
        level_kit::playEffect("press sfx.mp3");
        problemSprite->setTexture("ProblemPart3.png");
        break;
    case 2:
        level_kit::playEffect("press sfx.mp3");
        problemSprite->setPosition(problemSprite->getPosition() + engine::Vec2{40, 20});
        problemSprite->setTexture("ProblemPart2.png");
        break;
    case 3: {
        Hint3->HideHint();
        level_kit::playEffect("press sfx.mp3");
        problemSprite->setScale(0.8f);
        problemSprite->setTexture("Finalbrain.png");
        for (engine::Sprite* pool : bloodPools)
            pool->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.5f, 0.5f)));
        // The sucker comes with the tray, without an offer: no hint, no dip, no clicks.
        toolTray->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                     engine::MoveTo::create(0.5f, head::kTrayIn)));
        tray.tool(head::kSucker)
            ->runAction(engine::Sequence::create(
                engine::DelayTime::create(1.5f),
                engine::EaseBackOut::create(engine::MoveTo::create(0.5f, head::kSuckerHome)),
                engine::DelayTime::create(1.0f), engine::FadeTo::create(0, drag_tool::kOffered)));
        break;
    }
    default: break;
    }
}

// ---- 10: the sucker ----

void Phase3_HeadSurgery::pickSucker() {
    level_kit::playEffect("tap button.mp3");
    steps.say(head::kSucker);
    for (int i = 0; i < head::kPools; ++i) guideArrows[i]->setPosition(poolZones[i]->getPosition());
}

// Each pool under the tip is sucked away; the sucker goes back by itself
// and is picked again for the next, the third ends the step.
void Phase3_HeadSurgery::moveSucker() {
    engine::Sprite* sucker = tray.tool(head::kSucker);
    for (int i = 0; i < head::kPools; ++i) {
        if (!layerDummy->getBoundingBox().intersectsRect(poolZones[i]->getBoundingBox())) continue;
        playSfx("liquid Drop.mp3");
        drag_tool::parkArrow(guideArrows[i]);
        ++suckedPools;
        poolZones[i]->setPosition(level_kit::kParked);
        holdTouchOFF(0.6f);
        bloodPools[i]->runAction(engine::ScaleTo::create(0.5f, 0));
        toolNo = head::kSucker;
        currentTool = 0;
        sucker->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                   engine::MoveTo::create(0.5f, toolHomePoint)));
        if (suckedPools == head::kPools) ToolComplete();
    }
}
