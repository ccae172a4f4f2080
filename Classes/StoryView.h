// Between the level screen and a level: a picture of the operation pops up
// with a close button, the story voice-over plays and three story lines rise
// one after another; then the level starts, on the close button, the back key
// or by itself after the third line, whichever comes first (the popup closes
// once). isStory is set while the popup shows.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Sprite;
class Label;
class Menu;
class MenuItemImage;
class KeyboardListener;
class TouchListener;
class Ref;
}  // namespace engine

class StoryView : public engine::Layer {
public:
    static constexpr int kLevels = 10;
    static constexpr int kLineSlots = 10;
    static constexpr int kStoryLines = 3;

    using LevelFactory = engine::Scene* (*)();
    // The level scenes by level number - 1.
    static LevelFactory levelScenes[kLevels];
    // Seconds each story line of the level shows; 0 for a number with no level.
    static float lineTime(int level);

    static engine::Scene* scene();
    static StoryView* create();
    bool init() override;

    void openStoryPopup();
    void playStorySound();
    void closeButtonAction(engine::Ref* sender);
    void closeStoryPopup();
    void ReplaceMyScene();
    void EnabledKeyBack();
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    engine::Sprite* storyPanel = nullptr;
    engine::Vec2 touchPoint;
    engine::KeyboardListener* keyListener = nullptr;
    engine::TouchListener* touchListener = nullptr;
    int storyLevel = 0;
    engine::Label* storyLines[kLineSlots] = {};
    engine::MenuItemImage* storyImage = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    engine::Menu* storyMenu = nullptr;
    engine::Menu* closeMenu = nullptr;
    unsigned storySoundId = 0;

private:
    static bool isLevel(int level) { return level >= 1 && level <= kLevels; }
    // Back to the level screen when there is no level to start.
    void returnToLevelScreen();

    bool closed = false;
};
