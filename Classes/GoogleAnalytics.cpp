/*
 * Hands one string to a static host method, found through the bridge by class, name and signature.
 * A failed lookup is logged and the call dropped, with nothing returned to tell the caller.
 */
#include "GoogleAnalytics.h"

#include "demoClass.h"
#include "engine/core/Log.h"
#include "host/MethodCallBridge.h"

namespace {
constexpr const char* kTag = "GoogleAnalyticsJni";
// The JNI signature for one String in and void out; both lookups share it.
constexpr const char* kTextArgument = "(Ljava/lang/String;)V";
}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackerId) {
    host::MethodInfo info;
    if (!host::MethodCallBridge::instance().getStaticMethodInfo(info, kHostAnalyticsClass, "setTrackerWithTrackingId",
                                                                kTextArgument)) {
        engine::logTagged(kTag, "Failed to find static method of setTrackerWithTrackingId");
        return;
    }
    host::MethodCallBridge::instance().callStaticVoidMethod(info, {trackerId});
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    // Logged before the lookup, so it appears even when the call is then dropped.
    engine::logTagged(kTag, "called");
    host::MethodInfo info;
    if (!host::MethodCallBridge::instance().getStaticMethodInfo(info, kHostAnalyticsClass, "sendScreen",
                                                                kTextArgument)) {
        engine::logTagged(kTag, "Failed to find static method of sendScreen");
        return;
    }
    host::MethodCallBridge::instance().callStaticVoidMethod(info, {screenName});
}
