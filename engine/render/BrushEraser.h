// Erasing with an upright brush (a quad neither rotated nor sheared, drawn
// with the erase blend) straight onto a picture's pixels: what the brush
// keeps of each pixel is sampled once for its pixel size, by the rasteriser's
// own rule, and then every stamp is a multiply over whole pixels. A stamp
// lands on the pixel grid (its edges rounded to whole pixels), so a brush
// moved by a fraction of a pixel keeps its mask.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

class BrushEraser {
public:
    // Erases the quad (six vertices from DrawList::addQuad) from the target;
    // false, having done nothing, when it is not an upright, evenly coloured
    // picture quad, or covers more pixels than the target has: the rasteriser
    // must draw it instead.
    bool erase(const DrawVertex* six, Texture* texture, Image& target, const AffineTransform& toPixels,
               Sampling sampling);

private:
    struct Key {
        RefPtr<Texture> texture;  // held, so its address means it alone
        std::uint64_t version = 0;
        int width = 0, height = 0;
        float u[4] = {}, v[4] = {};
        bool right[4] = {}, below[4] = {};
        std::uint8_t alpha = 0;
        Sampling sampling = Sampling::Bilinear;
        bool operator==(const Key&) const = default;
    };
    void makeMask(const Key& key);

    Key key_;
    bool made_ = false;
    Image keep_;  // what a stamp keeps of each channel, 0..255
    std::vector<std::pair<int, int>> rowSpans_;  // per row, the bytes [first, last) that change anything
};

}  // namespace engine
