// The knee level's life cycle: the scene init builds, the timed start, the
// back key and the level end. Timers and actions are made on this layer, so
// the back key's unschedule-all and pause cancel whatever step was pending.
#include "Phase2.h"

#include "ListenerBinding.h"

#include "HintAnimation.h"
#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "Phase2/KneeSupport.h"
#include "SettingPanel.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scenes/SceneManager.h"

using knee::kParked;
using knee::makeParticles;
using knee::makeSprite;
using knee::sx;
using knee::sy;

engine::Scene* Phase2::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (Phase2* level = Phase2::create()) scene->addChild(level);
    return scene;
}

Phase2* Phase2::create() { return engine::createAndInit<Phase2>(); }

Phase2::~Phase2() = default;

bool Phase2::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);

    layerTouchEnabled = false;
    setLayerKeypadEnabled(false);
    scheduleOnce(&Phase2::TouchEnable, 3.0f);
    scheduleOnce(&Phase2::KeyPadEnable, 3.0f);

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer, 1);

    engine::ParticleSystem* entry = makeParticles("PhaseCoomonParticle.plist");
    entry->setPosition(knee::at(384, 512));
    entry->setScale(sx(), sy());
    addChild(entry, 500);

    backgroundSprite = makeSprite("Ph2_BG_ipad.png");
    backgroundSprite->setPosition(knee::at(384, 512));
    zoomLayer->addChild(backgroundSprite);

    redPart = makeSprite("img_REdpart.png");
    redPart->setPosition(knee::at(384, 512));
    addChild(redPart, 4);
    redPart->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 100), engine::FadeTo::create(0.5f, 255))));

    scheduleOnce(&Phase2::Start_Ambulance, 0.1f);

    blurImage = makeSprite("image_Blur.png");
    blurImage->setPosition(knee::at(384, 512));
    addChild(blurImage, 5);
    blurImage->setOpacity(0);

    // Only its box counts: it is the needle's point in the stitch step.
    StitchProbe = makeSprite("MovePoint.png");
    StitchProbe->setPosition(kParked);
    StitchProbe->setVisible(false);
    addChild(StitchProbe, -100);

    Create_Plat();
    Create_Injection_Scroll();
    Create_Cutter_Scroll();
    Create_Plucker_Scroll();
    Create_Tools_Panel();
    Create_Tools_Move();
    Create_Injury();
    Create_Top_Bone();
    Create_Down_Bone();

    screenHint = HintAnimation::create();
    addChild(screenHint, 25);
    bodyHint = HintAnimation::create();
    zoomLayer->addChild(bodyHint, 10);
    for (HintAnimation*& hint : markHints) {
        hint = HintAnimation::create();
        zoomLayer->addChild(hint, 10);
    }
    for (HintAnimation*& hint : stitchHints) {
        hint = HintAnimation::create();
        zoomLayer->addChild(hint, 10);
    }

    particleSetup = ParticleSetup::create();
    addChild(particleSetup, 50);

    sawParticles = makeParticles("Bone_Cut_Particle.plist");
    sawParticles->setScale((sx() + sy()) / 2);
    sawParticles->setPosition(kParked);
    sawParticles->setVisible(false);
    addChild(sawParticles, 20);

    sanderParticles = makeParticles("Bone_Cut_Particle.plist");
    sanderParticles->setScale(1.0f);
    sanderParticles->setPosition(66, 0);
    sanderParticles->setVisible(false);
    sander->addChild(sanderParticles, -1);

    settingPanel = SettingPanel::create();
    addChild(settingPanel, 100);

    zoomLayer->setScale(1.2f);

    scheduleOnce(&Phase2::Start_VOcal, 0.2f);
    scheduleOnce(&Phase2::Start_View, 1.5f);

    hintBubble = makeSprite("P2_Hin1.png");
    hintBubble->setPosition(knee::at(676, 900));
    hintBubble->setVisible(false);
    addChild(hintBubble, 100);

    scheduleOnce(&Phase2::EnabledKeyBack, 1.0f);

    touchListener = listenToTouches(this);

    engine().eventDispatcher().setEnabled(true);
    return true;
}

void Phase2::Start_Ambulance() { knee::playSfx("Ambulance Sound.mp3"); }

void Phase2::Start_VOcal() { knee::playSfx("LET'S PEFORM A KNEE SURGERY.mp3"); }

void Phase2::EnabledKeyBack() { listenToKeys(this); }

void Phase2::Start_View() {
    scheduleOnce(&Phase2::View_Zoom_Out, 1.0f);
    scheduleOnce(&Phase2::Plat_In, 1.0f);
}

// Nothing of this class hangs on the layer's own touch handling: the
// handlers are bound to touchListener from the end of init.
void Phase2::TouchEnable() { layerTouchEnabled = true; }

void Phase2::KeyPadEnable() { setLayerKeypadEnabled(true); }

// The layer's own keypad handling delivers releases to onKeyReleased as well,
// so from here on two listeners hear the back key.
void Phase2::setLayerKeypadEnabled(bool enabled) {
    layerKeypadEnabled = enabled;
    if (enabled && !keypadListener) {
        keypadListener = engine::KeyboardListener::create();
        keypadListener->onKeyReleased = [this](engine::KeyCode code, engine::Event* e) {
            if (layerKeypadEnabled) onKeyReleased(code, e);
        };
        engine().eventDispatcher().addEventListenerWithSceneGraphPriority(keypadListener, this);
    }
}

void Phase2::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK) return;
    leaveLevel();
}

// Pausing the layer pauses both key listeners at once, so the second
// delivery of the same release finds them paused and the level leaves once.
void Phase2::leaveLevel() {
    setLayerKeypadEnabled(false);
    layerTouchEnabled = false;
    engine::AudioPlayer::getInstance().stopAllEffects();
    unscheduleAllCallbacks();
    pause();
    engine::SceneManager::getInstance().replaceScene(TransitionRoundFade::create(1.5f, Level_Screen::createScene()));
}

void Phase2::Complete_View() {
    Hide_All_Hint();
    settingPanel->OpenSettingPanel();
    particleSetup->ResetParticle(true, knee::at(384, 512), 0.0f, true);
    knee::playSfx("YOU HAVE PERFORMED A GREAT SURGERY WELL DONE .mp3");
}
