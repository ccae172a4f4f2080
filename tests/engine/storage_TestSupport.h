// Shared by the storage tests: a temporary folder removed afterwards, and an
// engine whose trace is recorded, so log lines and events can be counted.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/trace/Trace.h"

namespace storage_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "surgery-storage-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (!made) std::abort();
        path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

inline void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An engine with assets in <tmp>/assets and the writable folder in <tmp>/data,
// its trace recorded from construction on (a sink may be called from any thread).
class RecordingEngine {
public:
    RecordingEngine() {
        fs::create_directories(dir.path() / "assets");
        engine::EngineOptions options;
        options.assetsDir = dir / "assets";
        options.writableDir = dir / "data";
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->trace().addSink([this](const engine::TraceFields& e) {
            std::lock_guard lock(mutex_);
            events_.push_back(e);
        });
    }

    engine::Engine& engine() { return *engine_; }
    std::string assets(const std::string& name = "") const { return dir / ("assets/" + name); }

    std::vector<engine::TraceFields> events(const std::string& kind) {
        std::lock_guard lock(mutex_);
        std::vector<engine::TraceFields> out;
        for (const auto& e : events_) {
            if (kind.empty() || e["event"] == kind) out.push_back(e);
        }
        return out;
    }
    std::size_t count(const std::string& kind) { return events(kind).size(); }
    std::vector<std::string> logTexts() {
        std::vector<std::string> out;
        for (const auto& e : events("log")) out.push_back(e["text"].get<std::string>());
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

    TempDir dir;  // declared first: outlives the engine

private:
    // The recording outlives the engine: its destructor may still emit.
    std::mutex mutex_;
    std::vector<engine::TraceFields> events_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace storage_test
