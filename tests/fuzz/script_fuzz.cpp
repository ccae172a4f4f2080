// The driver's script language: any text parses without a crash, and every
// command it yields, written back as a line, reads back as the same command
// (the monkey records its events that way and they must replay as played).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "apps/surgery-sim/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::ParseResult parsed = sim::parseScript(fuzz::textOf(data, size));
    for (const sim::ScriptError& error : parsed.errors) (void)error.describe();
    for (sim::Command command : parsed.commands) {
        const std::string line = sim::formatCommand(command);
        sim::ParseResult again = sim::parseScript(line);
        command.line = 1;
        // A lone `move`, `up` or `cancel` fails the one-finger check on its own; its command still comes back.
        if (again.commands.size() != 1 || !(again.commands[0] == command)) {
            std::fprintf(stderr, "script: \"%s\" does not read back as the command it was written from\n", line.c_str());
            std::abort();
        }
    }
    return 0;
}
