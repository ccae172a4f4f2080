// What the shared panel-tool code reaches of a level: its two layers, the
// tool tip, its overlays, the input gate, the three numbers the steps change,
// the touch as the level last took it, and the level's own tray change.
// Each level fills one in init, once everything it names is built.
#pragma once

#include <functional>

#include "PanelTool/TouchPoints.h"
#include "engine/core/Geometry.h"

class HintAnimation;
class ParticleSetup;

namespace engine {
class CallFunc;
class Touch;
class FiniteAction;
class Layer;
class Node;
class Sprite;
class Touch;
}  // namespace engine

namespace panel_tool {

class InputGate;

struct Stage {
    engine::Node* level = nullptr;
    engine::Layer* zoomLayer = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* layerDummy = nullptr;
    HintAnimation* hint = nullptr;
    ParticleSetup* particles = nullptr;
    InputGate* gate = nullptr;
    int* currentTool = nullptr;
    int* nextStep = nullptr;
    int* arrowTag = nullptr;
    // The level's touch members (level, tray and body space).
    engine::Vec2* touchPoint = nullptr;
    engine::Vec2* panelPoint = nullptr;
    engine::Vec2* zoomPoint = nullptr;
    std::function<void()> changePanelTool{};

    TouchPoints points() const { return {*touchPoint, *panelPoint, *zoomPoint}; }
    // Takes the touch into the level's three points, each in its own layer's
    // space, so the tests follow what is drawn when the banner squeezes the scene.
    void take(const engine::Touch* touch) const;
    // After a release: a tool still in the hand (1 to 199 but the loaded
    // injection) is put down and the gate shut until it is home.
    void emptyHand() const;
    void touchOn() const;
    void touchOff() const;
    // The hint overlay over the tray (100) or under it (1), so a held tool
    // passes over the blinking hand.
    void raiseHint() const;
    void lowerHint() const;
    // A step burst with its sound after `delay`.
    void stepBurst(engine::Vec2 at, float delay) const;
    // The last action of a sequence that must end with the gate open, or with
    // the tray change.
    engine::CallFunc* callTouchOn() const;
    engine::CallFunc* callChangePanelTool() const;
};

// The stage of a level of the design, whose members bear the design's names;
// the touch points are the level's own.
template <class Level>
Stage stageOf(Level& level, engine::Vec2& touchPoint, engine::Vec2& panelPoint, engine::Vec2& zoomPoint) {
    return {.level = &level,
            .zoomLayer = level.zoomLayer,
            .panelLayer = level.panelLayer,
            .layerDummy = level.layerDummy,
            .hint = level.hintAnimation,
            .particles = level.particleSetup,
            .gate = &level.gate,
            .currentTool = &level.currentTool,
            .nextStep = &level.nextStep,
            .arrowTag = &level.arrowTag,
            .touchPoint = &touchPoint,
            .panelPoint = &panelPoint,
            .zoomPoint = &zoomPoint,
            .changePanelTool = [&level] { level.ChangePanelTool(); }};
}

// Boxes compared as they are, each in its own parent's space.
bool meets(const engine::Node* a, const engine::Node* b);
bool holds(const engine::Node* node, engine::Vec2 point);
bool idle(const engine::Node* node);

// `action` after `seconds`.
engine::FiniteAction* afterDelay(float seconds, engine::FiniteAction* action);
// Stops the sprite and shows it `seconds` later (a shadow given back).
void showAfter(engine::Node* sprite, float seconds);
// A tool that finished its step: home in 0.5 s, 0.5 s more, then the tray
// change; `then` runs after the change is started (a level-layer tool hides).
void homeThenChange(const Stage& stage, engine::Node* tool, engine::Vec2 home, engine::FiniteAction* then = nullptr);

}  // namespace panel_tool
