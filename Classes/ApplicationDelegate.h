#pragma once

#include "engine/scenes/Application.h"

class ApplicationDelegate : private engine::Application {
public:
    ApplicationDelegate();
    ~ApplicationDelegate() override;

    void initContextAttributes() override;
    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
};
