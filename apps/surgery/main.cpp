// surgery: the game in a window with sound (see --help).
#include <malloc.h>

#include <iostream>
#include <string>

#include "Window.h"

int main(int argc, char** argv) {
    // A decoded picture lives only until it is uploaded: blocks that large are
    // mapped apart and given back when freed. Left to itself, malloc raises
    // this bound after the first such free and keeps later ones in its heap,
    // where what they leave behind stays resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
