// The head level's tray and sub-panel: the zone each offer sets, the level's
// end at 22, what a finished or released tool does besides flying home, and
// the looks of the sub-panel.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase3_HeadSurgery.h"
#include "Phase3_HeadSurgery/HeadData.h"
#include "SettingPanel.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

void Phase3_HeadSurgery::CreatePanel() {
    tray.build();
    steps.addPours();
}

void Phase3_HeadSurgery::setPanelTool(engine::Node*, int n) { drag.setPanelTool(n); }

void Phase3_HeadSurgery::setUpStep(int n) {
    steps.setUp(n, head::kZones);
    if (n == head::kLevelEnd) endLevel();
}

// The celebration, the closing voice-over over whatever plays, the home
// button pulsing; the tray's dip is cut short and it leaves for good.
void Phase3_HeadSurgery::endLevel() {
    Setting3->OpenSettingPanel();
    particle3->ResetParticle(true, head::kScreenCentre, 0.01f, true);
    level_kit::playEffect("IT'S DONE YOU DID AN AWESOME JOB .mp3");
    tray.leave();
}

void Phase3_HeadSurgery::ToolComplete() { drag.ToolComplete(); }

void Phase3_HeadSurgery::completeStep(int n) {
    using namespace head;
    particle3->ResetParticle(false, n == head_steps::kInjection ? kInjectionBurst : kStepBurst, 0.3f, true);
    steps.complete(n);
    if (n != head_steps::kDrill) return;
    // The drill offers nothing: tray and drill go down for the problem part's taps.
    TapCounter = 0;
    isProblemTap = true;
    toolTray->runAction(engine::Sequence::create(engine::DelayTime::create(1.8f),
                                                 engine::MoveTo::create(0.5f, kTrayAway)));
    tray.tool(n)->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.8f), engine::EaseBackIn::create(engine::MoveTo::create(0.5f, kTrayAway)),
        engine::FadeTo::create(0, drag_tool::kIdle)));
}

void Phase3_HeadSurgery::touchEndAction() { drag.touchEndAction(); }

void Phase3_HeadSurgery::returnExtras(int n) { steps.returned(n); }

// ---- the variant sub-panel ----

void Phase3_HeadSurgery::CreateSubPanel() {
    static_assert(pickers::kHeadSubPanel.variants == kVariants);
    subPanelControl.build(this, pickers::kHeadSubPanel.z, [this](engine::Ref* sender) { MenuSelector(sender); });
}

void Phase3_HeadSurgery::setSubPanelTexture(SubPanelFor3 family) {
    subPanelControl.refill(family, pickers::kSubPanelFor3Families[family]);
}

void Phase3_HeadSurgery::MenuSelector(engine::Ref* sender) {
    using Press = drag_tool::SubPanel::Press;
    switch (subPanelControl.press(sender, isTouch)) {
    case Press::Variant: steps.chooseVariant(chosenVariant); break;
    case Press::Ok: steps.confirm(false); break;
    default: break;
    }
}
