#include "RoundMaskSprite.h"

#include <algorithm>
#include <cstring>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

RoundMaskSprite* RoundMaskSprite::create(const std::string& fileName) {
    auto* s = new RoundMaskSprite();
    if (!s->initWithFile(fileName)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Decoded on its first draw, as its upload would be: building the fade costs nothing more.
void RoundMaskSprite::cutHole() {
    cut_ = true;
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const engine::Image& img = texture_->image();
    if (!img.isValid()) return;
    const std::uint8_t* corner = img.rgba.data();
    // The box of the pixels unlike the corner's, one pixel wider all round so
    // that sampling at its edges reads the plain colour, as in the whole picture.
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    for (int y = 0; y < img.height; ++y) {
        const std::uint8_t* row = &img.rgba[static_cast<std::size_t>(y) * img.width * 4];
        for (int x = 0; x < img.width; ++x) {
            if (std::memcmp(row + x * 4, corner, 4) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y), y1 = y + 1;
        }
    }
    if (x1 <= x0) return;  // all one colour: nothing to gain
    x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, img.width), y1 = std::min(y1 + 1, img.height);
    const bool wholePicture = rect_.origin.x == 0 && rect_.origin.y == 0 && rect_.size.width == img.width &&
                              rect_.size.height == img.height;
    // A quarter of the picture or more gains little; a part of a page is not ours to cut.
    if (!wholePicture || std::int64_t{x1 - x0} * (y1 - y0) * 4 > std::int64_t{img.width} * img.height) return;

    engine::Image hole;
    hole.width = x1 - x0;
    hole.height = y1 - y0;
    hole.rgba.resize(static_cast<std::size_t>(hole.width) * hole.height * 4);
    for (int y = y0; y < y1; ++y)
        std::copy_n(&img.rgba[(static_cast<std::size_t>(y) * img.width + x0) * 4], hole.width * 4,
                    &hole.rgba[static_cast<std::size_t>(y - y0) * hole.width * 4]);
    plain_ = {corner[0], corner[1], corner[2], corner[3]};
    holeRect_ = engine::Rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(hole.width),
                             static_cast<float>(hole.height)};
    hole_ = new engine::Texture(texture_->getName() + " (hole)", std::move(hole));
    hole_->release();  // hole_ holds it
    texture_->releasePixels();  // never uploaded whole
}

void RoundMaskSprite::draw(engine::DrawList& list, const engine::AffineTransform& nodeToWorld) {
    if (!cut_) cutHole();
    if (!hole_ || flippedX_ || flippedY_) {
        Sprite::draw(list, nodeToWorld);
        return;
    }
    const engine::Color4B tint{color_.r, color_.g, color_.b, opacity_};
    if (tint.a == 0 && blend_ == engine::BlendFunc::alpha()) return;
    // A 3 x 3 grid over the node, the hole in the middle; neighbouring cells
    // share their corners exactly, so they meet without a seam.
    const float sx = contentSize_.width / rect_.size.width, sy = contentSize_.height / rect_.size.height;
    const float h = contentSize_.height;
    const float xs[4] = {0, holeRect_.getMinX() * sx, holeRect_.getMaxX() * sx, contentSize_.width};
    const float ys[4] = {0, h - holeRect_.getMaxY() * sy, h - holeRect_.getMinY() * sy, h};  // y up
    engine::Vec2 at[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) at[j][i] = nodeToWorld.apply(engine::Vec2{xs[i], ys[j]});
    auto times = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
    const engine::Color4B plain{times(tint.r, plain_.r), times(tint.g, plain_.g), times(tint.b, plain_.b),
                                times(tint.a, plain_.a)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j])) continue;
            const bool hole = i == 1 && j == 1;
            const engine::Color4B c = hole ? tint : plain;
            // Bottom left, bottom right, top right, top left; the picture's v runs down.
            const engine::DrawVertex corners[4] = {{at[j][i], {0, 1}, c},
                                                   {at[j][i + 1], {1, 1}, c},
                                                   {at[j + 1][i + 1], {1, 0}, c},
                                                   {at[j + 1][i], {0, 0}, c}};
            list.addQuad(hole ? hole_.get() : nullptr, blend_, corners);
        }
}
