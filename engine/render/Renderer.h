// A drawing backend. The engine hands it the running scene once a frame.
#pragma once

namespace engine {

class Scene;
class DrawList;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the scene as the frame's picture.
    virtual void drawFrame(Scene* scene) = 0;
};

}  // namespace engine
