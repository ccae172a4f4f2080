// Where the player picks one of the ten operations: two pages of five level
// buttons, two page arrows and a home button. Taps act on touch begin. The
// page state lives in the buttons' scales (1 shown, 0 hidden: a hidden button
// covers no area) and the arrows' opacities (255 active, 150 dimmed: its page
// shows). Once the screen starts leaving (a level, home or the back key) no
// second scene change starts.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Sprite;
class KeyboardListener;
class TouchListener;
}  // namespace engine

class Level_Screen : public engine::Layer {
public:
    static constexpr int kLevels = 10;
    static constexpr int kPerPage = 5;

    static engine::Scene* createScene();
    static Level_Screen* create();
    bool init() override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    void Start_Vocal();
    void ReplaceScene();
    void DisableTouch();
    void EnableKeyBack();
    void DisableKeyBack();

    engine::KeyboardListener* keyListener = nullptr;
    engine::TouchListener* touchListener = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* levelButtons[kLevels] = {};
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* previousButton = nullptr;
    engine::Vec2 touchPoint;

private:
    // Shows page 1 (levels 1 to 5) or page 2 (levels 6 to 10) at once.
    void showPage(int page);
    // Regrows the other page from scale 0, cutting short what the buttons were doing.
    void turnPage(int page, engine::Sprite* tappedArrow);
    bool arrowTakesTap(engine::Sprite* arrow) const;
    void chooseLevel(int level);

    bool leaving = false;
};
