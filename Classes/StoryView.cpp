/*
 * Builds the story popup in init, with its picture and button at scale 0 and its lines at opacity
 * 0, and opens it from a timer half a second later. Opening queues the voice-over, the line
 * animations and the automatic close as timed actions on the nodes. The close button, that
 * automatic close and the back key all meet in closeStoryPopup, where the closed flag lets one
 * through. From there the scene is replaced by the level's, or by the level screen if there is no
 * level to start. The level number comes from the global whichLevel.
 */
#include "StoryView.h"

#include "ListenerBinding.h"

#include <cstdio>
#include <string>

#include "GameGlobals.h"
#include "Level_Screen.h"
#include "OrbaMultiLanguageString.h"
#include "Phase10_InsideHeartSurgery.h"
#include "Phase1_BabyBornView.h"
#include "Phase2.h"
#include "Phase3_HeadSurgery.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase5_HeartSurgery.h"
#include "Phase6_WoodInjuryView.h"
#include "Phase7_ShoulderView.h"
#include "Phase8_LungSurgery.h"
#include "Phase9_HeadSurgery2.h"
#include "StoryLine.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

namespace {

// Single-precision line times, indexed by level - 1; three lines each.
constexpr float kLineTime[StoryView::kLevels] = {1.6425f, 1.72f, 2.18f,      1.9166666f, 1.92f,
                                                 1.99f,   2.2333333f, 2.19f, 1.55f,      2.3733332f};
// A line is placed at y 90, dropped by 30 to 60 when the popup opens, then rises by 60 to 120, so
// it passes the panel's centre height halfway.
constexpr float kLineStartY = 90;
constexpr float kLineDrop = 30;
constexpr float kLineRise = 60;
constexpr float kLeaveSeconds = 1.5f;
// The lines show only inside the panel's frame: its box less the white border
// and the rounded ends, in shares of the panel's size.
constexpr float kWindowInsetX = 0.06f;
constexpr float kWindowInsetY = 0.12f;

// The panel and the lines share a parent, so the panel's box is already in the space setWindow
// expects. A panel of 500 by 100 gives insets of 30 and 12 and a window of 440 by 76.
engine::Rect textWindow(const engine::Sprite* panel) {
    const engine::Rect box = panel->getBoundingBox();
    const float dx = box.size.width * kWindowInsetX, dy = box.size.height * kWindowInsetY;
    return {box.getMinX() + dx, box.getMinY() + dy, box.size.width - 2 * dx, box.size.height - 2 * dy};
}

}  // namespace

// Order is meaning here: level 4 is found at index 3. A new level needs an entry here, one in
// kLineTime and a larger kLevels.
StoryView::LevelFactory StoryView::levelScenes[kLevels] = {
    &Phase1_BabyBornView::scene, &Phase2::scene,          &Phase3_HeadSurgery::scene, &Phase4_ElbowSurgeryView::scene,
    &Phase5_HeartSurgery::scene, &Phase6_WoodInjuryView::scene, &Phase7_ShoulderView::scene,
    &Phase8_LungSurgery::scene,  &Phase9_HeadSurgery2::scene,   &Phase10_InsideHeartSurgery::scene,
};

// The range check comes before the lookup, so no level number can index outside the table. Level 2
// reads index 1, 1.72 s.
float StoryView::lineTime(int level) { return isLevel(level) ? kLineTime[level - 1] : 0.0f; }

engine::Scene* StoryView::scene() {
    engine::Scene* s = engine::Scene::create();
    s->addChild(create());
    return s;
}

StoryView* StoryView::create() { return engine::createAndInit<StoryView>(); }

bool StoryView::init() {
    if (!engine::Layer::init()) return false;

    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    storyLevel = whichLevel;

    char name[64];
    std::snprintf(name, sizeof name, "imgStory_%d.png", storyLevel);
    storyImage = engine::MenuItemImage::create(name, name, nullptr);
    storyImage->setPosition(0, 0);
    storyImage->setScale(0.0f);
    // The picture has no action: left enabled, its menu would swallow touches the screen logs.
    storyImage->setEnabled(false);
    storyMenu = engine::Menu::createWithItem(storyImage);
    storyMenu->setPosition(384, 512);
    addChild(storyMenu, 0);

    closeButton = engine::MenuItemImage::create("imgStoryClose.png", "imgStoryClose.png",
                                                [this](engine::Ref* sender) { closeButtonAction(sender); });
    closeButton->setPosition(0, 0);
    closeButton->setScale(0.0f);
    closeMenu = engine::Menu::createWithItem(closeButton);
    closeMenu->setPosition(688, 944);
    addChild(closeMenu, 0);

    storyPanel = engine::Sprite::create("Story_PanelPanel.png");
    storyPanel->setPosition(384, 90);
    addChild(storyPanel, 0);

    // Three of the ten slots are filled; the others stay null, and the loops over storyLines stop
    // at the first null.
    for (int n = 1; n <= kStoryLines; ++n) {
        std::snprintf(name, sizeof name, "Story_%d_%d", whichLevel, n);
        StoryLine* line = StoryLine::create(OrbaMultiLanguageString(name), "font.fnt");
        // The window is worked out from the panel's box at this moment, so the panel must already
        // be in its final place.
        line->setWindow(textWindow(storyPanel));
        line->setScale(0.6f);
        line->setPosition(384, kLineStartY);
        addChild(line, 0);
        line->setOpacity(0);
        storyLines[n - 1] = line;
    }

    // The back key starts listening at 1.0 s, half a second after the popup is due to open, so it
    // does not close a story that has yet to begin.
    scheduleOnce(&StoryView::EnabledKeyBack, 1.0f);
    scheduleOnce(&StoryView::openStoryPopup, 0.5f);

    touchListener = listenToTouches(this);

    engine().eventDispatcher().setEnabled(true);
    return true;
}

void StoryView::openStoryPopup() {
    if (closed) return;
    if (!isLevel(storyLevel)) {
        // No such operation: nothing to tell, straight back.
        closeStoryPopup();
        return;
    }
    isStory = true;
    storyImage->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)));
    closeButton->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)));
    // The voice starts as the 0.5 s pop-in ends; this sequence runs on the button alongside its
    // scaling.
    closeButton->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                    engine::CallFunc::create([this] { playStorySound(); })));

    const float d = lineTime(storyLevel);
    float total = 0;
    for (int i = 0; i < kLineSlots && storyLines[i]; ++i) {
        total += d;
        engine::Label* line = storyLines[i];
        line->setPositionY(line->getPositionY() - kLineDrop);
        auto* show = engine::Sequence::create(engine::FadeTo::create(0.1f, 255), engine::DelayTime::create(d),
                                              engine::FadeTo::create(0.1f, 0));
        // The rise waits out the 0.1 s fade-in and lasts as long as the hold, so the line moves
        // while it is at full opacity.
        auto* rise = engine::Sequence::create(engine::DelayTime::create(0.1f),
                                              engine::MoveBy::create(d, {0, kLineRise}));
        // For level 2, with d at 1.72, the lines start at 0.6, 2.32 and 4.04 s. The second is
        // fully in at 2.42 s, just as the first begins to fade out.
        line->runAction(engine::Sequence::create(engine::DelayTime::create(d * i + 0.6f),
                                                 engine::Spawn::create(show, rise)));
    }
    // For level 2 the total is 5.16 s, so this fires 5.46 s after opening. If the popup was closed
    // earlier, the closed flag makes the call do nothing.
    closeButton->runAction(engine::Sequence::create(engine::DelayTime::create(total + 0.3f),
                                                    engine::CallFunc::create([this] { closeStoryPopup(); })));
    engine::log("Story No : %d", storyLevel);
}

// The id is kept so that closing can stop this one sound and leave other effects, such as the
// button's tap, playing.
void StoryView::playStorySound() {
    char name[32];
    std::snprintf(name, sizeof name, "sndStory_%d.mp3", storyLevel);
    storySoundId = engine::AudioPlayer::getInstance().playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

void StoryView::closeButtonAction(engine::Ref*) {
    // Opacity doubles as the tapped flag: 255 means not yet tapped. The step to 254 below cannot
    // be noticed by eye but makes further taps return here, so the 0.2 s bounce and its close are
    // queued once.
    if (closeButton->getOpacity() != 255) return;
    engine::AudioPlayer::getInstance().playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
    closeButton->setOpacity(254);
    closeButton->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f),
                                                    engine::ScaleTo::create(0.1f, 1.0f),
                                                    engine::CallFunc::create([this] { closeStoryPopup(); })));
}

void StoryView::closeStoryPopup() {
    // The first of the close button, the timer and the back key wins.
    if (closed) return;
    // Set before the scene is replaced, so a timer or key that still arrives finds the popup
    // closed and cannot start the level twice.
    closed = true;
    isStory = false;
    storyImage->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.0f)));
    closeButton->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.0f)));
    engine::AudioPlayer::getInstance().stopEffect(storySoundId);
    for (int i = 0; i < kLineSlots && storyLines[i]; ++i) storyLines[i]->setVisible(false);
    ReplaceMyScene();
}

// Checks whichLevel itself before using it as an index. A number out of range and a factory that
// returns null end the same way, on the level screen, so a null level is not handed to the scene
// manager.
void StoryView::ReplaceMyScene() {
    engine::log("ABC : REplace");
    if (!isLevel(whichLevel)) {
        engine::log("No level %d to start", whichLevel);
        returnToLevelScreen();
        return;
    }
    engine::Scene* level = levelScenes[whichLevel - 1]();
    if (!level) {
        engine::log("Level %d could not be built", whichLevel);
        returnToLevelScreen();
        return;
    }
    engine::SceneManager::getInstance().replaceScene(level);
}

void StoryView::returnToLevelScreen() {
    engine::SceneManager::getInstance().replaceScene(
        TransitionRoundFade::create(kLeaveSeconds, Level_Screen::createScene()));
}

void StoryView::EnabledKeyBack() {
    keyListener = listenToKeys(this);
}

void StoryView::onKeyReleased(engine::KeyCode code, engine::Event*) {
    // Once closed, the level has started: its sounds are not ours to stop.
    if (code != engine::KeyCode::BACK || closed) return;
    // The back key silences every effect, whereas the other ways of closing stop just the
    // voice-over.
    engine::AudioPlayer::getInstance().stopAllEffects();
    closeStoryPopup();
}

bool StoryView::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    return true;
}

void StoryView::onTouchesMoved(engine::Touch* touch, engine::Event*) { touchPoint = convertTouchToNodeSpace(touch); }

// Touches trigger nothing on this layer; the release point is logged in the layer's own
// coordinates.
void StoryView::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    engine::log("ccp(%0.2f*POSX,%0.2f*POSY)", touchPoint.x, touchPoint.y);
}
