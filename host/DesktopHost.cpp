/*
 * Fills the shared MethodCallBridge with the class, method and signature triples that lookups are
 * matched against. The match is on exact text, so a signature changed here makes lookups with the
 * old one fail. Declaring twice changes nothing, as the bridge keeps a set.
 */
#include "host/DesktopHost.h"

#include "host/MethodCallBridge.h"

namespace host {

namespace {
constexpr const char* kActivity = "org/surgery/game/AppActivity";
constexpr const char* kEngineActivity = "org/surgery/engine/EngineActivity";
constexpr const char* kBridge = "org/surgery/game/HostBridge";
constexpr const char* kAnalytics = "org/surgery/game/Analytics";
constexpr const char* kReturnsActivity = "()Lorg/surgery/game/AppActivity;";
constexpr const char* kTakesText = "(Ljava/lang/String;)V";
}  // namespace

void declareDesktopHost() {
    MethodCallBridge& bridge = MethodCallBridge::instance();
    // These take no arguments and return an object, hence the shared signature.
    for (const char* method : {"getInstance", "showMore", "hideMore", "mainScreenTrue", "mainScreenFalse"})
        bridge.declare(kActivity, method, kReturnsActivity);
    bridge.declare(kActivity, "call_multilang", kTakesText);
    bridge.declare(kEngineActivity, "showInterstitialAd", "()V");
    bridge.declare(kBridge, "SaveImageAndroidJNI", kTakesText);
    bridge.declare(kAnalytics, "setTrackerWithTrackingId", kTakesText);
    bridge.declare(kAnalytics, "sendScreen", kTakesText);
}

}  // namespace host
