// The application object: the engine calls its steps. Exactly one exists per
// engine; it registers itself when constructed and the engine deletes it.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Before the view is created.
    virtual void initContextAttributes() {}
    // Once the view exists; returns whether the launch succeeded.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    static Application* getInstance();
};

}  // namespace engine
