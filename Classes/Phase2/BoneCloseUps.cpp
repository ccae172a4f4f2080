// The two bone close-ups: the upper bone slides down for the meter, the saw
// and the first belt; the lower bone rises for the sander and the second
// belt. The saw cuts in two passes and the sander scrubs in three; each pass
// ends in one of the operations below.
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"

namespace {
using engine::Vec2;
}  // namespace

// Keeps each bone on a layer of its own, parked off screen until its In method slides it to the
// origin over one second; the Out method sends it back. The saw and sander methods each close one
// pass: they silence the effects, hide the dust, swap the bone's picture and set up what follows.
// Change_Saw_Position must come before Saw_Action_Finish, which sends off the piece the first pass
// left lying. Saw_Action_Finish and the last sander pass schedule Plat_Out, which brings the next
// tool.
void Phase2::Create_Top_Bone() {
    TopBoneLayer = engine::Layer::create();
    TopBoneLayer->setPosition(0, 1200);
    addChild(TopBoneLayer, 10);

    topBone = knee::makeSprite("Ph2_Bone_Top_1.png");
    topBone->setAnchorPoint({0.5f, 1});
    // Hung by its top edge 50 above the scaled screen height, so the bone's upper end stays out of
    // sight.
    topBone->setPosition(384 * knee::sx(), 1024 * knee::sy() + 50);
    TopBoneLayer->addChild(topBone, 1);

    topCut1 = knee::makeSprite("Ph2_Bone_Top_Cut_1.png");
    topCut1->setPosition(knee::at(384, 512));
    topCut1->setVisible(false);
    TopBoneLayer->addChild(topCut1, 2);

    topCut2 = knee::makeSprite("Ph2_Bone_Top_Cut_2.png");
    topCut2->setPosition(knee::at(384, 512));
    topCut2->setVisible(false);
    TopBoneLayer->addChild(topCut2, 2);

    topBelt = knee::makeSprite("Ph2_Bone_Top_Belt.png");
    topBelt->setPosition(knee::at(384, 793));
    topBelt->setVisible(false);
    TopBoneLayer->addChild(topBelt, 2);
}

void Phase2::Top_Bone_In() { TopBoneLayer->runAction(engine::MoveTo::create(1.0f, {0, 0})); }

void Phase2::Top_Bone_Out() { TopBoneLayer->runAction(engine::MoveTo::create(1.0f, {0, 1200 * knee::sy()})); }

// Ends the first cut and prepares the second. The severed piece slides down from (592, 542) to
// (628, 47) and stays in view there until Saw_Action_Finish.
void Phase2::Change_Saw_Position() {
    engine::AudioPlayer::getInstance().stopAllEffects();
    sawParticles->setVisible(false);
    sawParticles->setPosition(knee::at(564, 524));
    topBone->setTexture("Ph2_Bone_Top_2.png");

    topCut1->stopAllActions();
    topCut1->setVisible(true);
    topCut1->setPosition(knee::at(592, 542));
    topCut1->runAction(engine::Sequence::create(engine::MoveTo::create(1.0f, knee::at(628, 47))));

    engine::Sprite* saw = handTool[currentTool];
    // Clears any motion left from the first pass, which would otherwise pull the saw away from its
    // new place.
    saw->stopAllActions();
    saw->setFlippedX(true);
    saw->setPosition(knee::at(200, 230));
    saw->runAction(engine::Sequence::create(engine::RotateTo::create(0.5f, 0)));

    Hide_All_Hint();
    screenHint->BlinkHint(knee::at(234, 273), 0.1f);
    particleSetup->ResetParticle(false, knee::at(512, 555), 0.5f, true);
    // Marks that the next cut is the second one.
    sawSecondPass = 1;
}

void Phase2::Saw_Action_Finish() {
    engine::AudioPlayer::getInstance().stopAllEffects();
    // Must be set while currentTool still names the saw, before the scheduled Plat_Out moves the
    // step on.
    stepDone[currentTool] = true;
    sawParticles->setVisible(false);
    topBone->setTexture("Ph2_Bone_Top_3.png");

    topCut2->stopAllActions();
    topCut2->setVisible(true);
    topCut2->setPosition(knee::at(358, 482));
    // The second piece falls for 1 s, rests 0.5 s and drops off the bottom in another 0.5 s, so it
    // is gone after 2 s.
    topCut2->runAction(engine::Sequence::create(
        engine::MoveTo::create(1.0f, knee::at(268, 44)), engine::DelayTime::create(0.5f),
        engine::MoveTo::create(0.5f, knee::at(268, -404)), engine::Hide::create(),
        engine::MoveTo::create(0, knee::kParked)));

    // The wait of 1.5 s equals the other piece's fall and rest, so both leave the screen together
    // between 1.5 and 2 s.
    topCut1->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::MoveTo::create(0.5f, {topCut1->getPositionX(), -404 * knee::sy()}),
        engine::Hide::create(), engine::MoveTo::create(0, knee::kParked)));

    engine::Sprite* saw = handTool[currentTool];
    saw->stopAllActions();
    saw->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                            knee::flyHome(0.5f, panelTool[currentTool]->getPosition(), true)));

    engine::Sprite* plateCopy = panelTool[currentTool];
    plateCopy->stopAllActions();
    // The copy on the plate appears after 1 s, matching the saw's 0.5 s wait and the 0.5 s given
    // to flyHome. The FadeIn of 0 seconds restores full opacity at once.
    plateCopy->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::Show::create(), engine::FadeIn::create(0)));

    particleSetup->ResetParticle(false, knee::at(344, 548), 0.5f, true);
    // Comes half a second after the saw's return, just as the pieces start their last drop.
    scheduleOnce(&Phase2::Plat_Out, 1.5f);
}

void Phase2::Create_Down_Bone() {
    DownBoneLayer = engine::Layer::create();
    DownBoneLayer->setPosition(0, -1300);
    addChild(DownBoneLayer, 5);

    downBone = knee::makeSprite("Ph2_Bone_Down_1.png");
    // Anchored at its bottom edge, a little below the screen, so the bone stands up from the lower
    // border.
    downBone->setAnchorPoint({0.5f, 0});
    downBone->setPosition(knee::at(384, -35));
    DownBoneLayer->addChild(downBone, 1);

    downBelt = knee::makeSprite("Ph2_Bone_Down_Belt.png");
    downBelt->setPosition(knee::at(385, 462));
    downBelt->setVisible(false);
    DownBoneLayer->addChild(downBelt, 2);
}

void Phase2::Down_Bone_In() { DownBoneLayer->runAction(engine::MoveTo::create(1.0f, {0, 0})); }

void Phase2::Down_Bone_Out() { DownBoneLayer->runAction(engine::MoveTo::create(1.0f, {0, -1300 * knee::sy()})); }

// Ends one scrub. The raised sanderPass also picks the bone's picture: going from 3 to 4 shows
// Ph2_Bone_Down_4.png and hints at the sander again, while going from 4 to 5 shows the last
// picture and sends the sander away.
void Phase2::Sander_Task_Inc() {
    engine::AudioPlayer::getInstance().stopAllEffects();
    ++sanderPass;
    sanderParticles->setVisible(false);
    sander->stopAllActions();
    sander->setTexture("Ph2_sander-off.png");
    downBone->setTexture(knee::numbered("Ph2_Bone_Down_%d.png", sanderPass));
    if (sanderPass == 5) {
        // Leaves to the right in the same second that Plat_Out waits, so the sander is gone when
        // the plate is called.
        sander->runAction(engine::MoveBy::create(1.0f, knee::at(800, 0)));
        ++currentTool;
        scheduleOnce(&Phase2::Plat_Out, 1.0f);
        return;
    }
    // Read after the actions were stopped, so the hint blinks just above where the sander came to
    // rest.
    const Vec2 p = sander->getPosition();
    screenHint->BlinkHint({p.x, p.y + 50 * knee::sy()}, 0.1f);
}
