/*
 * Works out which part of the picture shows as fractions, then draws that part as one quad.
 * Setters keep their values in range and ignore NaN, so the fraction arithmetic needs no checks of
 * its own. Texture, rectangle, flips and colours are read from the sprite at each draw, so later
 * changes to them show, while the drawn size follows the timer's content size.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }  // NaN stays NaN: checked by callers
// Multiplies two channels as fractions of 255, rounded to nearest: 255 leaves the other unchanged,
// and 128 with 128 gives 64.
std::uint8_t times(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }
}  // namespace

ProgressTimer::ProgressTimer() { anchor_ = {0.5f, 0.5f}; }
ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* t = new ProgressTimer();
    if (t->initWithSprite(sprite)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // NaN differs from itself, so one bad component rejects the whole point and the old one stays.
    if (midpoint.x == midpoint.x && midpoint.y == midpoint.y) midpoint_ = {unit(midpoint.x), unit(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    if (rate.x == rate.x && rate.y == rate.y) barChangeRate_ = {unit(rate.x), unit(rate.y)};
}

void ProgressTimer::setPercentage(float percentage) {
    if (percentage == percentage) percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

Rect ProgressTimer::getVisibleFraction() const {
    const float alpha = percentage_ / 100.0f;
    Vec2 mid = midpoint_;
    if (reverse_) {
        // Only growing axes are mirrored; a midpoint x of 0 becomes 1, so the bar fills from the
        // right.
        if (barChangeRate_.x > 0) mid.x = 1 - mid.x;
        if (barChangeRate_.y > 0) mid.y = 1 - mid.y;
    }
    // Half the shown extent on each axis; an axis that does not change shows whole.
    const float half[2] = {((1 - barChangeRate_.x) + alpha * barChangeRate_.x) / 2,
                           ((1 - barChangeRate_.y) + alpha * barChangeRate_.y) / 2};
    const float m[2] = {mid.x, mid.y};
    float lo[2], hi[2];
    // Midpoint x 0, rate 1 and 25 percent give a half extent of 0.125, so -0.125..0.125, which
    // slides to 0..0.25. With midpoint 1, 0.875..1.125 slides to 0.75..1. The width is kept in
    // both cases.
    for (int i = 0; i < 2; ++i) {
        lo[i] = m[i] - half[i];
        hi[i] = m[i] + half[i];
        // Slide the extent back inside the picture, so a bar at an edge fills from it.
        if (lo[i] < 0) {
            hi[i] -= lo[i];
            lo[i] = 0;
        }
        if (hi[i] > 1) {
            lo[i] -= hi[i] - 1;
            hi[i] = 1;
        }
        // Catches a low end that the second slide pushed slightly below 0 by rounding.
        lo[i] = unit(lo[i]);
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect f = getVisibleFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    Rect local{f.getMinX() * w, f.getMinY() * h, f.size.width * w, f.size.height * h};

    // Fractions of the picture rectangle, x from the left and y from the top.
    const bool fx = sprite_->isFlippedX(), fy = sprite_->isFlippedY();
    // A flipped sprite shows its picture mirrored, so the left quarter of the bar (0..0.25) takes
    // the picture's right quarter, from 0.75.
    float u0 = fx ? 1 - f.getMaxX() : f.getMinX();
    // Unflipped, the bottom quarter also starts at 0.75, because v counts from the top while the
    // visible fraction counts from the bottom.
    float v0 = fy ? f.getMinY() : 1 - f.getMaxY();
    const Rect& r = sprite_->getTextureRect();
    Rect texRect{r.getMinX() + u0 * r.size.width, r.getMinY() + v0 * r.size.height, f.size.width * r.size.width,
                 f.size.height * r.size.height};

    const Color3B& sc = sprite_->getColor();
    Color4B color{times(sc.r, color_.r), times(sc.g, color_.g), times(sc.b, color_.b),
                  times(sprite_->getOpacity(), opacity_)};
    // The rectangle only selects the area, so the flips go along to mirror the picture within it.
    addPictureQuad(list, sprite_->getTexture(), texRect, local, nodeToWorld, color, sprite_->getBlendFunc(), fx, fy);
}

}  // namespace engine
