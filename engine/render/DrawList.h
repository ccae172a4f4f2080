// What a frame draws: textured triangles in design space (y up), batched by
// texture and blend. Backends turn it into pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture;

// GL-style blend factors; the common pairs are named below.
struct BlendFunc {
    static constexpr unsigned ZERO = 0, ONE = 1, SRC_COLOR = 0x0300, ONE_MINUS_SRC_COLOR = 0x0301,
                              SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303, DST_ALPHA = 0x0304,
                              ONE_MINUS_DST_ALPHA = 0x0305, DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307;
    unsigned src = SRC_ALPHA;
    unsigned dst = ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc alpha() { return {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {SRC_ALPHA, ONE}; }
    static constexpr BlendFunc premultiplied() { return {ONE, ONE_MINUS_SRC_ALPHA}; }
    // Destination times one minus the source alpha: erasing.
    static constexpr BlendFunc erase() { return {ZERO, ONE_MINUS_SRC_ALPHA}; }
};

struct DrawVertex {
    Vec2 position;  // design units
    Vec2 uv;        // 0..1, v down from the picture's top
    Color4B color;
};

struct DrawCommand {
    RefPtr<Texture> texture;  // null: untextured (colour only)
    BlendFunc blend;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;  // a multiple of 3
    // Every six vertices are a quad from addQuad (corners 0 1 2, 0 2 3).
    bool quads = false;
};

class DrawList {
public:
    void clear() {
        vertices_.clear();
        commands_.clear();
    }
    void addTriangles(Texture* texture, BlendFunc blend, const DrawVertex* vertices, std::size_t count);
    // Corners in order: bottom left, bottom right, top right, top left.
    void addQuad(Texture* texture, BlendFunc blend, const DrawVertex corners[4]);

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

private:
    void add(Texture* texture, BlendFunc blend, const DrawVertex* vertices, std::size_t count, bool quads);

    std::vector<DrawVertex> vertices_;
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
