/*
 * Draws a label glyph by glyph, each cut by arithmetic to the window rectangle and its picture cut
 * in proportion. The window is converted from parent space on each draw, so it stays put while the
 * line moves.
 */
#include "StoryLine.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"
#include "engine/render/DrawList.h"

StoryLine* StoryLine::create(const std::string& text, const std::string& fontFile) {
    return engine::createAndInit<StoryLine>(text, fontFile);
}

bool StoryLine::init(const std::string& text, const std::string& fontFile) {
    return initWithFont(text, fontFile, engine::TextHAlignment::Left);
}

void StoryLine::draw(engine::DrawList& list, const engine::AffineTransform& nodeToWorld) {
    if (!window_) {
        engine::Label::draw(list, nodeToWorld);
        return;
    }
    const engine::Rect w = getParentToNodeTransform().apply(*window_);
    const engine::Color4B color{color_.r, color_.g, color_.b, opacity_};
    for (const PlacedGlyph& g : getGlyphs()) {
        const engine::Rect& r = g.local;
        const float x0 = std::max(r.getMinX(), w.getMinX()), x1 = std::min(r.getMaxX(), w.getMaxX());
        const float y0 = std::max(r.getMinY(), w.getMinY()), y1 = std::min(r.getMaxY(), w.getMaxY());
        // A glyph outside the window or just touching its edge is skipped. So is one of zero width
        // or height, which would divide by zero below.
        if (x0 >= x1 || y0 >= y1) continue;
        // The picture is cut in the same shares; its rows run down from the glyph's top.
        const engine::Rect& t = g.texRect;
        const float sx = t.size.width / r.size.width, sy = t.size.height / r.size.height;
        // With 20 units on 40 rows, sy is 2: cutting 5 units off the top starts the picture 10
        // rows down.
        const engine::Rect cutTex{t.getMinX() + (x0 - r.getMinX()) * sx, t.getMinY() + (r.getMaxY() - y1) * sy,
                                  (x1 - x0) * sx, (y1 - y0) * sy};
        engine::addPictureQuad(list, g.page, cutTex, engine::Rect{x0, y0, x1 - x0, y1 - y0}, nodeToWorld, color,
                               engine::BlendFunc::alpha());
    }
}
