// Skeleton JSON, read against the game's own atlases (so the seeds' regions
// resolve), then every animation played on a track and posed over a few frames.
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/Engine.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::shared_ptr<const engine::Atlas> gameAtlases() {
    std::string text;
    for (const char* name : {"Baby.atlas", "Phase_1.atlas"}) {
        std::ifstream in(std::string(SURGERY_SOURCE_DIR) + "/assets/" + name);
        text += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) + "\n\n";
    }
    std::shared_ptr<const engine::Atlas> atlas = engine::Atlas::parse(text);
    if (!atlas) std::abort();  // the harness is broken, not the input
    return atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sharedEngine();  // log lines go to its trace, not stderr
    static const std::shared_ptr<const engine::Atlas> atlas = gameAtlases();
    engine::SkeletonJson reader(atlas);
    reader.setScale(size % 2 ? 0.5f : 1.0f);
    std::shared_ptr<engine::SkeletonData> skeleton = reader.readSkeletonData(fuzz::textOf(data, size));
    if (!skeleton) return 0;

    engine::Skeleton pose(skeleton);
    engine::AnimationState state(skeleton);
    std::array<engine::Vec2, 4> corners;
    for (const engine::SkeletalClip& clip : skeleton->animations) {
        state.setAnimation(0, clip.name, true);
        state.addAnimation(1, clip.name, false, 0.1f);
        for (int frame = 0; frame < 5; ++frame) {
            state.update(0.25f);
            state.apply(pose);
            pose.updateWorldTransform();
            for (const engine::Slot& slot : pose.slots()) (void)pose.attachmentCorners(slot, corners);
        }
    }
    return 0;
}
