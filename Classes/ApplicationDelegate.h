// The game's application: the engine calls its launch, background and
// foreground steps. Exactly one exists; the entry point creates it and the
// engine owns it.
#pragma once

#include "engine/scenes/Application.h"

class ApplicationDelegate : private engine::Application {
public:
    ApplicationDelegate();
    ~ApplicationDelegate() override;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void initContextAttributes() override;

    // Asks the host for a full-screen advertisement.
    virtual void ShowFullScreenAd();

    // The banner-scale additions to every scene replacement and to the first scene.
    static void installBannerScaleHooks();
};
