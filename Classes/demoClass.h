// The game's side of the host bridge: static calls into the host's classes
// and the native callbacks the host reports through. The game relies on no
// result of any call; a method the host lacks is skipped.
#pragma once

namespace host {
struct NativeEnvironment;
}

// Class paths of the host's classes.
inline constexpr const char* kHostActivityClass = "org/surgery/game/AppActivity";
inline constexpr const char* kHostEngineActivityClass = "org/surgery/engine/EngineActivity";
inline constexpr const char* kHostBridgeClass = "org/surgery/game/HostBridge";
inline constexpr const char* kHostAnalyticsClass = "org/surgery/game/Analytics";
// The activity's no-argument methods all return the activity object.
inline constexpr const char* kHostActivitySignature = "()Lorg/surgery/game/AppActivity;";

class demoClass {
public:
    demoClass() = delete;

    static void getInstance();
    static void ORBAPromotion_ShowMoreButton();
    static void ORBAPromotion_HideMoreButton();
    static void ORBAPromotion_ShowHomeScreenPopup(bool shown);
    static void ShowFullScreenAd();
    static void My_LanguageCodeIs(int number);
    static void Open_Share_Sheet();

    // Squeezes the running scene to the banner scale the host last reported.
    static void ScaleMyView_Global();

    // Registers the host's four native callbacks; called when the library loads.
    static void registerNativeCallbacks();

    // The native callbacks (the environment and caller are the host's, unused).
    static void ScaleMyView(host::NativeEnvironment* env, void* caller, const char* number);
    static void isAdColonyAdAvailable(host::NativeEnvironment* env, void* caller, const char* unused);
    static void AdColonyVideoShown(host::NativeEnvironment* env, void* caller, const char* unused);
    static void saveShareCallback(host::NativeEnvironment* env, void* caller, const char* unused);

    // The host's whole number as the C text-to-integer reading does (blanks,
    // a sign, digits; 0 without digits), clamped to the int range.
    static int readHostNumber(const char* text);
};
