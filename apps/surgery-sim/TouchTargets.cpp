#include "TouchTargets.h"

#include <algorithm>

#include "Classes/HintAnimation.h"
#include "Classes/Phase5_HeartSurgery.h"
#include "Classes/Phase5_SubView.h"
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
// A seen sprite no bigger than this may be a spot a tool's end is brought to.
constexpr float kLargestMark = 160;

// The part of a box on the screen, where a finger can reach it; empty when
// less than a fingertip shows (a tool standing mostly below the edge still counts).
constexpr float kFingertip = 8;
engine::Rect onScreen(const engine::Rect& r) {
    const float x0 = std::max(r.getMinX(), 0.0f), y0 = std::max(r.getMinY(), 0.0f);
    const float x1 = std::min(r.getMaxX(), kWidth), y1 = std::min(r.getMaxY(), kHeight);
    if (r.size.width <= 0 || r.size.height <= 0 || x1 - x0 < std::min(kFingertip, r.size.width) ||
        y1 - y0 < std::min(kFingertip, r.size.height))
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool isOnScreen(engine::Vec2 p) { return p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight; }

bool coversScreen(const engine::Rect& r) {
    return r.getMinX() <= 0 && r.getMinY() <= 0 && r.getMaxX() >= kWidth && r.getMaxY() >= kHeight;
}

// Drawing order: by local z, ties in the order added.
std::vector<engine::Node*> drawn(const engine::Node* node) {
    std::vector<engine::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return children;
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
    const engine::Rect whole = node->getNodeToWorldTransform().apply(engine::Rect{{0, 0}, node->getContentSize()});
    const engine::Rect box = onScreen(whole);
    if (box.size.width > 0) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
            if (seen && menuOn && item->isEnabled()) (home ? out.home : out.items).push_back(box);
        } else if (home) {
            // The home button's pictures: the way out, not something to play with.
        } else if (dynamic_cast<engine::Sprite*>(node)) {
            const bool shows = seen && node->getOpacity() > 0;
            (shows ? out.sprites : out.unseen).push_back(box);
            if (shows && node->getOpacity() == 255 && whole.size.width < kLargestTool &&
                whole.size.height < kLargestTool)
                out.offered.push_back(box);
            if (!shows || (whole.size.width < kLargestMark && whole.size.height < kLargestMark))
                out.marks.push_back(box);
        }
    }
    if (seen && node->getOpacity() == 255 && dynamic_cast<engine::Sprite*>(node) && coversScreen(whole))
    {
        std::string scene = std::move(out.scene);
        out = {};
        out.scene = std::move(scene);
    }
    for (engine::Node* child : drawn(node)) walk(child, seen, menuOn, home, out);
}

// The screens' colour pairs, one reader a screen that has them.
void tubeEnds(TouchTargets& out) {
    if (!SubView) return;
    for (int i = 0; i < Phase5_SubView::kWires; ++i) {
        const engine::Node* left = SubView->leftPads[i];
        const engine::Node* right = SubView->rightPads[i];
        if (!left || !right) continue;
        const engine::Vec2 from = SubView->convertToWorldSpace(left->getPosition());
        const engine::Vec2 to = SubView->convertToWorldSpace(right->getPosition());
        // A joined tube's ends are sent away.
        if (isOnScreen(from) && isOnScreen(to))
            out.pairs.push_back({from, to});
    }
}
constexpr void (*kPairReaders[])(TouchTargets&) = {&tubeEnds};

}  // namespace

TouchTargets TouchTargets::survey(engine::Engine& engine) {
    TouchTargets out;
    engine::Scene* scene = engine.sceneManager().getRunningScene();
    if (!scene) return out;
    out.scene = scene->describe();
    walk(scene, true, true, false, out);
    for (auto read : kPairReaders) read(out);
    return out;
}

}  // namespace sim
