#include "SettingPanel.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

SettingPanel* SettingPanel::create() { return engine::createAndInit<SettingPanel>(); }
SettingPanel::~SettingPanel() = default;
bool SettingPanel::init() { return engine::Layer::init(); }
bool SettingPanel::onTouchesBegan(engine::Touch*, engine::Event*) { return true; }
void SettingPanel::OpenSettingPanel() {}
void SettingPanel::gotoLevelScreen(float) {}
