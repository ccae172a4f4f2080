#include "demoClass.h"

#include <cctype>
#include <climits>

#include "GameGlobals.h"
#include "engine/Engine.h"
#include "engine/actions/ScaleActions.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "host/MethodCallBridge.h"
#include "host/NativeCallbacks.h"

namespace {

constexpr const char* kTextArgument = "(Ljava/lang/String;)V";

// Looks the method up and calls it when the host has it; a missing method is
// skipped (the bridge logs its own failure).
void callActivity(const char* method) {
    host::MethodInfo info;
    if (host::MethodCallBridge::instance().getStaticMethodInfo(info, kHostActivityClass, method,
                                                               kHostActivitySignature))
        host::MethodCallBridge::instance().callStaticObjectMethod(info);
}

void callVoid(const char* className, const char* method, const char* signature,
              const std::vector<host::HostArgument>& args) {
    host::MethodInfo info;
    if (host::MethodCallBridge::instance().getStaticMethodInfo(info, className, method, signature))
        host::MethodCallBridge::instance().callStaticVoidMethod(info, args);
}

engine::KeyValueStore& store() { return engine::Engine::current().store(); }

}  // namespace

void demoClass::getInstance() { callActivity("getInstance"); }
void demoClass::ORBAPromotion_ShowMoreButton() { callActivity("showMore"); }
void demoClass::ORBAPromotion_HideMoreButton() { callActivity("hideMore"); }
void demoClass::ORBAPromotion_ShowHomeScreenPopup(bool shown) {
    callActivity(shown ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() { callVoid(kHostEngineActivityClass, "showInterstitialAd", "()V", {}); }

void demoClass::My_LanguageCodeIs(int number) {
    callVoid(kHostActivityClass, "call_multilang", kTextArgument, {std::to_string(number)});
}

void demoClass::Open_Share_Sheet() {
    callVoid(kHostBridgeClass, "SaveImageAndroidJNI", kTextArgument, {std::string("Image_Save.png")});
}

void demoClass::ScaleMyView_Global() {
    engine::Scene* running = engine::SceneManager::getInstance().getRunningScene();
    if (!running) return;
    float s;
    if (store().getBoolForKey("Ad_Gravity_Bottom")) {
        running->setAnchorPoint({0.5f, 1.0f});
        s = ScalePixels / 100.0f;
    } else {
        running->setAnchorPoint({0.5f, 0.0f});
        s = static_cast<float>(0.01 - static_cast<double>(ScalePixels) / 100.0);
    }
    engine::log("Scale : %f", static_cast<double>(s));
    // A squeeze to nothing, or a stretch past the window, would hide the game.
    if (!(s > 0.0f && s <= 1.0f)) {
        engine::log("Scale %f ignored", static_cast<double>(s));
        return;
    }
    if (running->getScaleY() == s) return;
    // Back to full height, then squeeze in 0.5 s.
    running->setScaleY(1.0f);
    running->runAction(engine::ScaleTo::create(0.5f, 1.0f, s));
    store().setFloatForKey("Scale_Ratio", s);
}

int demoClass::readHostNumber(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Saturate: digits past the int range change nothing more.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void demoClass::ScaleMyView(host::NativeEnvironment*, void*, const char* number) {
    int n = readHostNumber(number);
    ScalePixels = static_cast<float>(static_cast<long long>(n) + 1);
    if (engine::SceneManager::getInstance().getRunningScene()) ScaleMyView_Global();
    engine::log("%d View Scale", n);
}

void demoClass::isAdColonyAdAvailable(host::NativeEnvironment*, void*, const char*) {
    engine::messageBox("AdColony ad Available", "AdColony ad Available");
    store().setBoolForKey("isAdColonyAdAvailable", true);
}

void demoClass::AdColonyVideoShown(host::NativeEnvironment*, void*, const char*) {
    engine::messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    store().setBoolForKey("isAdColonyAdAvailable", false);
}

void demoClass::saveShareCallback(host::NativeEnvironment*, void*, const char*) { engine::log("Sharing Done"); }

void demoClass::registerNativeCallbacks() {
    host::registerNativeCallback("ScaleMyView", &demoClass::ScaleMyView);
    host::registerNativeCallback("isAdColonyAdAvailable", &demoClass::isAdColonyAdAvailable);
    host::registerNativeCallback("AdColonyVideoShown", &demoClass::AdColonyVideoShown);
    host::registerNativeCallback("saveShareCallback", &demoClass::saveShareCallback);
}
