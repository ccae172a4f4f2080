// The command line of surgery-sim: flags, the help text and a whole run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Driver.h"

namespace sim {

struct CommandLine {
    DriverOptions driver;
    std::string scriptPath;
    long monkeyEvents = 0;
    std::string monkeyScriptPath;
    MonkeyPlan monkeyPlan;
    bool drawEveryFrame = false;
    bool help = false;
};

// Flags as `--flag VALUE` or `--flag=VALUE`. Nothing, with error set, when they are wrong.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* usageText();
const char* helpText();

// A whole run; returns the exit status.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
