// The library-load hook: the host calls the game's native entry point once,
// with its environment, when it loads the game.
#pragma once

#include "host/NativeCallbacks.h"

// Defined by the game (jni/).
extern "C" void nativeLibraryLoaded(host::NativeEnvironment* env);

namespace host {
inline void loadGameLibrary() { nativeLibraryLoaded(nativeEnvironment()); }
}  // namespace host
