/*
 * Lays out the main screen in init, with the title and play button at scale 0 and the other
 * buttons parked above their places, then lets timers bring in the voice at 0.5 s, the title at 1
 * s and the buttons at 2 s. Taps are decided on release: onTouchesEnded picks one target and hands
 * over to its tap method. The four button taps turn the touch listener off, and a timer turns it
 * back on, except after play, which leaves the screen. The globals music and effects hold the two
 * switches and choose their buttons' pictures.
 */
#include "TRV_Mainscreen.h"

#include "ListenerBinding.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "Level_Screen.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/PictureSaver.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scenes/SceneManager.h"

namespace {

constexpr double kRandomMax = 4294967295.0;
// The left-hand buttons start this far above their resting places and drop in.
constexpr float kDropHeight = 1200;
constexpr const char* kSharePicture = "Image_Save.png";

// The button's bounce (0.3 s + 0.3 s) and wait (1.0 s) before the host is asked.
constexpr int kShareAskFrames = 96;
// At 60 frames a second those 1.6 s are 96 frames. The durations in tapShare are not tied to this
// constant, so a change there has to be carried over by hand for the check to mean anything.
static_assert(engine::PictureSaver::kFrames < kShareAskFrames, "the host is asked only for a complete picture");

struct Placed {
    float x, y;
};
constexpr Placed kTitleTextAt[TRV_Mainscreen::kTitleTexts] = {{391, 894}, {385, 769}, {368, 687}};
constexpr Placed kTitleObjectAt[TRV_Mainscreen::kTitleObjects] = {{188, 733}, {353, 735}, {670, 942}, {230, 881},
                                                                  {559, 881}, {389, 934}, {360, 655}};

void playEffect(const char* file) { engine::AudioPlayer::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// A scale of 0 keeps the sprite out of sight until an entry action grows it.
engine::Sprite* sprite(engine::Node* parent, const std::string& file, Placed at, int z, float scale) {
    engine::Sprite* s = engine::Sprite::create(file);
    s->setPosition(at.x, at.y);
    s->setScale(scale);
    parent->addChild(s, z);
    return s;
}

// Grows to 1.1 with back-out easing, then settles at 1.0.
engine::FiniteAction* popIn(float delay) {
    // Both steps name absolute scales, so the same action works from 0 on entry and from 1.0 when
    // a tap on the title replays it.
    return engine::Sequence::create(engine::DelayTime::create(delay),
                                    engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.1f)),
                                    engine::ScaleTo::create(0.3f, 1.0f));
}

// Shrinks to 0 with back-in easing and grows back with back-out easing.
engine::Sequence* shrinkAndGrow(float growSeconds, engine::FiniteAction* then = nullptr) {
    auto* shrink = engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0.0f));
    auto* grow = engine::EaseBackOut::create(engine::ScaleTo::create(growSeconds, 1.0f));
    // The optional action starts after the growth has ended, which is how play and share wait for
    // the bounce.
    return then ? engine::Sequence::create(shrink, grow, then) : engine::Sequence::create(shrink, grow);
}

}  // namespace

engine::Scene* TRV_Mainscreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

TRV_Mainscreen* TRV_Mainscreen::create() { return engine::createAndInit<TRV_Mainscreen>(); }

bool TRV_Mainscreen::init() {
    if (!engine::Layer::init()) return false;

    GoogleAnalytics::sendScreen("ui : TRV_Mainscreen");
    demoClass::ORBAPromotion_ShowHomeScreenPopup(true);
    demoClass::ORBAPromotion_ShowMoreButton();
    // No level is chosen yet; StoryView accepts 1 to 10.
    whichLevel = 0;
    engine::AudioPlayer::getInstance().playBackgroundMusic("MAIN SCREEN.mp3", true);

    background = sprite(this, "TRV_Main_BG.png", {384, 512}, 0, 1.0f);
    face = sprite(this, "TRV_Main_Face_1.png", {285, 223}, 0, 1.0f);
    // One pause for every blink of this visit, 4 to 6 s.
    const double blinkPause = 4.0 + 2.0 * engine().random().next() / kRandomMax;
    // The second frame is the resting face again, so a blink of two 0.05 s frames ends on the
    // picture it began with.
    auto* blink = engine::Animation::create();
    blink->addSpriteFrameWithFile("TRV_Main_Face_1_1.png");
    blink->addSpriteFrameWithFile("TRV_Main_Face_1.png");
    blink->setDelayPerUnit(0.05f);
    face->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(blinkPause)), engine::Animate::create(blink))));

    // With a layer of its own, the title's z orders 1, 3 and 4 sort among themselves. The whole
    // title lies above the play button at 5 and below the left-hand buttons at 20.
    titleLayer = engine::Layer::create();
    titleLayer->setPosition(0, 0);
    addChild(titleLayer, 10);
    liquid = sprite(titleLayer, "TRV_Main_liquid.png", {356, 852}, 3, 0.0f);
    nameplate = sprite(titleLayer, "TRV_Main_nameplate.png", {368, 690}, 3, 0.0f);
    char name[64];
    for (int i = 0; i < kTitleTexts; ++i) {
        std::snprintf(name, sizeof name, "TRV_Main_Title_%d.png", i + 1);
        titleTexts[i] = sprite(titleLayer, name, kTitleTextAt[i], 4, 0.0f);
    }
    for (int i = 0; i < kTitleObjects; ++i) {
        std::snprintf(name, sizeof name, "TRV_Main_Title_OBJ_%d.png", i + 1);
        titleObjects[i] = sprite(titleLayer, name, kTitleObjectAt[i], 4, 0.0f);
    }
    // Objects 3 and 6 sit behind the liquid and the nameplate.
    titleLayer->reorderChild(titleObjects[2], 1);
    titleLayer->reorderChild(titleObjects[5], 1);

    playButton = sprite(this, "TRV_Main_play.png", {624, 296}, 5, 0.0f);
    // The anchor sits near the bottom edge, so the button grows upward from its foot, and its
    // position names that foot, not its centre.
    playButton->setAnchorPoint({0.5f, 0.1f});
    // Button_Entry takes away kDropHeight alone, so 3 * I5_Width remains part of the resting
    // place: the sound button ends at 900 + 3 * I5_Width.
    const float dropStart = kDropHeight + 3 * I5_Width;
    soundButton = sprite(this, music == 0 ? "Setting_sound-off.png" : "Setting_sound-on.png",
                         {64, 900 + dropStart}, 20, 1.0f);
    vocalButton = sprite(this, effects == 0 ? "Setting_vocal-off.png" : "Setting_vocal-on.png",
                         {64, 597 + dropStart}, 20, 1.0f);
    shareButton = sprite(this, "Setting_share.png", {64, 489 + dropStart}, 20, 1.0f);

    scheduleOnce(&TRV_Mainscreen::Title_Entry, 1.0f);
    scheduleOnce(&TRV_Mainscreen::Button_Entry, 2.0f);
    // The same scaling gives 3 to 5 s. The interval is drawn once, so the idle beat stays regular
    // for the whole visit.
    const double idleInterval = 3.0 + 2.0 * engine().random().next() / kRandomMax;
    schedule(&TRV_Mainscreen::Button_Idle, static_cast<float>(idleInterval));
    scheduleOnce(&TRV_Mainscreen::Start_Vocal, 0.5f);

    auto& events = engine().eventDispatcher();
    keyListener = listenToKeys(this);
    // Registered now but deaf until EnableKeyBack turns it on after the first second.
    keyListener->setEnabled(false);
    scheduleOnce(&TRV_Mainscreen::EnableKeyBack, 1.0f);

    touchListener = listenToTouches(this);

    events.setEnabled(true);

    // The squeeze applies to the whole layer, and the background's own factor cancels it: 0.8 *
    // 1.27 is about 1.02, so the picture keeps roughly its full height.
    if (isIphone5) {
        setScaleY(0.8f);
        background->setScaleY(1.27f);
    }
    return true;
}

// The pieces arrive in a wave: liquid at once, nameplate at 0.2 s, texts from 0.5 to 0.7 s and
// objects from 1.0 to 1.6 s. Each takes 0.5 s, so the last settles 2.1 s after the call.
void TRV_Mainscreen::Title_Entry() {
    liquid->runAction(popIn(0.0f));
    nameplate->runAction(popIn(0.2f));
    for (int n = 1; n <= kTitleTexts; ++n) titleTexts[n - 1]->runAction(popIn(0.4f + n / 10.0f));
    for (int n = 1; n <= kTitleObjects; ++n) titleObjects[n - 1]->runAction(popIn(0.9f + n / 10.0f));
}

void TRV_Mainscreen::Button_Entry() {
    // MoveBy is relative, so this entry must run once per screen: a second run would carry the
    // buttons another 1200 down. The delays let the lowest button land first.
    auto drop = [](float delay) {
        return engine::Sequence::create(engine::DelayTime::create(delay),
                                        engine::EaseBackOut::create(engine::MoveBy::create(0.5f, {0, -kDropHeight})));
    };
    shareButton->runAction(drop(0.4f));
    vocalButton->runAction(drop(0.6f));
    soundButton->runAction(drop(0.8f));
    playButton->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f),
                                                   engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f))));
}

void TRV_Mainscreen::Button_Idle() {
    engine::Sprite* chosen = nullptr;
    // A draw of 13 leaves 3 and picks the sound button. One call in five or so moves nothing,
    // which keeps the idle motion from looking mechanical.
    switch (engine().random().next() % 5) {
        case 1: chosen = shareButton; break;
        case 2: chosen = vocalButton; break;
        case 3: chosen = soundButton; break;
        case 4: chosen = playButton; break;
        default: return;  // a draw of 0 rests
    }
    chosen->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.2f), engine::ScaleTo::create(0.5f, 1.0f)));
}

void TRV_Mainscreen::Start_Vocal() { playEffect("quillomar.mp3"); }

void TRV_Mainscreen::Tap_Sound() { playEffect("Other button.mp3"); }

void TRV_Mainscreen::EnableTouch() { touchListener->setEnabled(true); }

void TRV_Mainscreen::DisableTouch() { touchListener->setEnabled(false); }

void TRV_Mainscreen::EnableKeyBack() { keyListener->setEnabled(true); }

bool TRV_Mainscreen::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    return true;
}

void TRV_Mainscreen::onTouchesMoved(engine::Touch* touch, engine::Event*) { touchPoint = convertTouchToNodeSpace(touch); }

// The buttons are children of this layer, so their boxes and touchPoint share one space. One
// running action is tolerated, so a button in its idle dip still answers, though its box shrinks
// with it; two at once refuse the tap.
bool TRV_Mainscreen::takesTap(engine::Sprite* button) const {
    return button->getBoundingBox().containsPoint(touchPoint) && button->getNumberOfRunningActions() <= 1;
}

void TRV_Mainscreen::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    // Once play has been tapped, releases are just logged. Otherwise the first match wins, so one
    // release triggers at most one tap method.
    if (!leaving) {
        if (takesTap(playButton)) {
            tapPlay();
        } else if (takesTap(shareButton)) {
            tapShare();
        } else if (takesTap(soundButton)) {
            tapSoundSwitch();
        } else if (takesTap(vocalButton)) {
            tapVocalSwitch();
        } else if (liquid->getBoundingBox().containsPoint(touchPoint) && liquid->getOpacity() == 255) {
            // The liquid belongs to titleLayer, but that layer sits at 0, 0 unscaled, so the same
            // touchPoint fits its box. The opacity test ignores taps while a replay is under way.
            tapTitle();
        }
    }
    engine::log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
}

void TRV_Mainscreen::tapPlay() {
    // Nothing here clears this flag again, so no later tap can start a second scene change.
    leaving = true;
    DisableTouch();
    demoClass::ORBAPromotion_HideMoreButton();
    playEffect("play button.mp3");
    // The burst is decoration: if it cannot be created, the scene change still goes ahead.
    if (auto* burst = engine::ParticleSystem::create("ToolCompleteParticle.plist")) {
        burst->setPosition(playButton->getPositionX(), playButton->getPositionY() + 10);
        addChild(burst, 10000);
    }
    playEffect("PARTICLE 1.mp3");
    // The scene is replaced 0.6 s after the tap, when the button has shrunk and grown back.
    playButton->runAction(shrinkAndGrow(0.3f, engine::CallFunc::create([] {
        engine::SceneManager::getInstance().replaceScene(
            TransitionRoundFade::create(1.0f, Level_Screen::createScene()));
    })));
}

void TRV_Mainscreen::tapShare() {
    DisableTouch();
    scheduleOnce(&TRV_Mainscreen::EnableTouch, 1.0f);
    demoClass::ORBAPromotion_HideMoreButton();
    Tap_Sound();
    // The host is asked to share only a picture that is there; it is complete
    // before the button's bounce and wait are over.
    auto saved = std::make_shared<bool>(false);
    // The callbacks can run after this method has returned, so they own the flag jointly. It stays
    // false until a save reports success, and ask then opens nothing.
    saveSharePicture([saved](bool written) {
        if (!written) engine::log("%s could not be saved; nothing to share", kSharePicture);
        *saved = written;
    });
    auto* ask = engine::CallFunc::create([saved] {
        if (*saved) demoClass::Open_Share_Sheet();
    });
    // The bounce takes 0.6 s and the wait 1.0 s, so ask runs 1.6 s after the tap.
    shareButton->runAction(shrinkAndGrow(0.3f, engine::Sequence::create(engine::DelayTime::create(1.0f), ask)));
}

void TRV_Mainscreen::saveSharePicture(std::function<void(bool saved)> done) {
    // Free what the cache holds before a full-screen picture is allocated.
    engine().textures().removeAllTextures();

    // The picture shows the layer at its own scale, whatever the banner did to the scene.
    engine::Scene* scene = engine::SceneManager::getInstance().getRunningScene();
    const float sceneScaleY = scene ? scene->getScaleY() : 1.0f;
    if (scene) scene->setScaleY(1.0f);

    // Taken as the layer stands now, without its buttons; drawn and written over the next frames.
    const engine::Size win = engine::SceneManager::getInstance().getWinSize();
    engine::Sprite* buttons[] = {playButton, shareButton, soundButton, vocalButton};
    for (auto* b : buttons) b->setVisible(false);
    engine().pictureSaver().save(this, static_cast<int>(win.width), static_cast<int>(win.height), kSharePicture,
                                 false, std::move(done));
    // The buttons come back before this call returns, so the player does not see them vanish.
    for (auto* b : buttons) b->setVisible(true);
    if (scene) scene->setScaleY(sceneScaleY);
}

// Music is muted through its volume and not stopped, so switching it on needs no restart. Touches
// return after 0.5 s while the bounce lasts 1.1 s, so a second tap can land during the first
// bounce; takesTap refuses a third while both still run.
void TRV_Mainscreen::tapSoundSwitch() {
    Tap_Sound();
    DisableTouch();
    scheduleOnce(&TRV_Mainscreen::EnableTouch, 0.5f);
    soundButton->runAction(shrinkAndGrow(0.8f));
    auto& audio = engine::AudioPlayer::getInstance();
    if (music == 1) {
        music = 0;
        audio.setBackgroundMusicVolume(0.0f);
        soundButton->setTexture("Setting_sound-off.png");
    } else {
        music = 1;
        audio.setBackgroundMusicVolume(1.0f);
        soundButton->setTexture("Setting_sound-on.png");
    }
}

void TRV_Mainscreen::tapVocalSwitch() {
    // Played before the volume drops to 0, so the tap that switches effects off still starts at
    // the old volume.
    Tap_Sound();
    DisableTouch();
    scheduleOnce(&TRV_Mainscreen::EnableTouch, 0.5f);
    vocalButton->runAction(shrinkAndGrow(0.8f));
    auto& audio = engine::AudioPlayer::getInstance();
    if (effects == 1) {
        effects = 0;
        // This one volume covers voices and button taps alike, and sound actions rely on it
        // because they do not read the switch.
        audio.setEffectsVolume(0.0f);
        vocalButton->setTexture("Setting_vocal-off.png");
    } else {
        Tap_Sound();
        effects = 1;
        audio.setEffectsVolume(1.0f);
        vocalButton->setTexture("Setting_vocal-on.png");
    }
}

void TRV_Mainscreen::tapTitle() {
    Start_Vocal();
    // Opacity 254 marks the title as busy. After 3 s the zero-length fade restores 255 and taps
    // count again, by which time the 2.1 s entry has finished.
    liquid->setOpacity(254);
    liquid->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f), engine::FadeIn::create(0.0f)));
    Title_Entry();
}

void TRV_Mainscreen::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK) return;
    engine::AudioPlayer::getInstance().stopAllEffects();
    demoClass::getInstance();
}
