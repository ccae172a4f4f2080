// A node showing a picture (or a part of one). Changing its picture changes
// its content size to the new picture's; exchanging only its texture keeps
// the rectangle it draws. Flipping mirrors the picture inside the same box.
#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The whole picture.
    static SpriteFrame* create(const std::string& fileName);
    // rect in the picture's pixels, origin top left.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
};

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // By bare file name, through the texture cache.
    virtual void setTexture(const std::string& fileName);
    virtual void setTexture(Texture* texture);
    // Only the texture changes: the texture rectangle and the content size of
    // the picture shown before stay, so the box and the drawn size do not move.
    void exchangeTexture(const std::string& fileName);
    void exchangeTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& fileName);
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(const BlendFunc& f) { blend_ = f; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

    Sprite();

protected:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alpha();
};

// Writes the quad of a picture rectangle into the draw list.
void addPictureQuad(DrawList& list, Texture* texture, const Rect& texRect, const Rect& localRect,
                    const AffineTransform& nodeToWorld, Color4B color, BlendFunc blend, bool flipX = false,
                    bool flipY = false);

}  // namespace engine
