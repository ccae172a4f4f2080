// The sound table the asset tools read: every row it keeps has a bare file
// name and a known kind, and each problem names a line.
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/FuzzSupport.h"
#include "tools/make-sounds/SoundTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sounds::SoundTable table = sounds::parseSoundTable(fuzz::textOf(data, size));
    for (const sounds::SoundRow& row : table.rows) {
        if (row.name.empty() || row.name.find('/') != std::string::npos || row.name == "..") std::abort();
        if (row.kind != "voice" && row.kind != "effect" && row.kind != "music") std::abort();
    }
    for (const std::string& problem : table.problems)
        if (problem.rfind("line ", 0) != 0) std::abort();
    return 0;
}
