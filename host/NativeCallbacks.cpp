/*
 * Keeps one process-wide table from name to function, filled by registration and searched on
 * delivery.
 */
#include "host/NativeCallbacks.h"

#include <map>

#include "engine/core/Log.h"

namespace host {

struct NativeEnvironment {
    int version = 1;
};

namespace {
// Built on first use, so registering works even during static initialization.
std::map<std::string, NativeCallback>& callbacks() {
    static std::map<std::string, NativeCallback> map;
    return map;
}
}  // namespace

// Registering a name again replaces its earlier callback.
void registerNativeCallback(const std::string& name, NativeCallback callback) { callbacks()[name] = callback; }

bool hasNativeCallback(const std::string& name) { return callbacks().count(name) != 0; }

bool deliverNativeCallback(const std::string& name, const char* argument) {
    auto it = callbacks().find(name);
    if (it == callbacks().end()) {
        engine::logTagged("host", "no native callback \"%s\"", name.c_str());
        return false;
    }
    // The caller is always null here; argument is passed on unchecked and may be null.
    it->second(nativeEnvironment(), nullptr, argument);
    return true;
}

NativeEnvironment* nativeEnvironment() {
    static NativeEnvironment env;
    return &env;
}

}  // namespace host
