/*
 * Registers the application with the current engine and finds it there again, giving null without
 * an engine.
 */
#include "engine/scenes/Application.h"

#include "engine/Engine.h"

namespace engine {

Application::Application() { Engine::current().setApplication(this); }

Application::~Application() = default;

Application* Application::getInstance() {
    return Engine::hasCurrent() ? Engine::current().application() : nullptr;
}

}  // namespace engine
