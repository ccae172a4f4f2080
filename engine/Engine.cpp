#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/FontCache.h"
#include "engine/nodes/PictureSaver.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/storage/FileLocator.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlistLoader.h"

namespace engine {

namespace {
// Live engines, oldest first: the last is the current one. Engines may die in
// any order, so the current one is looked up, never remembered.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> live;
    return live;
}

void forget(Engine* engine) {
    auto& live = liveEngines();
    live.erase(std::remove(live.begin(), live.end(), engine), live.end());
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    liveEngines().push_back(this);
    try {
        start();
    } catch (...) {
        forget(this);
        throw;
    }
}

void Engine::start() {
    if (options_.traceSink) trace_.addSink(options_.traceSink);
    files_ = std::make_unique<FileLocator>(options_.assetsDir, options_.writableDir, options_.generatedDir);
    store_ = std::make_unique<KeyValueStore>(files_->getWritablePath() + "store.json");
    scheduler_ = std::make_unique<Scheduler>();
    actionManager_ = std::make_unique<ActionManager>();
    // The action manager steps before every other update.
    scheduler_->scheduleUpdate(actionManager_.get(), Scheduler::kPrioritySystem, false,
                               [this](float dt) { actionManager_->update(dt); });
    eventDispatcher_ = std::make_unique<EventDispatcher>();
    textures_ = std::make_unique<TextureCache>(*files_);
    fonts_ = std::make_unique<FontCache>(*files_);
    pictureSaver_ = std::make_unique<PictureSaver>(*files_);
    audio_ = std::make_unique<RecordingAudioPlayer>();
    sceneManager_ = std::make_unique<SceneManager>();
}

const ValueMap& Engine::particleDefinition(const std::string& name) {
    static const ValueMap kNone;
    const std::string path = files_->fullPathForFilename(name);
    if (auto it = particleDefinitions_.find(path); !path.empty() && it != particleDefinitions_.end()) return it->second;
    ValueMap definition = loadPlistAsset(name);  // logs a missing or damaged file once
    if (path.empty()) return kNone;              // looked for again next time
    return particleDefinitions_.emplace(path, std::move(definition)).first->second;
}

Engine::~Engine() {
    // What its nodes and listeners reach while they go is this engine.
    forget(this);
    liveEngines().push_back(this);
    pictureSaver_.reset();  // holds nodes' textures and callbacks
    sceneManager_->end();
    pool_.drain();
    application_.reset();
    actionManager_->removeAllActions();
    pool_.drain();
    sceneManager_.reset();
    eventDispatcher_->removeAllEventListeners();
    while (pool_.size()) pool_.drain();
    textures_.reset();
    audio_.reset();
    store_->beginFlush();
    store_->finishFlush();
    forget(this);
}

bool Engine::firstReport(const std::string& key) {
    std::lock_guard lock(reportedMutex_);
    return reported_.insert(key).second;
}

Engine& Engine::current() {
    assert(!liveEngines().empty() && "no engine");
    return *liveEngines().back();
}

bool Engine::hasCurrent() { return !liveEngines().empty(); }

void Engine::setAudio(std::unique_ptr<AudioPlayer> audio) {
    if (audio) audio_ = std::move(audio);
}

void Engine::setApplication(Application* app) { application_.reset(app); }

void Engine::step() {
    // The last frame's store writes are on disk before this frame begins; its
    // "store.flush" still carries that frame's number.
    store_->finishFlush();
    ++frame_;
    trace_.setClock(frame_, seconds());
    pictureSaver_->step();
    Scene* before = sceneManager_->getRunningScene();
    if (!sceneManager_->isPaused()) scheduler_->update(static_cast<float>(kFrameSeconds));
    sceneManager_->applyPendingScene();
    Scene* running = sceneManager_->getRunningScene();
    if (renderer_ && running) renderer_->drawFrame(running);
    pool_.drain();
    // The scene that went is gone now, and with it what only it showed.
    if (running != before) textures_->removeUnusedTextures();
    // The frame's writes (and those made between frames) as one write, off this thread.
    store_->beginFlush();
}

}  // namespace engine
