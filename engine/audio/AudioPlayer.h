// The audio player: effects on channels with ids, and one music track.
// Ids are never reused; stopping an unknown id or 0 does nothing. Volumes
// apply at once to what is playing. Every call that changes what is heard is
// reported in the trace. Backends (recording, SDL_mixer) fill in the sound.
#pragma once

#include <set>
#include <string>

namespace engine {

class AudioPlayer {
public:
    AudioPlayer() = default;
    virtual ~AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    static AudioPlayer& getInstance();

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Replaces any music and plays from the start.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const { return !music_.empty(); }
    const std::string& currentMusic() const { return music_; }

    // Effects started and not stopped by a call (the backend may have finished them).
    bool isEffectActive(unsigned id) const { return active_.count(id) != 0; }
    std::size_t activeEffectCount() const { return active_.size(); }
    bool effectsPaused() const { return paused_; }
    // The backend says an effect ended by itself.
    void effectFinished(unsigned id) { active_.erase(id); }

protected:
    virtual void backendPlay(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) {}
    virtual void backendStop(unsigned id) {}
    virtual void backendStopAll() {}
    virtual void backendPause() {}
    virtual void backendResume() {}
    virtual void backendEffectsVolume(float volume) {}
    virtual void backendPlayMusic(const std::string& path, bool loop) {}
    virtual void backendStopMusic() {}
    virtual void backendMusicVolume(float volume) {}

private:
    std::string resolve(const std::string& file);

    unsigned lastId_ = 0;
    unsigned stoppedAllUpTo_ = 0;  // every id up to it was stopped by a stop-all
    std::set<unsigned> active_;
    std::set<unsigned> stopped_;
    std::set<std::string> reportedMissing_;
    std::string music_;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool paused_ = false;
};

// Plays nothing; what it was asked is in the trace. Used headless and where no device opens.
class RecordingAudioPlayer : public AudioPlayer {};

}  // namespace engine
