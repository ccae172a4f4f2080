#include "SettingPanel.h"

#include "GameGlobals.h"
#include "Level_Screen.h"
#include "TransitionRoundFade.h"
#include "engine/Engine.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"


namespace {

// Up to 1.1 and back in 0.4 s, times the screen factors.
engine::FiniteAction* pulse() {
    return engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f * screenFactorX(), 1.1f * screenFactorY()),
                                    engine::ScaleTo::create(0.2f, 1.0f * screenFactorX(), 1.0f * screenFactorY()));
}

}  // namespace

SettingPanel* SettingPanel::create() { return engine::createAndInit<SettingPanel>(); }

SettingPanel::~SettingPanel() = default;

bool SettingPanel::init() {
    if (!engine::Layer::init()) return false;

    settingButton = engine::Sprite::create("Setting_2_1.png");
    addChild(settingButton, 100);
    settingButton->setScale(screenFactorX(), screenFactorY());
    settingButton->setPosition(50, 950);

    // Claims every touch without swallowing it: the level underneath hears it too.
    listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchesBegan(touch, event);
    };
    engine().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    // Whatever the previous screen left, a level starts with input on.
    engine().eventDispatcher().setEnabled(true);
    return true;
}

bool SettingPanel::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    // Design space, compared with the button's box in the panel's space: the
    // same while the panel sits unscaled at the origin.
    touchPoint = touch->getLocationInView();
    if (!settingButton->getBoundingBox().containsPoint(touchPoint)) return true;

    engine::AudioPlayer::getInstance().playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
    settingButton->runAction(pulse());
    // Off until the level screen is built: no second tap or back key acts meanwhile.
    engine().eventDispatcher().setEnabled(false);
    scheduleOnce(&SettingPanel::gotoLevelScreen, 0.5f);
    return true;
}

void SettingPanel::OpenSettingPanel() { settingButton->runAction(engine::RepeatForever::create(pulse())); }

void SettingPanel::gotoLevelScreen(float) {
    engine::SceneManager::getInstance().replaceScene(TransitionRoundFade::create(1.5f, Level_Screen::createScene()));
}
