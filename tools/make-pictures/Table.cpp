/*
 * Reads a text table into picture rows and macros, then turns each row into one or more pictures
 * with plain recipes. read only stores the recipes; pictures expands them later, so a macro or a
 * liked picture may stand further down the table than its user, but every read has to come first.
 * Expansion calls itself for the text that "use" and "like" bring in. readSizes stands apart and
 * fills the map that pictures looks names up in.
 */
#include "Table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace pictures {

namespace {

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    std::size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b);
}

// Replaces each {x|y|z} by its k-th choice.
std::string choose(const std::string& s, int k) {
    std::string out;
    for (std::size_t p = 0; p < s.size();) {
        if (s[p] == '{') {
            const std::size_t close = s.find('}', p);
            if (close != std::string::npos) {
                const std::string inner = s.substr(p + 1, close - p - 1);
                // Braces without a '|' are copied as they stand. Choices repeat when the series is
                // longer than the list: with {a|b|c}, k = 4 gives 4 % 3 = 1, so b. The first '}'
                // closes, so choices cannot nest.
                if (inner.find('|') != std::string::npos) {
                    std::vector<std::string> choices;
                    std::stringstream in(inner);
                    for (std::string c; std::getline(in, c, '|');) choices.push_back(c);
                    out += choices[static_cast<std::size_t>(k) % choices.size()];
                    p = close + 1;
                    continue;
                }
            }
        }
        out += s[p++];
    }
    return out;
}

}  // namespace

bool RecipeTable::read(const std::string& text, std::vector<std::string>& errors) {
    std::istringstream in(text);
    std::string line;
    // The caller's list may already hold errors, so success means that this call added none. Bad
    // lines are skipped and the good ones kept either way.
    const std::size_t before = errors.size();
    for (int no = 1; std::getline(in, line); ++no) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a '#' in the first column starts a comment; further along it may belong to a
        // colour.
        if (trim(line).empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            errors.push_back("line " + std::to_string(no) + " has no tab between the name and the recipe");
            continue;
        }
        std::string name = trim(line.substr(0, tab));
        const std::string recipe = trim(line.substr(tab + 1));
        // A name with '@' defines a macro. "@leaf(c=#00ff00,s)" gives the id leaf, a default of
        // #00ff00 for c and an empty one for s. A later macro with the same id replaces the
        // earlier one.
        if (name[0] == '@') {
            Macro m;
            const std::size_t open = name.find('(');
            std::string id = name.substr(1, open == std::string::npos ? std::string::npos : open - 1);
            if (open != std::string::npos) {
                const std::size_t close = name.find(')', open);
                std::stringstream params(name.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
                for (std::string p; std::getline(params, p, ',');) {
                    const std::size_t eq = p.find('=');
                    m.defaults[trim(p.substr(0, eq))] = eq == std::string::npos ? "" : trim(p.substr(eq + 1));
                }
            }
            m.body = recipe;
            macros_[id] = m;
            continue;
        }
        Row r;
        r.recipe = recipe;
        r.line = no;
        const std::size_t open = name.find('{');
        if (open != std::string::npos) {
            const std::size_t close = name.find('}', open);
            // The search starts at the brace, so the prefix may hold dashes: "a-b{1-3}.png" splits
            // into "a-b", 1, 3 and ".png".
            const std::size_t dash = name.find('-', open);
            if (close == std::string::npos || dash == std::string::npos || dash > close) {
                errors.push_back("line " + std::to_string(no) + ": a series is written NAME{A-B}REST");
                continue;
            }
            r.series = true;
            r.prefix = name.substr(0, open);
            r.suffix = name.substr(close + 1);
            r.first = std::atoi(name.substr(open + 1, dash - open - 1).c_str());
            r.last = std::atoi(name.substr(dash + 1, close - dash - 1).c_str());
            if (r.last < r.first) {
                errors.push_back("line " + std::to_string(no) + ": the series runs backwards");
                continue;
            }
        } else {
            r.prefix = name;
        }
        rows_.push_back(r);
    }
    return errors.size() == before;
}

// Finds the row that would produce this picture name, the first match winning, or null if there is
// none.
const RecipeTable::Row* RecipeTable::rowOf(const std::string& name) const {
    for (const Row& r : rows_) {
        if (!r.series) {
            if (r.prefix == name) return &r;
            continue;
        }
        // The name must be longer than prefix and suffix together, which leaves at least one
        // character for the number and keeps the two from overlapping.
        if (name.size() <= r.prefix.size() + r.suffix.size() || name.compare(0, r.prefix.size(), r.prefix) != 0 ||
            name.compare(name.size() - r.suffix.size(), r.suffix.size(), r.suffix) != 0)
            continue;
        const std::string num = name.substr(r.prefix.size(), name.size() - r.prefix.size() - r.suffix.size());
        if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) continue;
        const int v = std::atoi(num.c_str());
        // Names are built with to_string, so "07" must not match number 7: no picture of that name
        // is made.
        if (v >= r.first && v <= r.last && std::to_string(v) == num) return &r;
    }
    return nullptr;
}

// Returns the recipe with choices, macros and likes replaced. An operation that names an unknown
// macro or picture is reported and left out while the rest goes on. The depth limit ends loops,
// such as a macro that uses itself.
std::string RecipeTable::expand(const std::string& recipe, int k, int depth, std::vector<std::string>& errors) const {
    if (depth > 8) {
        errors.push_back("macros or likes nest too deep");
        return {};
    }
    std::string out;
    // Choices are made before the split, so one choice may hold several operations with ';'
    // between them.
    for (const std::string& op : splitOperations(choose(recipe, k))) {
        std::istringstream words(op);
        std::string first;
        words >> first;
        std::string piece = op;
        if (first == "use") {
            std::string id;
            words >> id;
            auto it = macros_.find(id);
            if (it == macros_.end()) {
                errors.push_back("no macro \"" + id + "\"");
                continue;
            }
            // Arguments given after the macro's id override the defaults. They are split at white
            // space, so a value cannot contain a space, and a word without '=' is ignored.
            std::map<std::string, std::string> values = it->second.defaults;
            for (std::string kv; words >> kv;) {
                const std::size_t eq = kv.find('=');
                if (eq != std::string::npos) values[kv.substr(0, eq)] = kv.substr(eq + 1);
            }
            std::string body = it->second.body;
            // Longest names first, so $ab is not read as $a.
            std::vector<std::pair<std::string, std::string>> ordered(values.begin(), values.end());
            std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
            // A $ name that matches no parameter stays in the text, which lets $i through to the
            // text operation unless a parameter's name begins it.
            for (const auto& [key, value] : ordered)
                for (std::size_t p; (p = body.find("$" + key)) != std::string::npos;) body.replace(p, key.size() + 1, value);
            // Expanding after the values are put in lets an argument affect the body's choices and
            // nested macros.
            piece = expand(body, k, depth + 1, errors);
        } else if (first == "like") {
            std::string other;
            words >> other;
            const Row* r = rowOf(other);
            if (!r) {
                errors.push_back("like: no picture \"" + other + "\"");
                continue;
            }
            // The other row's stored recipe is expanded with this picture's k, not the place of
            // the picture named, so its choices follow the current series.
            piece = expand(r->recipe, k, depth + 1, errors);
        }
        if (!out.empty()) out += " ; ";
        out += trim(piece);
    }
    return out;
}

std::vector<Picture> RecipeTable::pictures(const std::map<std::string, Size>& sizes, Size fallback,
                                           std::vector<std::string>& errors) const {
    std::vector<Picture> out;
    std::map<std::string, int> seen;
    for (const Row& r : rows_) {
        const int count = r.last - r.first + 1;
        for (int v = r.first; v <= r.last; ++v) {
            Picture p;
            p.name = r.series ? r.prefix + std::to_string(v) + r.suffix : r.prefix;
            // emplace leaves an existing entry alone, so the first recipe for a name is kept and
            // seen still holds its line for the message.
            if (auto [it, added] = seen.emplace(p.name, r.line); !added) {
                errors.push_back(p.name + " has a recipe on lines " + std::to_string(it->second) + " and " +
                                 std::to_string(r.line));
                continue;
            }
            p.stage.i = v;
            p.stage.k = v - r.first;
            p.stage.n = count;
            // For a series {3-7}, v = 5 gives k = 2, n = 5 and t = 2 / 4 = 0.5. A single picture
            // gets 0, which avoids dividing by zero.
            p.stage.t = count > 1 ? static_cast<float>(v - r.first) / static_cast<float>(count - 1) : 0.0f;
            // Errors are gathered separately so that each can be given the picture's name, which
            // expand does not know.
            std::vector<std::string> local;
            p.recipe = expand(r.recipe, p.stage.k, 0, local);
            for (const std::string& e : local) errors.push_back(p.name + ": " + e);
            auto size = sizes.find(p.name);
            // A picture without a listed size is still made, at the fallback size; sized tells the
            // two cases apart.
            p.sized = size != sizes.end();
            const Size s = p.sized ? size->second : fallback;
            p.width = s.width, p.height = s.height;
            out.push_back(p);
        }
    }
    return out;
}

void readSizes(const std::string& text, std::map<std::string, Size>& sizes) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string name, w, h;
        if (!std::getline(fields, name, '\t') || !std::getline(fields, w, '\t') || !std::getline(fields, h, '\t')) continue;
        const double wd = std::atof(w.c_str()), hd = std::atof(h.c_str());
        // atof gives 0 for text that is not a number, so a heading row is dropped here without an
        // error. emplace below keeps the first size listed for a name, also across calls on the
        // same map.
        if (name.empty() || wd <= 0 || hd <= 0) continue;
        // A picture file has whole pixels; the game reads a listed size as it is.
        sizes.emplace(name, Size{static_cast<int>(std::lround(wd)), static_cast<int>(std::lround(hd))});
    }
}

}  // namespace pictures
