// The syringe's and the knife's choice layers: the syringe's drop that opens
// the first (the knife's opens in its cut, Steps.cpp), the menus' callbacks,
// and the tap above the plate, which confirms the look shown as OK does.
#include "HintAnimation.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "Phase8_LungSurgery.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "VariantPickerDefs.h"

void Phase8_LungSurgery::dropSyringe() {
    panel_tool::dropSyringe(stage, injectionParts(), lung::kInjection, [this] { CreateInjectionSelectionLayer(); });
}

void Phase8_LungSurgery::CreateInjectionSelectionLayer() {
    selectionMode = 1;
    selectionLayer.open(this, pickers::kLungInjectionLayer, [this](engine::Ref* item) { MenuSelector(item); });
}

void Phase8_LungSurgery::CreateCutterSelection2Layer() {
    selectionMode = 2;
    cutterChoice = 1;
    selectionLayer2.open(this, pickers::kLungCutterLayer, [this](engine::Ref* item) { MenuSelector2(item); });
}

void Phase8_LungSurgery::MenuSelector(engine::Ref* item) {
    if (!selectionLayer.confirms(item, bodySyringe, pickers::kLungInjection.look, injectionChoice)) return;
    panel_tool::confirmInjection(stage, selectionLayer, selectionMode, injectionParts(), lung::kInjection,
                                 injectionChoice, {590, 690}, {544, 500});
    TouchOn();
}

void Phase8_LungSurgery::MenuSelector2(engine::Ref* item) {
    if (!selectionLayer2.confirms(item, cutter, pickers::kLungCutter.look, cutterChoice)) return;
    panel_tool::confirmKnife(stage, selectionLayer2, selectionMode, cutter, pickers::kLungCutter.look, cutterChoice);
    TouchOn();
}

// A tap above the plate confirms and takes the layer off the level. True
// when the touch ends there (the syringe's); the knife's goes on to the tap
// modes, as does a touch on the plate.
bool Phase8_LungSurgery::closeChoiceLayer() {
    if (thisPoint.y <= panel_tool::ChoiceLayer::kCloseAboveY) return false;
    if (selectionMode == 2) {
        panel_tool::tapSound();
        panel_tool::confirmKnife(stage, selectionLayer2, selectionMode, cutter, pickers::kLungCutter.look,
                                 cutterChoice);
        TouchOn();
        selectionLayer2.remove();
        return false;
    }
    panel_tool::tapSound();
    panel_tool::confirmInjection(stage, selectionLayer, selectionMode, injectionParts(), lung::kInjection,
                                 injectionChoice, {590, 600}, {544, 590});
    selectionLayer.remove();
    TouchOn();
    return true;
}
