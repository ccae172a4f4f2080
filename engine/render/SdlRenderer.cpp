// Textures are uploaded on first use and again when their version moves on.
// Their SDL textures are owned through a registry the renderer empties when it
// goes, so a texture that outlives the renderer frees nothing twice.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr const char* kTag = "render";

static_assert(sizeof(Color4B) == sizeof(SDL_Color) && alignof(Color4B) == alignof(SDL_Color),
              "vertex colours are handed to SDL as they are");

int renderDriverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

bool toSdlFactor(unsigned gl, SDL_BlendFactor& out) {
    switch (gl) {
        case BlendFunc::ZERO: out = SDL_BLENDFACTOR_ZERO; return true;
        case BlendFunc::ONE: out = SDL_BLENDFACTOR_ONE; return true;
        case BlendFunc::SRC_COLOR: out = SDL_BLENDFACTOR_SRC_COLOR; return true;
        case BlendFunc::ONE_MINUS_SRC_COLOR: out = SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR; return true;
        case BlendFunc::SRC_ALPHA: out = SDL_BLENDFACTOR_SRC_ALPHA; return true;
        case BlendFunc::ONE_MINUS_SRC_ALPHA: out = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA; return true;
        case BlendFunc::DST_COLOR: out = SDL_BLENDFACTOR_DST_COLOR; return true;
        case BlendFunc::ONE_MINUS_DST_COLOR: out = SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR; return true;
        case BlendFunc::DST_ALPHA: out = SDL_BLENDFACTOR_DST_ALPHA; return true;
        case BlendFunc::ONE_MINUS_DST_ALPHA: out = SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA; return true;
        default: return false;
    }
}

// SDL's named modes where they match (every renderer has them), composed ones otherwise.
bool toSdlBlendMode(BlendFunc blend, SDL_BlendMode& out) {
    if (blend == BlendFunc::alpha()) {
        out = SDL_BLENDMODE_BLEND;
        return true;
    }
    if (blend == BlendFunc::additive()) {
        out = SDL_BLENDMODE_ADD;
        return true;
    }
    if (blend == BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ZERO} || blend == BlendFunc{BlendFunc::ZERO, BlendFunc::SRC_COLOR}) {
        out = SDL_BLENDMODE_MOD;  // multiply
        return true;
    }
    SDL_BlendFactor src, dst;
    if (!toSdlFactor(blend.src, src) || !toSdlFactor(blend.dst, dst)) return false;
    out = SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst, SDL_BLENDOPERATION_ADD);
    return true;
}

}  // namespace

struct SdlRenderer::Registry {
    SDL_Renderer* renderer = nullptr;  // null once the renderer is gone
    std::set<const void*> handles;
};

namespace {

struct TextureHandle {
    std::shared_ptr<SdlRenderer::Registry> registry;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;

    TextureHandle(std::shared_ptr<SdlRenderer::Registry> r, SDL_Texture* t, int w, int h)
        : registry(std::move(r)), texture(t), width(w), height(h) {}
    ~TextureHandle() {
        if (!registry->renderer) return;
        registry->handles.erase(this);
        SDL_DestroyTexture(texture);
    }
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;
};

}  // namespace

namespace {

// SDL's video is started once for the process and kept, with the GL library:
// loading Mesa again for every renderer costs time, and each unload leaks
// inside the driver (and hides what it holds from the leak checker).
bool startVideo() {
    static std::mutex mutex;
    static bool started = false;
    std::lock_guard lock(mutex);
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logTagged(kTag, "cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

void keepGlLoaded() {
    static bool tried = false;
    if (tried) return;
    tried = true;
    SDL_GL_LoadLibrary(nullptr);  // when it fails, creating the GL renderer says why
}

}  // namespace

void SdlRenderer::WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlRenderer::RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlRenderer::TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

SdlRenderer::SdlRenderer() : registry_(std::make_shared<Registry>()) {}

SdlRenderer::~SdlRenderer() {
    // SDL_DestroyRenderer frees its textures; the handles must not try again.
    for (const void* h : registry_->handles) SDL_DestroyTexture(static_cast<const TextureHandle*>(h)->texture);
    registry_->handles.clear();
    registry_->renderer = nullptr;
    target_.reset();
    renderer_.reset();
    window_.reset();
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindowed(const std::string& title, int width, int height,
                                                         bool resizable, RenderDriver wanted) {
    unsigned flags = SDL_WINDOW_SHOWN | (resizable ? unsigned(SDL_WINDOW_RESIZABLE) : 0u);
    return create(title, width, height, flags, wanted, true);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, RenderDriver wanted) {
    return create("surgery", width, height, SDL_WINDOW_HIDDEN, wanted, false);
}

std::unique_ptr<SdlRenderer> SdlRenderer::create(const std::string& title, int width, int height,
                                                 unsigned windowFlags, RenderDriver wanted, bool vsync) {
    if (!startVideo()) return nullptr;
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    // Naming a driver switches SDL's command batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");

    auto makeWindow = [&](unsigned extra) {
        self->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                             height, windowFlags | extra));
        return self->window_ != nullptr;
    };

    if (wanted == RenderDriver::OpenGL) {
        std::string why;
        int index = renderDriverIndex("opengl");
        if (index >= 0) keepGlLoaded();
        if (index < 0) {
            why = "SDL has no OpenGL renderer";
        } else if (!makeWindow(SDL_WINDOW_OPENGL)) {
            why = SDL_GetError();
        } else {
            unsigned flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? unsigned(SDL_RENDERER_PRESENTVSYNC) : 0u);
            self->renderer_.reset(SDL_CreateRenderer(self->window_.get(), index, flags));
            if (!self->renderer_) why = SDL_GetError();
        }
        if (self->renderer_) {
            self->driver_ = RenderDriver::OpenGL;
        } else {
            self->window_.reset();
            logTagged(kTag, "no OpenGL (%s): drawing with SDL's software renderer, which is much slower", why.c_str());
        }
    }
    if (!self->renderer_) {
        // The window's own pixels, not a GL texture behind them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        int index = renderDriverIndex("software");
        if (!makeWindow(0)) {
            logTagged(kTag, "cannot create a window: %s", SDL_GetError());
            return nullptr;
        }
        self->renderer_.reset(
            SDL_CreateRenderer(self->window_.get(), index, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
        if (!self->renderer_) {
            logTagged(kTag, "cannot create a renderer: %s", SDL_GetError());
            return nullptr;
        }
        self->driver_ = RenderDriver::Software;
    }
    self->registry_->renderer = self->renderer_.get();
    return self;
}

int SdlRenderer::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return w;
}

int SdlRenderer::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return h;
}

bool SdlRenderer::ensureTarget(int width, int height) {
    if (target_ && targetWidth_ == width && targetHeight_ == height) return true;
    target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!target_) {
        if (targetWidth_ != -1) logTagged(kTag, "no frame texture (%s): frames cannot be read back", SDL_GetError());
        targetWidth_ = targetHeight_ = -1;
        return false;
    }
    SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
    targetWidth_ = width;
    targetHeight_ = height;
    return true;
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    auto* handle = static_cast<TextureHandle*>(texture->backendHandle.get());
    bool mine = handle && registry_->handles.count(handle) != 0;
    const Image& img = texture->image();
    if (mine && texture->backendVersion == texture->version()) return handle->texture;

    std::size_t bytes = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != bytes) {
        if (reportedTextures_.insert(texture->getName()).second)
            logTagged(kTag, "\"%s\" has no pixels to draw", texture->getName().c_str());
        return nullptr;
    }
    if (mine && handle->width == img.width && handle->height == img.height) {
        SDL_UpdateTexture(handle->texture, nullptr, img.rgba.data(), img.width * 4);
        texture->backendVersion = texture->version();
        return handle->texture;
    }
    SDL_Texture* made =
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!made) {
        if (reportedTextures_.insert(texture->getName()).second)
            logTagged(kTag, "cannot upload \"%s\" (%dx%d): %s", texture->getName().c_str(), img.width, img.height,
                      SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    SDL_UpdateTexture(made, nullptr, img.rgba.data(), img.width * 4);
    auto fresh = std::make_shared<TextureHandle>(registry_, made, img.width, img.height);
    registry_->handles.insert(fresh.get());
    texture->backendHandle = fresh;  // frees a handle of another renderer, or our old size
    texture->backendVersion = texture->version();
    return made;
}

bool SdlRenderer::applyBlend(SDL_Texture* texture, BlendFunc blend) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    bool known = toSdlBlendMode(blend, mode);
    int rc = -1;
    if (known) rc = texture ? SDL_SetTextureBlendMode(texture, mode) : SDL_SetRenderDrawBlendMode(renderer_.get(), mode);
    if (rc == 0) return true;
    if (reportedBlends_.insert({blend.src, blend.dst}).second)
        logTagged(kTag, "blend 0x%x/0x%x is not available here; drawn with alpha blending", blend.src, blend.dst);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    return false;
}

void SdlRenderer::drawFrame(Scene* scene) {
    list_.clear();
    if (scene) scene->visit(list_, AffineTransform::identity());
    drawList(list_);
}

void SdlRenderer::drawList(const DrawList& list) {
    SDL_Renderer* r = renderer_.get();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) return;
    bool toTarget = ensureTarget(w, h);
    SDL_SetRenderTarget(r, toTarget ? target_.get() : nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);

    // Design space (y up) to pixels (y down), stretched over the whole frame.
    const std::vector<DrawVertex>& vertices = list.vertices();
    float sx = static_cast<float>(w) / design_.width, sy = static_cast<float>(h) / design_.height;
    pixelPositions_.resize(vertices.size() * 2);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        pixelPositions_[i * 2] = vertices[i].position.x * sx;
        pixelPositions_[i * 2 + 1] = (design_.height - vertices[i].position.y) * sy;
    }
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.vertexCount == 0) continue;
        SDL_Texture* tex = nullptr;
        if (cmd.texture) {
            tex = textureFor(cmd.texture.get());
            if (!tex) continue;
        }
        applyBlend(tex, cmd.blend);
        // SDL's software renderer turns two triangles that make an upright rectangle into a
        // blit and turns quarter-turned ones the wrong way; one triangle a call keeps it honest.
        std::uint32_t run = driver_ == RenderDriver::Software ? 3 : cmd.vertexCount;
        for (std::uint32_t v = cmd.firstVertex; v + run <= cmd.firstVertex + cmd.vertexCount; v += run) {
            const DrawVertex* first = &vertices[v];
            SDL_RenderGeometryRaw(r, tex, &pixelPositions_[v * 2], 2 * sizeof(float),
                                  reinterpret_cast<const SDL_Color*>(&first->color), sizeof(DrawVertex),
                                  tex ? &first->uv.x : nullptr, sizeof(DrawVertex), static_cast<int>(run), nullptr,
                                  0, 0);
        }
    }

    if (toTarget) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, target_.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(r);
    hasFrame_ = toTarget;
}

std::optional<Image> SdlRenderer::capture() {
    if (!hasFrame_ || !target_) return std::nullopt;
    SDL_Renderer* r = renderer_.get();
    Image img;
    img.width = targetWidth_;
    img.height = targetHeight_;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    SDL_SetRenderTarget(r, target_.get());
    int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4);
    SDL_SetRenderTarget(r, nullptr);
    if (rc != 0) {
        logTagged(kTag, "cannot read the frame back: %s", SDL_GetError());
        return std::nullopt;
    }
    return img;
}

}  // namespace engine
