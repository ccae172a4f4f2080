/*
 * Collects triangles and quads into one vertex array, with commands marking the runs that share
 * texture, blend and kind.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

namespace engine {

void DrawList::addTriangles(Texture* texture, BlendFunc blend, const DrawVertex* vertices, std::size_t count) {
    add(texture, blend, vertices, count, false);
}

void DrawList::add(Texture* texture, BlendFunc blend, const DrawVertex* vertices, std::size_t count, bool quads) {
    if (count == 0) return;
    // Only the last command is ever extended, since joining an earlier one would change the draw
    // order: textures A, B, A make three commands.
    if (commands_.empty() || commands_.back().texture.get() != texture || !(commands_.back().blend == blend) ||
        commands_.back().quads != quads) {
        DrawCommand cmd;
        cmd.texture = texture;
        cmd.blend = blend;
        cmd.quads = quads;
        cmd.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        commands_.push_back(std::move(cmd));
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    commands_.back().vertexCount += static_cast<std::uint32_t>(count);
}

void DrawList::addQuad(Texture* texture, BlendFunc blend, const DrawVertex c[4]) {
    // Both triangles share the diagonal from corner 0 to corner 2.
    const DrawVertex tri[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
    add(texture, blend, tri, 6, true);
}

}  // namespace engine
