// The base of scene transitions: holds the outgoing and the incoming scene and
// draws both inside its own transform (incoming on top). Entering switches the
// event dispatcher off and enters the incoming scene; finish() resets both
// scenes and, one frame later, replaces the transition with the incoming
// scene; exiting switches the dispatcher back on (and, when another scene cut
// the transition short, takes the incoming scene out with it).
#pragma once

#include "engine/nodes/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawList& list, const AffineTransform& parentToWorld) override;
    void collectDrawOrder(std::vector<const Node*>& out) const override;
    std::string describe() const override { return classNameOf(*this); }

    // The swap step: the incoming scene shows, the outgoing one hides.
    void hideOutShowIn();
    // The finish step.
    void finish();

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }

protected:
    TransitionScene() = default;
    void setNewScene(float dt);

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    bool isInSceneOnTop_ = true;
};

}  // namespace engine
