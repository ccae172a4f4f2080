// Textures are uploaded on first use and again when their version moves on,
// and their pixels dropped when they can be made again.
// Their SDL textures are owned through a registry the renderer empties when it
// goes, so a texture that outlives the renderer frees nothing twice.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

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

bool sameColor(Color4B a, Color4B b) { return a == b; }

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

// Mesa's CPU rasterisers keep the back buffer as it was drawn and pay for
// every pixel; a GPU may hand back any buffer and draws a whole frame cheaply.
// Only X11's and the offscreen driver's windows have the one back buffer: a
// compositor's (Wayland) or a display's (KMS) swap hands back an older one.
bool drawsOnTheCpu() {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || (std::strcmp(video, "x11") != 0 && std::strcmp(video, "offscreen") != 0)) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (renderer.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace

void SdlRenderer::WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlRenderer::RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlRenderer::TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

SdlRenderer::SdlRenderer() : registry_(std::make_shared<Registry>()) {}

SdlRenderer::~SdlRenderer() {
    SDL_DelEventWatch(&SdlRenderer::watchWindow, this);
    // SDL_DestroyRenderer frees its textures; the handles must not try again.
    for (const void* h : registry_->handles) SDL_DestroyTexture(static_cast<const TextureHandle*>(h)->texture);
    registry_->handles.clear();
    registry_->renderer = nullptr;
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
            self->redrawsPart_ = drawsOnTheCpu();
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
        self->redrawsPart_ = true;
    }
    self->registry_->renderer = self->renderer_.get();
    SDL_AddEventWatch(&SdlRenderer::watchWindow, self.get());
    return self;
}

int SdlRenderer::watchWindow(void* self, SDL_Event* event) {
    auto* me = static_cast<SdlRenderer*>(self);
    // A driver that lost its buffers says so for every window.
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) me->windowChanged_ = true;
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(me->window_.get())) return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: me->windowChanged_ = true; break;
    default: break;
    }
    return 0;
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

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    auto* handle = static_cast<TextureHandle*>(texture->backendHandle.get());
    bool mine = handle && registry_->handles.count(handle) != 0;
    // Uploaded: the pixels, let go after the upload, are not made again.
    if (mine && texture->backendVersion == texture->version()) return handle->texture;
    const Image& img = texture->image();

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
    texture->releasePixels();  // made again when something reads them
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

// GL takes a texture's filter when it is set, not when queued draws run:
// what is queued is drawn first. (Setting it binds the texture, which the
// batch then draws with, so SDL's idea of what is bound stays right.)
void SdlRenderer::useScaleMode(SDL_Texture* texture, int mode) {
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == mode) return;
    SDL_RenderFlush(renderer_.get());
    SDL_SetTextureScaleMode(texture, static_cast<SDL_ScaleMode>(mode));
}

SdlRenderer::FrameStats SdlRenderer::prepareFrame(Scene* scene) {
    list_.clear();
    if (scene) scene->visit(list_, AffineTransform::identity());
    planList(list_);
    FrameDamage damage = prepared_.damageTo(plan_);
    prepared_.keep(plan_);
    const double whole = static_cast<double>(plan_.width()) * plan_.height();
    return FrameStats{plan_.coveredPixels(), static_cast<int>(plan_.batches().size()),
                      damage.whole ? whole : static_cast<double>(damage.pixels())};
}

void SdlRenderer::planList(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    // GL breaks a tie between an edge and a pixel centre the other way in the
    // window than in a texture, where frames used to be drawn; one step of its
    // 1/256 pixel grid upward keeps every edge on the rows it had.
    float yOffset = driver_ == RenderDriver::OpenGL ? -1.0f / 256.0f : 0.0f;
    plan_.build(
        list, design_, w, h,
        [this](Texture* t, bool whole) { return placementOf(t, whole); },
        yOffset);
}

TexturePlacement SdlRenderer::placementOf(Texture* texture, bool whole) {
    TexturePlacement at;
    const Texture::AtlasSpot* spot = whole ? nullptr : texture->atlasSpot();
    Texture* page = spot ? spot->page.get() : nullptr;
    SDL_Texture* onPage = page && !page->sourceFailed() ? textureFor(page) : nullptr;
    if (onPage && !page->sourceFailed()) {
        float pw = static_cast<float>(page->getPixelsWide()), ph = static_cast<float>(page->getPixelsHigh());
        at.page = onPage;
        at.u0 = static_cast<float>(spot->left) / pw;
        at.v0 = static_cast<float>(spot->top) / ph;
        at.uScale = static_cast<float>(texture->getPixelsWide()) / pw;
        at.vScale = static_cast<float>(texture->getPixelsHigh()) / ph;
        return at;
    }
    at.page = textureFor(texture);
    return at;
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
    planList(list);
    // Only what changed since the last frame, where the last frame is still
    // there to draw over; the whole frame otherwise.
    FrameDamage damage;
    const bool windowChanged = windowChanged_.exchange(false);
    if (redrawsPart_ && frameWidth_ == w && frameHeight_ == h && !windowChanged) {
        damage = driver_ == RenderDriver::Software
                     ? last_.damageTo(plan_, [](const PlanPiece&, const PlanBatch& b) { return b.quads && !b.exact; })
                     : last_.damageTo(plan_);
    }
    if (damage.whole) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        drawBatches(nullptr);
    }
    for (const PixelBox& box : damage.whole ? std::vector<PixelBox>{} : damage.boxes) {
        const SDL_Rect clip{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        SDL_RenderSetClipRect(r, &clip);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &clip);  // a clear would ignore the clip
        drawBatches(&box);
    }
    if (!damage.whole) SDL_RenderSetClipRect(r, nullptr);
    redrawn_ = damage.whole ? static_cast<double>(w) * h : static_cast<double>(damage.pixels());

    SDL_RenderPresent(r);
    if (firstPresent_) std::exchange(firstPresent_, nullptr)();
    last_.keep(plan_);
    frameWidth_ = w;
    frameHeight_ = h;
}

void SdlRenderer::drawBatches(const PixelBox* within) {
    SDL_Renderer* r = renderer_.get();
    const std::vector<PlanVertex>& v = plan_.vertices();
    const int* quadIndices = plan_.quadIndices().data();
    for (const PlanBatch& batch : plan_.batches()) {
        if (within && !within->intersects(batch.box)) continue;
        auto* tex = static_cast<SDL_Texture*>(const_cast<void*>(batch.page));
        if (batch.opaque) {
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            else SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        } else {
            applyBlend(tex, batch.blend);
        }
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            if (driver_ == RenderDriver::OpenGL) useScaleMode(tex, batch.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
        const PlanVertex* first = &v[batch.firstVertex];
        if (driver_ == RenderDriver::Software) {
            drawSoftware(tex, first, batch);
            continue;
        }
        int n = static_cast<int>(batch.vertexCount);
        SDL_RenderGeometryRaw(r, tex, &first->x, sizeof(PlanVertex), reinterpret_cast<const SDL_Color*>(&first->color),
                              sizeof(PlanVertex), tex ? &first->u : nullptr, sizeof(PlanVertex), n,
                              batch.quads ? quadIndices : nullptr, batch.quads ? n / 4 * 6 : 0, sizeof(int));
    }
}

namespace {

bool near(float a, float b) { return std::abs(a - b) < 0.01f; }

// An upright quad whose picture is upright too (mirrored at most): its
// texture rectangle in texels, where it goes and how it is mirrored.
bool asBlit(const PlanVertex* c, int texW, int texH, int limitW, int limitH, SDL_Rect& src, SDL_FRect& dst, int& flip) {
    if (!near(c[0].y, c[1].y) || !near(c[2].y, c[3].y) || !near(c[0].x, c[3].x) || !near(c[1].x, c[2].x)) return false;
    if (c[0].u != c[3].u || c[1].u != c[2].u || c[0].v != c[1].v || c[3].v != c[2].v) return false;
    if (!sameColor(c[0].color, c[1].color) || !sameColor(c[0].color, c[2].color) || !sameColor(c[0].color, c[3].color))
        return false;
    bool leftFirst = c[0].x < c[1].x, topFirst = c[0].y < c[3].y;
    float uLeft = leftFirst ? c[0].u : c[1].u, uRight = leftFirst ? c[1].u : c[0].u;
    float vTop = topFirst ? c[0].v : c[3].v, vBottom = topFirst ? c[3].v : c[0].v;
    float x0 = std::min(uLeft, uRight) * texW, x1 = std::max(uLeft, uRight) * texW;
    float y0 = std::min(vTop, vBottom) * texH, y1 = std::max(vTop, vBottom) * texH;
    if (!near(x0, std::round(x0)) || !near(x1, std::round(x1)) || !near(y0, std::round(y0)) || !near(y1, std::round(y1)))
        return false;
    src = {int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1 - x0)), int(std::lround(y1 - y0))};
    if (src.w <= 0 || src.h <= 0) return false;
    dst = {std::min(c[0].x, c[1].x), std::min(c[0].y, c[3].y), std::abs(c[1].x - c[0].x), std::abs(c[3].y - c[0].y)};
    flip = (uLeft > uRight ? SDL_FLIP_HORIZONTAL : 0) | (vTop > vBottom ? SDL_FLIP_VERTICAL : 0);
    // A picture blown up far past the frame is cut to the whole texels that show:
    // SDL's software copy would scale all of it first.
    auto cut = [](float& at, float& size, int& from, int& count, float limit, bool mirrored) {
        if (at >= 0 && at + size <= limit) return;
        float perTexel = size / static_cast<float>(count);
        int a = static_cast<int>(std::floor((std::max(at, 0.0f) - at) / perTexel));
        int b = static_cast<int>(std::ceil((std::min(at + size, limit) - at) / perTexel));
        a = std::clamp(a, 0, count), b = std::clamp(b, a, count);
        from += mirrored ? count - b : a;
        at += a * perTexel;
        size = (b - a) * perTexel;
        count = b - a;
    };
    cut(dst.x, dst.w, src.x, src.w, static_cast<float>(limitW), (flip & SDL_FLIP_HORIZONTAL) != 0);
    cut(dst.y, dst.h, src.y, src.h, static_cast<float>(limitH), (flip & SDL_FLIP_VERTICAL) != 0);
    return src.w > 0 && src.h > 0;
}

}  // namespace

void SdlRenderer::drawSoftware(SDL_Texture* tex, const PlanVertex* v, const PlanBatch& batch) {
    SDL_Renderer* r = renderer_.get();
    auto triangles = [&](const PlanVertex* t, int count, const int* indices, int indexCount) {
        SDL_RenderGeometryRaw(r, tex, &t->x, sizeof(PlanVertex), reinterpret_cast<const SDL_Color*>(&t->color),
                              sizeof(PlanVertex), tex ? &t->u : nullptr, sizeof(PlanVertex), count, indices,
                              indexCount, sizeof(int));
    };
    // SDL's software renderer turns two triangles that make an upright rectangle into a
    // blit and turns quarter-turned ones the wrong way; one triangle a call keeps it honest.
    if (!batch.quads) {
        for (std::uint32_t i = 0; i + 3 <= batch.vertexCount; i += 3) triangles(v + i, 3, nullptr, 0);
        return;
    }
    int texW = 0, texH = 0, outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    static const int kFirst[3] = {0, 1, 2}, kSecond[3] = {0, 2, 3};
    for (std::uint32_t q = 0; q + 4 <= batch.vertexCount; q += 4) {
        const PlanVertex* c = v + q;
        SDL_Rect src;
        SDL_FRect dst;
        int flip = 0;
        if (tex && asBlit(c, texW, texH, outW, outH, src, dst, flip)) {
            SDL_SetTextureColorMod(tex, c[0].color.r, c[0].color.g, c[0].color.b);
            SDL_SetTextureAlphaMod(tex, c[0].color.a);
            // A mirrored copy goes through SDL's rotation code, slow but rare.
            if (flip == 0) SDL_RenderCopyF(r, tex, &src, &dst);
            else SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            continue;
        }
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        triangles(c, 4, kFirst, 3);
        triangles(c, 4, kSecond, 3);
    }
}

std::optional<Image> SdlRenderer::capture() {
    SDL_Renderer* r = renderer_.get();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (frameWidth_ <= 0 || w != frameWidth_ || h != frameHeight_) return std::nullopt;
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0) {
        logTagged(kTag, "cannot read the frame back: %s", SDL_GetError());
        return std::nullopt;
    }
    return img;
}

}  // namespace engine
