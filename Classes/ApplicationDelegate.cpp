/*
 * Brings the game up and carries it in and out of the background. launch creates the view if none
 * exists, fills in the store's starting values, sets the design space and only then runs the
 * splash scene. Banner scaling goes through the key-value store: launch writes neutral ratios, and
 * the scene hooks read them again at each replacement or push. The hooks must be in place before
 * the first scene runs, or it would miss them.
 */
#include "ApplicationDelegate.h"

#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "OrbaMultiLanguageString.h"
#include "SkeletonDataCache.h"
#include "SplashScreen.h"
#include "demoClass.h"
#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/GLView.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/KeyValueStore.h"

#ifndef SURGERY_TRACKER_ID
#error "SURGERY_TRACKER_ID is a build setting"
#endif

ApplicationDelegate::ApplicationDelegate() = default;
ApplicationDelegate::~ApplicationDelegate() = default;

void ApplicationDelegate::initContextAttributes() {
    engine::ContextAttributes attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::GLView::setContextAttributes(attrs);
}

void ApplicationDelegate::installBannerScaleHooks() {
    auto& scenes = engine::SceneManager::getInstance();
    // Every new scene takes the stored banner scale; the one it replaces goes back to full height.
    scenes.setReplaceHook([](engine::Scene* running, engine::Scene* next) {
        // There may be no running scene. Its actions stop first, since an unfinished scale action
        // could write over the 1.0.
        if (running) {
            running->stopAllActions();
            running->setScaleY(1.0f);
        }
        // Read at each replacement rather than captured at installation, so a ratio stored later
        // reaches the next scene. next must not be null.
        float ratio = engine::Engine::current().store().getFloatForKey("Scale_Ratio");
        if (next->getScaleY() != ratio) next->setScaleY(ratio);
    });
    // The host may already show a banner when the first scene starts.
    scenes.setPushHook([](engine::Scene* pushed) {
        engine::KeyValueStore& kv = engine::Engine::current().store();
        // Both flags must be set; otherwise the pushed scene keeps its own scale. The key here is
        // AdScaleRatio, separate from the Scale_Ratio used on replacement.
        if (kv.getBoolForKey("AdView") && kv.getBoolForKey("isAdLoaded"))
            pushed->setScaleY(kv.getFloatForKey("AdScaleRatio"));
    });
}

bool ApplicationDelegate::launch() {
    auto& scenes = engine::SceneManager::getInstance();
    engine::KeyValueStore& kv = engine::Engine::current().store();

    if (!scenes.getOpenGLView()) scenes.setOpenGLView(engine::GLView::create("AndroidSampleProject"));

    demoClass::My_LanguageCodeIs(kLanguageNumberEnglish);
    SkeletonDataCache::resetForLaunch();
    SkeletonDataCache::install();
    loadMultiLanguageDictionary();

    kv.setFloatForKey("AdScaleRatio", 1.0f);
    kv.setFloatForKey("Scale_Ratio", 1.0f);
    kv.setBoolForKey("Ad_Gravity_Bottom", true);

    GoogleAnalytics::setTrackerWithTrackingId(SURGERY_TRACKER_ID);

    isIphone5 = true;
    I5_Width = 44;

    scenes.setDisplayStats(false);
    scenes.setAnimationInterval(1.0 / 60.0);
    // ExactFit stretches both axes independently, so layouts can count on 768 by 1024 units on any
    // screen, with the centre at (384, 512).
    scenes.getOpenGLView()->setDesignResolutionSize(768, 1024, engine::ResolutionPolicy::ExactFit);

    installBannerScaleHooks();
    scenes.runWithScene(SplashScreen::createScene());
    return true;
}

void ApplicationDelegate::enterBackground() {
    engine::SceneManager::getInstance().pause();
    engine::AudioPlayer& audio = engine::AudioPlayer::getInstance();
    audio.pauseAllEffects();
    audio.setEffectsVolume(0.0f);
    // The music runs on, silent.
    audio.setBackgroundMusicVolume(0.0f);
}

void ApplicationDelegate::enterForeground() {
    engine::SceneManager::getInstance().resume();
    engine::AudioPlayer& audio = engine::AudioPlayer::getInstance();
    audio.resumeAllEffects();
    // Any value other than 1 leaves the volume at the zero set by enterBackground, so sound the
    // player switched off stays off.
    if (music == 1) audio.setBackgroundMusicVolume(1.0f);
    if (effects == 1) audio.setEffectsVolume(1.0f);
}

void ApplicationDelegate::ShowFullScreenAd() { demoClass::ShowFullScreenAd(); }
