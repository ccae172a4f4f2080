// The recipe table (assets/pictures.tsv) and the size tables.
//
//   NAME<TAB>RECIPE          one picture
//   NAME{A-B}REST<TAB>RECIPE  a numbered series, A to B; in its recipe
//                             {x|y|z} takes the k-th choice (k from 0, round again)
//   @MACRO(k=v,...)<TAB>OPS  a macro; "use MACRO k=v" in a recipe puts its
//                             operations there with $k replaced
//   like NAME                 in a recipe: another picture's recipe, drawn
//                             with this picture's own number
// '#' starts a comment line. Every picture's final recipe is plain
// operations (Recipe.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Recipe.h"

namespace pictures {

struct Picture {
    std::string name;
    std::string recipe;  // expanded
    Stage stage;
    int width = 0, height = 0;
    bool sized = false;  // listed in a size table
};

struct Size {
    int width = 0, height = 0;
};

class RecipeTable {
public:
    // Reads the table; problems are described in errors.
    bool read(const std::string& text, std::vector<std::string>& errors);
    // Every picture the table names, with its recipe expanded; sizes from the map
    // (a name it lacks gets the default).
    std::vector<Picture> pictures(const std::map<std::string, Size>& sizes, Size fallback,
                                  std::vector<std::string>& errors) const;

private:
    struct Row {
        std::string prefix, suffix;  // name around the series' number
        int first = 0, last = 0;
        bool series = false;
        std::string recipe;
        int line = 0;
    };
    struct Macro {
        std::map<std::string, std::string> defaults;
        std::string body;
    };
    std::string expand(const std::string& recipe, int k, int depth, std::vector<std::string>& errors) const;
    const Row* rowOf(const std::string& name) const;
    std::vector<Row> rows_;
    std::map<std::string, Macro> macros_;
};

// name<TAB>width<TAB>height; the first size listed stands (as the game reads it).
void readSizes(const std::string& text, std::map<std::string, Size>& sizes);

}  // namespace pictures
