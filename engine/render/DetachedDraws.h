// A draw list taken off the game thread: each picture it draws goes along as
// the source that makes its pixels (or, for pixels made at run time, a copy),
// so that a worker can decode and draw it while the game goes on. Taken on
// the game thread; from then on the worker's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

class DetachedDraws {
public:
    DetachedDraws() = default;
    explicit DetachedDraws(const DrawList& list);

    // Makes each picture's pixels and draws everything onto the image, in order.
    void drawOnto(Image& target, const AffineTransform& toPixels, Sampling sampling);

private:
    struct Picture {
        std::string name;
        int width = 0, height = 0;
        Texture::PixelSource source;
        std::optional<Image> pixels;
    };
    struct Command {
        int picture = -1;  // -1: untextured
        BlendFunc blend;
        std::uint32_t firstVertex = 0, vertexCount = 0;
        bool quads = false;  // drawn as quads, as the render texture draws them
    };
    std::vector<DrawVertex> vertices_;
    std::vector<Command> commands_;
    std::vector<Picture> pictures_;
};

}  // namespace engine
