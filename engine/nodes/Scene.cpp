/*
 * Sets up the window-filling root and layer nodes of a screen and finds the name a screen goes by.
 * Both types take the window size once, in init(). describe() asks gameLayer() for the earliest
 * child and names its class through classNameOf().
 */
#include "engine/nodes/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/scenes/SceneManager.h"

namespace engine {

std::string classNameOf(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler returns a malloc'd buffer, so free() must release it; on failure the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Engine classes print without their namespace.
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

Scene::Scene() {
    anchor_ = {0.5f, 1.0f};
    ignoreAnchorForPosition_ = true;
}

Scene* Scene::create() { return createAndInit<Scene>(); }

bool Scene::init() {
    setContentSize(engine_->sceneManager().getWinSize());
    return true;
}

Node* Scene::gameLayer() const {
    // The first child added: the screen's own layer.
    Node* first = nullptr;
    // Goes by order of arrival, so the answer does not depend on how children_ is sorted.
    for (const auto& c : children_)
        if (!first || c->getOrderOfArrival() < first->getOrderOfArrival()) first = c.get();
    return first;
}

std::string Scene::describe() const {
    const Node* first = gameLayer();
    return first ? classNameOf(*first) : classNameOf(*this);
}

Layer::Layer() {
    anchor_ = {0.5f, 0.5f};
    ignoreAnchorForPosition_ = true;
}

Layer* Layer::create() { return createAndInit<Layer>(); }

bool Layer::init() {
    setContentSize(engine_->sceneManager().getWinSize());
    return true;
}

}  // namespace engine
