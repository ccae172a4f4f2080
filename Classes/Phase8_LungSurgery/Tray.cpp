// The lung level's tray: its tool rules (LungRules.h) bound to the level's
// sprites and step operations, the tools that wait on the body, the tray
// built from the rules, the tray change, and the sequencer with the extras
// of its steps.
#include "LevelKit.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/Transplant.h"
#include "PanelTool/TrayChange.h"
#include "Phase8_LungSurgery.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

// Joins each row of kTools to this level's members by tool number: number 3, for example, pairs
// the red bottle's look and places with redBottle and pourIodine. The bindings are member
// pointers, so the table belongs to no one level object and callers pass *this. A tool added to
// one table must be added to the other, or the static_assert stops the build.
const Phase8_LungSurgery::Tools& Phase8_LungSurgery::tools() {
    using L = Phase8_LungSurgery;
    // clang-format off
    static constexpr panel_tool::ToolBinding<L> kBindings[] = {
        {.number = 1, .tool = &L::syringe, .shadow = &L::syringeShadow, .pickUp = &L::InjectionAction,
         .test = &L::dropSyringe},
        {.number = 3, .tool = &L::redBottle, .shadow = &L::redBottleShadow, .cap = &L::redBottleCap, .pour = &L::redLiquid,
         .pickUp = &L::RedLiquidBottelAction, .test = &L::pourIodine},
        {.number = 4, .tool = &L::cotton, .shadow = &L::cottonShadow, .soak = &L::redCottonStain,
         .target = &L::iodineStain, .pickUp = &L::RedLiquidCottonAction, .test = &L::rubIodine},
        {.number = 5, .tool = &L::marker, .shadow = &L::markerShadow, .cap = &L::markerCap, .pickUp = &L::MarkerAction,
         .test = &L::mark},
        {.number = 6, .tool = &L::cutter, .shadow = &L::cutterShadow, .pickUp = &L::CutterAction,
         .test = &L::moveCutter, .release = &L::releaseKnife},
        {.number = 7, .tool = &L::retractor, .pickUp = &L::ConnecterAction, .test = &L::dropRetractor},
        {.number = 8, .tool = &L::scissors, .shadow = &L::scissorsShadow, .pickUp = &L::SnissorAction,
         .test = &L::dropScissors},
        {.number = 203, .tool = &L::removedLung, .reveal = &L::rightLung, .test = &L::carryLung},
        {.number = 9, .tool = &L::newLung, .pickUp = &L::HeartAction, .test = &L::dropNewLung},
        {.number = 10, .tool = &L::airPump, .shadow = &L::pumpShadow, .pickUp = &L::Electric_ToolAction,
         .test = &L::dropPump},
        {.number = 11, .tool = &L::stapler, .shadow = &L::staplerShadow, .pickUp = &L::Stepler_ToolAction,
         .test = &L::staple},
        {.number = 12, .tool = &L::greenBottle, .shadow = &L::greenBottleShadow, .cap = &L::greenBottleCap,
         .pour = &L::greenLiquid, .pickUp = &L::GreenLiquidBottelAction, .test = &L::pourGel},
        {.number = 13, .tool = &L::cotton2, .shadow = &L::cotton2Shadow, .soak = &L::greenCottonStain,
         .target = &L::gelStain, .pickUp = &L::GreenLiquidCottonAction, .test = &L::rubGel},
    };
    // clang-format on
    static_assert(panel_tool::sameNumbers<L>(lung::kTools, kBindings));
    // Static, so the reference returned here stays valid after the call.
    static constexpr Tools kTable{lung::kTools, kBindings};
    return kTable;
}

void Phase8_LungSurgery::OnBodyTool() {
    using level_kit::addSprite;
    // Hidden until the syringe is dropped; onTouchesBegan then takes a touch on it, with
    // currentTool at 2, as the injection.
    bodySyringe = addSprite(zoomLayer, "InjectionOnBody1.png", {466, 598}, 5);
    bodySyringe->setAnchorPoint({0, 0});
    bodySyringe->setVisible(false);
    // The bar waits above the top edge.
    progressFrame = addSprite(zoomLayer, "ProgerssBar_1.png", {384, 1150}, 50);
    // The retractor rules bring the bar in at (377, 950), 215 below this place. The frame waits 15
    // lower than the bar, so a change to one place needs the same change to the other.
    progressBar = level_kit::addBar(zoomLayer, "ProgerssBar_2.png", {377, 1165}, {0, 0.5f}, {1, 0}, 50);
    bodyRetractor = addSprite(zoomLayer, "P8_Connecter1.png", {480, 450}, 5);
    bodyRetractor->setVisible(false);
    bodyScissors = addSprite(zoomLayer, "Scissor_close.png", {420, 560}, 5);
    bodyScissors->setFlippedX(true);
    bodyScissors->setVisible(false);
}

void Phase8_LungSurgery::OnPanelTool() {
    // The tray must exist before the tools are built, since their places in the rules are in its
    // space.
    toolTray = level_kit::addSprite(panelLayer, "Panel_plate.png", {384, 90.5f});
    tools().build(*this);
    // kSteps begins at step 2, so the first tool, the syringe, is offered here and not by
    // ReplaceTool.
    tools().offer(*this, 1);
    // Starts as the knife's tray home, and can be read only after build has run; the incision
    // steps reach it later by address.
    cutterHome = tools().home(6);
}

// Set nextStep before calling this: the step is not passed along, and ReplaceTool, run as the
// callback, reads it from the member.
void Phase8_LungSurgery::ChangePanelTool() {
    panel_tool::changeTray(stage, lung::kLevel, [this] { ReplaceTool(); });
}

void Phase8_LungSurgery::ReplaceTool() {
    using L = Phase8_LungSurgery;
    // Each number here must match a row of kSteps. With nextStep at 8, for example, the row brings
    // no tool and waitForLift sets the tap mode that replaces one.
    static constexpr panel_tool::StepExtra<L> kExtras[] = {
        {8, &L::waitForLift}, {9, &L::offerNewLung}, {11, &L::awaitClosingTaps}, {15, &L::finishLevel}};
    panel_tool::replaceTool<L>(*this, tools(), lung::kSteps, kExtras, nextStep);
    // Cleared only after the step has been laid out, so a finished step's number does not linger
    // until the next one is set.
    nextStep = 0;
}

// tapModes answers this mode by calling liftLung when the finger is on rightLung and that sprite
// is idle.
void Phase8_LungSurgery::waitForLift() { currentTool = panel_tool::kWaitsForLift; }

// The diseased lung has been left on the plate by now, and goes as the new one is offered.
void Phase8_LungSurgery::offerNewLung() { removedLung->setVisible(false); }

// No tray slide opens the gate for the closing taps: it opens at once.
void Phase8_LungSurgery::awaitClosingTaps() {
    // Uses the same retractor parts as the opening taps, so the closing taps work on the same
    // count, hole and bar.
    panel_tool::awaitClosingTaps(stage, retractorParts(), lung::kRetractor);
}

// Step 15 has no sound or hint of its own; the closing voice-over is taken from kLevel.
void Phase8_LungSurgery::finishLevel() { panel_tool::endLevel(stage, lung::kLevel, settingPanel); }
