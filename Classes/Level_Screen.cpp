/*
 * Builds the level menu in init and then runs on touches, keys and timers. A touch goes through
 * onTouchesBegan, which tries the arrows, then the home button, then the level buttons; an arrow
 * leads to turnPage and a level to chooseLevel, which schedules ReplaceScene. The flag leaving is
 * shared by these paths and is set before a scene change is started or scheduled. init must create
 * both listeners before the enable and disable methods run, as those use the pointers unchecked.
 */
#include "Level_Screen.h"

#include "ListenerBinding.h"

#include <cstdio>

#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "StoryView.h"
#include "TRV_Mainscreen.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

namespace {

constexpr std::uint8_t kActive = 255;
constexpr std::uint8_t kDimmed = 150;
// One step below full: it looks the same, but fails the test against kActive, so the home button
// takes no second tap.
constexpr std::uint8_t kHomeTapped = 254;

// Places of the five buttons of a page.
constexpr engine::Vec2 kButtonAt[Level_Screen::kPerPage] = {{220, 828}, {550, 829}, {220, 496}, {550, 496}, {380, 173}};

void playEffect(const char* file) { engine::AudioPlayer::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// Lasts 0.2 s in all. On an arrow it also blocks taps for that time, because arrowTakesTap wants
// no running action.
engine::Sequence* pulse() {
    return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f));
}

}  // namespace

engine::Scene* Level_Screen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

Level_Screen* Level_Screen::create() { return engine::createAndInit<Level_Screen>(); }

bool Level_Screen::init() {
    if (!engine::Layer::init()) return false;

    GoogleAnalytics::sendScreen("Bravadoc : Level_Screen");
    demoClass::ORBAPromotion_ShowHomeScreenPopup(false);
    demoClass::ORBAPromotion_HideMoreButton();

    // The music volume stays as the main screen's switch left it.
    auto& audio = engine::AudioPlayer::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("LEVEL SCREEN.mp3", true);

    background = engine::Sprite::create("LS_bg.png");
    background->setPosition(384, 512);
    addChild(background);

    homeButton = engine::Sprite::create("home.png");
    homeButton->setPosition(50, 954);
    homeButton->setOpacity(kActive);
    addChild(homeButton, 100);

    char name[32];
    for (int i = 0; i < kLevels; ++i) {
        std::snprintf(name, sizeof name, "LS_Level%d.png", i + 1);
        levelButtons[i] = engine::Sprite::create(name);
        // Both pages share five places: level 7 has index 6, and 6 % 5 = 1 puts it at (550, 829),
        // where level 2 stands on the first page.
        levelButtons[i]->setPosition(kButtonAt[i % kPerPage]);
        levelButtons[i]->setScale(i < kPerPage ? 1.0f : 0.0f);
        addChild(levelButtons[i]);
    }

    nextButton = engine::Sprite::create("Ls_next.png");
    nextButton->setPosition(588, 168);
    addChild(nextButton);
    previousButton = engine::Sprite::create("Ls_pev.png");
    previousButton->setPosition(160, 169);
    previousButton->setOpacity(kDimmed);
    addChild(previousButton);

    scheduleOnce(&Level_Screen::Start_Vocal, 1.0f);

    if (isIphone5) {
        // The whole layer is squeezed to 0.8 of its height, so the background is stretched to make
        // up for it: 1.27 * 0.8 = 1.016, about its own height. The home button moves up from 954
        // to 1086 in layer units.
        setScaleY(0.8f);
        background->setScaleY(1.27f);
        homeButton->setPositionY(homeButton->getPositionY() + 132);
    }

    // Back from a level, the screen opens on that level's page.
    showPage(whichLevel <= kPerPage ? 1 : 2);

    auto& events = engine().eventDispatcher();
    // The listener has to exist before DisableKeyBack can switch it off. The back key then stays
    // dead for the first second.
    keyListener = listenToKeys(this);
    DisableKeyBack();
    scheduleOnce(&Level_Screen::EnableKeyBack, 1.0f);

    touchListener = listenToTouches(this);

    // A level's home button leaves input off.
    events.setEnabled(true);
    return true;
}

void Level_Screen::showPage(int page) {
    // A button shows when its half of the array matches the page: for page 2, index 7 gives false
    // == false, so scale 1, and index 3 gives true == false, so scale 0.
    for (int i = 0; i < kLevels; ++i) levelButtons[i]->setScale((i < kPerPage) == (page == 1) ? 1.0f : 0.0f);
    previousButton->setOpacity(page == 1 ? kDimmed : kActive);
    nextButton->setOpacity(page == 1 ? kActive : kDimmed);
}

bool Level_Screen::arrowTakesTap(engine::Sprite* arrow) const {
    // An arrow at 150 belongs to the page already showing, and one with a running action is still
    // pulsing from its last tap; both let the touch fall through to the later checks.
    return arrow->getBoundingBox().containsPoint(touchPoint) && arrow->getNumberOfRunningActions() == 0 &&
           arrow->getOpacity() == kActive;
}

void Level_Screen::turnPage(int page, engine::Sprite* tappedArrow) {
    nextButton->setOpacity(page == 2 ? kDimmed : kActive);
    previousButton->setOpacity(page == 1 ? kDimmed : kActive);
    playEffect("tap button.mp3");
    tappedArrow->runAction(pulse());
    // Both pages are stopped and hidden, not just the old one, since a quick turn back can find
    // buttons still growing; a leftover ScaleTo would fight the new one.
    for (auto* button : levelButtons) {
        button->stopAllActions();
        button->setScale(0.0f);
    }
    // Page 2 starts at index 5, so the loop grows indices 5 to 9, which are levels 6 to 10.
    const int first = page == 1 ? 0 : kPerPage;
    for (int i = first; i < first + kPerPage; ++i) levelButtons[i]->runAction(engine::ScaleTo::create(0.5f, 1.0f));
}

bool Level_Screen::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    // The point is recorded even while leaving, but nothing more is started.
    if (leaving) return true;

    if (arrowTakesTap(nextButton)) {
        turnPage(2, nextButton);
    } else if (arrowTakesTap(previousButton)) {
        turnPage(1, previousButton);
    } else if (homeButton->getBoundingBox().containsPoint(touchPoint) && homeButton->getOpacity() == kActive) {
        leaving = true;
        playEffect("Other button.mp3");
        homeButton->setOpacity(kHomeTapped);
        demoClass::ORBAPromotion_HideMoreButton();
        homeButton->runAction(pulse());
        engine::SceneManager::getInstance().replaceScene(
            TransitionRoundFade::create(1.5f, TRV_Mainscreen::createScene()));
        return true;
    }

    // This also runs after an arrow tap. turnPage has just set every button to scale 0, so the
    // same touch does not pick a level under the arrow.
    for (int i = 0; i < kLevels; ++i) {
        if (levelButtons[i]->getBoundingBox().containsPoint(touchPoint)) {
            chooseLevel(i + 1);
            break;  // one choice per touch
        }
    }
    return true;
}

// Takes a level from 1 to 10 and uses level - 1 as the index. The scene change waits 0.5 s, which
// leaves room for the 0.2 s pulse and the burst; input that could start another change is shut out
// first. A burst that fails to load is skipped.
void Level_Screen::chooseLevel(int level) {
    leaving = true;
    DisableTouch();
    playEffect("particleSound.mp3");
    engine::Sprite* button = levelButtons[level - 1];
    if (auto* burst = engine::ParticleSystem::create("Character_Select.plist")) {
        burst->setPosition(button->getPositionX(), button->getPositionY() + 40);
        burst->setScale(0.3f, 0.3f);
        addChild(burst, 50);
    }
    // Stored before the new scene is made; init reads it later to pick the page, so 6 reopens page
    // 2.
    whichLevel = level;
    scheduleOnce(&Level_Screen::ReplaceScene, 0.5f);
    demoClass::ORBAPromotion_HideMoreButton();
    button->runAction(pulse());
}

void Level_Screen::onTouchesMoved(engine::Touch* touch, engine::Event*) { touchPoint = convertTouchToNodeSpace(touch); }

void Level_Screen::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    // A finger lifted at (220, 828) logs Vec2(POSX*220,POSY*828).
    engine::log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
}

// Unlike a level choice, this changes scene at once, with no timer between.
void Level_Screen::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::BACK || leaving) return;
    leaving = true;
    DisableTouch();
    DisableKeyBack();
    engine::AudioPlayer::getInstance().stopAllEffects();
    engine::SceneManager::getInstance().replaceScene(TransitionRoundFade::create(1.0f, TRV_Mainscreen::createScene()));
}

// Runs once, a second after init, and brings back the button that init hid.
void Level_Screen::Start_Vocal() {
    demoClass::ORBAPromotion_ShowMoreButton();
    demoClass::ShowFullScreenAd();
}

void Level_Screen::ReplaceScene() {
    engine::SceneManager::getInstance().replaceScene(TransitionRoundFade::create(1.0f, StoryView::scene()));
}

void Level_Screen::DisableTouch() { touchListener->setEnabled(false); }

void Level_Screen::EnableKeyBack() { keyListener->setEnabled(true); }

void Level_Screen::DisableKeyBack() { keyListener->setEnabled(false); }
