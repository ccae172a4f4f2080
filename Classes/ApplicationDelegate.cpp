#include "ApplicationDelegate.h"

#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/GLView.h"
#include "engine/scenes/SceneManager.h"

ApplicationDelegate::ApplicationDelegate() = default;
ApplicationDelegate::~ApplicationDelegate() = default;

void ApplicationDelegate::initContextAttributes() {}

bool ApplicationDelegate::launch() {
    auto& scenes = engine::SceneManager::getInstance();
    if (!scenes.getOpenGLView()) scenes.setOpenGLView(engine::GLView::create("AndroidSampleProject"));
    scenes.getOpenGLView()->setDesignResolutionSize(768, 1024, engine::ResolutionPolicy::ExactFit);
    scenes.runWithScene(engine::Scene::create());
    return true;
}

void ApplicationDelegate::enterBackground() {}
void ApplicationDelegate::enterForeground() {}

void ApplicationDelegate::ShowFullScreenAd() {}
