/*
 * Collects the draws of visited nodes and rasterises them on the CPU into one texture, which a
 * sprite child shows. Draws gather in pending_ between begin() and end(), and rasterizePending()
 * turns them into pixels and empties the list. drawAhead() instead leaves a future in ahead_,
 * which the texture's pixel source takes when the pixels are first needed, so that reader waits
 * for the worker. Saving and copying see only what has been rasterised, not what is still
 * collected.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/DetachedDraws.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {
constexpr const char* kTag = "rendertexture";

// Raised on the calling thread and lowered on the worker, hence atomic.
std::atomic<int> workersDrawing{0};

// Values above 1 are capped before scaling, so the cast cannot overflow; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t unitToByte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}
}  // namespace

// Held by both the node and the texture's pixel source, so a texture that outlives its node can
// still take the worker's picture. A future from std::async waits for its worker when destroyed,
// so dropping the last owner blocks until the drawing is done.
struct RenderTexture::Ahead {
    struct Drawn {
        Image pixels;
        std::vector<std::pair<std::string, std::string>> logLines;  // tag, text
    };
    std::future<Drawn> drawn;  // valid from drawAhead until the pixels are taken
};

RenderTexture::RenderTexture() { anchor_ = {0.5f, 0.5f}; }
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (rt->initWithSize(width, height)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!init()) return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        logTagged(kTag, "refused a render texture of %d x %d", width, height);
        return false;
    }
    // The pixels are made when first read or drawn on: clear, or as a worker drew them.
    ahead_ = std::make_shared<Ahead>();
    // Captures the shared state and not the node, which may be gone by the time this runs. get()
    // waits for the worker and leaves the future invalid.
    auto pixels = [ahead = ahead_, width, height] {
        if (!ahead->drawn.valid()) return Image::clear(width, height);
        Ahead::Drawn drawn = ahead->drawn.get();
        for (const auto& [tag, text] : drawn.logLines) logLine(tag, text);
        // A member of a local is not moved implicitly; without the move the whole picture would be
        // copied.
        return std::move(drawn.pixels);
    };
    auto* tex = new Texture("RenderTexture", Size{static_cast<float>(width), static_cast<float>(height)}, false,
                            std::move(pixels));
    tex->markChanged();  // drawn at run time: kept once made, never made again
    Texture::Coverage changing;  // nothing to learn from pixels that change
    changing.known = true;
    changing.x1 = width, changing.y1 = height;
    tex->setCoverage(changing);
    texture_ = tex;
    tex->release();  // texture_ holds it
    setContentSize(Size{static_cast<float>(width), static_cast<float>(height)});
    sprite_ = Sprite::createWithTexture(tex);
    // The sprite's anchor is its centre, so at half the size it covers the node's box exactly: a
    // 200 x 100 picture sits at (100, 50).
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    addChild(sprite_);
    return true;
}

// Leaves pending_ as it is, so a second begin() adds to what was collected before.
void RenderTexture::begin() {
    collecting_ = true;
}

// Drops earlier draws unrasterised, since the fill would cover them. The fill itself is written at
// once, not at end().
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    pending_.clear();
    clear(r, g, b, a);
}

void RenderTexture::visit(Node* node) {
    if (!collecting_ || !node) return;
    // In its parent's space: a brush under the finger erases under the finger
    // of a texture shown in a layer of that space, at any zoom of both.
    node->visit(pending_, AffineTransform::identity());
}

void RenderTexture::drawAhead(Node* node) {
    if (!node) return;
    // A worker starts from clear pixels, so it serves only a texture nothing has touched. A second
    // call lands here too: its draws go on top of the first worker's picture.
    if (collecting_ || texture_->hasPixels() || ahead_->drawn.valid()) {
        const bool wasCollecting = collecting_;
        begin();
        visit(node);
        // If the caller was already collecting, its own end() rasterises; ending here would cut
        // its collection short.
        if (!wasCollecting) end();
        return;
    }
    // The node tree is walked here on the calling thread; only decoding and rasterising go to the
    // worker.
    DrawList list;
    node->visit(list, AffineTransform::identity());
    if (list.empty()) return;
    const int width = texture_->getPixelsWide(), height = texture_->getPixelsHigh();
    // Counted before the launch, so drawingAhead() includes a worker whose thread has not started
    // yet.
    ++workersDrawing;
    ahead_->drawn = std::async(std::launch::async, [draws = DetachedDraws(list), width, height,
                                                    sampling = sampling_]() mutable {
        Ahead::Drawn drawn;
        {
            LogCapture captured;  // said on the game thread, when the pixels are taken
            drawn.pixels = Image::clear(width, height);
            draws.drawOnto(drawn.pixels, AffineTransform{1, 0, 0, -1, 0, static_cast<float>(height)}, sampling);
            drawn.logLines = std::move(captured.lines);
        }
        --workersDrawing;
        return drawn;
    });
}

int RenderTexture::drawingAhead() { return workersDrawing.load(); }

void RenderTexture::end() {
    if (!collecting_) return;
    collecting_ = false;
    rasterizePending();
}

// Draws pending_ in one of three ways: onto a copy when it reads its own texture, in one pass when
// nothing can be erased by mask, otherwise piece by piece.
void RenderTexture::rasterizePending() {
    if (pending_.empty()) return;
    const float h = texture_->getContentSize().height;
    // Node space has y up, the pixels have their first row on top: with h = 100, y = 0 maps to 100
    // and y = 100 to 0.
    const AffineTransform toPixels{1, 0, 0, -1, 0, h};
    const auto& commands = pending_.commands();
    bool drawsItself = std::any_of(commands.begin(), commands.end(),
                                   [this](const DrawCommand& c) { return c.texture.get() == texture_.get(); });
    auto erasesUpright = [this](const DrawCommand& c) {
        return c.quads && c.blend == BlendFunc::erase() && c.texture && c.texture.get() != texture_.get();
    };
    if (drawsItself) {
        // It reads the picture it writes: draw onto a copy.
        Image copy = texture_->image();
        rasterize(pending_, copy, toPixels, sampling_);
        texture_->setImage(std::move(copy));
    } else if (std::none_of(commands.begin(), commands.end(), erasesUpright)) {
        rasterize(pending_, texture_->mutableImage(), toPixels, sampling_);
    } else {
        // A brush stamped many times a move is erased straight from its mask;
        // the rest is rasterised in its turn, so the order of draws holds.
        Image& pixels = texture_->mutableImage();
        const auto& vertices = pending_.vertices();
        DrawList one;
        for (const DrawCommand& cmd : commands) {
            const std::uint32_t end = cmd.firstVertex + cmd.vertexCount;
            for (std::uint32_t v = cmd.firstVertex; v < end;) {
                // A quad is six vertices, so a command of 18 takes three rounds; a command of
                // plain triangles goes in one.
                const std::uint32_t count = cmd.quads ? 6 : end - v;
                // The length test keeps the eraser from reading past the command. When erase()
                // returns false it has written nothing, so the same quad can go to the rasteriser.
                if (erasesUpright(cmd) && v + 6 <= end &&
                    eraser_.erase(&vertices[v], cmd.texture.get(), pixels, toPixels, sampling_)) {
                    v += count;
                    continue;
                }
                one.clear();
                one.addTriangles(cmd.texture.get(), cmd.blend, &vertices[v], std::min(count, end - v));
                rasterize(one, pixels, toPixels, sampling_);
                v += count;
            }
        }
    }
    // Only now, as commands and vertices refer into this list.
    pending_.clear();
}

// Emptying the list first keeps older draws from landing on top of the fill at the next end(). The
// pixels are overwritten, not blended, so alpha 0 really clears.
void RenderTexture::clear(float r, float g, float b, float a) {
    rasterizePending();
    Image& img = texture_->mutableImage();
    const std::uint8_t px[4] = {unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)};
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) std::copy(px, px + 4, &img.rgba[i]);
}

Image RenderTexture::newImage() const { return texture_->image(); }

bool RenderTexture::saveToFile(const std::string& name, bool withAlpha) const {
    const FileLocator& files = engine_->files();
    if (!FileLocator::isSafeName(name)) {
        logTagged(kTag, "refused to save \"%s\": not a name inside the writable folder", name.c_str());
        return false;
    }
    std::string path = files.getWritablePath() + name;
    const Image& img = texture_->image();
    bool ok = withAlpha ? img.savePng(path) : img.savePngWithoutAlpha(path);
    if (!ok) {
        logTagged(kTag, "cannot save %s", path.c_str());
        return false;
    }
    // Only after a successful write.
    files.noteWritten(path);
    return true;
}

}  // namespace engine
