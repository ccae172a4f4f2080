/*
 * Creates autoreleased views and converts frame pixels to design units, with a separate scale per
 * axis whatever the policy.
 */
#include "engine/scenes/GLView.h"

namespace engine {

GLView* GLView::create(const std::string& viewName) { return createWithFrameSize(viewName, {768, 1024}); }

GLView* GLView::createWithFrameSize(const std::string& viewName, Size frameSize) {
    auto* v = new GLView();
    v->name_ = viewName;
    v->frameSize_ = frameSize;
    v->autorelease();
    return v;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The scales divide by these sizes, so zero or less leaves the old resolution.
    if (width <= 0 || height <= 0) return;
    design_ = {width, height};
    policy_ = policy;
}

float GLView::getScaleX() const { return frameSize_.width / design_.width; }
float GLView::getScaleY() const { return frameSize_.height / design_.height; }

// Frame y runs down and design y runs up. With a 1536 x 2048 frame over 768 x 1024 both scales are
// 2, so pixel (100, 48) becomes (50, 1000).
Vec2 GLView::frameToDesign(Vec2 p) const {
    return {p.x / getScaleX(), (frameSize_.height - p.y) / getScaleY()};
}

ContextAttributes& GLView::contextAttributes() {
    static ContextAttributes attrs;
    return attrs;
}

}  // namespace engine
