// The stand-in for the host app's method-call bridge: static methods looked up
// by class, name and signature, and called with text and number arguments.
// Our host declares a set of methods; every call that finds one is recorded in
// the trace as "host.call". A lookup that fails logs one line and is skipped.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace host {

using HostArgument = std::variant<std::string, double>;

struct MethodInfo {
    std::string className;
    std::string methodName;
    std::string signature;
};

class MethodCallBridge {
public:
    static MethodCallBridge& instance();

    // True and info filled when the host has the method; otherwise logs the failure.
    bool getStaticMethodInfo(MethodInfo& info, const std::string& className, const std::string& methodName,
                             const std::string& signature);
    void callStaticVoidMethod(const MethodInfo& info, const std::vector<HostArgument>& args = {});
    // The host's object result; our host has no objects to give, so it is always null.
    void* callStaticObjectMethod(const MethodInfo& info, const std::vector<HostArgument>& args = {});

    // What the simulated host declares.
    void declare(const std::string& className, const std::string& methodName, const std::string& signature);
    void forget(const std::string& className, const std::string& methodName);
    bool has(const std::string& className, const std::string& methodName, const std::string& signature) const;
    void clear() { methods_.clear(); }

private:
    void record(const MethodInfo& info, const std::vector<HostArgument>& args);
    std::set<std::tuple<std::string, std::string, std::string>> methods_;
};

}  // namespace host
