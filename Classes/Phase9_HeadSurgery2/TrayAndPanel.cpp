// The second head level's tray and sub-panel: the zone each offer sets, the
// tray sent away at 300, what a finished or released tool does besides
// flying home, the level's end, and the looks of the sub-panel.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase9_HeadSurgery2.h"
#include "Phase9_HeadSurgery2/DragRules.h"
#include "Phase9_HeadSurgery2/Head2Data.h"
#include "SettingPanel.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

void Phase9_HeadSurgery2::CreatePanel() {
    tray.build();
    steps.addPours();
}

void Phase9_HeadSurgery2::setPanelTool(engine::Node*, int n) { drag.setPanelTool(n); }

void Phase9_HeadSurgery2::setUpStep(int n) {
    steps.setUp(n, head2::kZones);
    if (n == head2::kTrayAway) tray.leave();
}

void Phase9_HeadSurgery2::ToolComplete() { drag.ToolComplete(); }

void Phase9_HeadSurgery2::completeStep(int n) {
    using namespace head2;
    particle9->ResetParticle(false, n == head_steps::kInjection ? kInjectionBurst : kStepBurst, 0.3f, true);
    steps.complete(n);
    switch (n) {
    case head_steps::kScrewMachine:
        // The small injuries go with the plate: the closed skin shows for the stitches.
        for (engine::Sprite* injury : smallInjuries) injury->setPosition(level_kit::kParked);
        break;
    case head_steps::kGelCotton:
        // The last tool rides back without its shadow.
        if (engine::Sprite* s = tray.shadow(n)) s->stopAllActions();
        break;
    default: break;
    }
}

// The home button pulses, the celebration bursts, the closing voice-over
// plays over whatever plays, and the tray goes down.
void Phase9_HeadSurgery2::ViewComplete() {
    Setting9->OpenSettingPanel();
    particle9->ResetParticle(true, head2::kScreenCentre, 0.01f, true);
    level_kit::playEffect("THE HEAD SURGERY IS SUCCESFULL YOU DID A FANTASTIC JOB .mp3");
    toolTray->stopAllActions();
    toolTray->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                 engine::MoveTo::create(0.5f, head2::kDragRules.tray.trayOut)));
}

void Phase9_HeadSurgery2::touchEndAction() { drag.touchEndAction(); }

void Phase9_HeadSurgery2::returnExtras(int n) {
    steps.returned(n);
    engine::Sprite* copy = n == head2::kTrimmer ? movingTrimmer : n == head2::kLaser ? movingLaser : nullptr;
    if (!copy) return;
    // The moving copy flies to the tray and goes; the tray's own shows again.
    copy->stopAllActions();
    copy->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, trayPoint),
                                             engine::Place::create(level_kit::kParked)));
    tray.tool(n)->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::ScaleTo::create(0, 1)));
}

// ---- the variant sub-panel ----

void Phase9_HeadSurgery2::CreateSubPanel() {
    static_assert(pickers::kHead2SubPanel.variants == kVariants);
    subPanelControl.build(this, pickers::kHead2SubPanel.z, [this](engine::Ref* sender) { MenuSelector(sender); });
}

void Phase9_HeadSurgery2::setSubPanelTexture(SubPanelFor3 family) {
    subPanelControl.refill(family, pickers::kSubPanelFor3Families[family]);
}

void Phase9_HeadSurgery2::MenuSelector(engine::Ref* sender) {
    using Press = drag_tool::SubPanel::Press;
    switch (subPanelControl.press(sender, isTouch)) {
    case Press::Variant: steps.chooseVariant(chosenVariant); break;
    case Press::Ok: steps.confirm(false); break;
    default: break;
    }
}
