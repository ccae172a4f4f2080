// A contact sheet for review: every picture in a grid, scaled into its cell
// over a checkerboard (so see-through parts show), its name under it.
#pragma once

#include <string>
#include <vector>

#include "Glyphs.h"

namespace pictures {

struct SheetEntry {
    std::string name, path;
};

// Cells of `cell` pixels, as many a row as fit in about 1800.
bool writeSheet(const std::vector<SheetEntry>& entries, const WordFont& font, const std::string& out, int cell = 112);

}  // namespace pictures
