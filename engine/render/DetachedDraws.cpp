/*
 * Copies a draw list into its own vertices, commands and picture records, then later turns them
 * back into a list for the software rasteriser. The constructor stores each distinct texture once
 * and lets commands name it by index; drawOnto makes the pixels, rebuilds the commands in the same
 * order and rasterises them. One drawing per object: drawOnto moves the copied pixels out.
 */
#include "engine/render/DetachedDraws.h"

#include <map>
#include <utility>

namespace engine {

DetachedDraws::DetachedDraws(const DrawList& list) : vertices_(list.vertices()) {
    std::map<const Texture*, int> known;
    for (const DrawCommand& c : list.commands()) {
        Command command{-1, c.blend, c.firstVertex, c.vertexCount, c.quads};
        if (const Texture* t = c.texture.get()) {
            // emplace leaves an existing entry alone, so a texture met again yields its first
            // index and no second Picture.
            auto [it, fresh] = known.emplace(t, static_cast<int>(pictures_.size()));
            if (fresh) {
                Picture p{t->getName(), t->getPixelsWide(), t->getPixelsHigh(), {}, std::nullopt};
                // Pixels made or changed at run time are only here.
                if (t->canReleasePixels()) p.source = t->pixelSource();
                else p.pixels = t->image();
                pictures_.push_back(std::move(p));
            }
            command.picture = it->second;
        }
        commands_.push_back(command);
    }
}

void DetachedDraws::drawOnto(Image& target, const AffineTransform& toPixels, Sampling sampling) {
    // Textures of the worker's own, made as Texture::image() makes them, and released here.
    std::vector<RefPtr<Texture>> textures;
    for (Picture& p : pictures_) {
        Image img = p.pixels ? std::move(*p.pixels) : p.source ? p.source() : Image{};
        const std::size_t bytes = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
        // The recorded size wins: a missing or wrongly sized picture becomes a clear one of that
        // size.
        if (img.width != p.width || img.height != p.height || img.rgba.size() != bytes) img = Image::clear(p.width, p.height);
        auto* t = new Texture(p.name, std::move(img));
        textures.emplace_back(t);
        t->release();
    }
    DrawList list;
    for (const Command& c : commands_) {
        if (c.firstVertex + c.vertexCount > vertices_.size()) continue;
        Texture* picture = c.picture >= 0 ? textures[static_cast<std::size_t>(c.picture)].get() : nullptr;
        if (!c.quads || c.vertexCount % 6 != 0) {
            list.addTriangles(picture, c.blend, &vertices_[c.firstVertex], c.vertexCount);
            continue;
        }
        for (std::uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; v += 6) {
            const DrawVertex* six = &vertices_[v];
            // Undoes addQuad's split into corners 0 1 2, 0 2 3, where the fourth corner is the
            // sixth vertex.
            const DrawVertex corners[4] = {six[0], six[1], six[2], six[5]};
            list.addQuad(picture, c.blend, corners);
        }
    }
    rasterize(list, target, toPixels, sampling);
}

}  // namespace engine
