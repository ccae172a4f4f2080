// The key-value store's file: written as "store.json" and opened, then every
// key it names read as every type (the conversions between them included).
// A damaged file is set aside by the store; what it leaves is cleared each run.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sharedEngine();  // log lines go to its trace, not stderr
    const std::string text = fuzz::textOf(data, size);
    const std::filesystem::path folder = fuzz::scratchDir() / "store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    fuzz::writeFile(folder / "store.json", text);

    engine::KeyValueStore store((folder / "store.json").string());
    std::vector<std::string> keys = {"SpineResetData", "missing"};
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    for (const std::string& key : keys) {
        (void)store.getBoolForKey(key, true);
        (void)store.getIntegerForKey(key, 7);
        (void)store.getFloatForKey(key, 0.5f);
        (void)store.getStringForKey(key, "x");
    }
    return 0;
}
