// Saves a picture of a node's subtree as a PNG in the writable folder without
// holding up a frame. The subtree is collected at the call, as it stands; a
// worker thread then makes the pictures' pixels anew (from their files or
// placeholders; only pixels made at run time are copied at the call, so the
// worker shares no texture with the game thread), draws on the CPU, encodes
// and writes. The outcome is reported a fixed number of frames after the call
// (the worker's log lines, "file.write" when written, then the caller's
// callback), so a run's trace does not depend on how fast the worker is: the
// game thread waits for it only when it is later than that.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Node;
class FileLocator;

class PictureSaver {
public:
    // From the call to the report: half a second, ten times what a full
    // screen takes the worker on a quiet machine.
    static constexpr int kFrames = 30;

    using Done = std::function<void(bool saved)>;

    explicit PictureSaver(const FileLocator& files);
    ~PictureSaver();  // waits for the picture under way; the rest are dropped unreported
    PictureSaver(const PictureSaver&) = delete;
    PictureSaver& operator=(const PictureSaver&) = delete;

    // The node drawn as the screen shows it into width x height pixels
    // (design space, pixel (0, 0) at the bottom left), saved under name,
    // without alpha unless asked. A refused name or size is reported the same
    // way, as not saved.
    void save(Node* node, int width, int height, const std::string& name, bool withAlpha, Done done);
    // One frame: reports the saves that are due.
    void step();
    // Saves not reported yet.
    std::size_t pending() const { return jobs_.size(); }

private:
    struct Job;
    void work();
    void report(Job& job);

    const FileLocator& files_;
    std::deque<std::unique_ptr<Job>> jobs_;  // in call order; game thread only

    std::mutex mutex_;
    std::condition_variable work_;      // the worker waits for pictures
    std::condition_variable finished_;  // the game thread waits for one to be written
    std::deque<Job*> toDo_;
    bool stopping_ = false;
    std::thread worker_;  // started on the first save
};

}  // namespace engine
