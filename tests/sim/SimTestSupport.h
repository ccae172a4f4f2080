// Shared by the driver tests: a temporary folder, file reading, a child
// process for runs that must start from a fresh process (the game keeps
// globals, as a real launch starts them anew), and a probe that reports the
// input the engine's dispatcher delivers.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

namespace sim_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "surgery-sim-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A parameter as CTest shows it in the test's name: letters, digits and '_'.
inline std::string label(const std::string& text) {
    std::string out;
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out.substr(0, 60);
}

// Names table cases "index_label" after the case's PrintTo, so each stays its own CTest test.
struct CaseName {
    template <typename T>
    std::string operator()(const testing::TestParamInfo<T>& info) const {
        std::ostringstream os;
        PrintTo(info.param, &os);
        return std::to_string(info.index) + "_" + os.str();
    }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

inline std::string sourcePath(const std::string& relative) { return std::string(SURGERY_SOURCE_DIR) + "/" + relative; }

// Runs body in a child process; its result is the exit status (-1 on a crash).
inline int runInChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -2;
    if (pid == 0) {
        int status = body();
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One delivered input: "began 0 10.00 20.00" (phase, frame since attach, point) or "key-pressed 0".
struct Probe {
    std::vector<std::string> seen;
    std::uint64_t startFrame = 0;
    bool toTrace = false;  // also emit each as a "probe" trace event

    void attach(engine::Engine& e) {
        startFrame = e.frame();
        engine::Engine* eng = &e;
        auto* touches = engine::TouchListener::create();
        auto note = [this, eng](const char* phase, engine::Touch* t) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s %llu %.2f %.2f", phase,
                          static_cast<unsigned long long>(eng->frame() - startFrame), t->getLocation().x,
                          t->getLocation().y);
            seen.push_back(buf);
            if (toTrace) eng->trace().emit("probe", {{"input", buf}});
        };
        touches->onTouchBegan = [note](engine::Touch* t, engine::Event*) {
            note("began", t);
            return true;
        };
        touches->onTouchMoved = [note](engine::Touch* t, engine::Event*) { note("moved", t); };
        touches->onTouchEnded = [note](engine::Touch* t, engine::Event*) { note("ended", t); };
        touches->onTouchCancelled = [note](engine::Touch* t, engine::Event*) { note("cancelled", t); };
        e.eventDispatcher().addEventListenerWithFixedPriority(touches, -1000);
        auto* keys = engine::KeyboardListener::create();
        auto key = [this, eng](const char* what, engine::KeyCode code) {
            std::string line = std::string(what) + " " + std::to_string(static_cast<int>(code)) + " " +
                               std::to_string(eng->frame() - startFrame);
            seen.push_back(line);
            if (toTrace) eng->trace().emit("probe", {{"input", line}});
        };
        keys->onKeyPressed = [key](engine::KeyCode c, engine::Event*) { key("key-pressed", c); };
        keys->onKeyReleased = [key](engine::KeyCode c, engine::Event*) { key("key-released", c); };
        e.eventDispatcher().addEventListenerWithFixedPriority(keys, -1000);
    }
};

}  // namespace sim_test
