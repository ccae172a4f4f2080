#include "engine/nodes/PictureSaver.h"

#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/DetachedDraws.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {
constexpr const char* kTag = "pictures";
}  // namespace

struct PictureSaver::Job {
    DetachedDraws draws;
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
        // The lock must be released before the join, because the worker needs it again to store
        // its result and see stopping_.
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
            // The parent's world transform puts the subtree where it stands on stage; a node
            // without a parent counts as the root.
            node->visit(list, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
        }
        job->draws = DetachedDraws(list);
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
    // Every job starts with the same count, so the front one is due first. It is popped before its
    // report, so a save made from the callback only appends a job with a full count.
    while (!jobs_.empty() && jobs_.front()->framesLeft <= 0) {
        std::unique_ptr<Job> job = std::move(jobs_.front());
        jobs_.pop_front();
        report(*job);
    }
}

void PictureSaver::report(Job& job) {
    bool saved = false;
    // The worker never finishes a refused job, so waiting for one would hang.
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
        // Drawing and encoding run unlocked, so save can queue more meanwhile.
        lock.unlock();

        LogCapture captured;
        bool saved = false;
        {
            Image image = Image::clear(job->width, job->height);
            // Flips y, as design space counts up and image rows count down: at height 100, y = 0
            // goes to 100 and y = 100 to 0.
            const AffineTransform toPixels{1, 0, 0, -1, 0, static_cast<float>(job->height)};
            job->draws.drawOnto(image, toPixels, Sampling::Bilinear);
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
