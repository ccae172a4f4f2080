// Draws the node tree through SDL_Renderer geometry, into a window or, headless,
// into a hidden window of SDL's offscreen video driver. OpenGL (Mesa) is asked
// for; SDL's software renderer is the fallback, announced by one log line.
// Each frame is drawn straight into the window's back buffer (a frame texture
// copied over would cost one more full screen); Mesa's GL and SDL's software
// window keep that buffer after it is shown, so the last frame is read back
// from there, and on those (drawing on the CPU) a frame redraws only the
// boxes where it differs from the last.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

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
    // What a frame costs to draw, from its draw list as it would be drawn.
    struct FrameStats {
        double coveredPixels = 0;  // pixels drawn over, counted once per layer
        int drawCalls = 0;
        double redrawnPixels = 0;  // of the frame, where it differs from the last one prepared
    };
    // Walks the scene into the frame's draw list without drawing it.
    FrameStats prepareFrame(Scene* scene);
    const FramePlan& plan() const { return plan_; }
    // Draws a prepared list (design space, y up) as the frame.
    void drawList(const DrawList& list);
    // Pixels of the frame the last draw redrew (all of them, or its changed boxes).
    double redrawnPixels() const { return redrawn_; }
    bool redrawsChangesOnly() const { return redrawsPart_; }
    // Runs once, just after the first frame is shown (the launch is timed to it).
    void setFirstPresentHook(std::function<void()> hook) { firstPresent_ = std::move(hook); }
    // The next frame is drawn whole (as after anything drawn around this renderer).
    void forgetLastFrame() { last_.forget(); }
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
    SDL_Texture* textureFor(Texture* texture);
    // On the picture's atlas page when it has one and the draw stays inside its coverage.
    TexturePlacement placementOf(Texture* texture, bool whole);
    bool applyBlend(SDL_Texture* texture, BlendFunc blend);
    void useScaleMode(SDL_Texture* texture, int mode);
    void planList(const DrawList& list);
    void drawSoftware(SDL_Texture* texture, const PlanVertex* vertices, const PlanBatch& batch);
    void drawBatches(const PixelBox* within);
    // Notes the window resized or exposed, or the renderer's buffers lost: what was drawn may be gone.
    static int watchWindow(void* self, SDL_Event* event);

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::shared_ptr<Registry> registry_;
    RenderDriver driver_ = RenderDriver::OpenGL;
    Size design_{768, 1024};
    int frameWidth_ = 0, frameHeight_ = 0;  // of the last frame drawn; 0 before the first
    std::set<std::pair<unsigned, unsigned>> reportedBlends_;
    std::set<std::string> reportedTextures_;
    DrawList list_;
    FramePlan plan_;
    bool redrawsPart_ = false;
    FrameRecord last_;      // the frame in the back buffer
    std::atomic<bool> windowChanged_{false};
    FrameRecord prepared_;  // the last frame prepared, for its stats
    double redrawn_ = 0;
    std::function<void()> firstPresent_;
};

}  // namespace engine
