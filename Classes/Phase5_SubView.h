// The heart level's wire-matching popup: three tubes cut in two, their right
// ends in another order than their left ones. Dragging from one end to the
// other end of the same tube joins it; three joins close the popup solved a
// second later, its close button closes it unsolved. While it is open the
// global SubView names it; it is cleared however the popup goes.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/nodes/Scene.h"

class HintAnimation;

namespace engine {
class Event;
class ParticleSystem;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

class Phase5_SubView : public engine::Layer {
public:
    static constexpr int kWires = 3;

    static Phase5_SubView* create();
    ~Phase5_SubView() override;
    bool init() override;
    void onExit() override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Tells the level the tubes are joined, then leaves it.
    void CloseView();

    HintAnimation* popupHint = nullptr;
    engine::Sprite* leftHalves[kWires] = {};
    engine::Sprite* rightHalves[kWires] = {};
    engine::Sprite* fullWires[kWires] = {};
    engine::Sprite* leftPads[kWires] = {};
    engine::Sprite* rightPads[kWires] = {};
    engine::Sprite* wireProbe = nullptr;
    engine::ParticleSystem* wireSpark = nullptr;
    engine::Sprite* closeButton = nullptr;
    engine::TouchListener* touchListener = nullptr;

    bool wireDragging = false;
    int leftWire = -1;
    int rightWire = -1;
    int joinedWires = 0;
    engine::Vec2 touchPoint;

private:
    void pickEnd(engine::Sprite* const* halves, int wire, bool left);
    void stopWobbles();
    void join(int wire);
    void clearSubView();
};
