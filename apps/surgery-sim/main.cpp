// surgery-sim: the game headless, played by a script (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::runCommandLine(args, std::cout, std::cerr);
}
