// The lung level's steps: the tests that finish them as the finger moves and
// what they set off, the chest-opening ones and the organ's lift through the
// shared steps with the lung's rules, and its own: the snip, the new lung,
// the air pump and its two strokes.
#include "HintAnimation.h"
#include "ImageSwapAction.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Motions.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/Stains.h"
#include "PanelTool/Transplant.h"
#include "Phase8_LungSurgery.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace {

using panel_tool::afterDelay;

// Wraps a plain function as an action, so that it can stand as a step inside a Sequence.
engine::CallFunc* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

// The pump's handle down and up twice in a second, ending up.
std::vector<engine::FiniteAction*> pumping() {
    // The zero delay only starts the list. Five looks of 0.2 s follow, 1 s in all, and pumpStroke
    // appends what comes after the pumping before it builds one Sequence from the whole list.
    std::vector<engine::FiniteAction*> way = {engine::DelayTime::create(0)};
    for (const char* look : {"P8Air_Pump1.png", "P8Air_Pump2.png", "P8Air_Pump1.png", "P8Air_Pump2.png", "P8Air_Pump1.png"})
        way.push_back(ImageSwapAction::create(look, 0.2f));
    return way;
}

}  // namespace

// Gathered afresh at each call, so the shared injection steps get the level's current sprites. The
// sound id goes by address, so they work on the level's own value; home(1) takes a tool number
// from kTools, not an index.
panel_tool::InjectionParts Phase8_LungSurgery::injectionParts() {
    return {syringe, syringeShadow, bodySyringe, redAlarm, &ambulanceSoundId, tools().home(1)};
}

// cutterLayerOpened and cutterHome go by address because the cut and releaseKnife, in separate
// touches, must work on the same values. The span needs at least kMarks marker segments.
panel_tool::IncisionParts Phase8_LungSurgery::incisionParts() {
    return {cutter,
            cutterShadow,
            chestPoint,
            chestLine,
            bloodFountain,
            std::span(markerSegments).first<kMarks>(),
            &cutterLayerOpened,
            &cutterHome,
            tools().home(6)};
}

// The setting of the retractor, the opening taps and the closing taps all use this bundle, so they
// share the one retractorCount through its address.
panel_tool::RetractorParts Phase8_LungSurgery::retractorParts() {
    return {retractor, bodyRetractor, chestHole, chestLine, progressFrame, progressBar, &retractorCount};
}

void Phase8_LungSurgery::giveInjection() {
    panel_tool::giveInjection(stage, injectionParts(), lung::kInjection, injectionChoice);
}

// capOffer is dereferenced without a check, so row 3 of kTools must keep its value, (402, 180).
// The two callbacks let the shared pour start and stop the red liquid at its own times.
void Phase8_LungSurgery::pourIodine() {
    panel_tool::pour(stage,
                     {redBottle, iodineStain, redBottleCap, tools().home(3), *tools().rules(3)->tray.capOffer,
                      [this] { StartParticle(); }, [this] { StopParticle(); }},
                     lung::kIodinePour);
}

// Works as pourIodine does, with row 12, whose capOffer of (400, 160) must likewise stay set.
// kGelPour names step 14, which brings the gel cotton, tool 13.
void Phase8_LungSurgery::pourGel() {
    panel_tool::pour(stage,
                     {greenBottle, gelStain, greenBottleCap, tools().home(12), *tools().rules(12)->tray.capOffer,
                      [this] { StartParticle2(); }, [this] { StopParticle2(); }},
                     lung::kGelPour);
}

void Phase8_LungSurgery::rubIodine() {
    panel_tool::rub(stage, {cotton, redCottonStain, cottonShadow, iodineStain, tools().home(4)}, lung::kIodineRub);
}

void Phase8_LungSurgery::rubGel() {
    panel_tool::rub(stage, {cotton2, greenCottonStain, cotton2Shadow, gelStain, tools().home(13)}, lung::kGelRub);
}

void Phase8_LungSurgery::mark() {
    panel_tool::mark(stage,
                     {marker, markerShadow, markerCap, std::span(markerSegments).first<kMarks>(), tools().home(5),
                      iodineStain->getPosition()},
                     lung::kMarking);
}

// The callback opens the knife's choice layer and sets selectionMode to 2. From then on
// onTouchesMoved and onTouchesEnded return early, so the knife is neither dragged nor sent home
// until the choice is confirmed.
void Phase8_LungSurgery::moveCutter() {
    panel_tool::cut(stage, incisionParts(), lung::kIncision, [this] { CreateCutterSelection2Layer(); });
}

void Phase8_LungSurgery::dropRetractor() { panel_tool::setRetractor(stage, retractorParts(), lung::kRetractor); }

// The opening taps call this with true and the closing taps with false. The casts give the
// differently typed members one common type, which the braced list needs.
void Phase8_LungSurgery::showOpenChest(bool shown) {
    for (engine::Node* part : {static_cast<engine::Node*>(chestInner), static_cast<engine::Node*>(ambientParticle),
                               static_cast<engine::Node*>(leftLung), static_cast<engine::Node*>(rightLung),
                               static_cast<engine::Node*>(lungsImage)})
        part->setVisible(shown);
}

void Phase8_LungSurgery::dropScissors() { panel_tool::setScissors(stage, {scissors, bodyScissors}, lung::kScissors); }

// One snip cuts the diseased lung free; the scissors go back to the tray.
void Phase8_LungSurgery::snip() {
    // tapModes calls this only while scissorCuts is 0 or less, and everything past the check below
    // runs only for the count of exactly 1.
    ++scissorCuts;
    hintAnimation->HideHint();
    bodyScissors->setTexture("Scissor_close.png");
    bloodFountain->setScale(1.0f);
    bloodFountain->setPosition(439, 638);
    // Restarts the emitter after its scale and position are set, so the burst comes from the new
    // place.
    bloodFountain->resetSystem();
    if (scissorCuts != 1) return;
    rightLung->stopAllActions();
    rightLung->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 0.9f)));
    rightLungPart->setVisible(false);
    bodyScissors->runAction(afterDelay(0.2f, engine::Hide::create()));
    hintAnimation->HideHint();
    level_kit::playEffect("scissor cut.mp3");
    stage.stepBurst(bodyScissors->getPosition(), 0.3f);
    TouchOff();
    currentTool = 0;
    // Must be set before the tray change queued below, since ReplaceTool reads it then. Step 8
    // brings no tool but puts the level in the mode where a tap on the lung lifts it.
    nextStep = 8;
    scissors->stopAllActions();
    // The tray's pair appears at 0.2 s, just as the pair on the body hides, flies home by 0.7 s,
    // and the tray change starts at 1.2 s, after the last half-second wait.
    scissors->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::Show::create(),
        engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, tools().home(8))),
                              engine::RotateTo::create(0.5f, 0), engine::ScaleTo::create(0.5f, 1.0f)),
        engine::DelayTime::create(0.5f), stage.callChangePanelTool()));
    scissorsShadow->stopAllActions();
    // 0.7 s is the 0.2 s wait plus the 0.5 s flight, so the shadow shows when the scissors land.
    scissorsShadow->runAction(afterDelay(0.7f, engine::Show::create()));
}

// Reached from tapModes once step 8 has set the lift mode. The callback, HeartInSideAction, puts
// removedLung in the place of rightLung, ready to be carried.
void Phase8_LungSurgery::liftLung() {
    panel_tool::liftOut(stage, [this] { HeartInSideAction(); });
}

void Phase8_LungSurgery::carryLung() { panel_tool::carryToPlate(stage, removedLung); }

// The new lung takes the diseased one's place, whole and clean.
void Phase8_LungSurgery::dropNewLung() {
    // This is tool 9's drag test, so a finger outside the new organ's place changes nothing and
    // the drag goes on.
    if (!panel_tool::inNewOrganPlace(mainPoint)) return;
    currentTool = 0;
    TouchOff();
    panel_tool::removeArrow(zoomLayer, arrowTag - 1);
    level_kit::playEffect("New heart put.mp3");
    // The pick-up zoom may still be running and would fight the zoom back. The anchor (0.5, 0.6)
    // is the one row 9 zoomed about, so the layer shrinks from 1.18 to 1 around the same point.
    zoomLayer->stopAllActions();
    zoomLayer->setAnchorPoint({0.5f, 0.6f});
    zoomLayer->runAction(engine::EaseIn::create(engine::ScaleTo::create(0.5f, 1.0f), panel_tool::kEaseRate));
    newLung->setVisible(false);
    newLung->setPosition(10000, 100000);
    // The carried sprite is put away and rightLung, which showed the diseased lung, takes the new
    // texture. Its scale is restored because the snip had shrunk it to 0.9; the pump strokes then
    // work on this same sprite.
    rightLung->setVisible(true);
    rightLung->setScale(1.0f);
    rightLung->setTexture("P8Lung_R1.png");
    rightLungPart->setVisible(true);
    sicknessMark->setVisible(false);
    nextStep = 10;
    ChangePanelTool();
}

// Set in the open chest, the pump waits for its strokes; the tool tip,
// grown wide over the chest's lower left, is where they are tapped.
void Phase8_LungSurgery::dropPump() {
    // The tool tip, not the pump or the finger, must be inside the chest's box.
    if (!chestInner->getBoundingBox().containsPoint(layerDummy->getPosition())) return;
    // In this mode tapModes sends taps on the tip to pumpStroke, and onTouchesEnded leaves the
    // tip's scale alone, so the 20 by 30 target set below outlasts the finger's release.
    currentTool = kPumpStrokes;
    pumpStrokes = 0;
    TouchOff();
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({275, 335}, 0.5f);
    layerDummy->stopAllActions();
    layerDummy->setPosition(276, 371);
    layerDummy->setScale(20, 30);
    airPump->setRotation(30);
    // Touches open again only when the pump has reached its place after 0.5 s, so no stroke can
    // start while it moves.
    airPump->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, {190, 435}), stage.callTouchOn()));
    stage.stepBurst({444, 602}, 0.5f);
}

// Each stroke pumps twice; the second fills the new lung, and both breathe.
void Phase8_LungSurgery::pumpStroke() {
    ++pumpStrokes;
    // Shuts the gate so that a tap during the pumping cannot count as another stroke.
    TouchOff();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), SoundAction::create("air pump.mp3", 0.94f, 0)));
    std::vector<engine::FiniteAction*> way = pumping();
    if (pumpStrokes == 1) {
        // currentTool stays kPumpStrokes, so once the 1 s of pumping ends and the gate opens, the
        // next tap is the second stroke.
        way.push_back(stage.callTouchOn());
        airPump->runAction(engine::Sequence::create(way));
        rightLung->runAction(afterDelay(0.8f, engine::ScaleTo::create(0.2f, 1.0f)));
        return;
    }
    nextStep = 11;
    stage.stepBurst({444, 602}, 0.5f);
    hintAnimation->HideHint();
    rightLung->stopAllActions();
    currentTool = 0;
    // The lung swells from 1.0 to 1.2 between 0.8 and 1.0 s, ending with the pumping, and only
    // then does RunBoth start.
    rightLung->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::ScaleTo::create(0.2f, 1.2f),
                                                  call([this] { RunBoth(); })));
    // Follows the 1 s of pumping: the pump turns upright at once from its 30 degrees and is home
    // at 1.5 s, when the tray change starts. The shadow shows at 1.4 s, just before it lands.
    way.push_back(engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, tools().home(10))),
                                        engine::RotateTo::create(0, 0), engine::ScaleTo::create(0.5f, 1.0f)));
    way.push_back(stage.callChangePanelTool());
    airPump->runAction(engine::Sequence::create(way));
    panel_tool::showAfter(pumpShadow, 1.4f);
}

void Phase8_LungSurgery::staple() {
    panel_tool::setPins(stage,
                        {stapler, staplerShadow, std::span(staplePins).first<kPins>(), tools().home(11),
                         chestLine->getPosition()},
                        lung::kStapling);
}
