// Draws the node tree through SDL_Renderer geometry, into a window or, headless,
// into a hidden window of SDL's offscreen video driver. OpenGL (Mesa) is asked
// for; SDL's software renderer is the fallback, announced by one log line.
// Each frame is drawn into a target texture the size of the output and then
// shown, so the last frame can be read back at any time.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

enum class RenderDriver { OpenGL, Software };

class SdlRenderer : public Renderer {
public:
    // Null when SDL can give neither a window nor a renderer (logged).
    static std::unique_ptr<SdlRenderer> createWindowed(const std::string& title, int width, int height,
                                                       bool resizable, RenderDriver wanted = RenderDriver::OpenGL);
    // A hidden window: with SDL_VIDEODRIVER=offscreen no display is needed.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height,
                                                        RenderDriver wanted = RenderDriver::OpenGL);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawFrame(Scene* scene) override;
    // Draws a prepared list (design space, y up) as the frame.
    void drawList(const DrawList& list);
    // The last frame, upright, RGBA; nullopt before the first frame or when reading fails.
    std::optional<Image> capture();

    RenderDriver driver() const { return driver_; }
    // Pixels of the frame (the window's drawable size).
    int pixelWidth() const;
    int pixelHeight() const;
    SDL_Window* window() const { return window_.get(); }
    // The design space mapped over the whole frame (exact fit).
    void setDesignSize(Size size) { design_ = size; }
    Size designSize() const { return design_; }

    // What textures keep for this renderer; shared so a texture outliving it stays safe.
    struct Registry;

private:
    struct WindowDeleter { void operator()(SDL_Window* w) const; };
    struct RendererDeleter { void operator()(SDL_Renderer* r) const; };
    struct TextureDeleter { void operator()(SDL_Texture* t) const; };

    SdlRenderer();
    static std::unique_ptr<SdlRenderer> create(const std::string& title, int width, int height, unsigned windowFlags,
                                               RenderDriver wanted, bool vsync);
    bool ensureTarget(int width, int height);
    SDL_Texture* textureFor(Texture* texture);
    bool applyBlend(SDL_Texture* texture, BlendFunc blend);

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> target_;
    std::shared_ptr<Registry> registry_;
    RenderDriver driver_ = RenderDriver::OpenGL;
    Size design_{768, 1024};
    int targetWidth_ = 0, targetHeight_ = 0;
    bool hasFrame_ = false;
    std::set<std::pair<unsigned, unsigned>> reportedBlends_;
    std::set<std::string> reportedTextures_;
    DrawList list_;
    std::vector<float> pixelPositions_;  // x, y per vertex
};

}  // namespace engine
