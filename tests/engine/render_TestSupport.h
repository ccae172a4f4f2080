// Shared by the drawing and audio tests: an engine over a temporary asset
// folder whose log lines are kept, and small picture helpers.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Image.h"
#include "engine/render/Texture.h"

namespace render_test {

namespace fs = std::filesystem;

// A pixel's colour without its alpha, so comparisons made through it do not notice transparency.
// Left unset, it is black.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// Rows are stored top index first, four bytes a pixel: in a picture 3 wide, (1, 1) starts at byte
// (1 * 3 + 1) * 4 = 16. Nothing checks the range, so x and y must lie inside the picture.
inline Rgb pixel(const engine::Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Each channel must be within the tolerance, limits included. The subtraction is done in int, so 3
// - 5 gives -2 and not a wrapped byte.
inline bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Calls colour once per pixel, row by row from (0, 0), and stores all four channels, alpha
// included.
inline engine::Image paint(int w, int h, const std::function<engine::Color4B(int x, int y)>& colour) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = colour(x, y);
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

inline engine::RefPtr<engine::Texture> solidTexture(const std::string& name, int w, int h, engine::Color4B c) {
    engine::RefPtr<engine::Texture> tex(new engine::Texture(name, paint(w, h, [c](int, int) { return c; })));
    // Gives up the reference that came with new, leaving the one tex holds; without this the
    // texture would outlive its last RefPtr.
    tex->release();
    return tex;
}

// An engine with assets in <tmp>/assets (created) and its writable folder in
// <tmp>/data; with withGenerated, what the build made in <tmp>/generated.
class TestEngine {
public:
    // generatedWithSlash: the generated folder is named with a trailing '/'.
    explicit TestEngine(bool withGenerated = false, bool generatedWithSlash = false) {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string;
        // afterwards it holds the real folder name, unique to this object.
        std::string pattern = (fs::temp_directory_path() / "surgery-render-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        fs::create_directories(dir_ / "assets");
        engine::EngineOptions options;
        options.assetsDir = (dir_ / "assets").string();
        options.writableDir = (dir_ / "data").string();
        if (withGenerated) {
            fs::create_directories(dir_ / "generated");
            options.generatedDir = (dir_ / "generated").string() + (generatedWithSlash ? "/" : "");
        }
        engine_ = std::make_unique<engine::Engine>(options);
        // Added once the engine exists, so lines logged during its construction are not in logs_.
        // The sink captures this, so the object must stay where it was built.
        engine_->trace().addSink([this](const engine::TraceFields& e) {
            if (e["event"] == "log") logs_.push_back({e["tag"].get<std::string>(), e["text"].get<std::string>()});
        });
    }
    ~TestEngine() {
        // The engine goes first, while its folders and logs_ still exist. The error_code overload
        // keeps a failed removal from throwing out of the destructor.
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    engine::Engine& engine() { return *engine_; }
    std::string assets(const std::string& name = "") const { return (dir_ / "assets" / name).string(); }
    std::string generated(const std::string& name = "") const { return (dir_ / "generated" / name).string(); }
    std::size_t logsTagged(const std::string& tag) const {
        std::size_t n = 0;
        for (const auto& l : logs_) n += l.first == tag;
        return n;
    }
    const std::vector<std::pair<std::string, std::string>>& logs() const { return logs_; }

private:
    fs::path dir_;
    std::vector<std::pair<std::string, std::string>> logs_;
    // Declared after logs_, so that if the constructor throws, the engine is still destroyed
    // before the list its sink appends to.
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace render_test
