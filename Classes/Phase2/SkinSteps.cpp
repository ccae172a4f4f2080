// Steps 0 to 5, on the skin: the injection, the gel and the cotton, the
// seven marks, the cut along them and the tongs. The tips are points of the
// tool's box: the cotton's top centre, the marker's and the cutter's bottom
// left corner; the placing steps test the whole box against a fixed point.
#include "HintAnimation.h"
#include "ImageSwapAction.h"
#include "ParticleSetup.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "SoundAction.h"
#include "TipProbe.h"
#include "engine/nodes/ProgressTimer.h"

namespace {
using engine::Vec2;
using knee::at;

constexpr int kForever = 2147483647;
constexpr int kCutterStep = 4;
constexpr int kTongsStep = 5;

// How far the tongs slide apart after each tap (x of the second and third sprites).
struct TongsSpread {
    float left, right;
};
// Indexed by the tap count after the tap. Placing the tongs sets the count to 1, so the first tap
// reads row 2 and rows 0 and 1 are never used. Over the four taps the left sprite moves -40 and
// the right one +44.
constexpr TongsSpread kTongsSpread[6] = {{0, 0}, {0, 0}, {-8, 12}, {-15, 15}, {-2, 2}, {-15, 15}};

// dx is in design units and is added to the present place, so the shifts of successive taps add
// up.
void nudgeX(engine::Node* node, float dx) { node->setPositionX(node->getPositionX() + dx * knee::sx()); }

// The box is in the coordinates of the node's parent; the point must be given in the same ones.
bool boxHolds(const engine::Node* node, Vec2 point) { return node->getBoundingBox().containsPoint(point); }
}  // namespace

// ---- step 0: the injection ----

void Phase2::injectionMoved() {
    engine::Sprite* syringe = handTool[0];
    syringe->setPosition(touchPoint);
    if (!boxHolds(syringe, dropTargets[0])) return;
    Appriciation();
    Tap_Sound();
    // Cleared while the finger is still down: otherwise lifting it would run releaseTool and fly
    // the syringe home from the knee.
    toolInHand = false;
    Hide_All_Hint();
    syringe->stopAllActions();
    syringe->setPosition(at(549, 659));
    Show_Inj_In();
    stepDone[0] = true;
}

// Reached by a touch above the open picker; it arms the injection just as the tick does, with the
// variant last chosen.
void Phase2::closeInjectionPicker() {
    injectionArmed = true;
    Hide_Inj_Out();
    screenHint->OneWayHintAnimation(0.5f, 566 * knee::sx(), 755 * knee::sy(), 539 * knee::sx(), 665 * knee::sy(),
                                    kForever, 1);
}

void Phase2::injectTap() {
    redPart->stopAllActions();
    redPart->runAction(engine::FadeOut::create(1.0f));
    knee::playSfx("Injection.mp3");
    // Disarmed at once, so a second tap during the flight home cannot inject again.
    injectionArmed = false;
    Hide_All_Hint();
    engine::Sprite* syringe = handTool[0];
    syringe->setTexture(knee::numbered("InjectionOnBody%d_1.png", injectionChoice + 1));
    // The syringe waits 0.5 s and flies 0.5 s, so it hides at 1.0 s, the moment its copy on the
    // plate appears and the plate starts to sink. Change one delay and the other must follow.
    syringe->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                knee::flyHome(0.5f, panelTool[0]->getPosition(), false)));
    panelTool[0]->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::Show::create(),
                                                     engine::CallFunc::create([this] { Plat_Out(); })));
    particleSetup->ResetParticle(false, at(556, 725), 1.0f, true);
    // Undoes the zoom that picking up the syringe started.
    scheduleOnce(&Phase2::View_Zoom_Out, 1.0f);
}

// ---- steps 1 and 15: the bottles ----

void Phase2::gelMoved() {
    handTool[1]->setPosition(touchPoint);
    // The whole box of the bottle is tested, so any part of it over the target starts the pouring.
    if (boxHolds(handTool[1], dropTargets[1]))
        pourBottle(1, gelParticles, gelLiquid, "Panel_Red_Bottal_withCap.png");
}

// The steps run on one clock: at 0.5 s the sound starts and the puddle grows, at 1.0 s the flow
// stops and the bottle tilts back, from 1.3 s to 1.8 s bottle and cap travel home, at 1.8 s the
// capped bottle shows on the plate, and at 2.0 s the plate sinks. The delays below depend on each
// other.
void Phase2::pourBottle(int t, engine::ParticleSystem* pour, engine::Sprite* liquid, const char* cappedImage) {
    Appriciation();
    toolInHand = false;
    Hide_All_Hint();

    engine::Sprite* bottle = handTool[t];
    bottle->stopAllActions();
    bottle->setPosition(at(649, 667));
    bottle->setRotation(-85);
    // The turn is relative: from -85 by 55 leaves the bottle at -30 degrees for its flight.
    bottle->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RotateBy::create(0.3f, 55),
                                               knee::flyHome(0.5f, panelTool[t]->getPosition(), true)));

    pour->resetSystem();
    scheduleOnce(&Phase2::stop_liquid, 1.0f);

    engine::Sprite* plateCopy = panelTool[t];
    plateCopy->stopAllActions();
    plateCopy->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.8f), engine::Show::create(), engine::FadeIn::create(0)));
    // 254 marks the plate's bottle as in use, since a pick needs 255. The fade of zero length
    // restores 255 only when the capped picture is back.
    plateCopy->setOpacity(254);
    plateCopy->runAction(engine::Sequence::create(engine::DelayTime::create(1.8f),
                                                  ImageSwapAction::create(cappedImage, 0), engine::FadeIn::create(0)));

    bottleCap->stopAllActions();
    bottleCap->setPosition(at(228, -20));
    bottleCap->setVisible(true);
    bottleCap->runAction(engine::Sequence::create(engine::DelayTime::create(1.3f),
                                                  engine::JumpTo::create(0.5f, at(385, 107), 100, 1),
                                                  engine::Hide::create()));

    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), SoundAction::create("liquid Drop.mp3", 1.0f, 0)));
    // The puddle stops at half size on purpose of the next step: cottonMoved rubs it from there up
    // to the full screen factors.
    liquid->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                               engine::ScaleTo::create(0.5f, 0.5f * knee::sx(), 0.5f * knee::sy())));
    particleSetup->ResetParticle(false, liquid->getPosition(), 1.0f, true);
    stepDone[t] = true;
    scheduleOnce(&Phase2::Plat_Out, 2.0f);
}

// ---- steps 2 and 16: rubbing a puddle with the cotton ----

void Phase2::cottonMoved(int t, engine::Sprite* liquid, const char* soakedImage) {
    engine::Sprite* cotton = handTool[t];
    cotton->setPosition(touchPoint);
    const engine::Rect box = cotton->getBoundingBox();
    const Vec2 tip{box.getMidX(), box.getMaxY()};
    TipProbe::report(cotton, tip);
    // The puddle grows only while the cotton's tip is on it. Its box grows along, so it becomes
    // easier to hit.
    if (boxHolds(liquid, tip) && liquid->getScaleX() < knee::sx()) {
        Hide_All_Hint();
        // Growth is per move event, not per second. At a factor of 1 the way from 0.5 to 1.0 takes
        // about 50 moves; at a factor of 2, from 1.0 to 2.0, about 100.
        liquid->setScale(liquid->getScaleX() + 0.01f, liquid->getScaleY() + 0.01f);
        PlaySfxContinous("cotton rub.mp3", 0.8f);
        const float grown = liquid->getScaleX();
        // At a factor of 1 the cotton turns soaked after about 20 moves. The band is wider than
        // one 0.01 step, so growth does not jump over it; repeating the same picture inside it
        // does no harm.
        if (grown > 0.7f * knee::sx() && grown < 0.8f * knee::sx()) {
            panelTool[t]->setTexture(soakedImage);
            cotton->setTexture(soakedImage);
        }
        // The move that reaches full size ends here. The next one finishes the step, wherever the
        // cotton is by then.
        return;
    }
    if (liquid->getScaleX() < knee::sx()) return;
    Appriciation();
    toolInHand = false;
    Hide_All_Hint();
    stepDone[t] = true;
    liquid->stopAllActions();
    // Both axes grew by equal steps, so with unequal factors the height is off: with 1 and 1.2 it
    // goes from 0.6 to about 1.1 and is set to 1.2 here.
    liquid->setScale(knee::sx(), knee::sy());
    liquid->runAction(engine::FadeOut::create(1.0f));
    cotton->stopAllActions();
    cotton->runAction(knee::flyHome(0.5f, panelTool[t]->getPosition(), false));
    panelTool[t]->setTexture(soakedImage);
    panelTool[t]->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    particleSetup->ResetParticle(false, liquid->getPosition(), 0.5f, true);
    scheduleOnce(&Phase2::View_Zoom_Out, 1.0f);
    // The cotton is home at 0.5 s and the zoom back takes from 1.0 s to 1.5 s, so the plate sinks
    // once the view is at rest.
    scheduleOnce(&Phase2::Plat_Out, 1.5f);
}

// ---- step 3: the marks ----

void Phase2::markerMoved() {
    engine::Sprite* marker = handTool[3];
    marker->setPosition(touchPoint);
    const engine::Rect box = marker->getBoundingBox();
    const Vec2 tip{box.getMinX(), box.getMinY()};
    TipProbe::report(marker, tip);
    // The dots may be drawn in any order, unlike in the cut. The first dot that holds the tip is
    // taken, at most one a move, and touching a drawn one again changes nothing.
    for (int i = 0; i < kMarks; ++i) {
        if (!boxHolds(markDots[i], tip)) continue;
        PlaySfxContinous("Marker pen.mp3", 0.8f);
        markHints[i]->HideArrowHint();
        markDots[i]->stopAllActions();
        markDots[i]->setVisible(true);
        markPoints[i] = knee::kParked;
        break;
    }
    // Visibility is the record of what is drawn: a single hidden dot keeps the step open.
    for (engine::Sprite* dot : markDots)
        if (!dot->isVisible()) return;
    Appriciation();
    toolInHand = false;
    stepDone[3] = true;
    marker->stopAllActions();
    marker->runAction(knee::flyHome(0.5f, panelTool[3]->getPosition(), false));
    panelTool[3]->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    particleSetup->ResetParticle(false, at(379, 505), 0.5f, true);
    // The marker lands and its plate copy shows at 0.5 s, so the copy is on the plate before it
    // sinks.
    scheduleOnce(&Phase2::Plat_Out, 1.0f);
}

// ---- step 4: the cut ----

void Phase2::closeCutterPicker() {
    Tap_Sound();
    Hide_Cutter_Out();
    cutterMode = 1;
    const Vec2 p = handTool[kCutterStep]->getPosition();
    bodyHint->OneWayHintAnimation(0, p.x - 30 * knee::sx(), p.y - 50 * knee::sy(), p.x + 20 * knee::sx(),
                                  p.y - 550 * knee::sy(), kForever, 2);
}

void Phase2::takeUpCutter() {
    Tap_Sound();
    Hide_All_Hint();
    // Mode 2 and toolInHand belong together: the flag sends moves to cutterMoved, and the mode
    // makes a lift go to cutterLifted instead of flying the cutter back to the plate.
    cutterMode = 2;
    toolInHand = true;
    handTool[kCutterStep]->stopAllActions();
    // The tool stands on its bottom edge, so the finger holds it well above the cutting corner and
    // does not cover it.
    handTool[kCutterStep]->setPosition(touchPoint.x, touchPoint.y - 200 * knee::sy());
}

void Phase2::cutterMoved() {
    engine::Sprite* cutter = handTool[kCutterStep];
    cutter->setPosition(touchPoint.x, touchPoint.y - 180 * knee::sy());
    // Mode 0 is the way from the plate to the knee. On arrival the mode stays 0 while the picker
    // is open; clearing toolInHand is what stops the moves and the release.
    if (cutterMode == 0) {
        if (!boxHolds(cutter, at(358, 772))) return;
        Appriciation();
        Tap_Sound();
        Hide_All_Hint();
        toolInHand = false;
        cutter->stopAllActions();
        cutter->setPosition(at(431, 766));
        Show_Cutter_In();
        return;
    }
    if (cutterMode != 2) return;

    const engine::Rect box = cutter->getBoundingBox();
    const Vec2 tip{box.getMinX(), box.getMinY()};
    TipProbe::report(cutter, tip);
    // The dots fall in order from the top, one a move, each once the last reveal is over.
    for (int i = 0; i < kMarks; ++i) {
        // Opacity keeps the state of a dot: 255 is uncut, 254 cut. A reveal still running blocks
        // the next dot, because its start percentage would be read halfway.
        if (!boxHolds(markDots[i], tip) || markDots[i]->getOpacity() != 255 ||
            WoundReveal->getNumberOfRunningActions() != 0)
            continue;
        // Dot 0 is free; a later dot needs the one above it cut. With dots 0 and 1 cut, touching
        // dot 4 does nothing and touching dot 2 cuts.
        if (i == 0 || markDots[i - 1]->getOpacity() == 254) {
            engine::ParticleSystem* spark = knee::makeParticles("KnifeParticle.plist");
            spark->setPosition(markDots[i]->getPosition());
            spark->setAutoRemoveOnFinish(true);
            zoomLayer->addChild(spark, markDots[i]->getLocalZOrder());
            PlaySfxContinous("Knife.mp3", 0.9f);
            markDots[i]->setOpacity(254);
            const float p = WoundReveal->getPercentage();
            // Each dot adds about 14.3 percent. From 0, six dots give about 85.7, below the limit
            // of 95 tested further down, so the seventh is needed.
            WoundReveal->runAction(engine::ProgressFromTo::create(0.2f, p, p + 100.0f / 7));
        }
        break;
    }

    // The last reveal is still running when its dot is cut, so a later move has to find it past
    // 95. If the finger lifts first, taking the cutter up again and moving it finishes the step.
    if (WoundReveal->getPercentage() < 95) return;
    Appriciation();
    // Back to 0, because releaseTool runs only in mode 0; otherwise later tools would not return
    // to the plate when let go.
    cutterMode = 0;
    toolInHand = false;
    stepDone[kCutterStep] = true;
    // The finished wound replaces the reveal, which is hidden and parked in the same call so that
    // the two are not drawn together.
    woundSprite->setVisible(true);
    WoundReveal->setVisible(false);
    WoundReveal->setPosition(knee::kParked);
    cutter->stopAllActions();
    cutter->runAction(knee::flyHome(0.5f, panelTool[kCutterStep]->getPosition(), false));
    panelTool[kCutterStep]->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    particleSetup->ResetParticle(false, at(379, 505), 0.5f, true);
    for (engine::Sprite* dot : markDots) {
        dot->stopAllActions();
        // The dots are parked only after their fade, so they do not vanish at once.
        dot->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::MoveTo::create(0, knee::kParked)));
    }
    scheduleOnce(&Phase2::Plat_Out, 1.0f);
}

// Hops to just above right of the next dot to cut; with every dot cut it
// stays where it was let go.
void Phase2::cutterLifted() {
    cutterMode = 1;
    toolInHand = false;
    Hide_All_Hint();
    engine::Sprite* cutter = handTool[kCutterStep];
    cutter->stopAllActions();
    for (engine::Sprite* dot : markDots) {
        // The first dot still at 255 is the next in order, since the cut runs through the array
        // from its start.
        if (dot->getOpacity() != 255) continue;
        const Vec2 d = dot->getPosition();
        cutter->runAction(engine::MoveTo::create(0.3f, {d.x + 45 * knee::sx(), d.y + 40 * knee::sy()}));
        break;
    }
    // The hint comes after the 0.3 s hop is over.
    scheduleOnce(&Phase2::Show_Cutter_Hint, 0.5f);
}

// ---- step 5: the tongs ----

void Phase2::tongsMoved() {
    engine::Sprite* tongs = handTool[kTongsStep];
    tongs->setPosition(touchPoint);
    if (!boxHolds(tongs, at(384, 501))) return;
    Tap_Sound();
    Hide_All_Hint();
    // A count of 1 opens the tapping: touches on the first target count as taps while it is
    // between 1 and 4.
    tongsTaps = 1;
    toolInHand = false;
    tongs->stopAllActions();
    // The dragged tongs leave the scene and the three target sprites take their place.
    tongs->setPosition(knee::kParked);
    for (engine::Sprite* target : tongsTargets) target->setVisible(true);
    progressBack->setVisible(true);
    progressBar->setPercentage(0);
    progressBar->setVisible(true);
    screenHint->BlinkHint(at(608, 278), 0.1f);
}

void Phase2::tongsTap() {
    knee::playSfx("Skin pull With Claw.mp3");
    // The count is raised first and then names the picture and the row of the spread: the first
    // tap makes it 2, shows injury picture 2 and sets the bar to 20.
    ++tongsTaps;
    woundSprite->setTexture(knee::numbered("Ph2_injury%d.png", tongsTaps));
    progressBar->setPercentage(progressBar->getPercentage() + 20);
    // The first three taps end here at counts 2, 3 and 4; the fourth makes 5 and finishes. That is
    // also past the range that accepts taps, so no fifth one comes through.
    if (tongsTaps < 5) {
        nudgeX(tongsTargets[1], kTongsSpread[tongsTaps].left);
        nudgeX(tongsTargets[2], kTongsSpread[tongsTaps].right);
        return;
    }
    Appriciation();
    // Four taps of 20 reach only 80, so the bar is filled outright.
    progressBar->setPercentage(100);
    nudgeX(tongsTargets[1], kTongsSpread[5].left);
    nudgeX(tongsTargets[2], kTongsSpread[5].right);
    Hide_All_Hint();
    stepDone[kTongsStep] = true;
    // The two bars have different types, and a braced list in a loop needs one; hence the casts to
    // their common base.
    for (engine::Node* bar : {static_cast<engine::Node*>(progressBack), static_cast<engine::Node*>(progressBar)})
        bar->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f)));
    particleSetup->ResetParticle(false, at(378, 577), 0.1f, true);
    // The single wound picture gives way to separate pieces. Pieces 3 and 4 are left as they are.
    woundSprite->setVisible(false);
    for (int i : {0, 1, 2, 5, 6, 7}) injuryDiffs[i]->setVisible(true);
    scheduleOnce(&Phase2::Plat_Out, 0.5f);
}
