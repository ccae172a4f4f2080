// The host's native callbacks into the game. The game registers them when its
// library loads; the host (here: the driver or the window, between frames on
// the engine's thread) delivers them by name with the host's text argument.
#pragma once

#include <string>

namespace host {

struct NativeEnvironment;  // the host's, opaque to the game

// env: the host's environment; caller: the calling object or class (unused by the game);
// argument: the host string (null for callbacks without one).
using NativeCallback = void (*)(NativeEnvironment* env, void* caller, const char* argument);

void registerNativeCallback(const std::string& name, NativeCallback callback);
// False when no callback of that name is registered.
bool deliverNativeCallback(const std::string& name, const char* argument);
bool hasNativeCallback(const std::string& name);
// The environment handed to the library-load hook.
NativeEnvironment* nativeEnvironment();

}  // namespace host
