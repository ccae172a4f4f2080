// The game's screen change: a mask with a round hole, centred on the window,
// closes from 17 times its size to its own size over the first half, the
// scenes swap at the half, and it opens back to 17 times over the second half.
// Input is off from the transition's enter to its exit.
#pragma once

#include "engine/scenes/TransitionScene.h"

class TransitionRoundFade : public engine::TransitionScene {
public:
    static constexpr int kRoundMaskTag = static_cast<int>(0xFADEFADE);
    static constexpr const char* kMaskPicture = "RoundFadeMask.png";
    static constexpr float kOpenScale = 17.0f;

    static TransitionRoundFade* create(float duration, engine::Scene* scene);
    ~TransitionRoundFade() override;

    void onEnter() override;
    void onExit() override;

protected:
    TransitionRoundFade() = default;
};
