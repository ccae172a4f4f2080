#include "TouchTargets.h"

#include "Classes/HintAnimation.h"
#include "Classes/SettingPanel.h"
#include "engine/Engine.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/SceneManager.h"

namespace sim {

namespace {

constexpr float kWidth = 768, kHeight = 1024;
// Bigger than this is a backdrop, not something to pick up.
constexpr float kLargestTool = 400;

bool centreOnScreen(const engine::Rect& r) {
    return r.size.width > 0 && r.size.height > 0 && r.getMidX() >= 0 && r.getMidX() < kWidth && r.getMidY() >= 0 &&
           r.getMidY() < kHeight;
}

void walk(engine::Node* node, bool seen, bool menuOn, bool home, TouchTargets& out) {
    seen = seen && node->isVisible();
    home = home || dynamic_cast<SettingPanel*>(node);
    if (auto* hint = dynamic_cast<HintAnimation*>(node)) {
        const HintAnimation::Shown& s = hint->shown();
        if (s.kind != HintAnimation::Shown::None)
            out.hint = TouchTargets::Hint{s.kind == HintAnimation::Shown::Drag, s.start, s.end};
        if (hint->rubPoint()) out.rub = *hint->rubPoint();
        return;  // its own sprites are pictures, not targets
    }
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) menuOn = menuOn && menu->isEnabled();
    const engine::Rect box = node->getNodeToWorldTransform().apply(
        engine::Rect{{0, 0}, node->getContentSize()});
    if (centreOnScreen(box)) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
            if (seen && menuOn && item->isEnabled()) (home ? out.home : out.items).push_back(box);
        } else if (home) {
            // The home button's pictures: the way out, not something to play with.
        } else if (dynamic_cast<engine::Sprite*>(node)) {
            const bool shows = seen && node->getOpacity() > 0;
            (shows ? out.sprites : out.unseen).push_back(box);
            if (shows && node->getOpacity() == 255 && box.size.width < kLargestTool &&
                box.size.height < kLargestTool)
                out.offered.push_back(box);
        }
    }
    for (engine::Node* child : node->getChildren()) walk(child, seen, menuOn, home, out);
}

}  // namespace

TouchTargets TouchTargets::survey(engine::Engine& engine) {
    TouchTargets out;
    engine::Scene* scene = engine.sceneManager().getRunningScene();
    if (!scene) return out;
    out.scene = scene->describe();
    walk(scene, true, true, false, out);
    return out;
}

}  // namespace sim
