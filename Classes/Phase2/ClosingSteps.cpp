// Steps 13 to 16 close the knee: the rotator left on the knee is taken away
// and the tongs pull the wound shut in four taps, the needle sews fifteen
// stitches with a point 130 units right of the finger, and cream is poured
// and spread (the spreading shares the cotton's rub in the skin steps).
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "engine/core/Log.h"
#include "engine/nodes/ProgressTimer.h"

namespace {
using engine::Vec2;
using knee::at;

constexpr int kRotatorStep = 6;
constexpr int kClosingStep = 13;
constexpr int kNeedleStep = 14;
constexpr int kCreamStep = 15;

// By the count left after a closing tap: the wound's picture and how far
// the second and third tongs sprites slide back together.
struct ClosingRow {
    int woundImage;
    float left, right;
};
constexpr ClosingRow kClosingRows[5] = {{1, 5, -5}, {1, 5, -5}, {2, 5, -5}, {3, 15, -15}, {4, 15, -15}};

void nudgeX(engine::Node* node, float dx) { node->setPositionX(node->getPositionX() + dx * knee::sx()); }
}  // namespace

// ---- step 13: closing the wound ----

void Phase2::startClosing() {
    Tap_Sound();
    progressBar->setPercentage(0);
    Hide_All_Hint();
    woundCloseState = 2;
    // Done from the start, so a pick of the plate's tool cannot arm it again.
    stepDone[kClosingStep] = true;

    engine::Sprite* rotator = handTool[kRotatorStep];
    rotator->stopAllActions();
    rotator->setLocalZOrder(22);
    rotator->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, at(150, 0)),
                                                engine::DelayTime::create(0.1f),
                                                knee::flyHome(0.5f, panelTool[kClosingStep]->getPosition(), false)));
    panelTool[kClosingStep]->stopAllActions();
    panelTool[kClosingStep]->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.1f), engine::Show::create(), engine::FadeIn::create(0)));

    engine::Sprite* cover = injuryDiffs[6];
    cover->stopAllActions();
    cover->runAction(engine::MoveTo::create(0.5f, {cover->getPositionX() + 90 * knee::sx(), cover->getPositionY()}));
    cover->runAction(engine::FadeIn::create(2.0f));

    particleSetup->ResetParticle(false, at(376, 514), 1.5f, true);
    knee::playSfx("CLOSE THE WOUND .mp3");
    woundCloseCount = 5;
    for (engine::Sprite* diff : injuryDiffs)
        diff->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Hide::create()));
    woundSprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    woundSprite->setTexture("Ph2_injury6.png");
    nudgeX(tongsTargets[1], -15);
    nudgeX(tongsTargets[2], 35);
    screenHint->BlinkHint(at(608, 233), 0.1f);
}

void Phase2::closingTap() {
    engine::log("Knee_Close %d", woundCloseCount);
    knee::playSfx("Skin pull With Claw.mp3");
    --woundCloseCount;
    progressBar->setVisible(true);
    progressBar->setOpacity(255);
    progressBack->setVisible(true);
    progressBack->setOpacity(255);
    progressBar->setPercentage(progressBar->getPercentage() + 25);

    const ClosingRow& row = kClosingRows[woundCloseCount];
    woundSprite->setTexture(knee::numbered("Ph2_injury%d.png", row.woundImage));
    nudgeX(tongsTargets[1], row.left);
    nudgeX(tongsTargets[2], row.right);
    if (woundCloseCount != 1) return;

    Appriciation();
    Hide_All_Hint();
    for (engine::Node* bar : {static_cast<engine::Node*>(progressBack), static_cast<engine::Node*>(progressBar)})
        bar->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f)));
    particleSetup->ResetParticle(false, at(378, 577), 0.1f, true);
    for (engine::Sprite* tongs : tongsTargets)
        tongs->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::MoveTo::create(0, knee::kParked)));
    scheduleOnce(&Phase2::Plat_Out, 1.0f);
}

// ---- step 14: the stitches ----

void Phase2::needleMoved() {
    engine::Sprite* needle = handTool[kNeedleStep];
    needle->setPosition(touchPoint);
    StitchProbe->setPosition(touchPoint.x + 130, touchPoint.y);
    const engine::Rect probe = StitchProbe->getBoundingBox();
    for (int i = 0; i < kStitches; ++i) {
        engine::Sprite* stitch = stitches[i];
        if (stitch->getOpacity() != 255 || !stitch->getBoundingBox().intersectsRect(probe)) continue;
        knee::playSfx("stitches.mp3");
        stitch->stopAllActions();
        stitch->setOpacity(254);
        stitch->setVisible(true);
        stitchHints[i]->HideArrowHint();
        break;
    }
    for (engine::Sprite* stitch : stitches)
        if (stitch->getOpacity() == 255) return;

    Appriciation();
    toolInHand = false;
    // Done at once, so a second pick cannot sew the step again.
    stepDone[kNeedleStep] = true;
    needle->stopAllActions();
    needle->runAction(knee::flyHome(0.5f, panelTool[kNeedleStep]->getPosition(), true));
    panelTool[kNeedleStep]->stopAllActions();
    panelTool[kNeedleStep]->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create(), engine::FadeIn::create(0)));
    particleSetup->ResetParticle(false, at(387, 502), 1.0f, true);
    scheduleOnce(&Phase2::Plat_Out, 2.0f);
}

// ---- step 15: the cream ----

void Phase2::creamMoved() {
    handTool[kCreamStep]->setPosition(touchPoint);
    if (handTool[kCreamStep]->getBoundingBox().containsPoint(dropTargets[1]))
        pourBottle(kCreamStep, creamParticles, creamLiquid, "Panel_Green_Bottal_WithCap.png");
}
