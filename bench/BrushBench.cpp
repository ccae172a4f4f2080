// One move of the hair trimmer: its brush (a 24-pixel round picture, scaled
// 15, drawn with the erase blend) stamped along a 60-unit stroke onto a
// window-sized render texture, one stamp a unit. Side by side: the render
// texture's straight erase and the general triangle rasteriser it replaced,
// both on the same stroke. Goal: a move well under 1.7 ms.
//   build/bench/surgery-bench --benchmark_filter=BrushStroke
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Image.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kStamps = 60;

// Like the game's brush: a pale disc of 0.55 alpha inside a ring of 0.7.
engine::Image roundBrush() {
    engine::Image img;
    img.width = img.height = 24;
    img.rgba.assign(24 * 24 * 4, 255);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const float r = std::hypot(x + 0.5f - 12, y + 0.5f - 12) / 24;
            img.rgba[(y * 24 + x) * 4 + 3] = r > 0.46f ? 0 : r > 0.34f ? 178 : 140;
        }
    return img;
}

void BM_BrushStroke(benchmark::State& state) {
    const bool straight = state.range(0) == 1;
    engine::EngineOptions options;  // nodes are made inside an engine
    options.writableDir = "/tmp/surgery-bench-brush";
    engine::Engine engine(options);
    engine::RefPtr<engine::Texture> brushPicture(new engine::Texture("brush", roundBrush()));
    brushPicture->release();
    engine::RefPtr<engine::Sprite> brush(engine::Sprite::createWithTexture(brushPicture.get()));
    brush->setBlendFunc(engine::BlendFunc::erase());
    brush->setScale(15);
    engine::RefPtr<engine::RenderTexture> hair(engine::RenderTexture::create(768, 1024));
    hair->clear(0.5f, 0.3f, 0.1f, 1);
    engine::Image pixels = hair->newImage();
    for (auto _ : state) {
        hair->begin();
        for (int i = 0; i < kStamps; ++i) {
            brush->setPosition(300 + static_cast<float>(i), 500 + static_cast<float>(i) * 0.5f);
            hair->visit(brush.get());
        }
        if (straight) {
            hair->end();
        } else {
            engine::rasterize(hair->getDrawList(), pixels, engine::AffineTransform{1, 0, 0, -1, 0, 1024});
            hair->getDrawList().clear();
            hair->end();
        }
    }
    state.counters["stamps"] = kStamps;
    state.counters["goal_ms"] = 1.7;
}
BENCHMARK(BM_BrushStroke)->Arg(1)->Arg(0)->ArgName("straight")->Unit(benchmark::kMillisecond);

}  // namespace
