// The heart level's pick-ups, as the tool table's rows give them (a pulse,
// the shadow given up, the tool tip sized, the hint on the target, the zoom)
// with the few additions of their own; and the callbacks of the pours, the
// old heart's lift and the wire popup.
#include "HintAnimation.h"
#include "PanelTool/Motions.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Stains.h"
#include "PanelTool/Transplant.h"
#include "Phase5_HeartSurgery.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

// The number picks a row of heart::kTools and is not a step number: the iodine bottle is tool 3
// but arrives with step 2.
void Phase5_HeartSurgery::pickUpTool(int number) { tools().pickUpTool(*this, number); }

// Only the open tag counts, so a body layer that has not yet been given either popup tag also
// reads as closed.
bool Phase5_HeartSurgery::popupClosed() const { return zoomLayer->getTag() != kPopupOpenTag; }

void Phase5_HeartSurgery::RedLiquidBottelAction() { pickUpTool(3); }

void Phase5_HeartSurgery::RedLiquidCottonAction() { pickUpTool(4); }

void Phase5_HeartSurgery::MarkerAction() {
    // The marker's row hides the hint on pick-up, so the arrows on the mark lines take over the
    // guiding.
    pickUpTool(5);
    panel_tool::arrowsOnTargets(stage, markLines, 67, panel_tool::lineDrawn);
}

void Phase5_HeartSurgery::CutterAction() {
    pickUpTool(6);
    panel_tool::knifePickUpHint(stage, heart::kIncision, cutterChoice != 0, false);
}

void Phase5_HeartSurgery::ConnecterAction() { pickUpTool(7); }

void Phase5_HeartSurgery::SnissorAction() { pickUpTool(8); }

void Phase5_HeartSurgery::HeartAction() { pickUpTool(9); }

void Phase5_HeartSurgery::Electric_ToolAction() { pickUpTool(10); }

void Phase5_HeartSurgery::Stepler_ToolAction() {
    pickUpTool(11);
    panel_tool::arrowsOnTargets(stage, staplePins, -35, panel_tool::pinSet);
}

void Phase5_HeartSurgery::GreenLiquidBottelAction() {
    pickUpTool(12);
    // This 12 is a drawing order, not the tool number: it lifts the gel stain over the body tools
    // at z 5 and leaves it under the progress bar at 50.
    zoomLayer->reorderChild(gelStain, 12);
}

void Phase5_HeartSurgery::GreenLiquidCottonAction() { pickUpTool(13); }

void Phase5_HeartSurgery::HeartInSideAction() { panel_tool::showLifted(stage, liftedHeart, chestHeart, 500); }

void Phase5_HeartSurgery::StartParticle() { panel_tool::startPour(redPour); }

void Phase5_HeartSurgery::StopParticle() { panel_tool::stopPour(redPour); }

void Phase5_HeartSurgery::StartParticle2() { panel_tool::startPour(greenPour); }

void Phase5_HeartSurgery::StopParticle2() { panel_tool::stopPour(greenPour); }

// The wires were not joined, so the new heart goes back for another try. Its running actions are
// stopped first, or they would compete with the move home. TouchOn waits for the end of that
// half-second move.
void Phase5_HeartSurgery::HeartJoinFail() {
    newHeart->stopAllActions();
    newHeart->runAction(engine::Sequence::create(panel_tool::homeTo({403, 41}, 0.5f),
                                                 engine::CallFunc::create([this] { TouchOn(); })));
    panel_tool::zoomBack(zoomLayer, {0.5f, 0.6f});
    zoomLayer->setTag(kPopupClosedTag);
    hintAnimation->HideHint();
    hintAnimation->OneWayHintAnimation(0.5f, 442, 74, 472, 523, 25555, 1);
}

void Phase5_HeartSurgery::HeartJoinClose() {
    newHeart->setVisible(false);
    // Moved far off the screen as well as hidden, so a touch cannot land on it.
    newHeart->setPosition(10000, 100000);
    chestHeart->setVisible(true);
    chestHeart->setTexture("Heart1.png");
    zoomLayer->setTag(kPopupClosedTag);
    // Set before the tray change, which reads it: 10 selects the step that brings the paddles,
    // tool 10, and its voice-over.
    nextStep = 10;
    ChangePanelTool();
}
