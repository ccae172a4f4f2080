// Property lists and the particle definitions made from them: every value
// read in every kind, then a system built from the dictionary, run and drawn.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/storage/PlistLoader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void readEveryWay(const engine::Value& v, int depth) {
    (void)v.asBool();
    (void)v.asInt();
    (void)v.asFloat();
    (void)v.asString();
    if (depth > 300) return;
    for (const engine::Value& item : v.asVector()) readEveryWay(item, depth + 1);
    for (const auto& [key, item] : v.asMap()) readEveryWay(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = fuzz::sharedEngine();
    engine::ValueMap dict = engine::parsePlist(fuzz::textOf(data, size), "fuzz.plist");
    readEveryWay(engine::Value(dict), 0);

    engine::RefPtr<engine::ParticleSystem> ps(new engine::ParticleSystem());
    ps->release();
    ps->initWithDictionary(dict, "fuzz.plist");
    ps->setPosition(384, 512);
    engine::DrawList list;
    for (int frame = 0; frame < 20; ++frame) {
        ps->update(static_cast<float>(engine::Engine::kFrameSeconds));
        list.clear();
        ps->draw(list, ps->getNodeToWorldTransform());
    }
    e.releasePool().drain();
    return 0;
}
