// The heart level's steps: where each held tool and its tip go while the
// finger moves, the test that finishes each step and what it sets off, and
// the tap modes on the open chest.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "LocalZOrderAction.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Motions.h"
#include "Phase5_HeartSurgery.h"
#include "Phase5_SubView.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

void play(const char* file) { LevelKit::playEffect(file); }

bool meets(const engine::Node* a, const engine::Node* b) { return a->getBoundingBox().intersectsRect(b->getBoundingBox()); }

engine::CallFunc* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

engine::FiniteAction* afterDelay(float seconds, engine::FiniteAction* action) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), action);
}

// The progress bar leaves for its place above the screen a second later.
void sendBarAway(engine::Node* frame, engine::Node* bar) {
    frame->runAction(afterDelay(1, engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {384, 1150}))));
    bar->runAction(afterDelay(1, engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {377, 1165}))));
}

}  // namespace

void Phase5_HeartSurgery::dragTool() {
    const engine::Vec2 t = touchPoint, z = zoomPoint;
    switch (currentTool) {
        case 1: {
            traySyringe->setPosition(t);
            const engine::Size size = traySyringe->getContentSize();
            layerDummy->setPosition(z.x - size.width / 2, z.y - size.height / 2);
            dropSyringe();
            break;
        }
        case 3:
            redBottle->setPosition(t);
            layerDummy->setPosition(t);
            pour(false);
            break;
        case 4:
            redCotton->setPosition(t);
            layerDummy->setPosition(t.x - 35, t.y + 200);
            rub(false);
            break;
        case 5:
            marker->setPosition(t);
            layerDummy->setPosition(t.x - 330, t.y - 50);
            mark();
            break;
        case 6:
            cutter->setPosition(t);
            layerDummy->setPosition(z.x - 110, z.y - 200);
            moveCutter();
            break;
        case 7:
            connecterTool->setPosition(t);
            layerDummy->setPosition(z.x, z.y + 200);
            dropSpreader();
            break;
        case 8:
            scissor->setPosition(t);
            layerDummy->setPosition(z.x - 50, z.y + 230);
            dropScissor();
            break;
        case 9:
            newHeart->setPosition(t.x, t.y - 500);
            layerDummy->setPosition(z);
            dropNewHeart();
            break;
        case 10:
            // The paddles stay low on the chest; the test follows the finger.
            paddleLeft->setPosition(t.x, std::min(t.y, 340.0f));
            paddleRight->setPosition(t.x, std::min(t.y, 340.0f));
            layerDummy->setPosition(z);
            giveShock();
            break;
        case 11:
            stapler->setPosition(t);
            layerDummy->setPosition(z.x + 150, z.y - 100);
            staple();
            break;
        case 12:
            greenBottle->setPosition(t);
            layerDummy->setPosition(z);
            pour(true);
            break;
        case 13:
            greenCotton->setPosition(t);
            layerDummy->setPosition(z.x - 35, z.y + 80);
            rub(true);
            break;
        case 203:
            liftedHeart->setPosition(t);
            layerDummy->setPosition(z);
            carryOldHeart();
            break;
        default:
            break;
    }
}

void Phase5_HeartSurgery::giveInjection() {
    currentTool = 0;
    play("tap button.mp3");
    nextStep = 2;
    TouchOff();
    hintAnimation->HideHint();
    bodySyringe->stopAllActions();
    bodySyringe->setTexture(LevelKit::numbered("InjectionOnBody%d_1.png", injectionChoice));
    bodySyringe->runAction(afterDelay(1, engine::Hide::create()));
    traySyringe->setPosition(504, 100);
    stepBurst(bodySyringe->getPosition(), 0);
    play("Injection.mp3");
    redAlarm->stopAllActions();
    redAlarm->runAction(engine::FadeTo::create(0.5f, 0));
    engine::AudioPlayer::getInstance().stopEffect(ambulanceSoundId);
    ambulanceSoundId = 0;
    traySyringe->stopAllActions();
    traySyringe->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::Show::create(),
                                                    panel_tool::homeTo({504, 100}), engine::DelayTime::create(0.5f),
                                                    call([this] { ChangePanelTool(); })));
    syringeShadow->stopAllActions();
    syringeShadow->runAction(afterDelay(1, engine::Show::create()));
    zoomLayer->stopAllActions();
    zoomLayer->runAction(afterDelay(
        1, engine::Spawn::create(engine::EaseOut::create(engine::ScaleTo::create(0.5f, 1), panel_tool::kEaseRate),
                                 engine::MoveTo::create(0.5f, {0, 0}))));
}

void Phase5_HeartSurgery::moveCutter() {
    bloodFountain->setPosition(layerDummy->getPosition());
    if (!cutterPlaced) {
        // Only the three upper segments stop the cutter; its own box meets them.
        for (int i = 0; i < 3; ++i) {
            if (!meets(cutter, markLines[i])) continue;
            currentTool = 0;
            setHintLayerZ(100);
            CreateCutterSelection2Layer();
            cutterHome = {chestPoint->getPositionX() + 120, chestPoint->getPositionY() + 214};
            cutterPlaced = true;
            cutter->stopAllActions();
            cutter->runAction(engine::MoveTo::create(0.5f, cutterHome));
            hintAnimation->HideHint();
            bloodFountain->setScale(0.5f);
            cutterShadow->setScale(0);
        }
        return;
    }
    cutterHome = {chestPoint->getPositionX() + 120, chestPoint->getPositionY() + 214};
    // A zero-time step lands on the next frame: a second move in the same
    // frame finds the point still busy, and the percentage read below is the
    // one from before this stroke.
    if (!meets(layerDummy, chestPoint) || chestPoint->getNumberOfRunningActions() != 0 ||
        cutLine->getPercentage() > 96)
        return;
    chestPoint->stopAllActions();
    chestPoint->runAction(engine::MoveBy::create(0, {0, -19.76f}));
    if (bloodFountain->getNumberOfRunningActions() == 0) {
        bloodFountain->resetSystem();
        bloodFountain->runAction(engine::DelayTime::create(0.5f));
        play("Knife.mp3");
        hintAnimation->HideHint();
    }
    const float p = cutLine->getPercentage();
    cutLine->runAction(engine::ProgressFromTo::create(0, p, p + 4));
    engine::log("%f", cutLine->getPercentage());
    if (cutLine->getPercentage() < 96) return;

    currentTool = 0;
    TouchOff();
    stepBurst(cutLine->getPosition(), 0);
    cutterHome = {485, 268};
    for (engine::Sprite* line : markLines) line->runAction(engine::FadeTo::create(0.1f, 0));
    cutterShadow->stopAllActions();
    cutterShadow->setScale(1);
    cutterShadow->runAction(afterDelay(0.5f, engine::Show::create()));
    nextStep = 6;
    cutter->stopAllActions();
    cutter->runAction(engine::Sequence::create(panel_tool::homeTo({485, 268}), engine::DelayTime::create(0.5f),
                                               call([this] { ChangePanelTool(); })));
}

void Phase5_HeartSurgery::pour(bool gel) {
    engine::Sprite* bottle = gel ? greenBottle : redBottle;
    engine::Sprite* stain = gel ? gelStain : iodineStain;
    engine::Sprite* cap = gel ? greenCap : redCap;
    if (!meets(bottle, stain)) return;
    currentTool = 0;
    setHintLayerZ(100);
    TouchOff();
    hintAnimation->HideHint();
    nextStep = gel ? 14 : 3;

    std::vector<engine::FiniteAction*> way = {
        engine::Spawn::create(engine::RotateTo::create(0.5f, -90), engine::MoveTo::create(0.5f, {619, 788})),
        call([this, gel] { gel ? StartParticle2() : StartParticle(); }),
        engine::MoveTo::create(1.5f, {619, 850}),
        call([this, gel] { gel ? StopParticle2() : StopParticle(); }),
        engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {403, 41})),
                              engine::ScaleTo::create(0.5f, 1), engine::RotateTo::create(0.5f, 0))};
    if (!gel) way.push_back(engine::DelayTime::create(0.5f));
    way.push_back(call([this] { ChangePanelTool(); }));
    bottle->stopAllActions();
    bottle->runAction(engine::Sequence::create(way));

    stain->stopAllActions();
    stain->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::Show::create(),
                                              engine::ScaleTo::create(1.5f, gel ? 0.6f : 0.5f)));
    stepBurst(stain->getPosition(), 2.2f);
    cap->runAction(engine::Sequence::create(engine::DelayTime::create(2), engine::JumpTo::create(0.5f, {398, 255}, 250, 1),
                                            LocalZOrderAction::create(1)));
}

void Phase5_HeartSurgery::rub(bool gel) {
    engine::Sprite* cotton = gel ? greenCotton : redCotton;
    engine::Sprite* tip = gel ? greenCottonTip : redCottonTip;
    engine::Sprite* shadow = gel ? greenCottonShadow : redCottonShadow;
    engine::Sprite* stain = gel ? gelStain : iodineStain;
    if (!meets(layerDummy, stain)) return;
    if (stain->getOpacity() > 80) {
        hintAnimation->HideRoundHint1();
        stain->setOpacity(static_cast<std::uint8_t>(stain->getOpacity() - 2));
        hintAnimation->HideHint();
        if (tip->getOpacity() <= 249) tip->setOpacity(static_cast<std::uint8_t>(tip->getOpacity() + 3));
        // The stain's own 0.2 s growth paces the rub sound.
        if (stain->getNumberOfRunningActions() == 0 && stain->getScaleY() < 1.0f) {
            stain->runAction(
                engine::ScaleTo::create(0.2f, stain->getScaleX() + 0.03f, stain->getScaleY() + 0.03f));
            play("cotton rub.mp3");
        }
        return;
    }
    currentTool = 0;
    TouchOff();
    hintAnimation->HideHint();
    hintAnimation->HideRoundHint1();
    nextStep = gel ? 15 : 4;
    panel_tool::zoomBack(zoomLayer, {0.5f, 0.5f});
    stain->stopAllActions();
    stain->runAction(engine::FadeTo::create(0.5f, 0));
    tip->runAction(engine::FadeTo::create(0.5f, 255));
    cotton->stopAllActions();
    cotton->runAction(engine::Sequence::create(panel_tool::homeTo({350, 70}), engine::DelayTime::create(0.5f),
                                               call([this] { ChangePanelTool(); })));
    shadow->stopAllActions();
    shadow->runAction(afterDelay(0.5f, engine::Show::create()));
    stepBurst(stain->getPosition(), gel ? 0.5f : 0);
}

void Phase5_HeartSurgery::mark() {
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* line = markLines[i];
        if (line->getOpacity() != 0 || !meets(line, layerDummy)) continue;
        line->setScaleY(0);
        line->setOpacity(255);
        line->runAction(engine::ScaleTo::create(0.2f, 1.0f));
        play("Marker pen.mp3");
        panel_tool::removeArrow(zoomLayer, arrowTag - 6 + i);
    }
    if (!std::all_of(std::begin(markLines), std::end(markLines), [](auto* l) { return l->getOpacity() == 255; })) return;
    nextStep = 5;
    currentTool = 0;
    TouchOff();
    marker->stopAllActions();
    marker->runAction(engine::Sequence::create(panel_tool::homeTo({480, 105}), engine::DelayTime::create(0.5f),
                                               call([this] { ChangePanelTool(); })));
    stepBurst(iodineStain->getPosition(), 0.5f);
    markerShadow->stopAllActions();
    markerShadow->runAction(afterDelay(0.5f, engine::Show::create()));
}

void Phase5_HeartSurgery::staple() {
    for (int i = 0; i < 8; ++i) {
        engine::Sprite* pin = staplePins[i];
        if (pin->isVisible() || !meets(pin, layerDummy)) continue;
        pin->setVisible(true);
        hintAnimation->HideHint();
        zoomLayer->reorderChild(pin, 10);
        pin->setScale(0, 1);
        pin->runAction(engine::ScaleTo::create(0, 1.0f));
        engine::ParticleSystem* sparks = LevelKit::makeParticles("KnifeParticle.plist");
        sparks->setScale(1);
        sparks->setPosition(pin->getPosition());
        sparks->setAutoRemoveOnFinish(true);
        addChild(sparks, 10);
        panel_tool::removeArrow(zoomLayer, arrowTag - 8 + i);
        if (stapler->getNumberOfRunningActions() == 0) {
            engine::Animation* clicks = engine::Animation::create();
            clicks->addSpriteFrameWithFile("Stepler_Open.png");
            clicks->addSpriteFrameWithFile("Stepler_Close.png");
            clicks->setDelayPerUnit(0.1f);
            stapler->runAction(engine::Animate::create(clicks));
            play("Stapler Use.mp3");
        }
    }
    if (!std::all_of(std::begin(staplePins), std::end(staplePins), [](auto* p) { return p->isVisible(); })) return;
    // The gate stays open: the tray change that follows closes it.
    nextStep = 13;
    currentTool = 0;
    stapler->stopAllActions();
    stapler->runAction(engine::Sequence::create(panel_tool::homeTo({241, 138}), engine::DelayTime::create(0.5f),
                                                call([this] { ChangePanelTool(); })));
    staplerShadow->stopAllActions();
    staplerShadow->runAction(afterDelay(0.5f, engine::Show::create()));
    stepBurst(cutLine->getPosition(), 0);
    hintAnimation->HideHint();
}

void Phase5_HeartSurgery::dropSpreader() {
    if (!meets(layerDummy, bodyConnecter)) return;
    currentTool = 200;
    TouchOff();
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({513, 406});
    progressFrame->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {384, 950})));
    progressTimer->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {385, 950})));
    play("open it up.mp3");
    connecterTool->stopAllActions();
    connecterTool->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, {457, 428}), engine::RotateTo::create(0.3f, -20)),
        engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f), engine::Hide::create(),
        engine::Place::create({10000, 100000})));
    bodyConnecter->stopAllActions();
    bodyConnecter->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create(),
                                                      call([this] { TouchOn(); })));
    stepBurst(bodyConnecter->getPosition(), 0.5f);
}

void Phase5_HeartSurgery::openingTap() {
    ++retractorCount;
    progressTimer->setPercentage(retractorCount * 25.0f);
    play("Skin pull With Claw.mp3");
    cutLine->setVisible(false);
    chestCover->setTexture(LevelKit::numbered("Chest_UpperScreen%d.png", retractorCount));
    bodyConnecter->setTexture(LevelKit::numbered("P5_Connecter%d.png", retractorCount + 1));
    if (retractorCount == 1) heartBeatSoundId = playLoop("heart beat.mp3");
    if (retractorCount != 4) return;
    nextStep = 7;
    currentTool = 0;
    hintAnimation->HideHint();
    ChangePanelTool();
    stepBurst(bodyConnecter->getPosition(), 0);
    sendBarAway(progressFrame, progressTimer);
}

void Phase5_HeartSurgery::dropScissor() {
    if (!meets(layerDummy, hintAnimation->hand)) return;
    currentTool = 201;
    setHintLayerZ(100);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({409, 685}, 0.8f);
    TouchOff();
    bodyScissor->setVisible(false);
    bodyScissor->setRotation(-120);
    bodyScissor->setPosition(370, 840);
    bodyScissor->setTexture("Scissor_open.png");
    bodyScissor->runAction(afterDelay(0.5f, engine::Show::create()));
    scissor->stopAllActions();
    scissor->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, {409, 685}), engine::Hide::create(),
                                                call([this] { TouchOn(); })));
    stepBurst(bodyScissor->getPosition(), 0.5f);
}

void Phase5_HeartSurgery::cuttingTap() {
    ++scissorCuts;
    hintAnimation->HideHint();
    bodyScissor->setTexture("Scissor_close.png");
    auto opening = [] {
        engine::Animation* open = engine::Animation::create();
        open->addSpriteFrameWithFile("Scissor_open.png");
        open->setDelayPerUnit(0.1f);
        return engine::Animate::create(open);
    };
    bloodFountain->setScale(1);
    bloodFountain->setPosition(bodyScissor->getPositionX() - 15, bodyScissor->getPositionY() - 130);
    bloodFountain->resetSystem();
    if (scissorCuts == 1) {
        engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
        chestHeart->stopAllActions();
        bodyScissor->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                        engine::MoveTo::create(0.5f, {384, 512}), opening()));
        hintAnimation->BlinkHint({384, 512}, 1.0f);
        play("scissor cut.mp3");
        stepBurst(bodyScissor->getPosition(), 0.3f);
    } else if (scissorCuts == 2) {
        TouchOff();
        bodyScissor->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), opening(),
                                                        engine::MoveTo::create(0.5f, {535, 690}),
                                                        call([this] { TouchOn(); })));
        bodyConnecter->runAction(afterDelay(0.5f, LocalZOrderAction::create(5)));
        hintAnimation->BlinkHint({535, 690}, 1.0f);
        play("scissor cut.mp3");
        stepBurst(bodyScissor->getPosition(), 0.3f);
    } else {
        TouchOff();
        currentTool = 0;
        nextStep = 8;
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
    currentTool = 203;
    hintAnimation->HideHint();
    setAero({397, 55}, 1.0f, -90, panelLayer);
    HeartInSideAction();
    play("tap button.mp3");
}

void Phase5_HeartSurgery::carryOldHeart() {
    if (liftedHeart->getPositionY() >= 130) return;
    currentTool = 0;
    panel_tool::removeArrow(panelLayer, arrowTag - 1);
    TouchOff();
    hintAnimation->HideHint();
    nextStep = 9;
    play("put in plate.mp3");
    liftedHeart->stopAllActions();
    liftedHeart->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.5f, {390, 140}), engine::ScaleTo::create(0.5f, 0.5f)),
        engine::DelayTime::create(0.5f), call([this] { ChangePanelTool(); })));
    stepBurst(liftedHeart->getPosition(), 0.5f);
}

void Phase5_HeartSurgery::dropNewHeart() {
    if (!engine::Rect(297, 420, 300, 300).containsPoint(zoomPoint) || zoomLayer->getTag() == kPopupOpenTag) return;
    currentTool = 0;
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
    zoomLayer->setAnchorPoint({0.5f, 0.6f});
    zoomLayer->runAction(engine::EaseIn::create(engine::ScaleTo::create(0.5f, 1.0f), panel_tool::kEaseRate));
    zoomLayer->setTag(kPopupOpenTag);
}

void Phase5_HeartSurgery::giveShock() {
    if (!innerHeart->getBoundingBox().containsPoint(layerDummy->getPosition())) return;
    currentTool = 0;
    TouchOff();
    hintAnimation->HideHint();
    nextStep = 11;
    connecterOverlay->runAction(engine::Spawn::create(
        afterDelay(0.5f, engine::Show::create()),
        engine::Sequence::create(engine::DelayTime::create(2), SoundAction::create("Electric Shock.mp3", 1.62f, 0),
                                 engine::DelayTime::create(1.38f), engine::Hide::create())));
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
    chestHeart->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::ScaleTo::create(0.2f, 0.8f, 0.9f), engine::ScaleTo::create(0.8f, 1),
        engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.8f, 1),
        engine::Repeat::create(engine::Sequence::create(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.05f)),
                                                        engine::ScaleTo::create(0.5f, 1)),
                               10000)));
    stepBurst(connecterOverlay->getPosition(), 4.99f);
}

void Phase5_HeartSurgery::closingTap() {
    --retractorCount;
    progressTimer->setPercentage(100 - retractorCount * 25.0f);
    chestCover->setTexture(LevelKit::numbered("Chest_UpperScreen%d.png", retractorCount));
    bodyConnecter->setTexture(LevelKit::numbered("P5_Connecter%d.png", retractorCount + 1));
    play("Skin pull With Claw.mp3");
    if (retractorCount != 0) return;
    currentTool = 0;
    engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
    heartBeatSoundId = 0;
    hintAnimation->HideHint();
    cutLine->setVisible(true);
    nextStep = 12;
    bodyConnecter->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveBy::create(1, {768, 0})),
                                                      engine::DelayTime::create(0.5f),
                                                      call([this] { ChangePanelTool(); })));
    stepBurst(bodyConnecter->getPosition(), 0);
    sendBarAway(progressFrame, progressTimer);
}
