#include "TipProbe.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

TipProbe::Watcher& TipProbe::watcher() {
    static Watcher w;
    return w;
}

void TipProbe::watch(Watcher w) { watcher() = std::move(w); }

void TipProbe::report(const engine::Sprite* tool, const engine::Node* tip) {
    const Watcher& w = watcher();
    if (!w || !tool || !tip || !tip->getParent() || !tool->getTexture()) return;
    const engine::Vec2 world = tip->getParent()->convertToWorldSpace(tip->getPosition());
    const engine::Vec2 local = tool->convertToNodeSpace(world);
    const engine::Size size = tool->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    w(tool->getTexture()->getName(), {local.x / size.width, local.y / size.height});
}
