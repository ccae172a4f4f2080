// The lung level's three touch handlers: on touch down the choice layers'
// close tap, the injection, the tool table's pick-up chain and the tap
// modes; on touch moved the tool in hand and its step's test; on release the
// tool in hand going home, with the gate shut until it is there.
#include "PanelTool/Retractor.h"
#include "PanelTool/Transplant.h"
#include "Phase8_LungSurgery.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "engine/nodes/Sprite.h"

void Phase8_LungSurgery::takePoints(const engine::Touch* touch) { stage.take(touch); }

bool Phase8_LungSurgery::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    takePoints(touch);
    if (selectionMode != 0) {
        if (closeChoiceLayer()) return true;
    } else if (currentTool == 2 && panel_tool::holds(bodySyringe, mainPoint)) {
        giveInjection();
    } else {
        tools().pickUp(*this, panel_tool::Pick::Chain);
    }
    tapModes();
    return true;
}

// The opening taps, the snip and the lift are each tried; of the closing
// taps, the gel cotton and the pump strokes only the first that holds acts.
void Phase8_LungSurgery::tapModes() {
    using panel_tool::holds;
    using panel_tool::idle;
    panel_tool::openingTap(stage, retractorParts(), lung::kRetractor, {.opened = [this] { showOpenChest(true); }});
    if (currentTool == panel_tool::kSnipping && holds(bodyScissors, mainPoint) && scissorCuts <= 0 && idle(bodyScissors))
        snip();
    if (currentTool == panel_tool::kWaitsForLift && holds(rightLung, mainPoint) && idle(rightLung)) liftLung();
    if (panel_tool::closingTap(stage, retractorParts(), lung::kRetractor,
                               {.closingTap = [this] { showOpenChest(false); }}))
        return;
    if (tools().pickUp(*this, panel_tool::Pick::AfterTaps)) return;
    if (currentTool == kPumpStrokes && holds(layerDummy, mainPoint)) pumpStroke();
}

void Phase8_LungSurgery::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    takePoints(touch);
    if (selectionMode != 0) return;
    tools().drag(*this);
}

void Phase8_LungSurgery::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    takePoints(touch);
    if (selectionMode != 0) return;
    // The pump's strokes keep the tip as their wide tap target.
    if (currentTool != kPumpStrokes) layerDummy->setScale(1);
    tools().release(*this);
    if (currentTool != 0 && currentTool != 2 && currentTool <= 199) {
        currentTool = 0;
        TouchOff();
    }
}

void Phase8_LungSurgery::releaseKnife() { panel_tool::releaseKnife(stage, incisionParts(), lung::kIncision, false); }
