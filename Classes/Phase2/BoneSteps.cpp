// Steps 6 to 12, on the bone: the rotator finds it, the tweezer carries a
// piece to the dish, the meter brings the upper close-up, the saw cuts in two
// passes, a belt covers the upper bone, the sander scrubs the lower bone in
// three passes (step 11 has no tool of its own) and a belt covers it.
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"

namespace {
using engine::Vec2;
using knee::at;

constexpr int kForever = 2147483647;
// Each number is the slot of one tool in handTool, panelTool and stepDone, so the copy in the
// hand, the copy on the plate and the done flag stay matched.
constexpr int kRotatorStep = 6;
constexpr int kTweezerStep = 7;
constexpr int kMeterStep = 8;
constexpr int kSawStep = 9;
constexpr int kUpperBeltStep = 10;
constexpr int kLowerBeltStep = 12;

// Five moves by, of 0.5, 0.5, 0.3, 0.2 and 0.2 s.
constexpr Vec2 kFirstScrub[5] = {{-5, -50}, {80, 5}, {10, 30}, {-30, -30}, {50, -30}};
// None of these paths returns to its start. The offsets add up to (105, -75) for kFirstScrub,
// (220, -15) here, (150, -15) for kSecondScrub and (130, -15) for kThirdScrub.
constexpr Vec2 kTouchScrub[5] = {{-20, -10}, {150, 5}, {70, 30}, {-30, -20}, {50, -20}};
constexpr Vec2 kSecondScrub[5] = {{-20, -10}, {100, 5}, {50, 30}, {-30, -20}, {50, -20}};
constexpr Vec2 kThirdScrub[5] = {{-20, -10}, {100, 5}, {30, 30}, {-30, -20}, {50, -20}};
constexpr float kScrubSeconds[5] = {0.5f, 0.5f, 0.3f, 0.2f, 0.2f};

// The whole box of the sprite counts, not the tip of the tool, so a step triggers as soon as any
// part of the box covers the target. The point must be in the coordinates of the node's parent.
bool boxHolds(const engine::Node* node, Vec2 point) { return node->getBoundingBox().containsPoint(point); }

// One cycle lasts 0.2 s and never ends by itself. Callers clear the sprite's actions before
// starting it again, or the loops would pile up.
engine::RepeatForever* framesForever(const char* first, const char* second) {
    engine::Animation* frames = engine::Animation::create();
    frames->addSpriteFrameWithFile(first);
    frames->addSpriteFrameWithFile(second);
    frames->setDelayPerUnit(0.1f);
    return engine::RepeatForever::create(engine::Animate::create(frames));
}

// The running saw: its two frames and a small shake, forever.
void runSawFrames(engine::Sprite* saw) {
    // Both loops are endless, so they run beside the saw's move and cannot be part of its
    // sequence. Callers start them after stopAllActions(), which would otherwise end them at once.
    saw->runAction(framesForever("Ph2_use_electricalBoneSaw_1.png", "Ph2_use_electricalBoneSaw_2.png"));
    saw->runAction(engine::RepeatForever::create(engine::JumpBy::create(0.1f, {0, 0}, 10 * knee::sy(), 1)));
}

// Goes up beside the plate turning, waits, then leaves through the bottom.
engine::Sequence* tweezerAway(Vec2 plate, float x) {
    // Takes 2.5 s: 1 s up, 1 s of waiting and 0.5 s down. The tweezer and its half each need a
    // sequence of their own, because a running action belongs to one node.
    return engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(1.0f, {plate.x, plate.y + 80 * knee::sy()}),
                              engine::RotateTo::create(1.0f, 70)),
        engine::DelayTime::create(1.0f), engine::MoveTo::create(0.5f, {x, -500 * knee::sy()}),
        engine::MoveTo::create(0, knee::kParked));
}

// Leads from beside the piece's resting place at (402, 505) to just above (399, 58), the point
// that ends the carry.
void showCarryHint(HintAnimation* hint) {
    hint->OneWayHintAnimation(0, 451 * knee::sx(), 537 * knee::sy(), 405 * knee::sx(), 69 * knee::sy(), kForever, 2);
}

void showSanderHint(HintAnimation* hint, float delay) {
    hint->OneWayHintAnimation(delay, 584 * knee::sx(), 799 * knee::sy(), 231 * knee::sx(), 549 * knee::sy(),
                              kForever, 2);
}
}  // namespace

// ---- step 6: the rotator finds the bone ----

void Phase2::rotatorMoved() {
    engine::Sprite* rotator = handTool[kRotatorStep];
    rotator->setPosition(touchPoint);
    if (!boxHolds(rotator, at(404, 555))) return;
    Tap_Sound();
    // Contact only arms the search and takes the rotator from the finger. The step is marked done
    // later, in findBone().
    boneSearchArmed = true;
    toolInHand = false;
    Hide_All_Hint();
    screenHint->BlinkHint(at(154, 550), 0.1f);
    rotator->stopAllActions();
    rotator->setPosition(at(200, 539));
}

// Finishes what rotatorMoved() armed. The rotator is not sent home here: it stays on the knee
// until startClosing() takes it away in step 13.
void Phase2::findBone() {
    Appriciation();
    Tap_Sound();
    boneSearchArmed = false;
    stepDone[kRotatorStep] = true;
    Hide_All_Hint();
    engine::Sprite* rotator = handTool[kRotatorStep];
    rotator->stopAllActions();
    rotator->setLocalZOrder(4);
    rotator->runAction(
        engine::MoveTo::create(0.3f, {rotator->getPositionX() - 40 * knee::sx(), rotator->getPositionY()}));
    engine::Sprite* cover = injuryDiffs[6];
    cover->stopAllActions();
    // The place reached here matters later, since startClosing() moves the cover 90 units right
    // from wherever it then stands. The fade is over after 0.1 s, so most of this slide is unseen.
    cover->runAction(engine::MoveTo::create(0.3f, {cover->getPositionX() - 50 * knee::sx(), cover->getPositionY()}));
    cover->runAction(engine::FadeOut::create(0.1f));
    scheduleOnce(&Phase2::Plat_Out, 0.5f);
}

// ---- step 7: the tweezer carries the bone piece to the dish ----

void Phase2::tweezerMoved() {
    engine::Sprite* tweezer = handTool[kTweezerStep];
    const Vec2 grip{touchPoint.x, touchPoint.y - 10 * knee::sy()};
    // Mode 0 is the way to the bone, 1 is waiting with the piece loose, 2 is carrying.
    // closePluckerPicker() turns 0 into 1, takeUpTweezer() sets 2, tweezerLifted() goes back to 1,
    // and the drop in the dish resets it to 0.
    if (tweezerMode == 0) {
        tweezer->setPosition(grip);
        if (!boxHolds(tweezer, at(347, 317))) return;
        Appriciation();
        Tap_Sound();
        toolInHand = false;
        Hide_All_Hint();
        tweezer->stopAllActions();
        tweezer->setPosition(at(390, 290));
        tweezer->setTexture(knee::numbered("Plucker_Use_%d_0.png", pluckerChoice + 1));
        tweezerHalf->setPosition(at(390, 290));
        // injuryDiffs[5] and bonePiece show the same image, so this swap turns the fixed picture
        // into a piece that can be carried.
        injuryDiffs[5]->setVisible(false);
        bonePiece->setVisible(true);
        particleSetup->ResetParticle(false, at(347, 317), 0.5f, true);
        Show_Plucker_In();
        return;
    }
    if (tweezerMode != 2) return;

    tweezerHalf->setPosition(grip);
    tweezer->setPosition(grip);
    // The drop is tested with the piece, not the tweezer. At a scale of 1, a finger at y 60 puts
    // the piece at y 260, so its box must reach 202 units down to hold the dish point at y 58.
    bonePiece->setPosition(touchPoint.x, touchPoint.y + 200 * knee::sy());
    if (!boxHolds(bonePiece, at(399, 58))) return;

    Appriciation();
    knee::playSfx("knee put in plate.mp3");
    toolInHand = false;
    tweezerMode = 0;
    Hide_All_Hint();
    stepDone[kTweezerStep] = true;

    // Our own hold keeps the piece alive between the two parents; once the
    // tweezer holds it, the hold is given back.
    bonePiece->removeFromParent();
    // From here the piece rides on the tweezer's own actions, drawn behind it, and the position
    // set next is measured in the tweezer's space. It had to leave its old parent first, as a node
    // can have only one.
    tweezer->addChild(bonePiece, -1);
    bonePiece->setPosition(0, 230);
    bonePieceHold.reset();

    const Vec2 plate = panelTool[kTweezerStep]->getPosition();
    tweezer->stopAllActions();
    tweezer->runAction(tweezerAway(plate, tweezer->getPositionX()));
    tweezerHalf->stopAllActions();
    tweezerHalf->runAction(tweezerAway(plate, tweezerHalf->getPositionX()));
    particleSetup->ResetParticle(false, at(387, 70), 0.5f, true);
    // Two seconds is the rise plus the wait in tweezerAway(), so the plate is called out just as
    // the tweezer starts down.
    scheduleOnce(&Phase2::Plat_Out, 2.0f);
}

// Ends the pause that began when the tweezer touched the bone. Until this sets mode 1 the tweezer
// is still in mode 0, out of the hand, with the picker on show.
void Phase2::closePluckerPicker() {
    Tap_Sound();
    Hide_All_Hint();
    tweezerMode = 1;
    Hide_Plucker_Out();
    showCarryHint(screenHint);
}

// Sets toolInHand and mode 2 together, as tweezerMoved() carries the piece in that mode alone. The
// sprites are put at the finger at once, without waiting for its first move.
void Phase2::takeUpTweezer() {
    knee::playSfx("Knee pick.mp3");
    toolInHand = true;
    tweezerMode = 2;
    Hide_All_Hint();
    engine::Sprite* tweezer = handTool[kTweezerStep];
    tweezer->setPosition(touchPoint.x, touchPoint.y - 10 * knee::sy());
    bonePiece->setPosition(tweezer->getPositionX(), tweezer->getPositionY() - 13 * knee::sy());
    tweezerHalf->setPosition(touchPoint.x, touchPoint.y - 10 * knee::sy());
    screenHint->ShowTapHintArrow(at(399, 58), 180, 0);
}

// The finger rose before the dish was reached, so nothing is marked done. The sprites glide back
// to their resting places and mode 1 lets the carry start over.
void Phase2::tweezerLifted() {
    Hide_All_Hint();
    tweezerMode = 1;
    toolInHand = false;
    handTool[kTweezerStep]->stopAllActions();
    handTool[kTweezerStep]->runAction(engine::MoveTo::create(0.3f, at(390, 290)));
    bonePiece->runAction(engine::MoveTo::create(0.3f, at(402, 505)));
    tweezerHalf->stopAllActions();
    tweezerHalf->runAction(engine::MoveTo::create(0.3f, at(390, 290)));
    showCarryHint(screenHint);
}

// ---- step 8: the meter ----

void Phase2::meterMoved() {
    engine::Sprite* meter = handTool[kMeterStep];
    meter->setPosition(touchPoint);
    if (!boxHolds(meter, at(392, 621))) return;
    Appriciation();
    Tap_Sound();
    Hide_All_Hint();
    // As with the rotator, contact only arms the tool; readMeter() completes the step.
    meterArmed = true;
    toolInHand = false;
    meter->stopAllActions();
    meter->setPosition(at(540, 550));
    particleSetup->ResetParticle(false, at(406, 598), 0.2f, true);
    screenHint->BlinkHint(at(606, 558), 0);
}

// Timed from the tap: at 1.0 s the meter flies home, the blur fades in and the upper close-up is
// called; at 1.3 s the flight is over and the plate's copy appears; at 1.5 s the plate is called
// out.
void Phase2::readMeter() {
    Appriciation();
    Tap_Sound();
    meterArmed = false;
    stepDone[kMeterStep] = true;
    Hide_All_Hint();
    engine::Sprite* meter = handTool[kMeterStep];
    meter->stopAllActions();
    meter->setTexture("Ph2_use_metter2.png");
    meter->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                              knee::flyHome(0.3f, panelTool[kMeterStep]->getPosition(), false)));
    panelTool[kMeterStep]->stopAllActions();
    panelTool[kMeterStep]->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.3f), engine::Show::create()));
    blurImage->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeIn::create(1.0f)));
    scheduleOnce(&Phase2::Top_Bone_In, 1.0f);
    scheduleOnce(&Phase2::Plat_Out, 1.5f);
    particleSetup->ResetParticle(false, at(406, 598), 1.3f, true);
}

// ---- step 9: the saw ----

void Phase2::sawMoved() {
    engine::Sprite* saw = handTool[kSawStep];
    saw->setPosition(touchPoint);
    if (!boxHolds(saw, at(215, 637))) return;
    Appriciation();
    knee::playSfx("Bone Cutter 1.mp3", true);
    Hide_All_Hint();
    toolInHand = false;

    saw->stopAllActions();
    saw->setRotation(-90);
    saw->setPosition(at(600, 650));
    // The first pass runs without the finger and calls Change_Saw_Position() after 1.8 s. Stopping
    // the saw's actions earlier would drop that call too, and the cut would not go on.
    saw->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::MoveTo::create(1.5f, at(600, 450)),
                                            engine::CallFunc::create([this] { Change_Saw_Position(); })));
    runSawFrames(saw);

    sawParticles->setPosition(at(248, 638));
    // Uses the saw's own delay and travel time, so the particles appear when the blade starts and
    // stop when it does.
    sawParticles->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create(),
                                                     engine::MoveTo::create(1.5f, at(225, 492))));
}

// The second cut runs level, from x 242 to x 531, with the saw turned back to 0 degrees.
// Saw_Action_Finish() follows after 2.3 s.
void Phase2::secondSawPass() {
    Appriciation();
    Tap_Sound();
    sawSecondPass = 0;
    Hide_All_Hint();
    sawParticles->setVisible(true);
    sawParticles->runAction(engine::MoveTo::create(2.0f, at(189, 527)));
    knee::playSfx("Bone Cutter 1.mp3", true);

    engine::Sprite* saw = handTool[kSawStep];
    saw->stopAllActions();
    saw->setRotation(0);
    saw->setPosition(at(242, 270));
    saw->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::MoveTo::create(2.0f, at(531, 270)),
                                            engine::CallFunc::create([this] { Saw_Action_Finish(); })));
    runSawFrames(saw);
}

// ---- steps 10 and 12: the belts ----

// What both belts share once placed: the praise, the sound, the burst, the
// belt on the bone, and both copies of the tool gone from sight.
void Phase2::beltPlaced(int t, engine::Sprite* belt) {
    Appriciation();
    knee::playSfx("knee new put.mp3");
    Hide_All_Hint();
    toolInHand = false;
    // Done at once, so a second pick cannot place the belt again.
    stepDone[t] = true;
    // Any step other than the upper belt's gets the lower place.
    particleSetup->ResetParticle(false, t == kUpperBeltStep ? at(360, 544) : at(360, 472), 0.3f, true);
    belt->stopAllActions();
    belt->setVisible(true);
    handTool[t]->stopAllActions();
    handTool[t]->setVisible(false);
    handTool[t]->runAction(knee::flyHome(0.5f, panelTool[t]->getPosition(), true));
    panelTool[t]->stopAllActions();
    panelTool[t]->setVisible(false);
    // The zero-length fade restores full opacity while Hide keeps the sprite out of sight, so a
    // later Show is enough to bring it back.
    panelTool[t]->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Hide::create(), engine::FadeIn::create(0)));
}

void Phase2::upperBeltMoved() {
    handTool[kUpperBeltStep]->setPosition(touchPoint);
    if (!boxHolds(handTool[kUpperBeltStep], at(378, 1000))) return;
    beltPlaced(kUpperBeltStep, topBelt);
    injuryDiffs[3]->setVisible(true);
    injuryDiffs[1]->setTexture("Ph2_Injury_Diff_2_1.png");
    scheduleOnce(&Phase2::Top_Bone_Out, 1.0f);
    scheduleOnce(&Phase2::Plat_Out, 1.0f);

    // Pass 1 means the sander waits to be taken. takeSander() sets 2, and nextScrub() treats 4 as
    // the last pass.
    sanderPass = 1;
    sander->stopAllActions();
    // Starts 500 units right of its resting place. One second of waiting and one of sliding bring
    // it in after 2 s, which is the delay given to the hint below.
    sander->setPosition(at(584 + 500, 799));
    sander->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                               engine::EaseBackIn::create(engine::MoveTo::create(1.0f, at(584, 799)))));
    scheduleOnce(&Phase2::Down_Bone_In, 1.0f);
    showSanderHint(screenHint, 2.0f);
}

void Phase2::lowerBeltMoved() {
    handTool[kLowerBeltStep]->setPosition(touchPoint);
    if (!boxHolds(handTool[kLowerBeltStep], at(365, 472))) return;
    // Marks step 12 done before the close-up and the plate are called out a second later.
    beltPlaced(kLowerBeltStep, downBelt);
    injuryDiffs[2]->setTexture("Ph2_Injury_Diff_3_1.png");
    injuryDiffs[4]->setVisible(true);
    scheduleOnce(&Phase2::Down_Bone_Out, 1.0f);
    scheduleOnce(&Phase2::Plat_Out, 1.0f);
}

// ---- the sander, while the step stays at 10 ----

void Phase2::takeSander() {
    hintBubble->setTexture("P2_Hin12.png");
    hintBubble->setVisible(true);
    Tap_Sound();
    sanderInHand = true;
    // Pass 2 covers both the carrying and the first scrub; sanderLifted() puts it back to 1 if the
    // bone was not reached.
    sanderPass = 2;
    sander->setPosition(touchPoint);
    Hide_All_Hint();
    screenHint->ShowTapHintArrow(at(232, 559), 180, 0);
}

void Phase2::sanderMoved() {
    sander->setPosition(touchPoint);
    if (!boxHolds(sander, at(231, 559))) return;
    Appriciation();
    knee::playSfx("Bone Cutter 2.mp3", true);
    Hide_All_Hint();
    sanderInHand = false;
    sanderParticles->setVisible(true);
    sander->stopAllActions();
    // The scrub moves are relative, so this fixed start decides where they end: (267, 500) plus
    // (105, -75) gives (372, 425).
    sander->setPosition(at(267, 500));
    runScrub(kFirstScrub);
}

// The finger rose before the scrub began: the sander returns to its resting place and pass 1 lets
// it be taken again.
void Phase2::sanderLifted() {
    Hide_All_Hint();
    sanderInHand = false;
    sanderPass = 1;
    sander->stopAllActions();
    sander->runAction(engine::MoveTo::create(0.3f, at(584, 799)));
    showSanderHint(screenHint, 1.0f);
}

// A second finger on the idle sander while the first still holds it.
void Phase2::scrubByTouch() {
    knee::playSfx("Bone Cutter 2.mp3", true);
    Hide_All_Hint();
    sanderParticles->setVisible(true);
    // Also drops the pending end call of a scrub that is still running, so that scrub is not
    // counted. The new one starts wherever the sander stands.
    sander->stopAllActions();
    runScrub(kTouchScrub);
}

// Starts from where the sander stands, with no reset of its place. Pass 4 brings the praise and
// kThirdScrub; any other value gets kSecondScrub.
void Phase2::nextScrub() {
    const bool last = sanderPass == 4;
    if (last) Appriciation();
    knee::playSfx("Bone Cutter 2.mp3");
    Hide_All_Hint();
    sanderParticles->setVisible(true);
    sander->stopAllActions();
    runScrub(last ? kThirdScrub : kSecondScrub);
}

// Lasts 2 s, 0.3 of waiting and 1.7 of moves, then Sander_Task_Inc() is called. Callers stop the
// sander's actions first; the frame loop outlives the moves and runs until the next such stop. The
// array reference makes a table of another length fail to compile.
void Phase2::runScrub(const engine::Vec2 (&moves)[5]) {
    std::vector<engine::FiniteAction*> steps{engine::DelayTime::create(0.3f)};
    for (int i = 0; i < 5; ++i) steps.push_back(engine::MoveBy::create(kScrubSeconds[i], at(moves[i].x, moves[i].y)));
    steps.push_back(engine::CallFunc::create([this] { Sander_Task_Inc(); }));
    sander->runAction(engine::Sequence::create(steps));
    sander->runAction(framesForever("Ph2_sanderon.png", "Ph2_sanderon2.png"));
}
