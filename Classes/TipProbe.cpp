/*
 * Turns the tip of a held tool into fractions of its picture's size: both report forms go from the
 * parent's space to world space, and reportWorld goes on into the tool's own space before it calls
 * the one shared watcher.
 */
#include "TipProbe.h"

#include <cmath>

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

TipProbe::Watcher& TipProbe::watcher() {
    static Watcher w;
    return w;
}

void TipProbe::watch(Watcher w) { watcher() = std::move(w); }

void TipProbe::report(const engine::Sprite* tool, const engine::Node* tip) {
    if (!watcher() || !tip || !tip->getParent()) return;
    reportWorld(tool, tip->getParent()->convertToWorldSpace(tip->getPosition()));
}

void TipProbe::report(const engine::Sprite* tool, engine::Vec2 inParent) {
    if (!watcher() || !tool || !tool->getParent()) return;
    reportWorld(tool, tool->getParent()->convertToWorldSpace(inParent));
}

void TipProbe::reportWorld(const engine::Sprite* tool, engine::Vec2 world) {
    const Watcher& w = watcher();
    // A tool shrunk to (next to) nothing shows no tip: the level moves a copy in its place.
    constexpr float kUnseen = 0.01f;
    if (!w || !tool || !tool->getTexture() || std::fabs(tool->getScaleX()) < kUnseen ||
        std::fabs(tool->getScaleY()) < kUnseen)
        return;
    const engine::Vec2 local = tool->convertToNodeSpace(world);
    const engine::Size size = tool->getContentSize();
    // A tip at (150, 25) in a 200 by 100 picture is told as (0.75, 0.25); an empty size returns
    // before the division.
    if (size.width <= 0 || size.height <= 0) return;
    w(tool->getTexture()->getName(), {local.x / size.width, local.y / size.height});
}
