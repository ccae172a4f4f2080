// make-pictures: draws every picture of the recipe table as a PNG of its
// listed size, several at a time. A picture is drawn again only when its
// recipe, its size or this tool changes (the key of each is kept in
// OUT/.pictures); the others are left as they are. The same table gives the
// same bytes on every machine: no clock, no randomness, no system fonts.
//
//   make-pictures --recipes TSV --sizes TSV [--sizes-dir DIR] --emoji TTF --font TTF
//                 --out DIR [--stamp FILE] [--jobs N] [--sheet PNG [--sheet-match TEXT] [--sheet-cell PX]]
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Glyphs.h"
#include "Recipe.h"
#include "Sheet.h"
#include "Table.h"
#include "tools/ToolFiles.h"

namespace fs = std::filesystem;
using namespace pictures;
using tools::encodePng;
using tools::fnv;
using tools::readFile;
using tools::writeAtomically;

namespace {

// Turns the recipe and size tables into PNG files through one run of main, whose stages depend on
// their order. The tables give the list of pictures, the fonts are opened, and each picture gets a
// key that is compared with the manifest to fill a list of indices to draw. Worker threads share
// that list through an atomic counter, and after they are joined the manifest, the report and the
// optional sheet are made. Problems from the stages gather in one error list, which is printed at
// the end and decides the exit code.
std::string hexKey(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// A jobs value of 0 means that main picks the number of threads itself.
struct Options {
    std::string recipes, sizes, sizesDir, emoji, font, out, stamp, sheet, sheetMatch;
    int jobs = 0, cell = 112;
};

// Each flag takes the next argument as its value, so a flag standing last fails the parse, as does
// an unknown one. Text that is not a number becomes 0 through atoi: --jobs then falls back to the
// automatic count, and --sheet-cell is raised to 32.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--recipes") o.recipes = value;
        else if (flag == "--sizes") o.sizes = value;
        else if (flag == "--sizes-dir") o.sizesDir = value;
        else if (flag == "--emoji") o.emoji = value;
        else if (flag == "--font") o.font = value;
        else if (flag == "--out") o.out = value;
        else if (flag == "--stamp") o.stamp = value;
        else if (flag == "--sheet") o.sheet = value;
        else if (flag == "--sheet-match") o.sheetMatch = value;
        else if (flag == "--jobs") o.jobs = std::atoi(value.c_str());
        else if (flag == "--sheet-cell") o.cell = std::max(32, std::atoi(value.c_str()));
        else return false;
    }
    return !o.recipes.empty() && !o.out.empty() && !o.emoji.empty() && !o.font.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: make-pictures --recipes TSV --sizes TSV [--sizes-dir DIR] --emoji TTF --font TTF --out DIR\n"
                     "                     [--stamp FILE] [--jobs N] [--sheet PNG [--sheet-match TEXT] [--sheet-cell PX]]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> errors;

    RecipeTable table;
    const std::string recipeText = readFile(o.recipes);
    // An empty table is treated like an unreadable one. Problems inside the table do not stop the
    // run; they are collected and make it exit with 1 at the end.
    if (recipeText.empty()) {
        std::fprintf(stderr, "make-pictures: cannot read %s\n", o.recipes.c_str());
        return 1;
    }
    table.read(recipeText, errors);

    // The first size read for a name stands, so --sizes wins over the tables of --sizes-dir.
    std::map<std::string, Size> sizes;
    if (!o.sizes.empty()) readSizes(readFile(o.sizes), sizes);
    if (!o.sizesDir.empty()) {
        std::vector<fs::path> tables;
        std::error_code ec;
        for (fs::directory_iterator it(o.sizesDir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".tsv") tables.push_back(it->path());
        // Directory order is unspecified, and sorting the paths makes the same table win on every
        // machine when two list the same name.
        std::sort(tables.begin(), tables.end());
        for (const fs::path& t : tables) readSizes(readFile(t.string()), sizes);
    }
    // The game's own default for a picture it has no size for.
    std::vector<Picture> pictures = table.pictures(sizes, Size{100, 100}, errors);

    std::string fontError;
    std::unique_ptr<EmojiFont> emoji = EmojiFont::open(o.emoji, fontError);
    std::unique_ptr<WordFont> words = WordFont::open(o.font, fontError);
    if (!emoji || !words) {
        std::fprintf(stderr, "make-pictures: %s (scripts/setup installs the fonts)\n", fontError.c_str());
        return 1;
    }
    // A missing emoji is reported once, under the first picture that uses it. The code point is
    // shown by the last 6 of the 16 hex digits: 000000000001f600 becomes U+01f600.
    std::set<char32_t> missingEmoji;
    for (const Picture& p : pictures)
        for (char32_t cp : emojiIn(p.recipe))
            if (!emoji->load(cp) && missingEmoji.insert(cp).second)
                errors.push_back(p.name + ": the emoji font has no U+" + hexKey(cp).substr(10));

    // What makes a picture: this tool, the fonts, its recipe, number and size.
    std::uint64_t base = fnv(readFile("/proc/self/exe"));
    // The fonts count by their file sizes; the slash keeps sizes 12 and 3 apart from 1 and 23. As
    // base goes into every key, a rebuilt tool that differs in its bytes makes all pictures be
    // drawn again.
    base = fnv(std::to_string(fs::file_size(o.emoji)) + "/" + std::to_string(fs::file_size(o.font)), base);

    std::error_code ec;
    fs::create_directories(o.out, ec);
    const fs::path manifestPath = fs::path(o.out) / ".pictures";
    std::map<std::string, std::string> made;
    {
        std::istringstream in(readFile(manifestPath.string()));
        for (std::string line; std::getline(in, line);) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) made[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    std::vector<std::string> keys(pictures.size());
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        keys[i] = hexKey(fnv(p.recipe + "\n" + std::to_string(p.width) + "x" + std::to_string(p.height) + "\n" +
                                 std::to_string(p.stage.i) + "/" + std::to_string(p.stage.n),
                             base));
        // The file itself is checked too, so a picture deleted by hand comes back although its key
        // still matches.
        auto it = made.find(p.name);
        if (it == made.end() || it->second != keys[i] || !fs::is_regular_file(fs::path(o.out) / p.name, ec))
            todo.push_back(i);
    }

    // Guards the shared errors and ok while the workers run.
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    std::vector<char> ok(pictures.size(), 1);
    const Fonts fonts{emoji.get(), words.get()};
    auto worker = [&] {
        for (std::size_t n; (n = next.fetch_add(1)) < todo.size();) {
            const std::size_t i = todo[n];
            const Picture& p = pictures[i];
            std::vector<std::string> local;
            Canvas canvas = drawRecipe(p.recipe, p.width, p.height, p.stage, fonts, local);
            const std::vector<std::uint8_t> rgba = canvas.toRgba8();
            // Looks at the alpha bytes only (3, 7, 11 and so on) and stops at the first that is
            // not 0. A blank picture is still written, but counts as a problem.
            bool blank = true;
            for (std::size_t k = 3; k < rgba.size() && blank; k += 4) blank = rgba[k] == 0;
            if (blank) local.push_back("draws nothing");
            const bool written = writeAtomically(fs::path(o.out) / p.name, encodePng(rgba, p.width, p.height));
            if (!written) local.push_back("cannot be written");
            // Taken only after drawing and writing, so the slow work runs in parallel. Any message
            // clears ok, which keeps the picture's key out of the manifest and has it drawn again
            // next time.
            std::lock_guard g(lock);
            for (const std::string& e : local) errors.push_back(p.name + ": " + e);
            if (!local.empty()) ok[i] = 0;
        }
    };
    // hardware_concurrency may return 0, hence the lower bound: 0 gives 1 thread, 16 gives 8. An
    // explicit --jobs is not capped.
    int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
    // After the joins, errors and ok are read without the lock.
    for (std::thread& t : threads) t.join();

    // The manifest keeps only what this table makes now; a picture it no longer names is removed.
    std::string manifest;
    std::set<std::string> current;
    // Kept pictures still have ok at 1, so their lines are carried over. The manifest is written
    // after the pictures: a run cut short leaves the old keys, and the same table then draws the
    // changed pictures again.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        current.insert(pictures[i].name);
        if (ok[i]) manifest += pictures[i].name + "\t" + keys[i] + "\n";
    }
    for (const auto& [name, key] : made)
        if (!current.count(name)) fs::remove(fs::path(o.out) / name, ec);
    writeAtomically(manifestPath, manifest);

    std::vector<std::string> unsized, noRecipe;
    for (const Picture& p : pictures)
        if (!p.sized) unsized.push_back(p.name);
    for (const auto& [name, size] : sizes)
        if (!current.count(name) && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) noRecipe.push_back(name);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("make-pictures: %zu drawn, %zu kept, %zu at the default size (no level lists them yet) in %.1f s\n",
                todo.size(), pictures.size() - todo.size(), unsized.size(), seconds);
    for (const std::string& n : noRecipe) std::printf("make-pictures: %s is listed with a size but has no recipe\n", n.c_str());

    if (!o.sheet.empty()) {
        std::vector<SheetEntry> entries;
        // The sheet is given paths to the files in OUT, so it can show kept pictures as well, and
        // has to come after the drawing.
        for (const Picture& p : pictures)
            if (o.sheetMatch.empty() || p.name.find(o.sheetMatch) != std::string::npos)
                entries.push_back({p.name, (fs::path(o.out) / p.name).string()});
        if (!writeSheet(entries, *words, o.sheet, o.cell)) errors.push_back("cannot write the sheet " + o.sheet);
    }

    // The stamp is written only by a run without errors.
    for (const std::string& e : errors) std::fprintf(stderr, "make-pictures: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    if (!o.stamp.empty()) writeAtomically(o.stamp, "pictures made\n");
    return 0;
}
