// The valve level's pick-ups, as the tool table's rows give them (a pulse,
// the shadow given up, the tool tip sized, the hint on the target, the zoom)
// with the few additions of their own: the guide arrows on the marks, the
// staples and the stitches, the knife's hint by how far the cut has come, and
// the forceps' tray picture swapped for the forceps in hand.
#include "PanelTool/Incision.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Stains.h"
#include "Phase10_InsideHeartSurgery.h"
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "engine/nodes/Sprite.h"

void Phase10_InsideHeartSurgery::pickUpTool(int number) { tools().pickUpTool(*this, number); }

void Phase10_InsideHeartSurgery::RedLiquidBottelAction() { pickUpTool(3); }

void Phase10_InsideHeartSurgery::RedLiquidCottonAction() { pickUpTool(4); }

void Phase10_InsideHeartSurgery::MarkerAction() {
    pickUpTool(5);
    panel_tool::arrowsOnTargets(stage, markSegments, 67, panel_tool::lineDrawn);
}

void Phase10_InsideHeartSurgery::CutterAction() {
    pickUpTool(6);
    panel_tool::knifePickUpHint(stage, valve::kIncision, cutterChoice != 0, chestOpened);
}

void Phase10_InsideHeartSurgery::ConnecterAction() { pickUpTool(7); }

void Phase10_InsideHeartSurgery::SnissorAction() { pickUpTool(8); }

// The tray picture gives way to the forceps that do the work.
void Phase10_InsideHeartSurgery::ChangeValveAction() {
    trayForceps->setVisible(false);
    trayForcepsValve->setVisible(true);
    pickUpTool(9);
}

void Phase10_InsideHeartSurgery::SetValveAction() { pickUpTool(10); }

void Phase10_InsideHeartSurgery::Stepler_ToolAction() {
    pickUpTool(11);
    panel_tool::arrowsOnTargets(stage, staplePins, -35, panel_tool::pinSet);
}

void Phase10_InsideHeartSurgery::Needle_ToolAction() {
    pickUpTool(17);
    panel_tool::arrowsOnTargets(stage, stitchPins, -35, panel_tool::pinSet);
}

void Phase10_InsideHeartSurgery::StartParticle() { panel_tool::startPour(pourParticle); }

void Phase10_InsideHeartSurgery::StopParticle() { panel_tool::stopPour(pourParticle); }
