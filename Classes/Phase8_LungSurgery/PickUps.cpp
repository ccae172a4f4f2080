// The lung level's pick-ups, as the tool table's rows give them (a pulse,
// the shadow given up, the tool tip sized, the hint on the target, the zoom)
// with the few additions of their own; and the callbacks of the pours and
// the diseased lung's lift.
#include "PanelTool/Incision.h"
#include "PanelTool/Marks.h"
#include "PanelTool/Stains.h"
#include "PanelTool/Transplant.h"
#include "Phase8_LungSurgery.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "engine/nodes/Sprite.h"

void Phase8_LungSurgery::pickUpTool(int number) { tools().pickUpTool(*this, number); }

void Phase8_LungSurgery::InjectionAction() { pickUpTool(1); }

void Phase8_LungSurgery::RedLiquidBottelAction() { pickUpTool(3); }

void Phase8_LungSurgery::RedLiquidCottonAction() { pickUpTool(4); }

void Phase8_LungSurgery::MarkerAction() {
    pickUpTool(5);
    panel_tool::arrowsOnTargets(stage, std::span(markerSegments).first<kMarks>(), 67, panel_tool::lineDrawn);
}

void Phase8_LungSurgery::CutterAction() {
    pickUpTool(6);
    panel_tool::knifePickUpHint(stage, lung::kIncision, cutterChoice != 0, false);
}

void Phase8_LungSurgery::ConnecterAction() { pickUpTool(7); }

void Phase8_LungSurgery::SnissorAction() { pickUpTool(8); }

void Phase8_LungSurgery::HeartAction() { pickUpTool(9); }

void Phase8_LungSurgery::Electric_ToolAction() { pickUpTool(10); }

void Phase8_LungSurgery::Stepler_ToolAction() {
    pickUpTool(11);
    panel_tool::arrowsOnTargets(stage, std::span(staplePins).first<kPins>(), -35, panel_tool::pinSet);
}

// The gel stain comes up over the chest's opening, where the bottle pours it.
void Phase8_LungSurgery::GreenLiquidBottelAction() {
    pickUpTool(12);
    zoomLayer->reorderChild(gelStain, 12);
}

void Phase8_LungSurgery::GreenLiquidCottonAction() { pickUpTool(13); }

void Phase8_LungSurgery::HeartInSideAction() { panel_tool::showLifted(stage, removedLung, rightLung, 100); }

void Phase8_LungSurgery::StartParticle() { panel_tool::startPour(redLiquid); }

void Phase8_LungSurgery::StopParticle() { panel_tool::stopPour(redLiquid); }

void Phase8_LungSurgery::StartParticle2() { panel_tool::startPour(greenLiquid); }

void Phase8_LungSurgery::StopParticle2() { panel_tool::stopPour(greenLiquid); }
