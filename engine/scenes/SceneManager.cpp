/*
 * Holds one running scene and at most one pending scene. Requests only fill the pending slot;
 * applyPendingScene later moves it into the running one. A pending scene displaced by another
 * request is exited if it runs, cleaned up and released later. The hooks are called last, when the
 * slot is already set.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/GLView.h"
#include "engine/scenes/TransitionScene.h"

namespace engine {

namespace {
// Scenes let go of in the middle of a frame die at its end.
void releaseLater(RefPtr<Scene>& scene) {
    if (!scene) return;
    // The autorelease pool takes over this extra reference, so the scene outlives the reset below.
    scene->retain();
    scene->autorelease();
    scene.reset();
}
}  // namespace

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() { end(); }

SceneManager& SceneManager::getInstance() { return Engine::current().sceneManager(); }

void SceneManager::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void SceneManager::pushScene(Scene* scene) {
    if (!scene) return;
    if (next_ && next_.get() != scene) {
        if (next_->isRunning()) next_->onExit();
        next_->cleanup();
        releaseLater(next_);
    }
    next_ = scene;
    if (pushHook_) pushHook_(scene);
}

void SceneManager::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Without this check, asking again for the pending scene would clean it up while it is still
    // wanted.
    if (scene == next_.get()) return;
    if (next_) {
        if (next_->isRunning()) next_->onExit();
        next_->cleanup();
        releaseLater(next_);
    }
    next_ = scene;
    if (replaceHook_) replaceHook_(running_.get(), scene);
}

void SceneManager::setOpenGLView(GLView* view) { view_ = view; }

Size SceneManager::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size{768, 1024}; }

void SceneManager::applyPendingScene() {
    if (!next_) return;
    // A transition keeps the old scene running while it draws both, so that scene is not exited
    // here; the transition's own onExit and cleanup do it.
    bool newIsTransition = dynamic_cast<TransitionScene*>(next_.get()) != nullptr;
    if (!newIsTransition && running_) {
        running_->onExitTransitionStart();
        running_->onExit();
        if (sendCleanupToScene_) running_->cleanup();
    }
    releaseLater(running_);
    running_ = next_;
    // Cleared only after the exit above: a leaving transition compares getNextScene() with its
    // incoming scene to tell a handover from a cut.
    next_.reset();
    // The incoming scene of a transition handing over was entered by it; any
    // other newcomer (even one cutting a transition short) enters now.
    if (!running_->isRunning()) {
        running_->onEnter();
        running_->onEnterTransitionDone();
    }
    if (Engine::hasCurrent() && running_) Engine::current().trace().emit("scene", {{"name", running_->describe()}});
}

void SceneManager::end() {
    if (next_) {
        if (next_->isRunning()) next_->onExit();
        next_->cleanup();
        next_.reset();
    }
    if (running_) {
        if (running_->isRunning()) {
            running_->onExitTransitionStart();
            running_->onExit();
        }
        running_->cleanup();
        running_.reset();
    }
}

}  // namespace engine
