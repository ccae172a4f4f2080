/*
 * Keeps one temporary folder and one engine as function-local statics, built on first use and
 * destroyed at normal process exit, and writes input files whose old contents are replaced on each
 * run.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/Engine.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path dir;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "surgery-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        fs::create_directories(dir / "assets");
        fs::create_directories(dir / "data");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

const fs::path& scratchDir() {
    static Scratch scratch;
    return scratch.dir;
}

engine::Engine& sharedEngine() {
    // The initializer calls scratchDir(), so the folder is finished before the engine is. Statics
    // are destroyed in reverse order, so the engine goes first and its folder after it.
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineOptions options;
        options.assetsDir = (scratchDir() / "assets").string();
        options.writableDir = (scratchDir() / "data").string();
        return std::make_unique<engine::Engine>(options);
    }();
    return *engine;
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace fuzz
