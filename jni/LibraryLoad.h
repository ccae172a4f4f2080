// The game's native entry point and the library-load hook that calls it: a
// host (the driver, the window, the tests) loads the game once, with its
// environment. The entry point is the game's, so it is declared beside it.
#pragma once

#include "host/NativeCallbacks.h"

// Defined in main.cpp.
extern "C" void nativeLibraryLoaded(host::NativeEnvironment* env);

namespace host {
inline void loadGameLibrary() { nativeLibraryLoaded(nativeEnvironment()); }
}  // namespace host
