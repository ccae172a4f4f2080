// The game in a window: the same launch, the same fixed 1/60 s frames and the
// same input feed as the headless driver, with real time cut into the frames,
// the mouse as the finger and the sound on SDL_mixer.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "apps/surgery-sim/Driver.h"

namespace window {

struct WindowOptions {
    sim::DriverOptions driver;
    std::string scriptPath;
    bool exitAtEnd = false;          // with a script: stop when it ends
    std::optional<std::string> banner;  // ScaleMyView's argument, once the first scene runs
    std::string recordPath;          // the run's input written as a script
    bool software = false;           // SDL's software renderer, not OpenGL
    int speed = 1;                   // game seconds per real second (tests fast-forward scripts)
    bool drawEveryFrame = false;     // fast-forwarded, still draw each frame a real-time play draws
    bool help = false;
};

inline constexpr int kExitNoDisplay = 2;

std::optional<WindowOptions> parseWindowCommandLine(int argc, char** argv, std::string& error);
const char* windowHelpText();
// The whole run; returns the exit status.
int runWindow(const WindowOptions& options, std::ostream& err);

}  // namespace window
