// The home screen: a blinking face, a title that pops in and speaks, three
// buttons that drop in on the left (sound switch, voice switch, share) and a
// play button that leads to the level screen. Taps act on touch end; a button
// is taken while it runs at most one action, so an entry or idle animation
// alone does not refuse it. Play and share leave the screen deaf for a while
// through its own touch listener; the title's 3 s lock lives in the liquid's
// opacity (255 open, 254 locked).
#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Sprite;
class KeyboardListener;
class TouchListener;
}  // namespace engine

class TRV_Mainscreen : public engine::Layer {
public:
    static constexpr int kTitleTexts = 3;
    static constexpr int kTitleObjects = 7;

    static engine::Scene* createScene();
    static TRV_Mainscreen* create();
    bool init() override;

    void Title_Entry();
    void Button_Entry();
    void Button_Idle();
    void Start_Vocal();
    void Tap_Sound();
    void EnableTouch();
    void DisableTouch();
    void EnableKeyBack();

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    engine::KeyboardListener* keyListener = nullptr;
    engine::TouchListener* touchListener = nullptr;
    engine::Vec2 touchPoint;
    engine::Sprite* background = nullptr;
    engine::Sprite* face = nullptr;
    engine::Layer* titleLayer = nullptr;
    engine::Sprite* liquid = nullptr;
    engine::Sprite* nameplate = nullptr;
    engine::Sprite* titleTexts[kTitleTexts] = {};
    engine::Sprite* titleObjects[kTitleObjects] = {};
    engine::Sprite* playButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* vocalButton = nullptr;
    engine::Sprite* shareButton = nullptr;

private:
    bool takesTap(engine::Sprite* button) const;
    void tapPlay();
    void tapShare();
    void tapSoundSwitch();
    void tapVocalSwitch();
    void tapTitle();
    // Saves the screen without its buttons as the picture to share; done says
    // whether it was written, once the file is complete (a few frames later).
    void saveSharePicture(std::function<void(bool saved)> done);

    bool leaving = false;  // play was tapped: no second scene change
};
