// The valve level's steps: the tests that finish them as the finger moves and
// what they set off, the chest-opening and closing ones through the shared
// steps with the valve's rules, and the heart's own: the knife laid on the
// crack, the clip, the forceps that take the old valve out and set the new
// one, and the pliers.
#include "HintAnimation.h"
#include "ImageSwapAction.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/Stains.h"
#include "Phase10_InsideHeartSurgery.h"
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace {

using panel_tool::afterDelay;
using panel_tool::meets;

}  // namespace

// Gathered anew at each call, so the shared step gets the sprites as they are now. The siren's id
// goes by address, so the step can change the level's own copy. The values are matched by
// position, so their order must follow the struct's.
panel_tool::InjectionParts Phase10_InsideHeartSurgery::injectionParts() {
    return {traySyringe, traySyringeShadow, bodySyringe, redAlarm, &sirenSoundId, tools().home(1)};
}

// knifeEngaged and knifeHome go by address because the incision and the heart's cut share them:
// what the shared cut leaves there is what knifeOnHeart and the knife's release find.
panel_tool::IncisionParts Phase10_InsideHeartSurgery::incisionParts() {
    return {trayKnife,     trayKnifeShadow, cutPoint,  incisionLine,    bloodFountain,
            markSegments, &knifeEngaged,    &knifeHome, tools().home(6)};
}

panel_tool::RetractorParts Phase10_InsideHeartSurgery::retractorParts() {
    return {trayRetractor, bodyRetractor, chestCover, incisionLine, progressFrame, progressBar, &retractorCount};
}

void Phase10_InsideHeartSurgery::giveInjection() {
    panel_tool::giveInjection(stage, injectionParts(), valve::kInjection, injectionChoice);
}

// Row 3 of the tool table must exist and carry a capOffer, since both are dereferenced here
// without a test.
void Phase10_InsideHeartSurgery::pourIodine() {
    panel_tool::pour(stage,
                     {trayBottle, iodineStain, trayBottleCap, tools().home(3), *tools().rules(3)->tray.capOffer,
                      [this] { StartParticle(); }, [this] { StopParticle(); }},
                     valve::kIodinePour);
}

// Works on the same stain that the pour handled, so the bottle's step has to come before the
// cotton's.
void Phase10_InsideHeartSurgery::rubIodine() {
    panel_tool::rub(stage, {trayCotton, cottonTip, trayCottonShadow, iodineStain, tools().home(4)}, valve::kIodineRub);
}

void Phase10_InsideHeartSurgery::mark() {
    panel_tool::mark(stage,
                     {trayMarker, trayMarkerShadow, trayMarkerCap, markSegments, tools().home(5),
                      iodineStain->getPosition()},
                     valve::kMarking);
}

// Before the chest is open the knife makes the incision; after, it is laid on the heart's crack.
void Phase10_InsideHeartSurgery::moveKnife() {
    if (chestOpened) {
        // The fountain follows the tool's tip while the knife is carried, until the cut's walk
        // places it itself.
        bloodFountain->setPosition(layerDummy->getPosition());
        knifeOnHeart();
        return;
    }
    // The shared cut may open the cutter's choice layer through the callback. Any result but Done
    // leaves chestOpened alone, so the next move goes on with the incision.
    const panel_tool::Cut cut =
        panel_tool::cut(stage, incisionParts(), valve::kIncision, [this] { CreateCutterSelection2Layer(); });
    if (cut != panel_tool::Cut::Done) return;
    chestOpened = true;
    stage.raiseHint();
    // The incision uses this flag too. Left true, it would make knifeOnHeart return at once and
    // the knife could never be laid on the crack.
    knifeEngaged = false;
}

void Phase10_InsideHeartSurgery::knifeOnHeart() {
    // Once the knife is laid down, further moves of the same finger must not restart the move or
    // the voice.
    if (knifeEngaged || !meets(trayKnife, heartCrack)) return;
    TouchOff();
    stage.raiseHint();
    // From a tool in hand to a tap mode: the next tap on the knife leads to startHeartCut. Touches
    // stay off until the knife has settled, 0.5 s later.
    currentTool = kKnifeOnHeart;
    cutPoint->setPosition(valve::kCrackCutPoint);
    // A resting place for the wait only: x is taken from the cut point and y is fixed at 600. Once
    // the cut walks, each tick works out knifeHome again from the path.
    knifeHome = {cutPoint->getPositionX() + valve::kKnifeBesideCut.x, 600};
    knifeEngaged = true;
    level_kit::playEffect("MAKE A CUT CAREFULLY .mp3");
    trayKnife->stopAllActions();
    trayKnife->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.5f, knifeHome), engine::ScaleTo::create(0.5f, 1)),
        stage.callTouchOn()));
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({500, 500});
    bloodFountain->setScale(0.5f);
}

void Phase10_InsideHeartSurgery::dropRetractor() { panel_tool::setRetractor(stage, retractorParts(), valve::kRetractor); }

// The clip's target is the blinking hand its pick-up put on the heart.
void Phase10_InsideHeartSurgery::dropClip() {
    if (!meets(hintAnimation->hand, layerDummy)) return;
    currentTool = kClipOpening;
    hintAnimation->HideHint();
    stage.raiseHint();
    hintAnimation->BlinkHint({500, 250}, 0.8f);
    TouchOff();
    // The pick-up sizes the tip for its own tool, so the size is put back before the next one uses
    // it.
    layerDummy->setScale(1);
    bodyClip->stopAllActions();
    bodyClip->runAction(afterDelay(0, engine::Show::create()));
    trayClip->stopAllActions();
    // The tray's clip is sent far off to the right and hidden, while bodyClip takes its place on
    // the heart. Touches come back only at the end of this sequence, when the tap mode can begin.
    trayClip->runAction(engine::Sequence::create(engine::MoveTo::create(0, {4024, 346}), engine::Hide::create(),
                                                 stage.callTouchOn()));
    stage.stepBurst(bodyClip->getPosition(), 0.5f);
}

// Both phases test the old valve's box, so the new one goes where the old one was.
void Phase10_InsideHeartSurgery::moveForceps() {
    // The old valve's visibility tells the two phases apart: shown, the forceps take it out;
    // hidden, they set the new one. It is read once, before the actions below change it.
    const bool oldValveIn = dirtyValve->isVisible();
    // With the new valve in hand the tip sits up and left of the finger: a finger at (500, 300)
    // puts it at (360, 480), close to the valve's place at (360, 464).
    if (!oldValveIn) layerDummy->setPosition(zoomTouchPoint + engine::Vec2{-140, 180});
    if (!meets(layerDummy, dirtyValve)) return;
    // Dropping the tool at once keeps later moves from entering again. The old valve stays visible
    // for another 0.6 s, so a second pass would take the first branch again.
    currentTool = 0;
    TouchOff();
    panel_tool::removeArrow(zoomLayer, arrowTag - 1);
    if (oldValveIn) {
        // Set before the sequence starts, because the tray change at its end, about 1.5 s on,
        // shows the step this number names.
        nextStep = 10;
        trayForcepsValve->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.5f, {301, 274}), ImageSwapAction::create("P10ScissorcloseWithDirtyValv.png", 0),
            engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, valve::kForcepsFullRest)),
                                  engine::RotateTo::create(0.5f, -50), engine::ScaleTo::create(0.5f, 1)),
            engine::DelayTime::create(0.5f), stage.callChangePanelTool()));
        // The forceps arrive at 0.5 s and change to the picture holding the valve; the valve on
        // the heart goes 0.1 s later, so there is no moment without one.
        dirtyValve->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f), engine::Hide::create(),
                                                       SoundAction::create("put in plate.mp3", 0.6f, 0)));
        stage.stepBurst(dirtyValve->getPosition(), 0.5f);
    } else {
        nextStep = 14;
        // The forceps take 0.5 s to the heart and 0.5 s back, so the tray's picture returns at 1.0
        // s, just as the working forceps hide.
        trayForceps->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::Show::create(),
                                                        SoundAction::create("New Part put.mp3", 0.36f, 0)));
        // Appears 0.1 s after the forceps open at 0.5 s, so the valve seems to be let go there.
        cleanValve->runAction(afterDelay(0.6f, engine::Show::create()));
        trayForcepsValve->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(0.5f, {304, 271}), engine::RotateTo::create(0.5f, 0),
                                  engine::ScaleTo::create(0.5f, 1)),
            ImageSwapAction::create("P10Scissoropen.png", 0),
            engine::EaseBackOut::create(engine::MoveTo::create(0.5f, valve::kForcepsEmptyRest)), engine::Hide::create(),
            engine::DelayTime::create(0.5f), stage.callChangePanelTool()));
        stage.stepBurst(cleanValve->getPosition(), 0.5f);
    }
    // Holds for both phases, as each brings the forceps back to rest after 1.0 s.
    panel_tool::showAfter(trayForcepsShadow, 1.0f);
}

void Phase10_InsideHeartSurgery::dropPliers() {
    if (!meets(layerDummy, cleanValve)) return;
    // The pliers now wait for taps instead of following the finger; touches return when they have
    // moved into place, after 0.5 s.
    currentTool = kPliersTap;
    TouchOff();
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({333, 276}, 0.7f);
    level_kit::playEffect("CLOSE THE GAP .mp3");
    trayPliers->stopAllActions();
    trayPliers->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.5f, {245, 314}), engine::ScaleTo::create(0.5f, 1),
                              engine::RotateTo::create(0.5f, 0)),
        stage.callTouchOn()));
    // The position is read before the move has run, so the burst comes where the finger brought
    // the pliers.
    stage.stepBurst(trayPliers->getPosition(), 0.5f);
    panel_tool::removeArrow(zoomLayer, arrowTag - 1);
}

void Phase10_InsideHeartSurgery::staple() {
    panel_tool::setPins(stage, {trayStapler, trayStaplerShadow, staplePins, tools().home(11), incisionLine->getPosition()},
                        valve::kStapling);
}

// The same shared step as the stapling, with the needle's own pins, home and rules. The needle has
// no shadow on the tray, hence the nullptr.
void Phase10_InsideHeartSurgery::stitch() {
    panel_tool::setPins(stage, {trayNeedle, nullptr, stitchPins, tools().home(17), incisionLine->getPosition()},
                        valve::kStitching);
}
