// The round fade's mask: a picture of one colour but for its hole. It is drawn
// as the hole's cut of the picture amid eight plain quads of that colour, to
// the same pixels, so the window holds a few kilobytes of texture instead of
// the whole picture. A picture that is not one colour around a middle is drawn
// whole, as any sprite.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"

class RoundMaskSprite : public engine::Sprite {
public:
    static RoundMaskSprite* create(const std::string& fileName);

    void draw(engine::DrawList& list, const engine::AffineTransform& nodeToWorld) override;

    // The cut, once drawn (null before, or when the picture is drawn whole).
    engine::Texture* getHoleTexture() const { return hole_.get(); }

private:
    void cutHole();

    bool cut_ = false;
    engine::RefPtr<engine::Texture> hole_;
    engine::Rect holeRect_;  // in the picture's pixels, from the top left
    engine::Color4B plain_;
};
