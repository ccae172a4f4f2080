// The valve level's tray: its tool rules (ValveRules.h) bound to the level's
// sprites and step operations, the tray built from them with the forceps'
// own tray picture, the tray change, and the sequencer with the extras of
// its steps.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/TrayChange.h"
#include "Phase10_InsideHeartSurgery.h"
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

const Phase10_InsideHeartSurgery::Tools& Phase10_InsideHeartSurgery::tools() {
    using L = Phase10_InsideHeartSurgery;
    // clang-format off
    static constexpr panel_tool::ToolBinding<L> kBindings[] = {
        {.number = 1, .tool = &L::traySyringe, .shadow = &L::traySyringeShadow,
         .pickUp = &L::InjectionAction, .test = &L::dropSyringe},
        {.number = 3, .tool = &L::trayBottle, .shadow = &L::trayBottleShadow, .cap = &L::trayBottleCap,
         .pour = &L::pourParticle, .pickUp = &L::RedLiquidBottelAction, .test = &L::pourIodine},
        {.number = 4, .tool = &L::trayCotton, .shadow = &L::trayCottonShadow, .soak = &L::cottonTip,
         .target = &L::iodineStain, .pickUp = &L::RedLiquidCottonAction, .test = &L::rubIodine},
        {.number = 5, .tool = &L::trayMarker, .shadow = &L::trayMarkerShadow, .cap = &L::trayMarkerCap,
         .pickUp = &L::MarkerAction, .test = &L::mark},
        {.number = 6, .tool = &L::trayKnife, .shadow = &L::trayKnifeShadow,
         .pickUp = &L::CutterAction, .test = &L::moveKnife, .release = &L::releaseKnife},
        {.number = 7, .tool = &L::trayRetractor, .pickUp = &L::ConnecterAction, .test = &L::dropRetractor},
        {.number = 8, .tool = &L::trayClip, .shadow = &L::trayClipShadow, .pickUp = &L::SnissorAction,
         .test = &L::dropClip},
        {.number = 9, .tool = &L::trayForcepsValve, .shadow = &L::trayForcepsShadow, .touchBox = &L::trayForceps,
         .pickUp = &L::ChangeValveAction, .test = &L::moveForceps, .release = &L::releaseForceps,
         .built = &L::buildTrayForceps},
        {.number = 10, .tool = &L::trayPliers, .shadow = &L::trayPliersShadow, .pickUp = &L::SetValveAction,
         .test = &L::dropPliers},
        {.number = 11, .tool = &L::trayStapler, .shadow = &L::trayStaplerShadow, .pickUp = &L::Stepler_ToolAction,
         .test = &L::staple},
        {.number = 17, .tool = &L::trayNeedle, .pickUp = &L::Needle_ToolAction, .test = &L::stitch},
    };
    // clang-format on
    static_assert(panel_tool::sameNumbers<L>(valve::kTools, kBindings));
    static constexpr Tools kTable{valve::kTools, kBindings};
    return kTable;
}

void Phase10_InsideHeartSurgery::OnPanelTool() {
    toolTray = level_kit::makeSprite("Panel_plate.png");
    toolTray->setPosition(384, 90.5f);
    panelLayer->addChild(toolTray);
    tools().build(*this);
    tools().offer(*this, 1);
    knifeHome = tools().home(6);
}

// Made with the held forceps; parked and offered by the steps that use it.
void Phase10_InsideHeartSurgery::buildTrayForceps() {
    trayForceps = panel_tool::makeTraySprite(stage, valve::kTrayForceps, valve::kTrayForcepsPark);
}

void Phase10_InsideHeartSurgery::ChangePanelTool() {
    panel_tool::changeTray(stage, valve::kLevel, [this] { ReplaceTool(); });
}

void Phase10_InsideHeartSurgery::ReplaceTool() {
    using L = Phase10_InsideHeartSurgery;
    static constexpr panel_tool::StepExtra<L> kExtras[] = {
        {5, &L::offerKnife},  {9, &L::offerForceps}, {10, &L::offerNewValve}, {11, &L::closeChest},
        {13, &L::finishLevel}, {15, &L::closeHeart},   {16, &L::offerNeedle}};
    trayForceps->setPosition(valve::kTrayForcepsPark);
    panel_tool::replaceTool<L>(*this, tools(), valve::kSteps, kExtras, nextStep);
    nextStep = 0;
}

// The knife comes twice: for the chest's incision, then silently for the heart.
void Phase10_InsideHeartSurgery::offerKnife() {
    if (!chestOpened) {
        level_kit::playEffect("lets make an incision.mp3");
        panel_tool::runHint(hintAnimation, valve::kToLine);
    } else {
        panel_tool::runHint(hintAnimation, valve::kToChest);
    }
}

void Phase10_InsideHeartSurgery::offerForceps() {
    trayForceps->setVisible(true);
    trayForceps->setPosition(valve::kTrayForcepsOffer);
}

// The held forceps come back holding the new valve, over their hidden tray picture.
void Phase10_InsideHeartSurgery::offerNewValve() {
    trayForcepsValve->setPosition(valve::kForcepsFullRest);
    trayForcepsValve->setVisible(true);
    trayForceps->setPosition(valve::kTrayForcepsOffer);
    trayForceps->setVisible(false);
    trayForcepsValve->setTexture("P10ScissorcloseWithCleanValv.png");
}

// No tool: tap mode 205, with the gate open while the tray still comes back.
void Phase10_InsideHeartSurgery::closeChest() {
    currentTool = panel_tool::kClosingTaps;
    TouchOn();
    progressBar->setPercentage(0);
    panel_tool::bringBarIn(retractorParts(), valve::kRetractor);
}

void Phase10_InsideHeartSurgery::finishLevel() { panel_tool::endLevel(stage, valve::kLevel, settingPanel); }

void Phase10_InsideHeartSurgery::closeHeart() { currentTool = kClipClosing; }

void Phase10_InsideHeartSurgery::offerNeedle() { currentTool = 0; }
