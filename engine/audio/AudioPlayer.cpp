/*
 * Keeps the engine's own account of effects and music and forwards requests to the virtual backend
 * hooks. A call that is acted on first changes this state, then emits its trace event, then calls
 * the hook, so the trace comes out the same whichever backend is behind it. A file that cannot be
 * found still gets its state and event; just the hook is skipped.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {
void emit(const char* event, TraceFields fields = TraceFields::object()) {
    if (Engine::hasCurrent()) Engine::current().trace().emit(event, std::move(fields));
}
}  // namespace

AudioPlayer& AudioPlayer::getInstance() { return Engine::current().audio(); }

std::string AudioPlayer::resolve(const std::string& file) {
    std::string path = Engine::hasCurrent() ? Engine::current().files().fullPathForFilename(file) : std::string{};
    // insert reports true the first time a name is added, so a missing sound that is played
    // repeatedly is logged once.
    if (path.empty() && reportedMissing_.insert(file).second) logTagged("audio", "missing sound \"%s\"", file.c_str());
    return path;
}

unsigned AudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = ++lastId_;
    // Must come before backendPlay, which may call effectFinished(id) at once, as the mixer does
    // when a file cannot be decoded; inserting afterwards would leave that id active.
    active_.insert(id);
    emit("effect.play", {{"file", file}, {"id", id}, {"loop", loop}});
    std::string path = resolve(file);
    if (!path.empty()) backendPlay(id, path, loop, pitch, pan, gain);
    return id;
}

void AudioPlayer::stopEffect(unsigned id) {
    // Whether the backend has finished the effect does not count: the trace
    // must be the same on the mixer and headless.
    if (id == 0 || id > lastId_ || id <= stoppedAllUpTo_ || stopped_.count(id)) return;
    stopped_.insert(id);
    active_.erase(id);
    emit("effect.stop", {{"id", id}});
    backendStop(id);
}

void AudioPlayer::stopAllEffects() {
    // One number covers the ids given out so far, so stopped_ can be emptied. After ids 1 to 3,
    // stopEffect(2) returns early because 2 <= 3, while the next effect, 4, can still be stopped.
    stoppedAllUpTo_ = lastId_;
    stopped_.clear();
    active_.clear();
    emit("effect.stopAll");
    backendStopAll();
}

void AudioPlayer::pauseAllEffects() {
    paused_ = true;
    emit("effect.pauseAll");
    backendPause();
}

void AudioPlayer::resumeAllEffects() {
    paused_ = false;
    emit("effect.resumeAll");
    backendResume();
}

void AudioPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    emit("volume", {{"channel", "effects"}, {"value", effectsVolume_}});
    backendEffectsVolume(effectsVolume_);
}

void AudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    // Holds the name as requested, not the resolved path, and is set even if the file is missing.
    music_ = file;
    emit("music.play", {{"file", file}, {"loop", loop}});
    std::string path = resolve(file);
    if (!path.empty()) backendPlayMusic(path, loop);
}

void AudioPlayer::stopBackgroundMusic() {
    music_.clear();
    emit("music.stop");
    backendStopMusic();
}

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    emit("volume", {{"channel", "music"}, {"value", musicVolume_}});
    backendMusicVolume(musicVolume_);
}

}  // namespace engine
