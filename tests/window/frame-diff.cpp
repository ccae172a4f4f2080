// frame-diff A B [LIMIT]: A scaled to B's size by averaging the pixels each of
// B's covers, then the mean absolute difference of each colour channel.
// Exit 0 when every channel's mean is under LIMIT (default 4), 1 when not,
// 2 when a picture cannot be read.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Image.h"

namespace {

// Area average: each target pixel takes the source pixels whose centres fall in its footprint.
engine::Image scaleTo(const engine::Image& src, int w, int h) {
    engine::Image out;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    const double fx = static_cast<double>(src.width) / w, fy = static_cast<double>(src.height) / h;
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(std::floor(y * fy + 0.5)), y1 = std::max(y0 + 1, static_cast<int>(std::floor((y + 1) * fy + 0.5)));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(std::floor(x * fx + 0.5)), x1 = std::max(x0 + 1, static_cast<int>(std::floor((x + 1) * fx + 0.5)));
            std::array<long, 4> sum{};
            long n = 0;
            for (int sy = y0; sy < std::min(y1, src.height); ++sy)
                for (int sx = x0; sx < std::min(x1, src.width); ++sx, ++n)
                    for (int c = 0; c < 4; ++c) sum[c] += src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4 + c];
            for (int c = 0; c < 4 && n > 0; ++c)
                out.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: frame-diff A B [LIMIT]\n");
        return 2;
    }
    auto a = engine::Image::load(argv[1]);
    auto b = engine::Image::load(argv[2]);
    if (!a || !b) {
        std::fprintf(stderr, "frame-diff: cannot read %s\n", !a ? argv[1] : argv[2]);
        return 2;
    }
    const double limit = argc > 3 ? std::atof(argv[3]) : 4.0;
    const engine::Image scaled = scaleTo(*a, b->width, b->height);
    std::array<double, 3> mean{};
    const std::size_t pixels = static_cast<std::size_t>(b->width) * b->height;
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) mean[c] += std::abs(scaled.rgba[i * 4 + c] - b->rgba[i * 4 + c]);
    bool ok = true;
    for (double& m : mean) {
        m /= static_cast<double>(pixels);
        ok = ok && m < limit;
    }
    std::printf("frame-diff: %dx%d scaled to %dx%d, mean difference r %.2f g %.2f b %.2f (limit %.2f)\n", a->width,
                a->height, b->width, b->height, mean[0], mean[1], mean[2], limit);
    return ok ? 0 : 1;
}
