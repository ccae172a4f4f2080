// surgery: the game in a window with sound (see --help).
#include <iostream>
#include <string>

#include "Window.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = window::parseWindowCommandLine(argc, argv, error);
    if (!options) {
        std::cerr << "surgery: " << error << "\n(see surgery --help)\n";
        return 2;
    }
    if (options->help) {
        std::cout << window::windowHelpText();
        return 0;
    }
    return window::runWindow(*options, std::cerr);
}
