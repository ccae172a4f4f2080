/*
 * Builds sprites and sprite frames and turns a sprite into one textured quad. Setting a picture or
 * a frame ends in texture_ and rect_, and setTextureRect() makes the content size follow the
 * rectangle. draw() then stretches rect_ over the content box through addPictureQuad(), which
 * works out the texture coordinates.
 */
#include "engine/nodes/Sprite.h"

#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& fileName) {
    Texture* t = Engine::current().textures().addImage(fileName);
    Size s = t->getContentSize();
    return createWithTexture(t, Rect{0, 0, s.width, s.height});
}

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    return createWithTexture(Engine::current().textures().addImage(fileName), rect);
}

// The frame keeps its own reference to the texture; the frame itself is autoreleased, so a caller
// that wants to keep it must retain it.
SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->autorelease();
    return f;
}

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() { return createAndInit<Sprite>(); }

Sprite* Sprite::create(const std::string& fileName) {
    auto* s = new Sprite();
    if (s->initWithFile(fileName)) {
        s->autorelease();
        return s;
    }
    // Not yet autoreleased, so it is deleted directly.
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& fileName) {
    if (!init()) return false;
    setTexture(fileName);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

// A null frame fails, so createWithSpriteFrame() returns null for it; a null texture is accepted
// by initWithTexture() and gives an empty sprite.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init() || !frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& fileName) { setTexture(engine_->textures().addImage(fileName)); }

// Replaces any partial rectangle with the whole picture. Null leaves an empty rectangle and a zero
// content size, and draw() then adds nothing.
void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    if (texture) {
        Size s = texture->getContentSize();
        setTextureRect(Rect{0, 0, s.width, s.height});
    } else {
        setTextureRect(Rect{});
    }
}

void Sprite::exchangeTexture(const std::string& fileName) { exchangeTexture(engine_->textures().addImage(fileName)); }

void Sprite::exchangeTexture(Texture* texture) {
    // A sprite that showed nothing has no rectangle to keep: it takes the picture's.
    if (!texture_ || rect_.size == Size{}) {
        setTexture(texture);
        return;
    }
    // The rectangle stays in pixels: 100 x 100 kept from the old picture shows the top left
    // quarter of a 200 x 200 one.
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

// Null is ignored and the present picture stays.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& fileName) { setSpriteFrame(SpriteFrame::create(fileName)); }

// Makes a new frame on each call, so comparing frame pointers tells nothing; isFrameDisplayed()
// compares texture and rectangle instead.
SpriteFrame* Sprite::getSpriteFrame() const { return SpriteFrame::createWithTexture(texture_.get(), rect_); }

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    addPictureQuad(list, texture_.get(), rect_, Rect{0, 0, contentSize_.width, contentSize_.height}, nodeToWorld,
                   Color4B{color_.r, color_.g, color_.b, opacity_}, blend_, flippedX_, flippedY_);
}

// Texture coordinates are the rectangle over the texture's size: x from 32 to 96 in a picture 128
// wide gives u from 0.25 to 0.75. Flips swap only these coordinates, so the corners stay where
// they are.
void addPictureQuad(DrawList& list, Texture* texture, const Rect& texRect, const Rect& localRect,
                    const AffineTransform& nodeToWorld, Color4B color, BlendFunc blend, bool flipX, bool flipY) {
    // Under alpha blending a fully transparent quad changes nothing; other blends may still change
    // the target, so they go on.
    if (color.a == 0 && blend == BlendFunc::alpha()) return;
    // Without a texture the size counts as 1, which also avoids dividing by zero.
    float tw = texture ? texture->getContentSize().width : 1, th = texture ? texture->getContentSize().height : 1;
    if (tw <= 0 || th <= 0) return;
    float u0 = texRect.getMinX() / tw, u1 = texRect.getMaxX() / tw;
    float v0 = texRect.getMinY() / th, v1 = texRect.getMaxY() / th;  // v0 is the top
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    DrawVertex c[4];
    // Corners run from the bottom left through bottom right and top right to top left. Local y
    // points up while picture rows run down, so the bottom corners take v1.
    c[0] = {nodeToWorld.apply(Vec2{localRect.getMinX(), localRect.getMinY()}), {u0, v1}, color};
    c[1] = {nodeToWorld.apply(Vec2{localRect.getMaxX(), localRect.getMinY()}), {u1, v1}, color};
    c[2] = {nodeToWorld.apply(Vec2{localRect.getMaxX(), localRect.getMaxY()}), {u1, v0}, color};
    c[3] = {nodeToWorld.apply(Vec2{localRect.getMinX(), localRect.getMaxY()}), {u0, v0}, color};
    list.addQuad(texture, blend, c);
}

}  // namespace engine
