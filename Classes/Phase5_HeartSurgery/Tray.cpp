// The heart level's tray: its tool rules (HeartRules.h) bound to the level's
// sprites and step operations, the tray built from them, the tray change,
// and the sequencer with the extras of its steps.
#include "LevelKit.h"
#include "PanelTool/Retractor.h"
#include "PanelTool/TrayChange.h"
#include "Phase5_HeartSurgery.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"

// Joins the rules in heart::kTools to this level's sprites and methods by tool number. The
// bindings are pointers to members, so one constant table serves every instance, and each call
// names the level it works on with *this. A tool added to one list but not the other stops the
// build at the static_assert.
const Phase5_HeartSurgery::Tools& Phase5_HeartSurgery::tools() {
    using L = Phase5_HeartSurgery;
    // clang-format off
    static constexpr panel_tool::ToolBinding<L> kBindings[] = {
        {.number = 1, .tool = &L::traySyringe, .shadow = &L::syringeShadow,
         .pickUp = &L::InjectionAction, .test = &L::dropSyringe},
        {.number = 3, .tool = &L::redBottle, .shadow = &L::redBottleShadow, .cap = &L::redCap, .pour = &L::redPour,
         .pickUp = &L::RedLiquidBottelAction, .test = &L::pourIodine},
        {.number = 4, .tool = &L::redCotton, .shadow = &L::redCottonShadow, .soak = &L::redCottonTip,
         .target = &L::iodineStain, .pickUp = &L::RedLiquidCottonAction, .test = &L::rubIodine},
        {.number = 5, .tool = &L::marker, .shadow = &L::markerShadow, .pickUp = &L::MarkerAction, .test = &L::mark},
        {.number = 6, .tool = &L::cutter, .shadow = &L::cutterShadow,
         .pickUp = &L::CutterAction, .test = &L::moveCutter, .release = &L::releaseCutter},
        {.number = 7, .tool = &L::connecterTool, .pickUp = &L::ConnecterAction, .test = &L::dropSpreader},
        {.number = 8, .tool = &L::scissor, .shadow = &L::scissorShadow, .pickUp = &L::SnissorAction, .test = &L::dropScissor},
        {.number = 203, .tool = &L::liftedHeart, .reveal = &L::chestHeart, .test = &L::carryOldHeart},
        {.number = 9, .tool = &L::newHeart, .allowed = &L::popupClosed, .pickUp = &L::HeartAction, .test = &L::dropNewHeart},
        {.number = 10, .tool = &L::paddleLeft, .partner = &L::paddleRight,
         .pickUp = &L::Electric_ToolAction, .test = &L::giveShock, .built = &L::addConnecterOverlay},
        {.number = 11, .tool = &L::stapler, .shadow = &L::staplerShadow, .pickUp = &L::Stepler_ToolAction, .test = &L::staple},
        {.number = 12, .tool = &L::greenBottle, .shadow = &L::greenBottleShadow, .cap = &L::greenCap, .pour = &L::greenPour,
         .pickUp = &L::GreenLiquidBottelAction, .test = &L::pourGel},
        {.number = 13, .tool = &L::greenCotton, .shadow = &L::greenCottonShadow, .soak = &L::greenCottonTip,
         .target = &L::gelStain, .pickUp = &L::GreenLiquidCottonAction, .test = &L::rubGel},
    };
    // clang-format on
    static_assert(panel_tool::sameNumbers<L>(heart::kTools, kBindings));
    static constexpr Tools kTable{heart::kTools, kBindings};
    return kTable;
}

// Builds the tray once: the plate goes in first, then the tools, and tool 1 is put on offer.
// panelLayer must exist by then.
void Phase5_HeartSurgery::OnPanelTool() {
    toolTray = level_kit::makeSprite("Panel_plate.png");
    toolTray->setPosition(384, 90.5f);
    panelLayer->addChild(toolTray);
    tools().build(*this);
    tools().offer(*this, 1);
    // Gives cutterHome its starting value. incisionParts later hands out its address beside the
    // fixed home, so this must be filled before the cutter is used.
    cutterHome = tools().home(6);
}

// Never parked: the shock shows it on the chest.
void Phase5_HeartSurgery::addConnecterOverlay() {
    connecterOverlay = panel_tool::makeTraySprite(stage, {.file = "P5_Connecter5.png", .z = 5, .hidden = true}, {470, 582});
}

// Callers set nextStep first, since ReplaceTool, run as the callback of the change, takes the step
// from there.
void Phase5_HeartSurgery::ChangePanelTool() {
    panel_tool::changeTray(stage, heart::kLevel, [this] { ReplaceTool(); });
}

void Phase5_HeartSurgery::ReplaceTool() {
    using L = Phase5_HeartSurgery;
    // Steps that need more than heart::kSteps describes. A step without an entry here gets just
    // the shared treatment.
    static constexpr panel_tool::StepExtra<L> kExtras[] = {
        {8, &L::waitForOldHeart}, {9, &L::offerNewHeart}, {11, &L::closeChestAfterShock}, {15, &L::finishLevel}};
    panel_tool::replaceTool<L>(*this, tools(), heart::kSteps, kExtras, nextStep);
    // The step is used up. This comes after the extras have run, so an extra that set nextStep
    // itself would have its value wiped here.
    nextStep = 0;
}

// Nothing is picked from the tray in this step: 202 is the mode in which tapModes lets a tap on
// chestHeart lift it out.
void Phase5_HeartSurgery::waitForOldHeart() { currentTool = 202; }

// The old heart has been carried to the plate by now and makes way for the new one.
void Phase5_HeartSurgery::offerNewHeart() { liftedHeart->setVisible(false); }

// Step 11 comes straight after the shock, with no tray slide to open the gate.
void Phase5_HeartSurgery::closeChestAfterShock() {
    panel_tool::awaitClosingTaps(stage, retractorParts(), heart::kRetractor, [this] {
        // The old loop is stopped before its id is overwritten; otherwise it would play on with
        // nothing left to stop it by. The closed hook in tapModes ends the new loop.
        engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
        heartBeatSoundId = playLoop("heart beat.mp3");
    });
}

void Phase5_HeartSurgery::finishLevel() { panel_tool::endLevel(stage, heart::kLevel, settingPanel); }
