// Where a sample falls along one axis of a picture, as the software
// rasteriser and the brush's mask both sample it.
#pragma once

#include <algorithm>

namespace engine {

// A texel pair and the second's weight of 256 (0 for nearest).
struct Tap {
    int first, second, weight;
};

// sub: the sample's place in 1/256 texel, less half a texel. Inlined: it runs
// for every pixel a picture is sampled at.
inline __attribute__((always_inline)) Tap bilinearTap(int sub, int texels) {
    return {std::clamp(sub >> 8, 0, texels - 1), std::clamp((sub >> 8) + 1, 0, texels - 1), sub & 255};
}

}  // namespace engine
