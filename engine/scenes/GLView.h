// The view the game draws into: a frame size in pixels and the design
// resolution the game is laid out in. Under exact fit the design space is
// stretched over the whole frame in both directions.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithFrameSize(const std::string& viewName, Size frameSize);

    const std::string& getViewName() const { return name_; }
    void setFrameSize(Size size) { frameSize_ = size; }
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Pixels of the frame per design unit, per axis.
    float getScaleX() const;
    float getScaleY() const;
    // A point of the frame (pixels, origin top left) in design space.
    Vec2 frameToDesign(Vec2 framePoint) const;

    static void setContextAttributes(const ContextAttributes& attrs) { contextAttributes() = attrs; }
    static ContextAttributes& contextAttributes();

private:
    GLView() = default;
    std::string name_;
    Size frameSize_{768, 1024};
    Size design_{768, 1024};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace engine
