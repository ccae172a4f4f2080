#include "engine/nodes/PictureSaver.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {
constexpr const char* kTag = "pictures";

// A picture as the worker gets it: how to make its pixels, or the pixels.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    Texture::PixelSource source;
    std::optional<Image> pixels;
};

// What Texture::image() makes of a source, on the worker's side.
Image pixelsOf(Picture& picture) {
    Image img = picture.pixels ? std::move(*picture.pixels) : picture.source ? picture.source() : Image{};
    const std::size_t bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (img.width != picture.width || img.height != picture.height || img.rgba.size() != bytes) {
        img.width = picture.width;
        img.height = picture.height;
        img.rgba.assign(bytes, 0);
    }
    return img;
}
}  // namespace

struct PictureSaver::Job {
    // Collected on the game thread; the worker's own from then on.
    std::vector<DrawVertex> vertices;
    struct Command {
        int picture = -1;  // -1: untextured
        BlendFunc blend;
        std::uint32_t firstVertex = 0, vertexCount = 0;
        bool quads = false;  // drawn as quads, as the render texture draws them
    };
    std::vector<Command> commands;
    std::vector<Picture> pictures;
    int width = 0, height = 0;
    std::string path;  // empty: refused
    bool withAlpha = false;
    Done done;
    int framesLeft = kFrames;
    // The worker's answer, under the mutex.
    bool finished = false;
    bool saved = false;
    std::vector<std::pair<std::string, std::string>> logLines;
};

PictureSaver::PictureSaver(const FileLocator& files) : files_(files) {}

PictureSaver::~PictureSaver() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        toDo_.clear();
    }
    work_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PictureSaver::save(Node* node, int width, int height, const std::string& name, bool withAlpha, Done done) {
    auto job = std::make_unique<Job>();
    job->withAlpha = withAlpha;
    job->done = std::move(done);
    const bool sized = width >= 1 && height >= 1 && width <= RenderTexture::kMaxSide && height <= RenderTexture::kMaxSide;
    if (!FileLocator::isSafeName(name)) {
        logTagged(kTag, "refused to save \"%s\": not a name inside the writable folder", name.c_str());
    } else if (!sized) {
        logTagged(kTag, "refused a picture of %d x %d", width, height);
    } else {
        job->path = files_.getWritablePath() + name;
        job->width = width;
        job->height = height;
        DrawList list;
        if (node) {
            Node* parent = node->getParent();
            node->visit(list, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
        }
        job->vertices = list.vertices();
        std::map<const Texture*, int> known;
        for (const DrawCommand& c : list.commands()) {
            Job::Command command{-1, c.blend, c.firstVertex, c.vertexCount, c.quads};
            if (const Texture* t = c.texture.get()) {
                auto [it, fresh] = known.emplace(t, static_cast<int>(job->pictures.size()));
                if (fresh) {
                    Picture p{t->getName(), t->getPixelsWide(), t->getPixelsHigh(), t->pixelSource(), std::nullopt};
                    if (!p.source) p.pixels = t->image();  // made at run time: only here
                    job->pictures.push_back(std::move(p));
                }
                command.picture = it->second;
            }
            job->commands.push_back(command);
        }
        {
            std::lock_guard lock(mutex_);
            toDo_.push_back(job.get());
        }
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
        work_.notify_one();
    }
    jobs_.push_back(std::move(job));
}

void PictureSaver::step() {
    for (auto& job : jobs_) --job->framesLeft;
    while (!jobs_.empty() && jobs_.front()->framesLeft <= 0) {
        std::unique_ptr<Job> job = std::move(jobs_.front());
        jobs_.pop_front();
        report(*job);
    }
}

void PictureSaver::report(Job& job) {
    bool saved = false;
    if (!job.path.empty()) {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return job.finished; });
        saved = job.saved;
    }
    for (const auto& [tag, text] : job.logLines) logLine(tag, text);
    if (saved) {
        files_.noteWritten(job.path);
    } else if (!job.path.empty()) {
        logTagged(kTag, "cannot save %s", job.path.c_str());
    }
    if (job.done) job.done(saved);
}

void PictureSaver::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !toDo_.empty(); });
        if (stopping_) return;
        Job* job = toDo_.front();
        toDo_.pop_front();
        lock.unlock();

        LogCapture captured;
        bool saved = false;
        {
            // Textures of the worker's own, released here.
            std::vector<RefPtr<Texture>> textures;
            for (Picture& p : job->pictures) {
                auto* t = new Texture(p.name, pixelsOf(p));
                textures.emplace_back(t);
                t->release();
            }
            DrawList list;
            for (const Job::Command& c : job->commands) {
                if (c.firstVertex + c.vertexCount > job->vertices.size()) continue;
                Texture* picture = c.picture >= 0 ? textures[static_cast<std::size_t>(c.picture)].get() : nullptr;
                if (!c.quads || c.vertexCount % 6 != 0) {
                    list.addTriangles(picture, c.blend, &job->vertices[c.firstVertex], c.vertexCount);
                    continue;
                }
                for (std::uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; v += 6) {
                    const DrawVertex* six = &job->vertices[v];
                    const DrawVertex corners[4] = {six[0], six[1], six[2], six[5]};
                    list.addQuad(picture, c.blend, corners);
                }
            }
            Image image;
            image.width = job->width;
            image.height = job->height;
            image.rgba.assign(static_cast<std::size_t>(job->width) * static_cast<std::size_t>(job->height) * 4, 0);
            const AffineTransform toPixels{1, 0, 0, -1, 0, static_cast<float>(job->height)};
            rasterize(list, image, toPixels, Sampling::Bilinear);
            saved = job->withAlpha ? image.savePng(job->path) : image.savePngWithoutAlpha(job->path);
        }

        lock.lock();
        job->saved = saved;
        job->logLines = std::move(captured.lines);
        job->finished = true;
        finished_.notify_all();
    }
}

}  // namespace engine
