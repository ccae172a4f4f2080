// The injection's and the cutter's choice layers: the syringe's pick-up and
// drop that open the first, the menus' callbacks, and the close tap above
// the plate, which confirms the look shown as OK does.
#include "GameGlobals.h"
#include "LevelKit.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "Phase10_InsideHeartSurgery.h"
#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "VariantPickerDefs.h"
#include "engine/nodes/Sprite.h"

void Phase10_InsideHeartSurgery::InjectionAction() { pickUpTool(1); }

void Phase10_InsideHeartSurgery::dropSyringe() {
    panel_tool::dropSyringe(stage, injectionParts(), valve::kInjection, [this] { CreateInjectionSelectionLayer(); });
}

void Phase10_InsideHeartSurgery::CreateInjectionSelectionLayer() {
    selectionMode = 1;
    injectionLayer.open(this, pickers::kValveInjectionLayer, [this](engine::Ref* item) { MenuSelector(item); });
}

void Phase10_InsideHeartSurgery::CreateCutterSelection2Layer() {
    selectionMode = 2;
    cutterChoice = 1;
    cutterLayer.open(this, pickers::kValveCutterLayer, [this](engine::Ref* item) { MenuSelector2(item); });
}

void Phase10_InsideHeartSurgery::MenuSelector(engine::Ref* item) {
    if (!injectionLayer.confirms(item, bodySyringe, pickers::kValveInjection.look, injectionChoice)) return;
    panel_tool::confirmInjection(stage, injectionLayer, selectionMode, injectionParts(), valve::kInjection,
                                 injectionChoice, {590, 600}, {544, 590});
    TouchOn();
}

void Phase10_InsideHeartSurgery::MenuSelector2(engine::Ref* item) {
    if (!cutterLayer.confirms(item, trayKnife, pickers::kValveCutter.look, cutterChoice)) return;
    panel_tool::confirmKnife(stage, cutterLayer, selectionMode, trayKnife, pickers::kValveCutter.look, cutterChoice);
}

// A touch above the plate confirms and takes the layer off the level; the
// injection's then ends the touch, the cutter's goes on to the tap modes.
void Phase10_InsideHeartSurgery::closeChoiceLayer(bool& done) {
    if (touchPoint.y <= panel_tool::ChoiceLayer::kCloseAboveY * screenFactorY()) return;
    if (selectionMode == 2) {
        level_kit::playEffect(pickers::kValveCutterLayer.sound);
        panel_tool::confirmKnife(stage, cutterLayer, selectionMode, trayKnife, pickers::kValveCutter.look,
                                 cutterChoice);
        cutterLayer.remove();
    } else if (selectionMode == 1) {
        level_kit::playEffect(pickers::kValveInjectionLayer.sound);
        panel_tool::confirmInjection(stage, injectionLayer, selectionMode, injectionParts(), valve::kInjection,
                                     injectionChoice, {590, 609}, {544, 600});
        injectionLayer.remove();
        TouchOn();
        done = true;
    }
}
