// A picture drawn on the CPU: begin, visit nodes, end. A visited node is drawn
// with its own position, scale and rotation, as if it stood alone at the
// texture's origin (pixel (0, 0) its parent's point (0, 0)), whatever its
// parents' scales, zoom or banner squeeze; end() rasterises what was
// collected. The pixels are kept upright (first row at the top), so the node
// shows what was drawn the right way up and saved pictures need no flip.
// On stage it is a node of the picture's size, anchored at its centre, which
// draws through its sprite child.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/nodes/Node.h"
#include "engine/render/BrushEraser.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"  // DrawList holds textures
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    // Null when a side is not between 1 and kMaxSide pixels.
    static RenderTexture* create(int width, int height);
    static constexpr int kMaxSide = 16384;
    bool initWithSize(int width, int height);

    // Starts collecting draws (again, if already collecting).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Collects the node's subtree with its own transform, not its parents'. Outside begin/end it draws nothing.
    void visit(Node* node);
    using Node::visit;
    // Rasterises what was collected onto the pixels.
    void end();
    bool isCollecting() const { return collecting_; }
    // What begin() collects into, for visiting with a transform of one's own.
    DrawList& getDrawList() { return pending_; }

    // Draws the node as begin, visit and end would, but on a worker, its
    // pictures decoded there too: the frame that asks pays next to nothing.
    // Whatever reads or changes the pixels first waits for the worker. On a
    // texture already drawn on, or while collecting, it draws at once.
    void drawAhead(Node* node);
    // Workers of drawAhead still drawing, in the whole program (a bench keeps
    // real time while they run, as the window would).
    static int drawingAhead();

    // Sets every pixel (components 0 to 1); draws collected before it are rasterised first.
    void clear(float r, float g, float b, float a);

    Texture* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }
    void setSampling(Sampling sampling) { sampling_ = sampling; }

    // The picture, upright.
    Image newImage() const;
    // PNG into the writable folder; without alpha (three channels) unless asked.
    // Reports "file.write". False when the name is refused or the write fails.
    bool saveToFile(const std::string& name, bool withAlpha = false) const;

    RenderTexture();
    ~RenderTexture() override;

private:
    void rasterizePending();

    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;  // a child
    DrawList pending_;
    bool collecting_ = false;
    Sampling sampling_ = Sampling::Bilinear;
    BrushEraser eraser_;  // keeps the last brush's mask
    struct Ahead;
    std::shared_ptr<Ahead> ahead_;  // shared with the texture's pixel source
};

}  // namespace engine
