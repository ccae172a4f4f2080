#include "PanelTool/TrayChange.h"

#include "ParticleSetup.h"
#include "PanelTool/InputGate.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"

namespace panel_tool {

engine::FiniteAction* trayChange(float slideOutSeconds, std::function<void()> replace, std::function<void()> open) {
    return engine::Sequence::create(
        engine::Spawn::create(engine::EaseBackIn::create(engine::MoveTo::create(slideOutSeconds, {768, 0})),
                              SoundAction::create(kTraySound, 0.16f, 0)),
        engine::DelayTime::create(0.5f), engine::CallFunc::create(std::move(replace)),
        engine::Spawn::create(engine::MoveTo::create(0.5f, {0, 0}),
                              engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                       SoundAction::create(kTraySound, 0.16f, 0))),
        engine::CallFunc::create(std::move(open)));
}

void endLevel(engine::Node* panelLayer, SettingPanel* homeButton, ParticleSetup* particles, InputGate& gate) {
    panelLayer->stopAllActions();
    panelLayer->setPosition(10000, 100000);
    homeButton->OpenSettingPanel();
    particles->ResetParticle(true, {384, 512}, 0, true);
    gate.on();
}

}  // namespace panel_tool
