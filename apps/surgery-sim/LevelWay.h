// The scripted way into a chosen level, one stretch at a time from whatever
// screen runs: past the splash, the main screen's play button, the level
// screen's page arrow and the level's button, the story closed by the back
// key; another level is left by its back key. The screens' own places are
// read from the running scene, so the way holds wherever a page stands.
#pragma once

#include <vector>

#include "Script.h"

namespace engine {
class Engine;
}

namespace sim {

// The next commands toward level `level` (1 to 10); none once it runs.
std::vector<Command> wayIntoLevel(engine::Engine& engine, int level, int line);

}  // namespace sim
