/*
 * Keeps two scenes alive by reference while the transition itself is the running scene. onEnter
 * starts the incoming scene, finish() resets both and schedules setNewScene, and that asks the
 * scene manager for the replacement. The manager then calls onExit and cleanup on the transition,
 * which pass them on to the outgoing scene. The incoming scene is already running by then, so the
 * manager does not enter it a second time.
 */
#include "engine/scenes/TransitionScene.h"

#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scenes/SceneManager.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    if (t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    duration_ = duration;
    inScene_ = scene;
    Scene* running = engine_->sceneManager().getRunningScene();
    // With nothing running yet, a fresh scene stands in, so that the steps below have an outgoing
    // scene to work on.
    if (!running) {
        running = Scene::create();
    }
    outScene_ = running;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    engine_->eventDispatcher().setEnabled(false);
    if (outScene_) outScene_->onExitTransitionStart();
    if (inScene_) inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    engine_->eventDispatcher().setEnabled(true);
    if (outScene_ && outScene_->isRunning()) outScene_->onExit();
    if (!inScene_) return;
    // In a handover replaceScene has made the incoming scene the pending one, so it keeps running
    // and is only told that the transition is over.
    if (engine_->sceneManager().getNextScene() == inScene_.get()) {
        inScene_->onEnterTransitionDone();
    } else if (inScene_->isRunning()) {
        // Cut short by another scene: the incoming scene leaves with the transition.
        inScene_->onExitTransitionStart();
        inScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_) outScene_->cleanup();
}

void TransitionScene::hideOutShowIn() {
    inScene_->setVisible(true);
    outScene_->setVisible(false);
}

void TransitionScene::finish() {
    for (Scene* s : {inScene_.get(), outScene_.get()}) {
        s->setPosition(Vec2{0, 0});
        s->setScale(1.0f);
        s->setRotation(0.0f);
    }
    inScene_->setVisible(true);
    outScene_->setVisible(false);
    schedule([this](float dt) { setNewScene(dt); }, 0, "TransitionScene::setNewScene");
}

void TransitionScene::setNewScene(float) {
    // An interval of 0 would fire again every frame; removing the key makes this a single call.
    unschedule("TransitionScene::setNewScene");
    engine_->sceneManager().replaceScene(inScene_.get());
    // finish() hid the outgoing scene; showing it again means that whoever still holds it does not
    // get an invisible scene.
    outScene_->setVisible(true);
}

void TransitionScene::visit(DrawList& list, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    sortAllChildren();
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    std::size_t i = 0;
    // Children with a negative z order are drawn behind both scenes, the rest in front of them.
    // The index carries on from this loop to the last one.
    for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i) children_[i]->visit(list, world);
    Scene* first = isInSceneOnTop_ ? outScene_.get() : inScene_.get();
    Scene* second = isInSceneOnTop_ ? inScene_.get() : outScene_.get();
    if (first) first->visit(list, world);
    if (second) second->visit(list, world);
    for (; i < children_.size(); ++i) children_[i]->visit(list, world);
}

void TransitionScene::collectDrawOrder(std::vector<const Node*>& out) const {
    out.push_back(this);
    Scene* first = isInSceneOnTop_ ? outScene_.get() : inScene_.get();
    Scene* second = isInSceneOnTop_ ? inScene_.get() : outScene_.get();
    if (first) first->collectDrawOrder(out);
    if (second) second->collectDrawOrder(out);
    for (const auto& c : children_) c->collectDrawOrder(out);
}

}  // namespace engine
