// One engine: every subsystem the game reaches, owned together. The newest
// live engine is the current one (what the game's getInstance calls reach), so
// a test can make its own and drop it again, in any order; while an engine is
// being destroyed it is the current one.
//
// A frame, in order: pictures being saved (a band drawn, those due
// reported), the action manager, per-frame updates and timed callbacks (one
// scheduler pass of exactly 1/60 s unless the scene manager is paused), the
// pending scene change, drawing (when a renderer is attached), and the
// release pool drain. The store's writes of a frame go to disk on a worker
// from the frame's end and are waited for before the next frame begins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Value.h"
#include "engine/core/ReleasePool.h"
#include "engine/trace/Trace.h"

namespace engine {

class Scheduler;
class ActionManager;
class EventDispatcher;
class SceneManager;
class KeyValueStore;
class FileLocator;
class TextureCache;
class FontCache;
class PictureSaver;
class AudioPlayer;
class Application;
class Renderer;

struct EngineOptions {
    std::string assetsDir = "assets";  // pictures, sounds, plists by bare name
    std::string writableDir;           // empty: the user's data folder
    std::string generatedDir;          // what the build made (pictures, voices, font), read after assetsDir; empty: none
    std::uint32_t seed = 1;            // random source
    bool echoLog = false;              // also print log lines on stderr
    Trace::Sink traceSink;             // attached before anything starts, so no start-up line is lost
};

class Engine {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();

    const EngineOptions& options() const { return options_; }
    Trace& trace() { return trace_; }
    Random& random() { return random_; }
    ReleasePool& releasePool() { return pool_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    EventDispatcher& eventDispatcher() { return *eventDispatcher_; }
    SceneManager& sceneManager() { return *sceneManager_; }
    KeyValueStore& store() { return *store_; }
    FileLocator& files() { return *files_; }
    TextureCache& textures() { return *textures_; }
    FontCache& fonts() { return *fonts_; }
    PictureSaver& pictureSaver() { return *pictureSaver_; }
    AudioPlayer& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioPlayer> audio);

    // The application object registers itself here; the engine deletes it.
    void setApplication(Application* app);
    Application* application() { return application_.get(); }

    // Drawing is optional: headless runs without a renderer draw nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() { return renderer_; }

    // A particle definition by file name, read and parsed once an engine: a
    // level makes a burst per tap from one file. Missing or damaged: empty.
    const ValueMap& particleDefinition(const std::string& name);

    // True the first time it is asked about a key: a damaged file is reported
    // once however often it is read.
    bool firstReport(const std::string& key);

    // Advances one fixed frame.
    void step();
    std::uint64_t frame() const { return frame_; }
    double seconds() const { return static_cast<double>(frame_) * kFrameSeconds; }

private:
    void start();

    EngineOptions options_;
    Trace trace_;
    Random random_;
    ReleasePool pool_;
    std::unique_ptr<FileLocator> files_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<PictureSaver> pictureSaver_;
    std::unique_ptr<AudioPlayer> audio_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<Application> application_;
    Renderer* renderer_ = nullptr;
    std::uint64_t frame_ = 0;
    std::map<std::string, ValueMap> particleDefinitions_;  // by resolved path
    std::mutex reportedMutex_;  // files are read on the host's thread too
    std::set<std::string> reported_;
};

}  // namespace engine
