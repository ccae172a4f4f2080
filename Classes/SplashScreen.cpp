/*
 * Builds a scene around one layer that shows a picture, and lets a one-shot timer set in init
 * replace it with the main screen.
 */
#include "SplashScreen.h"

#include "TRV_Mainscreen.h"
#include "demoClass.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

engine::Scene* SplashScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

SplashScreen* SplashScreen::create() { return engine::createAndInit<SplashScreen>(); }

bool SplashScreen::init() {
    if (!engine::Layer::init()) return false;
    // Hidden for the splash; the main screen's init asks for the button again.
    demoClass::ORBAPromotion_HideMoreButton();

    splash = engine::Sprite::create("Splash.png");
    splash->setPosition(384, 512);
    splash->setScale(1.0f, 1.0f);
    addChild(splash, 0);

    scheduleOnce(&SplashScreen::RunMyScene, 1.0f);
    return true;
}

void SplashScreen::RunMyScene(float) {
    engine::SceneManager::getInstance().replaceScene(TRV_Mainscreen::createScene());
}
