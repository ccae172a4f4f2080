// The native entry point: the host's library-load hook calls it once.
#include "ApplicationDelegate.h"
#include "demoClass.h"
#include "engine/core/Log.h"
#include "jni/LibraryLoad.h"

extern "C" void nativeLibraryLoaded(host::NativeEnvironment*) {
    engine::logTagged("main", "nativeLibraryLoaded");
    demoClass::registerNativeCallbacks();
    // The application registers itself with the engine, which owns it from here.
    new ApplicationDelegate();
}
