// Runs one scene at a time. A replacement takes effect in the frame after the
// call, once that frame's updates have run; the old scene exits (unless the
// new one is a transition, which handles both) and the new one enters (unless
// it was already entered by the transition it replaces). Each change of the
// running scene is reported in the trace ("scene").
#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class GLView;
class Scene;

class SceneManager {
public:
    // Called after the manager's own work of a replacement that puts `next` in
    // place of `running`, and after the first scene is pushed.
    using ReplaceHook = std::function<void(Scene* running, Scene* next)>;
    using PushHook = std::function<void(Scene* pushed)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& getInstance();

    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }

    void setReplaceHook(ReplaceHook hook) { replaceHook_ = std::move(hook); }
    void setPushHook(PushHook hook) { pushHook_ = std::move(hook); }

    // Paused: no scheduling and no actions; drawing goes on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(GLView* view);
    // The design resolution under the view (768 x 1024 by default).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Frame step: puts a pending scene in place.
    void applyPendingScene();
    // Exits and releases every scene.
    void end();

private:
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<GLView> view_;
    ReplaceHook replaceHook_;
    PushHook pushHook_;
    double animationInterval_ = 1.0 / 60.0;
    bool paused_ = false;
    bool displayStats_ = false;
    bool sendCleanupToScene_ = true;
};

}  // namespace engine
