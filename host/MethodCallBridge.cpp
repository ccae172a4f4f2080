/*
 * Simulates calls into host methods by matching text triples and writing trace events; no method
 * body runs. A caller first gets a MethodInfo from getStaticMethodInfo, which succeeds only for a
 * declared triple, then hands it to one of the call methods, and both of those go through record.
 * They do not look the method up again, so the caller must heed a false result.
 */
#include "host/MethodCallBridge.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace host {

MethodCallBridge& MethodCallBridge::instance() {
    static MethodCallBridge bridge;
    return bridge;
}

void MethodCallBridge::declare(const std::string& className, const std::string& methodName,
                               const std::string& signature) {
    methods_.insert({className, methodName, signature});
}

void MethodCallBridge::forget(const std::string& className, const std::string& methodName) {
    for (auto it = methods_.begin(); it != methods_.end();) {
        // The signature is not compared, so all overloads of the name go. erase returns the next
        // position because the erased iterator is no longer valid.
        if (std::get<0>(*it) == className && std::get<1>(*it) == methodName)
            it = methods_.erase(it);
        else
            ++it;
    }
}

bool MethodCallBridge::has(const std::string& className, const std::string& methodName,
                           const std::string& signature) const {
    return methods_.count({className, methodName, signature}) != 0;
}

bool MethodCallBridge::getStaticMethodInfo(MethodInfo& info, const std::string& className,
                                           const std::string& methodName, const std::string& signature) {
    if (!has(className, methodName, signature)) {
        engine::logTagged("bridge", "Failed to find static method id of %s.%s %s", className.c_str(),
                          methodName.c_str(), signature.c_str());
        // info is left as the caller passed it.
        return false;
    }
    info = {className, methodName, signature};
    return true;
}

void MethodCallBridge::record(const MethodInfo& info, const std::vector<HostArgument>& args) {
    // Without an engine there is no trace to write to, so the call goes unrecorded.
    if (!engine::Engine::hasCurrent()) return;
    // Keeps the arguments in call order, text as JSON strings and numbers as doubles.
    engine::TraceFields list = engine::TraceFields::array();
    for (const HostArgument& a : args) {
        if (const auto* s = std::get_if<std::string>(&a))
            list.push_back(*s);
        else
            list.push_back(std::get<double>(a));
    }
    engine::Engine::current().trace().emit("host.call", {{"class", info.className},
                                                         {"method", info.methodName},
                                                         {"signature", info.signature},
                                                         {"args", list}});
}

void MethodCallBridge::callStaticVoidMethod(const MethodInfo& info, const std::vector<HostArgument>& args) {
    record(info, args);
}

void* MethodCallBridge::callStaticObjectMethod(const MethodInfo& info, const std::vector<HostArgument>& args) {
    record(info, args);
    return nullptr;
}

}  // namespace host
