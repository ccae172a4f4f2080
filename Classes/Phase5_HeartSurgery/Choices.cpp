// The injection's and the cutter's choice layers: the syringe's pick-up and
// drop that open the first, the menus' callbacks, and the close tap above
// the plate, which confirms the look shown as OK does.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "ParticleSetup.h"
#include "PanelTool/Incision.h"
#include "PanelTool/Injection.h"
#include "PanelTool/Motions.h"
#include "Phase5_HeartSurgery.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kInjection = 0;
constexpr int kCutter = 1;

void tapSound() { level_kit::playEffect(pickers::kHeartLayer.sound); }

}  // namespace

void Phase5_HeartSurgery::InjectionAction() { pickUpTool(1); }

void Phase5_HeartSurgery::dropSyringe() {
    panel_tool::dropSyringe(stage, injectionParts(), heart::kInjection, [this] { CreateInjectionSelectionLayer(); });
}

void Phase5_HeartSurgery::CreateInjectionSelectionLayer() {
    selectionMode = 1;
    selectionLayer[kInjection].open(this, pickers::kHeartInjectionLayer,
                                    [this](engine::Ref* item) { MenuSelector(item); });
}

void Phase5_HeartSurgery::CreateCutterSelection2Layer() {
    selectionMode = 2;
    cutterChoice = 10;
    selectionLayer[kCutter].open(this, pickers::kHeartCutterLayer,
                                 [this](engine::Ref* item) { MenuSelector2(item); });
}

// OK and the close tap confirm alike, each with its own hint on the site;
// the syringe is loaded with the look chosen and waits hidden above it.
static void confirmInjection(Phase5_HeartSurgery& level, engine::Vec2 hintFrom, engine::Vec2 hintTo) {
    panel_tool::confirmInjection(level.stage, level.selectionLayer[kInjection], level.selectionMode,
                                 level.injectionParts(), heart::kInjection, level.injectionChoice, hintFrom, hintTo);
}

static void confirmCutter(Phase5_HeartSurgery& level) {
    panel_tool::confirmKnife(level.stage, level.selectionLayer[kCutter], level.selectionMode, level.cutter,
                             pickers::kHeartCutter.look, level.cutterChoice);
}

void Phase5_HeartSurgery::MenuSelector(engine::Ref* item) {
    if (!selectionLayer[kInjection].confirms(item, bodySyringe, pickers::kHeartInjection.look, injectionChoice)) return;
    confirmInjection(*this, {590, 600}, {544, 590});
    TouchOn();
}

void Phase5_HeartSurgery::MenuSelector2(engine::Ref* item) {
    if (selectionLayer[kCutter].confirms(item, cutter, pickers::kHeartCutter.look, cutterChoice)) confirmCutter(*this);
}

// The close tap takes the layer off the level as well.
void Phase5_HeartSurgery::closeChoiceLayer() {
    if (touchPoint.y <= panel_tool::ChoiceLayer::kCloseAboveY) return;
    if (selectionMode == 2) {
        tapSound();
        confirmCutter(*this);
        selectionLayer[kCutter].remove();
    } else if (selectionMode == 1) {
        tapSound();
        confirmInjection(*this, {755, 600}, {663, 600});
        selectionLayer[kInjection].remove();
        TouchOn();
    }
}
