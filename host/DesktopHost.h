// Our simulated host app: it declares every static method the game calls,
// with exactly the signatures the game looks up. What each method does is
// only recorded (the bridge traces every call that finds a method).
#pragma once

namespace host {

// Registers the host's methods in MethodCallBridge::instance(); call before launch.
void declareDesktopHost();

}  // namespace host
