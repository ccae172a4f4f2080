// The skeleton's text atlas: parsed, and every region it gives placed as an
// attachment would place it.
#include <cstdint>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::unique_ptr<engine::Atlas> atlas = engine::Atlas::parse(fuzz::textOf(data, size), &error);
    if (!atlas) return 0;
    for (const engine::AtlasRegion& region : atlas->regions()) {
        engine::RegionAttachment att;
        att.region = &region;
        att.width = static_cast<float>(region.originalWidth);
        att.height = static_cast<float>(region.originalHeight);
        att.rotation = 30;
        att.computeQuad();
        (void)atlas->pages().at(static_cast<std::size_t>(region.page));
    }
    return 0;
}
